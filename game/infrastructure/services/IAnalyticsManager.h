#pragma once
// The level and tutorial reports the game sends to analytics.
#include <string>

namespace Infrastructure {

class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    virtual void LevelStart(const std::string& levelRealName, const std::string& levelType,
                            const std::string& levelDiff) = 0;
    virtual void LevelWin(int score) = 0;
    virtual void LevelFailed(int progress, int score) = 0;
    virtual void LevelRestart(bool gameScreen) = 0;
    virtual void SetUniqueLevelsCount(int value) = 0;
    virtual void SetLevelsRandomizer(bool value) = 0;
    // One step of the new-player funnel (the tutorial), by name and step number.
    virtual void FunnelEvent(const std::string& currentStepName, int stepNumber) = 0;
};

}  // namespace Infrastructure
