/*
 * Ties the JSON field names of the sphere, box and capsule colliders to their setters: a shared
 * template registers the two fields they have in common, then hands back the builder so that each
 * shape can chain its own.
 */
#include "engine/physics/PhysicsComponents.h"

#include <limits>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/ComponentRegistry.h"

namespace engine {

namespace {

// The largest finite float, so the range Length asks for leaves out infinity.
constexpr float kMaxLength = std::numeric_limits<float>::max();

template <class T>
ComponentTypeBuilder<T> RegisterCollider(const char* name) {
    auto builder = ComponentRegistry::Instance().Register<T>(name);
    builder.Field("center", [](T& c, const JsonView& v, BuildContext&) { c.SetCenter(v.Vec3()); });
    builder.Field("isTrigger", [](T& c, const JsonView& v, BuildContext&) { c.SetIsTrigger(v.Bool()); });
    return builder;
}

float Length(const JsonView& v) {
    return v.Float(0.0f, kMaxLength);
}

}  // namespace

void RegisterPhysicsComponents() {
    RegisterCollider<SphereCollider>("SphereCollider")
        .Field("radius", [](SphereCollider& c, const JsonView& v, BuildContext&) { c.SetRadius(Length(v)); });
    RegisterCollider<BoxCollider>("BoxCollider")
        .Field("size", [](BoxCollider& c, const JsonView& v, BuildContext&) {
            // Vec3 is given no range here, so the sign is tested per axis: [2, 0, 1] passes, while
            // [2, -1, 1] fails the load.
            Vector3 s = v.Vec3();
            if (s.x < 0 || s.y < 0 || s.z < 0) v.Fail("box size must not be negative");
            c.SetSize(s);
        });
    RegisterCollider<CapsuleCollider>("CapsuleCollider")
        .Field("radius", [](CapsuleCollider& c, const JsonView& v, BuildContext&) { c.SetRadius(Length(v)); })
        .Field("height", [](CapsuleCollider& c, const JsonView& v, BuildContext&) { c.SetHeight(Length(v)); })
        .Field("direction",
               [](CapsuleCollider& c, const JsonView& v, BuildContext&) { c.SetDirection(v.Int(0, 2)); });
}

}  // namespace engine
