/*
 * Keeps a fixed table of named factors and hands their product to Time whenever one is set or
 * cleared. Set finds or claims a slot, Clear frees one, and both end in Apply, so the global scale
 * follows the table. An empty name marks a free slot, which is why Set refuses one.
 */
#include "engine/runtime/TimeScaleOwner.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
struct Slot {
    std::string source;  // empty: free
    float factor = 1;
};
// A fixed table: sources are a handful of names set many times (the tutorial tweens its factor
// every frame), so a Set after the first allocates nothing.
std::array<Slot, TimeScaleOwner::kMaxSources> g_slots;

// Skipping free slots keeps an empty name from matching one: Get("") answers 1 and Clear("") does
// nothing.
Slot* Find(std::string_view source) {
    for (Slot& slot : g_slots)
        if (!slot.source.empty() && slot.source == source) return &slot;
    return nullptr;
}

void Apply() {
    Time::SetTimeScale(TimeScaleOwner::Composed());
}
}  // namespace

void TimeScaleOwner::Set(std::string_view source, float factor) {
    if (source.empty()) {
        Log::Warning("Time scale factor {} refused: it has no source name", factor);
        return;
    }
    // Checked before a slot is looked up, so a refused factor neither claims a slot nor disturbs
    // the one held.
    if (!std::isfinite(factor) || factor < 0) {
        Log::Warning("Time scale factor {} of '{}' refused: it must be a finite number >= 0", factor, source);
        return;
    }
    Slot* slot = Find(source);
    if (!slot) {
        for (Slot& free : g_slots)
            if (free.source.empty()) {
                slot = &free;
                break;
            }
        if (!slot) {
            Log::Warning("Time scale factor of '{}' refused: {} sources already hold one", source,
                         kMaxSources);
            return;
        }
        slot->source = std::string(source);
    }
    slot->factor = factor;
    Apply();
}

void TimeScaleOwner::Clear(std::string_view source) {
    if (Slot* slot = Find(source)) {
        slot->source.clear();
        slot->factor = 1;
        Apply();
    }
}

float TimeScaleOwner::Get(std::string_view source) {
    const Slot* slot = Find(source);
    return slot ? slot->factor : 1.0f;
}

float TimeScaleOwner::Composed() {
    float product = 1;
    // With 2 under one source and 0 under another the product is 0; clearing the second brings
    // back 2, since the first was never touched.
    for (const Slot& slot : g_slots)
        if (!slot.source.empty()) product *= slot.factor;
    return product;
}

void TimeScaleOwner::Reset() {
    for (Slot& slot : g_slots) {
        slot.source.clear();
        slot.factor = 1;
    }
    Time::SetTimeScale(1);
}

}  // namespace engine
