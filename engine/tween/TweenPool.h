#pragma once
// Internal to engine/tween: the pool's storage, so every source of the module inlines the look-ups
// that the update makes several times per tween.
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

// Hot and cold halves in separate arrays: the update streams through the hot ones only.
struct TweenManager::Chunk {
    TweenSlot hot[kChunkSize];
    TweenCold cold[kChunkSize];
};

inline TweenSlot& TweenManager::At(std::uint32_t index) const {
    return chunks_[index / kChunkSize]->hot[index % kChunkSize];
}

inline TweenCold& TweenManager::Cold(std::uint32_t index) const {
    return chunks_[index / kChunkSize]->cold[index % kChunkSize];
}

// Inline: every update asks for OnUpdate, and most tweens have none.
inline bool TweenManager::Fire(std::uint32_t index, TweenCallback which) {
    auto bit = static_cast<int>(which);
    TweenSlot& s = At(index);
    if (!(s.callbacks & (1u << bit))) return !s.killed;
    return Invoke(index, Cold(index).callbacks[bit]);
}

}  // namespace engine
