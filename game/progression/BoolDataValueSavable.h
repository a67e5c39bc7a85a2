#pragma once
// A saved bool under Constants::SavableValuePrefix::BOOL_DATA_VALUE + name: 1 or 0, only 1 reads true.

#include "game/progression/Constants.h"
#include "game/progression/TypedDataValueSavable.h"

namespace Common::SavableValues {

class BoolDataValueSavable : public TypedDataValueSavable<bool> {
public:
    explicit BoolDataValueSavable(std::string saveKey)
        : TypedDataValueSavable(Constants::SavableValuePrefix::BOOL_DATA_VALUE, std::move(saveKey)) {}
};

}  // namespace Common::SavableValues
