#pragma once
// The advertisement facade the game calls between levels.
#include <functional>
#include <string>

namespace Infrastructure {

class IAdsManager {
public:
    virtual ~IAdsManager() = default;
    // Requests an interstitial; `interstitialClosed` runs once, at once when no advertisement is
    // shown, otherwise when it has gone.
    virtual void InterstitialShow(std::function<void()> interstitialClosed, const std::string& placeName) = 0;
};

}  // namespace Infrastructure
