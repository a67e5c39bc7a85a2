/*
 * Switches, moves and ends a pooled projectile through its node, and plays effects for derived
 * classes. Destroy calls the virtual Action, where Arrow starts its effect, and then tells the
 * listeners.
 */
#include "game/gameplay/entities/projectiles/Projectile.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/TemplateLibrary.h"

namespace Gameplay::Entities {

engine::Node& Projectile::CachedTransform() {
    // The node is looked up once, on first use, and its plain pointer is kept for later calls.
    if (!_transform) _transform = &GetNode();
    return *_transform;
}

void Projectile::Activate() {
    CachedTransform().SetActive(true);
}

void Projectile::Deactivate() {
    CachedTransform().SetActive(false);
}

bool Projectile::IsActive() const {
    // Asks GetNode directly because CachedTransform may write _transform and so cannot be called
    // from a const method.
    return GetNode().ActiveSelf();
}

void Projectile::SetParent(engine::Node* parent) {
    CachedTransform().SetParent(parent);
}

void Projectile::SetPosition(engine::Vector3 position) {
    CachedTransform().SetPosition(position);
}

void Projectile::SetRotation(engine::Quaternion rotation) {
    CachedTransform().SetRotation(rotation);
}

void Projectile::SetPositionAndRotation(engine::Vector3 position, engine::Quaternion rotation) {
    CachedTransform().SetPositionAndRotation(position, rotation);
}

engine::Vector3 Projectile::Position() {
    return CachedTransform().Position();
}

void Projectile::Destroy() {
    // Action runs first, while the projectile is still where it ended and no listener has
    // deactivated it yet.
    Action();
    if (Destroyed.HasListeners()) Destroyed.Raise(*this);
}

void Projectile::PlayEffect(const std::string& effectTemplate, engine::Vector3 position) {
    if (effectTemplate.empty()) return;
    engine::Scene* scene = CachedTransform().GetScene();
    // A projectile in no scene has nowhere to put the copy, so the effect is skipped.
    if (!scene) return;
    auto& templates = engine::Runtime::Current().Service<engine::TemplateLibrary>();
    engine::Node& node =
        templates.Instantiate(effectTemplate, *scene, position, engine::Quaternion::Identity());
    engine::ParticleEffect* effect = node.GetComponentInChildren<engine::ParticleEffect>(true);
    if (!effect) {
        // Content names a template that is not an effect: say so once per use, drop the copy.
        engine::Log::Warning("Effect template \"{}\" has no ParticleEffect", effectTemplate);
        engine::Destroy(node);
        return;
    }
    // Set before Play so the copy removes itself once it stops; nothing here keeps a reference to
    // clean it up later.
    effect->SetDestroyWhenStopped(true);
    effect->Play();
}

}  // namespace Gameplay::Entities
