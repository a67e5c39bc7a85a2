/*
 * Keeps an integer pair in memory and stores it as two int keys sharing one name. The first Value
 * call loads the pair; after SetValue, Load or Save, Value answers from memory without reading the
 * store again.
 */
#include "game/progression/Vector2IntDataValueSavable.h"

#include "game/progression/Constants.h"
#include "game/progression/StoredValue.h"

namespace Common::SavableValues {

std::string Vector2IntDataValueSavable::XKey() const {
    return Constants::SavableValuePrefix::VECTOR2_INT_X_DATA_VALUE + _saveKey;
}
std::string Vector2IntDataValueSavable::YKey() const {
    return Constants::SavableValuePrefix::VECTOR2_INT_Y_DATA_VALUE + _saveKey;
}

const engine::Vector2Int& Vector2IntDataValueSavable::Value() {
    if (!_isLoaded) Load();
    return _value;
}

void Vector2IntDataValueSavable::SetValue(engine::Vector2Int value) {
    _isLoaded = true;
    _value = value;
}

void Vector2IntDataValueSavable::Load() {
    _isLoaded = true;
    StoredValue::Read(XKey(), _value.x);
    StoredValue::Read(YKey(), _value.y);
}

void Vector2IntDataValueSavable::Save() {
    _isLoaded = true;
    StoredValue::Write(XKey(), _value.x);
    StoredValue::Write(YKey(), _value.y);
}

bool Vector2IntDataValueSavable::HasSaving() {
    // A pair with only one key present counts as not saved, although Load would still read that
    // key and take 0 for the other.
    return StoredValue::Has(XKey()) && StoredValue::Has(YKey());
}

}  // namespace Common::SavableValues
