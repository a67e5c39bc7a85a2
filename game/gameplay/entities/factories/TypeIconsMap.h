/*
 * Reads a type-to-icon-name table from a content file and answers lookups in it. ReadFile only
 * returns the map; a derived class has to put it in _iconMap before GetSprite can find anything.
 */
#pragma once
// The one-table icon maps (obstacles, defenders): type -> icon name, read from
// {"_iconMap": {"Fence": "icons/Fence", ...}}.
#include <span>
#include <string>

#include "engine/storage/JsonView.h"
#include "game/gameplay/entities/factories/Sprite.h"
#include "game/gameplay/entities/factories/TypeTable.h"

namespace Gameplay::Entities {

inline Sprite ReadSprite(const engine::JsonView& entry) {
    return entry.NonEmptyString();
}

template <class Type>
class TypeIconsMap {
public:
    // Key-not-found for a type without an icon.
    const Sprite& GetSprite(Type type) const { return LookUpType(_iconMap, type, "_iconMap"); }

    std::map<Type, Sprite> _iconMap;

protected:
    // The position of a key in `names` becomes its enum value: a key matching names[2] is stored
    // under static_cast<Type>(2), so `names` must follow the enum's order. `required` is also the
    // list of allowed types.
    template <std::size_t N>
    static std::map<Type, Sprite> ReadFile(const std::string& file,
                                           const std::array<std::string_view, N>& names,
                                           std::span<const Type> required) {
        const auto json = engine::JsonView::LoadFile(file);
        const engine::JsonView root(json, file);
        root.RequireOnly({"_iconMap"});
        return ReadTypeTable<Type, Sprite>(root["_iconMap"], names, required,
                                           [](const engine::JsonView& v, Type) { return ReadSprite(v); });
    }
};

}  // namespace Gameplay::Entities
