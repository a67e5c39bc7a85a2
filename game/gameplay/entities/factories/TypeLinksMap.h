/*
 * Reads a type-to-template-name table from a content file and hands the whole table out for others
 * to search. ReadFile returns the table without storing it, so a derived class fills templateMap
 * itself.
 */
#pragma once
// The one-table link maps (obstacles, defenders): type -> template name, read from
// {"templateMap": {"Fence": "obstacles/Fence", ...}}.
#include <span>
#include <string>

#include "engine/storage/JsonView.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/gameplay/entities/factories/TypeTable.h"

namespace Gameplay::Entities {

template <class Type>
class TypeLinksMap {
public:
    // Refers to the member itself, so a caller that keeps the reference must not outlive this
    // object.
    const TypeTemplateMap<Type>& TemplateMap() const { return templateMap; }

    TypeTemplateMap<Type> templateMap;

protected:
    // Types in `names` but not in `required` are refused, as are required types with no entry.
    template <std::size_t N>
    static TypeTemplateMap<Type> ReadFile(const std::string& file,
                                          const std::array<std::string_view, N>& names,
                                          std::span<const Type> required) {
        const auto json = engine::JsonView::LoadFile(file);
        const engine::JsonView root(json, file);
        root.RequireOnly({"templateMap"});
        return ReadTypeTable<Type, std::string>(
            root["templateMap"], names, required,
            [](const engine::JsonView& v, Type) { return ReadTemplateName(v); });
    }
};

}  // namespace Gameplay::Entities
