#pragma once
// The rules of one upgradable stat: level number to value and to price.

class IStatInfo {
public:
    virtual ~IStatInfo() = default;
    // Price of the upgrade bought at `level` (from `level` to `level` + 1).
    virtual int GetPrice(int level) const = 0;
    virtual int GetValue(int level) const = 0;
    // The value one level up.
    virtual int GetNextValue(int level) const = 0;
    virtual int StartValue() const = 0;
    // The top level; the largest int when the stat is endless.
    virtual int MaxLevel() const = 0;
};
