/*
 * Fixes the value type and key prefix of TypedDataValueSavable, so callers pass just the bare
 * name; the base class does the rest.
 */
#pragma once
// A saved float under Constants::SavableValuePrefix::FLOAT_DATA_VALUE + name.

#include "game/progression/Constants.h"
#include "game/progression/TypedDataValueSavable.h"

namespace Common::SavableValues {

class FloatDataValueSavable : public TypedDataValueSavable<float> {
public:
    explicit FloatDataValueSavable(std::string saveKey)
        : TypedDataValueSavable(Constants::SavableValuePrefix::FLOAT_DATA_VALUE, std::move(saveKey)) {}
};

}  // namespace Common::SavableValues
