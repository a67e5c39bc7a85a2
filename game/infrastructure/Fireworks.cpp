/*
 * Drives a whole subtree of particle effects as if it were one. Each call walks the tree afresh
 * from the component's own node, so effects added or removed between calls are taken into account.
 */
#include "game/infrastructure/Fireworks.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/runtime/Node.h"

namespace Infrastructure {

namespace {

template <class F>
void ForEachEffect(const engine::Node& node, F&& f) {
    if (auto* effect = node.GetComponent<engine::ParticleEffect>()) f(*effect);
    for (const auto& child : node.Children()) ForEachEffect(*child, f);
}

}  // namespace

bool Fireworks::IsPlaying() const {
    bool playing = false;
    // One playing effect is enough; a subtree without effects reports false.
    ForEachEffect(GetNode(), [&](engine::ParticleEffect& e) { playing = playing || e.IsPlaying(); });
    return playing;
}

void Fireworks::Play() {
    ForEachEffect(GetNode(), [](engine::ParticleEffect& e) { e.Play(); });
}

void Fireworks::Stop() {
    ForEachEffect(GetNode(), [](engine::ParticleEffect& e) { e.Stop(true); });
}

}  // namespace Infrastructure
