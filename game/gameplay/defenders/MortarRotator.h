#pragma once
// The mortar's turret: tracks the nearest enemy its detector lists within the acquisition
// radius, and turns (yaw and pitch) towards it at a fixed speed. It keeps the target until the
// target dies, even after it has left the detector, unless the brain hands it the target it means
// to fire at (Track): the turret and the brain must aim at the same enemy, or the brain's
// shoot-angle test never passes. Belongs on the defender's own node: the brain's shoot-angle test
// reads that node's forward axis.
#include "engine/runtime/Component.h"
#include "game/gameplay/entities/IDamageable.h"

namespace engine {
class SphereCollider;
}
namespace Gameplay::Entities {
class UnitDetector;
}

namespace Defenders {

class MortarRotator : public engine::Component {
public:
    bool HasTarget() const { return _target.Get() != nullptr; }
    Gameplay::Entities::IDamageable* Target() const { return _target.Get(); }
    // Switches to `target` (kept, as any target, until it dies or another is handed over).
    void Track(Gameplay::Entities::IDamageable& target);
    // Degrees per second; the defender sets the balance value when it is initialised.
    void SetRotateSpeed(float degreesPerSecond) { _rotateSpeed = degreesPerSecond; }
    float RotateSpeed() const { return _rotateSpeed; }

    void Update() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<Gameplay::Entities::UnitDetector> _detector;
    engine::Ref<engine::SphereCollider> _detectCollider;
    float _rotateSpeed = 90.0f;  // degrees per second, until the defender sets the balance value

private:
    void FindNearestEnemy();
    void OnTargetDied(Gameplay::Entities::IDamageable& target);
    void ClearTarget();
    engine::Node& CachedTransform();

    Gameplay::Entities::DamageableRef _target;
    engine::Node* _transform = nullptr;
};

}  // namespace Defenders
