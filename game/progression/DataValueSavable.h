#pragma once
// A value kept in memory and saved under "<type prefix><name>" in the current key–value store.
// The store is read once, at the first read of Value() or an explicit Load(); later changes to
// the store are not seen. Only Save() writes (without flushing): callers decide when.
//
// Assigning a value also counts as loaded, so a value set before its first read is never
// replaced by the stored one.
#include <string>
#include <utility>

#include "engine/core/Event.h"

namespace Common::SavableValues {

template <class T>
class DataValueSavable {
public:
    explicit DataValueSavable(std::string saveKey) : SaveKey(std::move(saveKey)) {}
    virtual ~DataValueSavable() = default;
    DataValueSavable(const DataValueSavable&) = delete;
    DataValueSavable& operator=(const DataValueSavable&) = delete;

    // Raised on every assignment of the value, also when it equals the old one, and on Load().
    engine::Event<T> OnChangeValue;

    const T& Value() {
        if (!_isLoaded) Load();
        return _value;
    }
    void SetValue(T value) {
        _isLoaded = true;
        _value = std::move(value);
        OnChangeValue.Raise(_value);
    }

    virtual void Load() { _isLoaded = true; }
    virtual void Save() { _isLoaded = true; }
    virtual bool HasSaving() { return false; }

    bool IsLoaded() const { return _isLoaded; }

    // The name part of the key.
    const std::string SaveKey;

protected:
    T _value{};
    bool _isLoaded = false;
};

}  // namespace Common::SavableValues
