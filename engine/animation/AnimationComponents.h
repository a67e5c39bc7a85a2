#pragma once
// Registers the animation component types for content:
//   {"type": "Animator", "controller": "animation/melee.json", "speed": 1}
// "controller" is a file under the AnimatorControllerLibrary's root, loaded once per run.
namespace engine {

class ComponentRegistry;

void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
