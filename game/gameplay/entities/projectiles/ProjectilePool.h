#pragma once
// Projectiles of one template, made on demand and reused: a projectile is free exactly when its
// object is inactive. The pool never shrinks; its projectiles live at the scene's root (outside
// the weapon's node) and are destroyed with the pool.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "game/gameplay/entities/projectiles/Projectile.h"

namespace Gameplay::Entities {

class ProjectilePool : public engine::Component {
public:
    // The first free projectile in creation order, or a new one. A template without a Projectile
    // component on its root node is an invalid-operation error naming the template.
    Projectile& Get();
    // Destroys every projectile the pool has made (at the end of the frame).
    void Destroy();

    const std::vector<engine::Ref<Projectile>>& Projectiles() const { return _projectiles; }

    void Start() override;
    void OnDestroy() override;

    // Editor-set: the projectile template's name, and how many projectiles to make when the pool
    // starts, so a weapon's first shots in a fight build nothing.
    std::string _template;
    int _preload = 0;

private:
    Projectile& Make();
    void OnProjectileDestroyed(Projectile& projectile);

    std::vector<engine::Ref<Projectile>> _projectiles;
};

}  // namespace Gameplay::Entities
