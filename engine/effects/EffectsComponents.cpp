#include "engine/effects/EffectsComponents.h"

#include "engine/effects/EffectLibrary.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/runtime/ComponentRegistry.h"

namespace engine {

void RegisterEffectsComponents(ComponentRegistry& registry) {
    registry
        .Register<ParticleEffect>("ParticleEffect")
        // An inline definition is read once per description and shared by every effect built from
        // it; a file is looked up at each build (the library reads it once).
        .PreparedField("effect",
                       [](const JsonView& v) -> ComponentTypeBuilder<ParticleEffect>::Apply {
                           if (v.IsObject()) {
                               std::shared_ptr<const ParticleEffectDefinition> definition =
                                   ParticleEffectDefinition::FromJson(v);
                               return [definition](ParticleEffect& e, BuildContext&) {
                                   e.SetDefinition(definition);
                               };
                           }
                           return [file = v.NonEmptyString()](ParticleEffect& e, BuildContext&) {
                               e.SetDefinition(Runtime::Current().Service<EffectLibrary>().Get(file));
                           };
                       })
        .Field("playOnAwake",
               [](ParticleEffect& e, const JsonView& v, BuildContext&) { e.SetPlayOnAwake(v.Bool()); })
        .Field("destroyWhenStopped", [](ParticleEffect& e, const JsonView& v, BuildContext&) {
            e.SetDestroyWhenStopped(v.Bool());
        });
}

}  // namespace engine
