#pragma once
// What the four factories share: the template for a type, built through the container's
// instantiator so its components get their Construct, and the entity component on its root.
#include <string>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/di/Container.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/factories/EntityStock.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"

namespace Gameplay {
class Level;
}
#include "game/gameplay/entities/factories/TypeTable.h"

namespace Gameplay::Entities {

// Instances of `type` waiting in `stock`: none for a type the map has no template for.
template <class Type>
int StockedCount(const EntityStock& stock, const TypeTemplateMap<Type>& map, Type type) {
    auto it = map.find(type);
    return it == map.end() ? 0 : stock.Count(it->second);
}

// Loads every template of the map now, so a broken one fails when the level's factories are made.
template <class Type>
void LoadEntityTemplates(const TypeTemplateMap<Type>& map) {
    for (const auto& [type, name] : map) LoadEntityTemplate(name);
}

// Where a template places its root under `parent`: its own local position and rotation.
void TemplateLocalPlacement(const std::string& name, const engine::Node& parent, engine::Vector3& position,
                            engine::Quaternion& rotation);

// Destroys a node that was built but cannot be used and reports why.
[[noreturn]] void RejectInstance(engine::Node& node, const std::string& templateName,
                                 std::string_view component);

// Where a new entity goes: under `parent` at the template's own local placement (enemies under
// their spawn point), or at a world placement under `owner`, the level it belongs to, so it goes
// with the level (at the active scene's root without one). An instance built ahead in `stock` is
// woken when one is left.
struct EntityPlace {
    engine::Node* parent = nullptr;
    engine::Node* owner = nullptr;
    EntityStock* stock = nullptr;
};

// The owner of the units, obstacles and defenders a level's factories build.
engine::Node* LevelOwner(Gameplay::Level* level);

// Builds the template of `type` (key-not-found when the map has none) at `place`, with the world
// placement given unless it goes under a parent, and returns its root's T.
template <class T, class Type>
T& InstantiateEntity(engine::di::Container& instantiator, const TypeTemplateMap<Type>& map, Type type,
                     std::string_view tableName, std::string_view component, EntityPlace place,
                     engine::Vector3 position, engine::Quaternion rotation) {
    const std::string& name = LookUpType(map, type, tableName);
    LoadEntityTemplate(name);
    engine::Node* parent = place.parent ? place.parent : place.owner;
    if (place.parent) TemplateLocalPlacement(name, *place.parent, position, rotation);
    engine::Node* ready =
        place.stock ? place.stock->Take(name, instantiator, parent, position, rotation) : nullptr;
    engine::Node& node = ready ? *ready : instantiator.InstantiateTemplate(name, parent, position, rotation);
    T* entity = node.GetComponent<T>();
    if (!entity) RejectInstance(node, name, component);
    return *entity;
}

}  // namespace Gameplay::Entities
