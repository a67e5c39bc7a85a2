/*
 * Binds TypedDataValueSavable to int and its key prefix; ResourceHandler keeps one such object per
 * resource type as its counter.
 */
#pragma once
// A saved int under Constants::SavableValuePrefix::INT_DATA_VALUE + name.

#include "game/progression/Constants.h"
#include "game/progression/TypedDataValueSavable.h"

namespace Common::SavableValues {

class IntDataValueSavable : public TypedDataValueSavable<int> {
public:
    explicit IntDataValueSavable(std::string saveKey)
        : TypedDataValueSavable(Constants::SavableValuePrefix::INT_DATA_VALUE, std::move(saveKey)) {}
};

}  // namespace Common::SavableValues
