/*
 * Runs coroutines in reusable slots. Start puts a routine in a record and runs it to its first
 * wait, SetWait notes on that record what it waits for, and the two resume passes continue those
 * that are due. Ending a routine takes two steps: Retire destroys its frame and takes it off its
 * owner's chain at once, while RemoveRetired later drops the index from active_ and frees the
 * slot. A handle must match the slot's generation, so one kept from an earlier use of the slot
 * finds nothing.
 */
#include "engine/runtime/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/runtime/Time.h"

namespace engine {

namespace {
RoutineScheduler* g_current = nullptr;

// Coroutine frames come from size classes of 64 bytes; freed frames are kept for reuse, so a
// routine started every frame stops allocating once the pool is warm.
constexpr std::size_t kClass = 64;
constexpr std::size_t kMaxPooled = 64 * 64;
struct FramePool {
    // Indexed by size in 64-byte units; the largest pooled size, 4096, has index 64, hence the
    // extra list.
    std::vector<std::vector<void*>> free = std::vector<std::vector<void*>>(kMaxPooled / kClass + 1);
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};
FramePool& Pool() {
    static FramePool pool;
    return pool;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (size > kMaxPooled) return ::operator new(size);
    // Rounds up: 100 bytes gives (100 + 63) / 64 = 2, a block of 128. The delete below repeats
    // this with the same size, so a block returns to the list of its class.
    std::size_t cls = (size + kClass - 1) / kClass;
    auto& list = Pool().free[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls* kClass);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    if (size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    std::size_t cls = (size + kClass - 1) / kClass;
    Pool().free[cls].push_back(p);
}

namespace detail {
void SetWait(RoutineRecord* record, std::coroutine_handle<> h, WaitKind kind, double until,
             bool (*check)(void*), void* context) {
    assert(record && "a routine must be started through StartRoutine before it waits");
    // `h` is the coroutine that waits, perhaps a nested child, so it is resumed directly and not
    // through `top`.
    record->resume = h;
    record->kind = kind;
    record->until = until;
    record->check = check;
    record->context = context;
    // Ready compares this with the current frame: a wait set in frame 10 cannot end before frame
    // 11.
    record->frameSet = Time::FrameCount();
}
double ScaledNow() {
    return Time::TimeSinceStart();
}
double RealNow() {
    return Time::RealtimeSinceStartup();
}
}  // namespace detail

RoutineScheduler::RoutineScheduler() {
    slots_.push_back(nullptr);  // index 0 unused: a zero handle is null
    g_current = this;
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    if (g_current == this) g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() {
    return g_current;
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
    if (!routine.Valid()) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<RoutineRecord>());
    }
    RoutineRecord& r = *slots_[index];
    // Carried across the reset below, so that handles to the slot's previous routine stop
    // matching.
    std::uint32_t generation = r.generation + 1;
    r = RoutineRecord{};
    r.generation = generation;
    r.index = index;
    r.top = routine.Release();
    r.top.promise().record = &r;
    r.resume = r.top;
    r.owner = owner;
    r.active = true;
    // Listed and linked before the first run, so code inside the routine can already stop it
    // through its owner.
    active_.push_back(index);
    Link(r);
    // A routine that ends without waiting is retired inside Resume, and this handle then reads as
    // not running.
    RoutineHandle handle{index, generation};
    Resume(r);  // runs synchronously up to the first wait, like a plain call
    return handle;
}

RoutineRecord* RoutineScheduler::Get(RoutineHandle h) const {
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    RoutineRecord* r = slots_[h.index].get();
    return (r->active && r->generation == h.generation) ? r : nullptr;
}

std::size_t RoutineScheduler::ActiveCount() const {
    std::size_t n = 0;
    // Retired indexes stay in active_ until RemoveRetired, so its size alone would count too many.
    for (std::uint32_t index : active_) n += slots_[index]->active ? 1 : 0;
    return n;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return Get(handle) != nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (RoutineRecord* r = Get(handle)) {
        if (r->running)
            r->stopRequested = true;  // it is stopping itself: finish after it suspends
        else
            Retire(*r);
    }
}

void RoutineScheduler::StopAllOwnedBy(ObjectId owner) {
    // The table grows only when a routine is linked, so an index past its end has no routines.
    if (owner.index >= ownedHead_.size()) return;
    // Gathered first: retiring a routine destroys its frame, whose locals may stop others.
    const std::size_t base = stopping_.size();
    // Chains are keyed by the owner's index alone; comparing the full id passes over routines of
    // another object that had the same index.
    for (std::uint32_t i = ownedHead_[owner.index]; i != 0; i = slots_[i]->nextOwned)
        if (slots_[i]->owner == owner) stopping_.push_back(i);
    // The chain runs newest first; stop in start order, as before.
    for (std::size_t k = stopping_.size(); k-- > base;) {
        RoutineRecord& r = *slots_[stopping_[k]];
        // A Retire earlier in this loop may already have ended this one through a destructor in
        // its frame.
        if (!r.active || r.owner != owner) continue;
        if (r.running)
            r.stopRequested = true;
        else
            Retire(r);
    }
    // Nested calls share stopping_ as a stack: with three entries gathered here, an inner call
    // works from 3 upward and cuts back to 3, leaving these intact.
    stopping_.resize(base);
}

// Adds the record at the front of its owner's chain. Links are slot indexes, and 0 can mark the
// end because slot 0 is never used.
void RoutineScheduler::Link(RoutineRecord& r) {
    if (r.owner.index >= ownedHead_.size()) ownedHead_.resize(r.owner.index + 1, 0);
    std::uint32_t& head = ownedHead_[r.owner.index];
    r.prevOwned = 0;
    r.nextOwned = head;
    if (head != 0) slots_[head]->prevOwned = r.index;
    head = r.index;
}

void RoutineScheduler::Unlink(RoutineRecord& r) {
    // With no predecessor the record is the chain's head, so the owner's entry moves on instead.
    if (r.prevOwned != 0)
        slots_[r.prevOwned]->nextOwned = r.nextOwned;
    else
        ownedHead_[r.owner.index] = r.nextOwned;
    if (r.nextOwned != 0) slots_[r.nextOwned]->prevOwned = r.prevOwned;
    r.prevOwned = r.nextOwned = 0;
}

void RoutineScheduler::StopAll() {
    for (std::uint32_t index : active_) {
        RoutineRecord& r = *slots_[index];
        if (r.active && !r.running) Retire(r);
    }
    RemoveRetired();
}

void RoutineScheduler::Retire(RoutineRecord& r) {
    if (!r.active) return;
    // Cleared before the frame is destroyed, so a destructor in it that stops this same routine
    // finds it inactive and does nothing.
    r.active = false;
    Unlink(r);
    if (r.top) r.top.destroy();  // destroys nested child frames too: they live in its locals
    r.top = {};
    r.resume = {};
    r.kind = WaitKind::None;
    retiredPending_ = true;  // the slot is reused only after it left active_ (RemoveRetired)
}

void RoutineScheduler::Resume(RoutineRecord& r) {
    // Stays None while the routine runs, which makes ResumeFrame pass over it; the next wait sets
    // it again.
    r.kind = WaitKind::None;
    r.running = true;
    try {
        r.resume.resume();
    } catch (...) {
        r.running = false;
        // An exception from a nested child arrives here too, without passing through its parent's
        // body. The frame is destroyed before the caller sees the exception.
        Retire(r);
        throw;
    }
    r.running = false;
    // `top` is tested because a child that ends hands control to its parent within the same
    // resume.
    if (r.stopRequested || r.top.done()) Retire(r);
}

bool RoutineScheduler::Ready(const RoutineRecord& r) const {
    // Every wait lasts at least until the next frame, as a frame-based engine does.
    if (r.frameSet >= Time::FrameCount()) return false;
    switch (r.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledTime:
            // Seconds(0.5) begun at time 10.0 sets `until` to 10.5, and the first later frame at
            // or past that resumes it.
            return Time::TimeSinceStart() >= r.until;
        case WaitKind::RealTime:
            return Time::RealtimeSinceStartup() >= r.until;
        case WaitKind::Condition:
            // The context is the awaiter, which lives in the suspended frame and so lasts as long
            // as the wait.
            return r.check(r.context);
        default:
            return false;
    }
}

void RoutineScheduler::ResumeFrame() {
    // Routines started during this pass wait for the next one; iterate a stable copy of indices.
    scratch_.assign(active_.begin(), active_.end());
    for (std::uint32_t index : scratch_) {
        RoutineRecord& r = *slots_[index];
        // The copy may name routines stopped earlier in this pass; their records can still be
        // read, since slots are freed only afterwards.
        if (!r.active || r.kind == WaitKind::EndOfFrame || r.kind == WaitKind::None) continue;
        if (Ready(r)) Resume(r);
    }
    RemoveRetired();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Copied because a resumed routine may start others and grow active_. The buffer is shared
    // with ResumeFrame, so neither pass may run inside the other.
    scratch_.assign(active_.begin(), active_.end());
    for (std::uint32_t index : scratch_) {
        RoutineRecord& r = *slots_[index];
        if (r.active && r.kind == WaitKind::EndOfFrame) Resume(r);
    }
    RemoveRetired();
}

void RoutineScheduler::RemoveRetired() {
    if (!retiredPending_) return;
    retiredPending_ = false;
    std::erase_if(active_, [this](std::uint32_t i) {
        if (slots_[i]->active) return false;
        // The index enters free_ as it leaves active_, so a reused slot is not listed twice.
        free_.push_back(i);
        return true;
    });
}

}  // namespace engine
