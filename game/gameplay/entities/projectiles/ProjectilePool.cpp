#include "game/gameplay/entities/projectiles/ProjectilePool.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/TemplateLibrary.h"

namespace Gameplay::Entities {

Projectile& ProjectilePool::Get() {
    // Projectiles destroyed from outside (a scene torn down around us) drop out of the pool.
    std::erase_if(_projectiles, [](const engine::Ref<Projectile>& p) { return !p; });
    for (const engine::Ref<Projectile>& p : _projectiles)
        if (!p->IsActive()) return *p;
    return Make();
}

Projectile& ProjectilePool::Make() {
    engine::Scene* scene = GetNode().GetScene();
    if (!scene)
        throw engine::InvalidOperationError("ProjectilePool \"" + GetNode().Name() + "\" is in no scene");
    auto& templates = engine::Runtime::Current().Service<engine::TemplateLibrary>();
    if (!templates.Has(_template))
        throw engine::InvalidOperationError("ProjectilePool \"" + GetNode().Name() + "\": no template \"" +
                                            _template + "\"");
    engine::Node& node =
        templates.Instantiate(_template, *scene, GetNode().Position(), engine::Quaternion::Identity());
    Projectile* projectile = node.GetComponent<Projectile>();
    if (!projectile) {
        engine::DestroyImmediate(node);
        throw engine::InvalidOperationError("Projectile template \"" + _template +
                                            "\" has no Projectile component on its root node");
    }
    _projectiles.emplace_back(projectile);
    projectile->Deactivate();
    projectile->Destroyed.Subscribe(this, &ProjectilePool::OnProjectileDestroyed);
    return *projectile;
}

void ProjectilePool::Start() {
    while (static_cast<int>(_projectiles.size()) < _preload) Make();
}

void ProjectilePool::OnProjectileDestroyed(Projectile& projectile) {
    projectile.Deactivate();
}

void ProjectilePool::Destroy() {
    for (const engine::Ref<Projectile>& ref : _projectiles) {
        Projectile* p = ref.Get();
        if (!p) continue;
        // A projectile outliving us by a frame must not call back into a dead pool.
        p->Destroyed.Unsubscribe(this, &ProjectilePool::OnProjectileDestroyed);
        engine::Destroy(p->GetNode());
    }
    _projectiles.clear();
}

void ProjectilePool::OnDestroy() {
    // Pooled projectiles live outside the weapon's node: they go with the pool, never after it.
    Destroy();
}

}  // namespace Gameplay::Entities
