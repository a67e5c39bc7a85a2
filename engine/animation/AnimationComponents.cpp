/*
 * Tells the component registry how to build an Animator from JSON, pairing each content key with a
 * callback that applies its value.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/runtime/ComponentRegistry.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator")
        .Field("controller",
               [](Animator& a, const JsonView& v, BuildContext&) {
                   // The library is looked up when the field is applied, not at registration, so a
                   // current Runtime is needed only then.
                   a.SetController(
                       Runtime::Current().Service<AnimatorControllerLibrary>().Get(v.NonEmptyString()));
               })
        .Field("speed",
               [](Animator& a, const JsonView& v, BuildContext&) { a.SetSpeed(v.Float(0.0f, 100.0f)); });
}

}  // namespace engine
