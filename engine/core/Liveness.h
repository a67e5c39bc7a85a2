#pragma once
// Ids for things that can die while others still refer to them. One process-wide table of slots
// {target, generation}: a live id's generation matches its slot's; releasing moves the generation
// on, so every outstanding copy reads dead at once and never comes back to life when the slot is
// reused. The scene graph's objects take their ids here (engine/runtime/Object.h); core types such
// as Event use the ids to skip subscribers that died without unsubscribing.
//
// IsAlive is inline and branch-light: it runs once per handler per raise.
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace engine {

struct LiveId {
    std::uint32_t index = 0;  // 0 is never a live id
    std::uint32_t generation = 0;
    constexpr bool operator==(const LiveId&) const = default;
    constexpr bool IsNull() const { return index == 0; }
};

class Liveness {
public:
    // A new id for `target` (kept for Find). Never returns a null id.
    static LiveId Acquire(void* target);
    // Ends `id`; its copies read dead from now on.
    static void Release(LiveId id);
    // The target of a live id, or null.
    static void* Find(LiveId id) {
        if (!IsAlive(id)) return nullptr;
        return slots_[id.index].target;
    }
    static bool IsAlive(LiveId id) {
        return id.index != 0 && id.index < count_ && slots_[id.index].generation == id.generation;
    }
    static std::size_t LiveCount() { return live_; }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 0;  // odd while live
    };
    // Plain storage that is never freed: ids may be checked by objects destroyed during exit,
    // after any static destructor would have run.
    static inline Slot* slots_ = nullptr;
    static inline std::uint32_t count_ = 0;  // slots in use, index 0 included
    static inline std::uint32_t capacity_ = 0;
    static inline std::uint32_t* free_ = nullptr;
    static inline std::uint32_t freeCount_ = 0;
    static inline std::size_t live_ = 0;
};

// True for types that carry a LiveId (engine objects): `c.Id()` returns one.
template <class C>
concept HasLiveId = requires(const C& c) {
    { c.Id() } -> std::convertible_to<LiveId>;
};

}  // namespace engine
