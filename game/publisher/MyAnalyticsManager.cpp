/*
 * Turns the game's level reports into stored counters, diagnostic lines and kit events, and
 * measures how long a level lasts. Awake loads the counters and LevelStart advances and saves
 * them. The win, fail and restart reports reuse the number, name and type LevelStart left behind,
 * so it has to run first. OnLevelStart and OnLevelFinish drive LevelLengthTimer, whose static
 * Value the win and fail lines print.
 */
#include "game/publisher/MyAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/infrastructure/services/LevelFlowServices.h"
#include "game/publisher/VelmoraIntegration.h"

namespace Publisher {

namespace {
// Set by the first component to run Awake; later ones leave it alone.
engine::Ref<MyAnalyticsManager> g_instance;

// These strings are the keys of saved values: after renaming one, the old value is no longer found
// and counting restarts from the default.
constexpr const char* kTotalLevelStartCounter = "Analytics_TotalLevelStartCounter";
constexpr const char* kLevelIncrementalNumber = "Analytics_LevelIncrementalNumber";
constexpr const char* kLevelPreviousNumber = "Analytics_LevelPreviousNumber";
constexpr const char* kSessionCounter = "Analytics_SessionCounter";

const char* Bool(bool b) {
    return b ? "True" : "False";
}
}  // namespace

MyAnalyticsManager* MyAnalyticsManager::Instance() {
    return g_instance.Get();
}

// Clearing the events also drops a live LevelLengthTimer, which subscribes again only in OnEnable.
// The saved counters are not touched.
void MyAnalyticsManager::ResetState() {
    g_instance = nullptr;
    OnLevelStart.Clear();
    OnLevelFinish.Clear();
    LevelLengthTimer::Value = 0;
}

void MyAnalyticsManager::Awake() {
    // A second component stops here: its counters stay at 0 and it never becomes the analytics
    // service.
    if (g_instance) return;
    g_instance = this;
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    _levelIncrementalNumber = store.GetInt(kLevelIncrementalNumber, 0);
    _totalLevelStartCounter = store.GetInt(kTotalLevelStartCounter, 0);
    _levelPreviousNumber = store.GetString(kLevelPreviousNumber, "");
    // Counted now, saved with the first level start: nothing reaches the player's store before the
    // game's content has proved good.
    _sessionCounter = store.GetInt(kSessionCounter, 0) + 1;
    Infrastructure::LevelFlowServices::SetAnalytics(this);
}

void MyAnalyticsManager::OnDestroy() {
    if (g_instance.Get() != this) return;
    // Withdraws the service only while it is still this object, so a replacement registered in the
    // meantime stays in place.
    if (Infrastructure::LevelFlowServices::Analytics() == this)
        Infrastructure::LevelFlowServices::SetAnalytics(nullptr);
}

// Integer division gives the loop: with 10 distinct levels, level number 25 gives 25 / 10 + 1 = 3.
void MyAnalyticsManager::ComputeLoop() {
    // The number of distinct levels may be unknown (0): every level then counts as the first loop.
    _levelLoop = _totalUniqueLevelsCount > 0 ? _levelIncrementalNumber / _totalUniqueLevelsCount + 1 : 1;
    // With the randomizer on and 10 distinct levels, number 10 gives false and 11 gives true.
    // While the count is 0, any number from 1 up passes, so the randomizer setting alone decides.
    _levelRandom = _levelRandomizer && _levelIncrementalNumber > _totalUniqueLevelsCount;
}

void MyAnalyticsManager::LevelStart(const std::string& levelRealName, const std::string& levelType,
                                    const std::string& levelDiff) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    // The flag limits this write to the first start; the value was already raised in Awake.
    if (!sessionSaved_) {
        sessionSaved_ = true;
        store.SetInt(kSessionCounter, _sessionCounter);
    }
    _levelCurrentName = levelRealName;
    _levelType = levelType;
    _levelDifficulty = levelDiff;
    // Counts every start, repeats included, unlike the level number below.
    store.SetInt(kTotalLevelStartCounter, ++_totalLevelStartCounter);
    // Only a change of name advances the level number. From an empty store, starting A, A, B gives
    // a total of 3 and a level number of 2. The name is saved as well, so replaying the same level
    // after a relaunch does not advance it.
    if (levelRealName != _levelPreviousNumber) {
        _levelPreviousNumber = levelRealName;
        store.SetString(kLevelPreviousNumber, _levelPreviousNumber);
        store.SetInt(kLevelIncrementalNumber, ++_levelIncrementalNumber);
    }
    // Needs the level number already advanced, and must run before the log line that prints its
    // results.
    ComputeLoop();
    engine::Log::Message(
        "Analytics - LevelStart: currentLevel: {} levelName: {} totalLevelsPlayed: {} levelLoop: {} "
        "levelDiff: {} "
        "levelRandom: {}",
        _levelIncrementalNumber, levelRealName, _totalLevelStartCounter, _levelLoop, levelDiff,
        Bool(_levelRandom));
    OnLevelStart.Raise();
    VelmoraIntegration::RaiseLevelStartEvent(std::to_string(_levelIncrementalNumber), true, "", "");
    // Uses up the mark left by LevelRestart. The line above has already printed the random flag,
    // so clearing it affects later readers, such as LevelRandom and the LevelFailed line, until
    // the next start computes it again.
    if (_isRestart) {
        _isRestart = false;
        _levelRandom = false;
    }
}

