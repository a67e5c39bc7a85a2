#pragma once
// What the four factories share: the template for a type, built through the container's
// instantiator so its components get their Construct, and the entity component on its root.
#include <string>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/di/Container.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/gameplay/entities/factories/TypeTable.h"

namespace Gameplay::Entities {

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

// Builds the template of `type` (key-not-found when the map has none) under `parent` (or at the
// scene's root) at the given world placement, and returns its root's T.
template <class T, class Type>
T& InstantiateEntity(engine::di::Container& instantiator, const TypeTemplateMap<Type>& map, Type type,
                     std::string_view tableName, std::string_view component, engine::Node* parent,
                     engine::Vector3 position, engine::Quaternion rotation) {
    const std::string& name = LookUpType(map, type, tableName);
    LoadEntityTemplate(name);
    if (parent) TemplateLocalPlacement(name, *parent, position, rotation);
    engine::Node& node = instantiator.InstantiateTemplate(name, parent, position, rotation);
    T* entity = node.GetComponent<T>();
    if (!entity) RejectInstance(node, name, component);
    return *entity;
}

}  // namespace Gameplay::Entities
