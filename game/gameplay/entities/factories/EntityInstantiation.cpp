/*
 * Does the non-template work for InstantiateEntity: finding the world placement under a parent,
 * choosing the owning node, and disposing of an instance that lacks its component.
 */
#include "game/gameplay/entities/factories/EntityInstantiation.h"

#include "engine/runtime/TemplateLibrary.h"
#include "game/gameplay/level/Level.h"

namespace Gameplay::Entities {

void TemplateLocalPlacement(const std::string& name, const engine::Node& parent, engine::Vector3& position,
                            engine::Quaternion& rotation) {
    engine::Vector3 local;
    engine::Quaternion localRotation;
    engine::Runtime::Current().Service<engine::TemplateLibrary>().RootPlacement(name, local, localRotation);
    // A root whose local position is (0, 0, 0) lands exactly on the parent's own position.
    position = parent.TransformPoint(local);
    rotation = parent.Rotation() * localRotation;
}

engine::Node* LevelOwner(Gameplay::Level* level) {
    return level ? &level->GetNode() : nullptr;
}

void RejectInstance(engine::Node& node, const std::string& templateName, std::string_view component) {
    // Destroyed before the throw, since the caller gets no reference through which it could remove
    // the node.
    engine::DestroyImmediate(node);
    throw engine::InvalidOperationError("Template \"" + templateName + "\" has no " + std::string(component) +
                                        " component on its root node");
}

}  // namespace Gameplay::Entities
