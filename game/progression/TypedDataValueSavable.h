#pragma once
// The shared body of the typed savable values: the full key is the type's prefix + the name.
#include <string>

#include "game/progression/DataValueSavable.h"
#include "game/progression/StoredValue.h"

namespace Common::SavableValues {

template <class T>
class TypedDataValueSavable : public DataValueSavable<T> {
public:
    TypedDataValueSavable(const char* prefix, std::string saveKey)
        : DataValueSavable<T>(std::move(saveKey)), prefix_(prefix) {}

    std::string FullKey() const { return prefix_ + this->SaveKey; }

    // Marks loaded, then assigns the stored value through SetValue (so OnChangeValue fires).
    void Load() override {
        this->_isLoaded = true;
        T stored{};
        StoredValue::Read(FullKey(), stored);
        this->SetValue(std::move(stored));
    }
    // Writes the value in memory; does not flush.
    void Save() override {
        this->_isLoaded = true;
        StoredValue::Write(FullKey(), this->_value);
    }
    bool HasSaving() override { return StoredValue::Has(FullKey()); }

private:
    std::string prefix_;
};

}  // namespace Common::SavableValues
