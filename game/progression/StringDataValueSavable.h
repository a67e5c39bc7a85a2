/*
 * Binds the shared typed savable to std::string: the constructor supplies the string prefix, while
 * key building, loading and saving come from the base template.
 */
#pragma once
// A saved std::string under Constants::SavableValuePrefix::STRING_DATA_VALUE + name.
#include <string>

#include "game/progression/Constants.h"
#include "game/progression/TypedDataValueSavable.h"

namespace Common::SavableValues {

class StringDataValueSavable : public TypedDataValueSavable<std::string> {
public:
    explicit StringDataValueSavable(std::string saveKey)
        : TypedDataValueSavable(Constants::SavableValuePrefix::STRING_DATA_VALUE, std::move(saveKey)) {}
};

}  // namespace Common::SavableValues
