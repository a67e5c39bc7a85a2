#pragma once
// Registers the effect component types for content:
//   {"type": "ParticleEffect", "effect": "effects/hit.json", "playOnAwake": true,
//    "destroyWhenStopped": false}
// "effect" names a file under the EffectLibrary's root, or holds a definition inline.
namespace engine {

class ComponentRegistry;

void RegisterEffectsComponents(ComponentRegistry& registry);

}  // namespace engine
