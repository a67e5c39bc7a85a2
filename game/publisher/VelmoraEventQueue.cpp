/*
 * Holds analytics events in one process-wide state and hands them in order to
 * VelmoraIntegration::LogToService. InitilizeEventQueue hooks the dispatch to the ready, pause and
 * quit reports; ScheduleEvent adds to the end and dispatches at once when the kit is ready.
 * Consent is tested when an event is scheduled and again when it is logged, so a refusal that
 * arrives in between still stops it.
 */
#include "game/publisher/VelmoraEventQueue.h"

#include "engine/core/Log.h"
#include "game/publisher/VelmoraCallbacks.h"
#include "game/publisher/VelmoraIntegration.h"

namespace Publisher {

namespace {
struct State {
    std::deque<std::unique_ptr<VelmoraAnalicsEvent>> m_eventQueue;
    bool initialized = false;
    engine::SubscriptionToken ready = 0, background = 0, quit = 0;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void VelmoraEventQueue::InitilizeEventQueue() {
    State& s = S();
    if (s.initialized) return;
    s.initialized = true;
    s.ready = VelmoraCallbacks::OnVelmoraInitialized.Subscribe([] { DispatchAllQueuedEvent(); });
    s.background = VelmoraCallbacks::OnApplicationPause.Subscribe([] { DispatchAllQueuedEvent(); });
    s.quit = VelmoraCallbacks::OnApplicationQuit.Subscribe([] { OnQuit(); });
}

// Flushes before letting go of the subscriptions, even if the kit never became ready; clearing the
// flag allows a later InitilizeEventQueue().
void VelmoraEventQueue::OnQuit() {
    DispatchAllQueuedEvent();
    State& s = S();
    VelmoraCallbacks::OnVelmoraInitialized.Unsubscribe(s.ready);
    VelmoraCallbacks::OnApplicationPause.Unsubscribe(s.background);
    VelmoraCallbacks::OnApplicationQuit.Unsubscribe(s.quit);
    s.initialized = false;
}

void VelmoraEventQueue::ScheduleEvent(std::unique_ptr<VelmoraAnalicsEvent> event) {
    if (!VelmoraIntegration::IsConsentValid()) return;
    S().m_eventQueue.push_back(std::move(event));
    // Once the kit is ready (the launcher's start-up has reported its end), events go out at once.
    if (VelmoraIntegration::IsInitialized()) DispatchAllQueuedEvent();
}

void VelmoraEventQueue::DispatchAllQueuedEvent() {
    auto& queue = S().m_eventQueue;
    // An event's actions may schedule more; those join the end of this same dispatch.
    while (!queue.empty()) {
        // The event leaves the queue before its actions run: an action that schedules another
        // event can start a nested dispatch, which must not meet this event again.
        std::unique_ptr<VelmoraAnalicsEvent> event = std::move(queue.front());
        queue.pop_front();
        if (!event) {
            engine::Log::Message("======[EVENT IS NULL! SKIPPING TO NEXT!]======");
            continue;
        }
        engine::Log::Message("======[DISPATCHING EVENT: {}]======", event->m_eventName);
        event->RunActions(DispatchOrder::BeforeLog);
        VelmoraIntegration::LogToService(*event);
        event->RunActions(DispatchOrder::AfterLog);
    }
}

std::size_t VelmoraEventQueue::Count() {
    return S().m_eventQueue.size();
}

void VelmoraEventQueue::Reset() {
    S() = State{};
}

}  // namespace Publisher