void MyAnalyticsManager::LevelWin(int score) {
    engine::Log::Message(
        "Analytics - LevelWin: currentLevel: {} levelName: {} totalLevelsPlayed: {} score: {} time: {} "
        "progress: 100 "
        "levelDiff: {}",
        _levelIncrementalNumber, _levelCurrentName, _totalLevelStartCounter, score, LevelLengthTimer::Value,
        _levelDifficulty);
    OnLevelFinish.Raise();
    VelmoraIntegration::RaiseLevelFinishedEvent(std::to_string(_levelIncrementalNumber),
                                                LevelFinishedResult::win, "", "", "");
}

// The printed result is "restart" only when LevelRestart came after the latest LevelStart; the kit
// receives lose either way.
void MyAnalyticsManager::LevelFailed(int progress, int score) {
    engine::Log::Message(
        "Analytics - LevelFailed: currentLevel: {} levelName: {} totalLevelsPlayed: {} levelDiff: {} "
        "levelLoop: {} "
        "levelRandom: {} score: {} time: {} progress: {}Result: {}",
        _levelIncrementalNumber, _levelCurrentName, _totalLevelStartCounter, _levelDifficulty, _levelLoop,
        Bool(_levelRandom), score, LevelLengthTimer::Value, progress, _isRestart ? "restart" : "lose");
    OnLevelFinish.Raise();
    VelmoraIntegration::RaiseLevelFinishedEvent(std::to_string(_levelIncrementalNumber),
                                                LevelFinishedResult::lose, "", "", "");
}

// Marks the coming LevelStart as a restart. OnLevelFinish is not raised, so the level timer keeps
// counting until that start resets it.
void MyAnalyticsManager::LevelRestart(bool) {
    _isRestart = true;
    VelmoraIntegration::RaiseLevelFinishedEvent(std::to_string(_levelIncrementalNumber),
                                                LevelFinishedResult::manual_restart, "", "", _levelType);
}

// Takes effect at the next LevelStart, the only place where the loop is computed.
void MyAnalyticsManager::SetUniqueLevelsCount(int value) {
    _totalUniqueLevelsCount = value;
}

void MyAnalyticsManager::SetLevelsRandomizer(bool value) {
    _levelRandomizer = value;
}

void MyAnalyticsManager::FunnelEvent(const std::string& currentStepName, int stepNumber) {
    engine::Log::Message("Analytics - Funnel: {}", currentStepName);
    VelmoraIntegration::RaiseTutoralEvent(currentStepName, stepNumber);
}

void MyAnalyticsManager::InterstitialShow(const std::string& placement) {
    AdsEvent("video_ads_started", "interstitial", placement, "start");
}
void MyAnalyticsManager::InterstitialClosed(const std::string& placement) {
    AdsEvent("video_ads_watch", "interstitial", placement, "watched");
}
void MyAnalyticsManager::RewardedShow(const std::string& placement) {
    AdsEvent("video_ads_started", "rewarded", placement, "start");
}
void MyAnalyticsManager::RewardedClosed(const std::string& placement, bool gotReward) {
    AdsEvent("video_ads_watch", "rewarded", placement, gotReward ? "watched" : "canceled");
}

void MyAnalyticsManager::AdsEvent(const std::string& name, const std::string& adType,
                                  const std::string& placement, const std::string&) {
    // The desktop build always has a connection to its local stand-ins.
    engine::Log::Message("Ads Event: {} {} {} {}", name, adType, placement, "True");
}

void MyAnalyticsManager::Log(const std::string& name, const std::string& param1) {
    engine::Log::Message("Analytics - Log: {}{}", name, param1);
}

void MyAnalyticsManager::LevelUp(int newLevel) {
    engine::Log::Message("Analytics - LevelUp: {}", newLevel);
}

// ---- LevelLengthTimer ------------------------------------------------------------------------

void LevelLengthTimer::OnEnable() {
    MyAnalyticsManager::OnLevelStart.Subscribe(this, &LevelLengthTimer::LevelStarted);
    MyAnalyticsManager::OnLevelFinish.Subscribe(this, &LevelLengthTimer::LevelFinished);
}

void LevelLengthTimer::OnDisable() {
    MyAnalyticsManager::OnLevelStart.Unsubscribe(this, &LevelLengthTimer::LevelStarted);
    MyAnalyticsManager::OnLevelFinish.Unsubscribe(this, &LevelLengthTimer::LevelFinished);
}

void LevelLengthTimer::LevelStarted() {
    // The previous count must stop first, or two routines would both add to Value after a restart.
    StopRoutine(counting_);
    Value = 0;
    counting_ = StartRoutine(Count());
}

// Value keeps its last reading until the next level starts.
void LevelLengthTimer::LevelFinished() {
    StopRoutine(counting_);
    counting_ = {};
}

// Adds one after each completed wait, so a level finished after 3.7 seconds reads 3.
engine::Routine LevelLengthTimer::Count() {
    for (;;) {
        co_await engine::Wait::Seconds(1);
        Value += 1;
    }
}

}  // namespace Publisher
