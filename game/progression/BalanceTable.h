#pragma once
// The look-up every balance table shares: a type missing from a table is a key-not-found error,
// never a silent zero, so a gap in the content shows up at the first use of that type.
#include <fmt/format.h>

#include <map>
#include <string_view>

#include "engine/core/Errors.h"

template <class Type, class Value>
const Value& LookUpBalance(const std::map<Type, Value>& table, Type type, std::string_view tableName) {
    auto it = table.find(type);
    if (it == table.end())
        throw engine::KeyNotFoundError(
            fmt::format("The balance table {} has no entry for {}", tableName, ToString(type)));
    return it->second;
}
