#pragma once
// A saved pair of ints: x under "Vector2IntXDataValue " + name, y under "Vector2IntYDataValue "
// + name. Lazy like the other savable values, but with no change event.
#include <string>

#include "engine/core/Vector2.h"

namespace Common::SavableValues {

class Vector2IntDataValueSavable {
public:
    explicit Vector2IntDataValueSavable(std::string saveKey) : _saveKey(std::move(saveKey)) {}

    const engine::Vector2Int& Value();
    void SetValue(engine::Vector2Int value);  // memory only; counts as loaded
    void Load();
    void Save();       // writes both keys, no flush
    bool HasSaving();  // both keys exist

    bool IsLoaded() const { return _isLoaded; }
    const std::string& SaveKey() const { return _saveKey; }

private:
    std::string XKey() const;
    std::string YKey() const;

    engine::Vector2Int _value;
    bool _isLoaded = false;
    std::string _saveKey;
};

}  // namespace Common::SavableValues
