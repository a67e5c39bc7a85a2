/*
 * Hands out and retires slots of the process-wide id table, taking released slots before unused
 * ones. No lock guards the table, so calls must not overlap across threads.
 */
#include "engine/core/Liveness.h"

#include <algorithm>
#include <cstring>

namespace engine {

LiveId Liveness::Acquire(void* target) {
    std::uint32_t index;
    if (freeCount_ > 0) {
        index = free_[--freeCount_];
    } else {
        if (count_ == 0) count_ = 1;  // index 0 stays unused so a zero id is always null
        if (count_ >= capacity_) {
            const std::uint32_t grown = std::max<std::uint32_t>(1024, capacity_ * 2);
            auto* slots = new Slot[grown];
            auto* freeList = new std::uint32_t[grown];
            if (slots_) std::memcpy(static_cast<void*>(slots), slots_, sizeof(Slot) * count_);
            if (free_) std::memcpy(freeList, free_, sizeof(std::uint32_t) * freeCount_);
            delete[] slots_;
            delete[] free_;
            slots_ = slots;
            free_ = freeList;
            capacity_ = grown;
        }
        index = count_++;
    }
    Slot& s = slots_[index];
    s.target = target;
    // A new slot goes from 0 to 1 here, to 2 on release and to 3 on reuse, so an old id holding 1
    // no longer matches.
    ++s.generation;
    ++live_;
    return {index, s.generation};
}

void Liveness::Release(LiveId id) {
    // Null ids and repeated releases stop here.
    if (!IsAlive(id)) return;
    Slot& s = slots_[id.index];
    s.target = nullptr;
    ++s.generation;
    free_[freeCount_++] = id.index;  // a slot is free at most once, so capacity_ always suffices
    --live_;
}

}  // namespace engine
