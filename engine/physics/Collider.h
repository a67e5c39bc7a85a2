#pragma once
// Base of the collider components. A collider follows its node (position, rotation, lossy scale)
// and sits on the node's layer; both are read at every physics step and before queries. It is in
// the physics world while it is enabled on an active node.
#include <typeinfo>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Component.h"

namespace engine {

class ITriggerListener;
class PhysicsWorld;

class Collider : public Component {
public:
    ColliderShape Kind() const { return params_.kind; }
    bool IsTrigger() const { return trigger_; }
    // Turning the flag ends the collider's current trigger overlaps (their exits are delivered).
    void SetIsTrigger(bool trigger);
    // Local offset of the shape from the node.
    Vector3 Center() const { return params_.center; }
    void SetCenter(Vector3 center);

    // World-space AABB as of the last sync (empty at the node's position before the first).
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(ColliderShape kind) { params_.kind = kind; }
    void ShapeChanged();
    ShapeParams params_;

private:
    friend class PhysicsWorld;
    bool trigger_ = false;
    PhysicsWorld* world_ = nullptr;
    ColliderHandle handle_;
    std::uint32_t transformVersion_ = 0;
    std::int32_t listIndex_ = -1;  // slot in the world's list of colliders
    // What the world was last told, so a sync of an unchanged collider reads only its node.
    int syncedLayer_ = -1;
    bool enabledInWorld_ = false;
    // A trigger's node components as its last event found them, each with what it is as a
    // listener (null for none), so events do not cast every component again: the same object
    // type at the same address casts the same way.
    struct ListenerSlot {
        const Component* component = nullptr;
        const std::type_info* type = nullptr;
        ITriggerListener* listener = nullptr;
    };
    std::vector<ListenerSlot> listenerSlots_;
};

}  // namespace engine
