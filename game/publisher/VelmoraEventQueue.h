#pragma once
// The kit's first-in first-out queue of analytics events. Events wait here until the kit is
// ready; then every scheduled event is dispatched at once. The queue is also emptied when the app
// goes to the background and when it quits. The consent gate drops events of a player who declined.
#include <deque>
#include <memory>

#include "game/publisher/VelmoraAnalicsEvent.h"

namespace Publisher {

class VelmoraEventQueue {
public:
    // Subscribes to the kit's ready, background and quit reports (once per process).
    static void InitilizeEventQueue();
    static void ScheduleEvent(std::unique_ptr<VelmoraAnalicsEvent> event);
    static void DispatchAllQueuedEvent();
    static std::size_t Count();
    static void Reset();  // tests

private:
    static void OnQuit();
};

}  // namespace Publisher
