#include "engine/effects/EffectsComponents.h"

#include "engine/effects/EffectLibrary.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/runtime/ComponentRegistry.h"

namespace engine {

void RegisterEffectsComponents(ComponentRegistry& registry) {
    registry.Register<ParticleEffect>("ParticleEffect")
        .Field("effect",
               [](ParticleEffect& e, const JsonView& v, BuildContext&) {
                   if (v.IsObject())
                       e.SetDefinition(ParticleEffectDefinition::FromJson(v));
                   else
                       e.SetDefinition(Runtime::Current().Service<EffectLibrary>().Get(v.NonEmptyString()));
               })
        .Field("playOnAwake",
               [](ParticleEffect& e, const JsonView& v, BuildContext&) { e.SetPlayOnAwake(v.Bool()); })
        .Field("destroyWhenStopped", [](ParticleEffect& e, const JsonView& v, BuildContext&) {
            e.SetDestroyWhenStopped(v.Bool());
        });
}

}  // namespace engine
