#pragma once
// Runs the routines of one Runtime. Each started routine gets a record in a pooled slot table;
// a RoutineHandle {index, generation} names it and reads stale once it ended. Records are also
// chained per owner, so stopping one component's routines costs its own routines, not all of them
// (a level of thousands of agents unloads in time linear in their count).
#include <coroutine>
#include <memory>
#include <vector>

#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {

struct RoutineRecord {
    Routine::Handle top;             // the outermost coroutine (owned)
    std::coroutine_handle<> resume;  // the innermost suspended coroutine
    WaitKind kind = WaitKind::None;
    double until = 0;
    bool (*check)(void*) = nullptr;
    void* context = nullptr;
    std::int64_t frameSet = 0;  // frame in which the wait began
    ObjectId owner;
    std::uint32_t prevOwned = 0, nextOwned = 0;  // the owner's chain (0 ends it)
    std::uint32_t generation = 0;
    std::uint32_t index = 0;
    bool active = false;
    bool running = false;
    bool stopRequested = false;
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    // Takes the routine, runs it up to its first wait and returns its handle (stale if it ended).
    RoutineHandle Start(Routine routine, ObjectId owner);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t ActiveCount() const;

    // Resumes routines whose frame, time or condition wait is over (the routine phase).
    void ResumeFrame();
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();
    void StopAll();

    static RoutineScheduler* Current();

private:
    RoutineRecord* Get(RoutineHandle h) const;
    void Resume(RoutineRecord& r);
    void Retire(RoutineRecord& r);
    bool Ready(const RoutineRecord& r) const;
    void RemoveRetired();
    void Link(RoutineRecord& r);
    void Unlink(RoutineRecord& r);

    std::vector<std::unique_ptr<RoutineRecord>> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // indices of live records, in start order
    std::vector<std::uint32_t> scratch_;
    std::vector<std::uint32_t> ownedHead_;  // by the owner's object index: its latest routine
    std::vector<std::uint32_t> stopping_;   // StopAllOwnedBy's list; nested calls append past it
    bool retiredPending_ = false;
};

}  // namespace engine
