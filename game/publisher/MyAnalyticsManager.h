#pragma once
// The studio's analytics facade (behind IAnalyticsManager): keeps the level counters in the
// key-value store, writes one diagnostic line per call and forwards each report to the kit.
#include <string>

#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "game/infrastructure/services/IAnalyticsManager.h"

namespace Publisher {

class MyAnalyticsManager : public engine::Component, public Infrastructure::IAnalyticsManager {
public:
    static inline engine::Event<> OnLevelStart;
    static inline engine::Event<> OnLevelFinish;

    void Awake() override;
    void OnDestroy() override;

    // IAnalyticsManager.
    void LevelStart(const std::string& levelRealName, const std::string& levelType,
                    const std::string& levelDiff) override;
    void LevelWin(int score) override;
    void LevelFailed(int progress, int score) override;
    void LevelRestart(bool gameScreen) override;
    void SetUniqueLevelsCount(int value) override;
    void SetLevelsRandomizer(bool value) override;
    void FunnelEvent(const std::string& currentStepName, int stepNumber) override;

    static void InterstitialShow(const std::string& placement);
    static void InterstitialClosed(const std::string& placement);
    static void RewardedShow(const std::string& placement);
    static void RewardedClosed(const std::string& placement, bool gotReward);
    static void AdsEvent(const std::string& name, const std::string& adType, const std::string& placement,
                         const std::string& result);
    static void Log(const std::string& name, const std::string& param1);
    static void LevelUp(int newLevel);

    // The loop of the current level (1-based); 1 while the number of distinct levels is unknown.
    int LevelLoop() const { return _levelLoop; }
    bool LevelRandom() const { return _levelRandom; }
    int LevelIncrementalNumber() const { return _levelIncrementalNumber; }
    static MyAnalyticsManager* Instance();
    static void ResetState();

private:
    void ComputeLoop();

    int _totalLevelStartCounter = 0;
    int _levelIncrementalNumber = 0;
    std::string _levelPreviousNumber;
    int _sessionCounter = 0;
    int _totalUniqueLevelsCount = 0;
    bool _levelRandomizer = false;
    std::string _levelCurrentName, _levelDifficulty, _levelType;
    int _levelLoop = 1;
    bool _levelRandom = false;
    bool _isRestart = false;
    bool sessionSaved_ = false;
};

// Whole seconds of game time since the current level started.
class LevelLengthTimer : public engine::Component {
public:
    static inline float Value = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelStarted();
    void LevelFinished();
    engine::Routine Count();
    engine::RoutineHandle counting_{};
};

}  // namespace Publisher
