#pragma once
// The desktop stand-ins for the attribution service and the social SDK: they start after a short
// latency, report that they did, and answer the few questions the publisher layer asks.
#include <functional>
#include <string>

namespace engine {

class AttributionStandIn {
public:
    explicit AttributionStandIn(float startSeconds = 0.1f) : startSeconds_(startSeconds) {}
    // Starts with the app token, the user id and the environment name; `started` runs when done.
    void Start(std::string appToken, std::string userId, std::string environment,
               std::function<void()> started);
    bool IsStarted() const { return started_; }
    const std::string& Environment() const { return environment_; }
    // The advertising identifier the service reports: a UUID made when it starts ("" before).
    const std::string& AdvertisingId() const { return advertisingId_; }
    void Tick(float realSeconds);

private:
    float startSeconds_, remaining_ = 0;
    bool started_ = false;
    std::string appToken_, userId_, environment_, advertisingId_;
    std::function<void()> pending_;
};

class SocialStandIn {
public:
    explicit SocialStandIn(float initializeSeconds = 0.1f) : initializeSeconds_(initializeSeconds) {}
    bool IsInitialized() const { return initialized_; }
    void Initialize(std::function<void()> initialized);
    // Counts an app activation (each start and each return from the background).
    void ActivateApp();
    int Activations() const { return activations_; }
    void Tick(float realSeconds);

private:
    float initializeSeconds_, remaining_ = 0;
    bool initialized_ = false;
    int activations_ = 0;
    std::function<void()> pending_;
};

}  // namespace engine
