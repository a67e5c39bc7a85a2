/*
 * Imitates services that start asynchronously: Start and Initialize store a completion callback
 * and a countdown, and Tick runs the callback once the time is used up. A latency of zero or less
 * completes inside the starting call itself. The stored callbacks capture `this`, so an object
 * must stay at its address until they have run.
 */
#include "engine/platform/AttributionStandIn.h"

#include <uuid/uuid.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Runs `pending` once its latency has passed.
void Advance(float& remaining, float seconds, std::function<void()>& pending) {
    if (!pending) return;
    // With 0.1 s of latency and ticks of 0.06 s, the second tick brings the remainder below zero
    // and fires.
    remaining -= seconds;
    if (remaining > 0) return;
    // `pending` is emptied before the call, so a callback that starts the service again does not
    // have its new pending work wiped.
    auto done = std::move(pending);
    pending = nullptr;
    done();
}
}  // namespace

void AttributionStandIn::Start(std::string appToken, std::string userId, std::string environment,
                               std::function<void()> started) {
    appToken_ = std::move(appToken);
    userId_ = std::move(userId);
    environment_ = std::move(environment);
    remaining_ = startSeconds_;
    pending_ = [this, started = std::move(started)] {
        uuid_t id;
        uuid_generate(id);
        char text[37];
        uuid_unparse_lower(id, text);
        advertisingId_ = text;
        started_ = true;
        Log::Debug("[Attribution stand-in] started ({}) for user {}", environment_, userId_);
        if (started) started();
    };
    if (remaining_ <= 0) Tick(0);
}

void AttributionStandIn::Tick(float realSeconds) {
    Advance(remaining_, realSeconds, pending_);
}

void SocialStandIn::Initialize(std::function<void()> initialized) {
    remaining_ = initializeSeconds_;
    pending_ = [this, initialized = std::move(initialized)] {
        initialized_ = true;
        if (initialized) initialized();
    };
    if (remaining_ <= 0) Tick(0);
}

void SocialStandIn::ActivateApp() {
    ++activations_;
    Log::Debug("[Social stand-in] app activated ({})", activations_);
}

void SocialStandIn::Tick(float realSeconds) {
    Advance(remaining_, realSeconds, pending_);
}

}  // namespace engine
