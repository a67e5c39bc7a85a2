#pragma once
// Tables keyed by a type enum, as the configuration assets hold them, and how content files write
// them: {"MeleeA": ..., "ArcherA": ...}. A key naming no type, or a type the game needs with no
// entry, is a ContentError naming the file, the JSON path and the type, so a gap in the content
// shows when it is loaded rather than at the first spawn.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/storage/JsonView.h"

namespace Gameplay::Entities {

template <class Type, class Value, std::size_t N, class Read>
std::map<Type, Value> ReadTypeTable(const engine::JsonView& table,
                                    const std::array<std::string_view, N>& names,
                                    std::span<const Type> required, Read read) {
    if (!table.IsObject()) table.Fail("expected an object keyed by type name");
    std::map<Type, Value> values;
    for (const std::string& key : table.Keys()) {
        auto it = std::find(names.begin(), names.end(), key);
        if (it == names.end()) {
            std::string list;
            for (std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
            table[key].Fail("unknown type \"" + key + "\" (expected one of: " + list + ")");
        }
        const auto type = static_cast<Type>(it - names.begin());
        if (std::find(required.begin(), required.end(), type) == required.end())
            table[key].Fail(fmt::format("type {} has no use in this table", key));
        values.emplace(type, read(table[key], type));
    }
    for (Type type : required)
        if (!values.count(type)) table.Fail(fmt::format("no entry for type {}", ToString(type)));
    return values;
}

// A type missing from a table at run time is a key-not-found error (only types the loader did not
// require, or out-of-range values, can get here).
template <class Type, class Value>
const Value& LookUpType(const std::map<Type, Value>& table, Type type, std::string_view tableName) {
    auto it = table.find(type);
    if (it == table.end())
        throw engine::KeyNotFoundError(fmt::format("The table {} has no entry for {}", tableName,
                                                   static_cast<long long>(static_cast<int>(type))));
    return it->second;
}

}  // namespace Gameplay::Entities
