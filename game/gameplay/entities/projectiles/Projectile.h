#pragma once
// A pooled flying object (an arrow, a mortar shell). It lives outside its weapon's node; its
// pool hands it out while its object is inactive and takes it back when it is deactivated.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class Projectile;
using OnProjectileDestroyed = engine::Event<Projectile&>;

class Projectile : public engine::Component {
public:
    // Raised by Destroy(); the pool answers by deactivating the projectile.
    OnProjectileDestroyed Destroyed;

    void Activate();
    void Deactivate();
    bool IsActive() const;
    void SetParent(engine::Node* parent);
    void SetPosition(engine::Vector3 position);
    void SetRotation(engine::Quaternion rotation);
    void SetPositionAndRotation(engine::Vector3 position, engine::Quaternion rotation);
    engine::Vector3 Position();

    // Action(), then Destroyed. The object itself is not destroyed: it goes back to its pool.
    virtual void Destroy();
    // What the projectile does where it ends (nothing for the base).
    virtual void Action() {}

    engine::Node& CachedTransform();

protected:
    // Copies an effect template into this projectile's scene at `position`, plays it and lets it
    // destroy itself when it stops. An empty name plays nothing.
    void PlayEffect(const std::string& effectTemplate, engine::Vector3 position);

private:
    engine::Node* _transform = nullptr;
};

}  // namespace Gameplay::Entities
