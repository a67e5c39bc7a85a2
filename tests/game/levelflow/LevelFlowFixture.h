#pragma once
// Boots the game the way the program does (start scene -> game scene -> level) on a small content
// fixture written to a temp folder, with doubles for the scene UI and the outside services.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerBaseType.h"
#include "game/infrastructure/services/IAdsManager.h"
#include "game/infrastructure/services/IAnalyticsManager.h"
#include "game/infrastructure/services/IRateUsManager.h"
#include "game/infrastructure/services/ISceneUI.h"
#include "game/infrastructure/systems/ISystem.h"
#include "tests/support/TempDir.h"

namespace Gameplay {
class Level;
class EnemyWaveSystem;
}  // namespace Gameplay

namespace levelflow {

// Stands in for the scene UI: records what the level manager tells it, and the test "clicks".
class SceneUIDouble : public engine::Component, public UI::ISceneUI {
public:
    void Init(Infrastructure::LevelManagerController& controller) override;
    void SetActiveAllWindow(bool active) override { windowsActive = active; }
    void OnDestroy() override;

    bool windowsActive = true;
    int initCalls = 0;
    int loaded = 0, completed = 0, lost = 0;
    bool levelWasLoadedOnSignal = true;  // the level's own loaded phase had run at every signal

private:
    void ProcessLevelLoaded();
    void ProcessLevelCompleted() { ++completed; }
    void ProcessLevelLose() { ++lost; }
    engine::Ref<Infrastructure::LevelManagerBase> manager_;
};

// Records every call; closes at once unless told to hold the callback, and may misbehave by
// closing twice.
class AdsDouble : public Infrastructure::IAdsManager {
public:
    void InterstitialShow(std::function<void()> closed, const std::string& placeName) override;
    std::vector<std::string> placements;
    bool hold = false;
    bool closeTwice = false;
    std::function<void()> pending;
};

class AnalyticsDouble : public Infrastructure::IAnalyticsManager {
public:
    void LevelStart(const std::string& name, const std::string& type, const std::string& diff) override {
        calls.push_back("LevelStart " + name + " " + type + " " + diff);
    }
    void LevelWin(int score) override { calls.push_back("LevelWin " + std::to_string(score)); }
    void LevelFailed(int progress, int score) override {
        calls.push_back("LevelFailed " + std::to_string(progress) + " " + std::to_string(score));
    }
    void LevelRestart(bool gameScreen) override {
        calls.push_back(std::string("LevelRestart ") + (gameScreen ? "true" : "false"));
    }
    void SetUniqueLevelsCount(int value) override {
        calls.push_back("SetUniqueLevelsCount " + std::to_string(value));
    }
    void SetLevelsRandomizer(bool value) override {
        calls.push_back(std::string("SetLevelsRandomizer ") + (value ? "true" : "false"));
    }
    void FunnelEvent(const std::string& name, int step) override {
        calls.push_back("FunnelEvent " + name + " " + std::to_string(step));
    }
    int Count(const std::string& prefix) const;
    std::vector<std::string> calls;
};

class RateUsDouble : public Infrastructure::IRateUsManager {
public:
    void IncreaseNumberOfSessions() override { ++sessions; }
    int sessions = 0;
};

// A per-level system that records its phases; the test installer binds two of them.
class RecordingSystem : public Infrastructure::Systems::ISystem,
                        public Infrastructure::Systems::ILevelLoadedHandler,
                        public Infrastructure::Systems::ILevelStartedHandler,
                        public Infrastructure::Systems::IFrameUpdateHandler,
                        public Infrastructure::Systems::ILevelFinishedHandler,
                        public Infrastructure::Systems::ILevelUnloadingHandler {
public:
    explicit RecordingSystem(std::string name);
    ~RecordingSystem() override;
    void OnLevelLoaded() override;
    void OnLevelStarted() override { Record("started"); }
    void OnFrameUpdate() override { ++frames; }
    void OnLevelFinished() override { Record("finished"); }
    void OnLevelUnloading() override { Record("unloading"); }

    std::string name;
    int frames = 0;
    bool navBuiltWhenLoaded = false;
    static inline std::vector<std::string> log;  // "A.loaded", ...
    static inline int live = 0;
    static inline int created = 0;

private:
    void Record(const std::string& phase);
};
struct SystemA : RecordingSystem {
    SystemA() : RecordingSystem("A") {}
};
struct SystemB : RecordingSystem {
    SystemB() : RecordingSystem("B") {}
};

struct FixtureOptions {
    Infrastructure::LevelManagerBaseType kind = Infrastructure::LevelManagerBaseType::Templates;
    int levels = 3;
    bool randomizer = true;
    bool testSystems = false;  // adds the installer of SystemA and SystemB to every level
    // The real publisher layer instead of the ads and analytics doubles: the start scene holds the
    // launcher and the facades (content/publisher copied; edit it through ContentDir() before Boot).
    bool publisher = false;
    float interstitialFirstTimer = 2;
    float interstitialLoopTimer = 40;
    float interstitialCloseTimeout = 90;
};

class LevelFlowFixture {
public:
    explicit LevelFlowFixture(FixtureOptions options);
    ~LevelFlowFixture();

    // Writes the content, then loads scene 0 (the game scene follows at the end of that frame).
    void Boot();
    void Frames(int count);
    // Steps frames until `done` holds; fails the test after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 120);
    // Boots (if needed) and steps until the next level-loaded signal.
    void WaitForLoad();

    Infrastructure::LevelManagerBase& Manager() const;
    Gameplay::Level& CurrentLevel() const;
    Gameplay::EnemyWaveSystem& Waves() const;
    SceneUIDouble& UI() const;
    std::string CurrentLevelName() const;
    // "L<index>": the fixture's level names.
    static std::string LevelName(int index);

    void Win();   // the wave double: every enemy destroyed
    void Lose();  // the Shelter takes more than its health

    const std::filesystem::path& ContentDir() const { return content_; }
    engine::KeyValueStore& Store() { return store_; }
    engine::Application& App() { return *application_; }
    const std::filesystem::path& DataDir() const { return data_; }
    engine::Runtime& Runtime() { return *runtime_; }

    AdsDouble ads;
    AnalyticsDouble analytics;
    RateUsDouble rateUs;
    engine::LogCapture log;

private:
    void WriteContent();
    FixtureOptions options_;
    testsupport::TempDir dir_;
    std::filesystem::path content_;
    std::filesystem::path data_;
    std::unique_ptr<engine::Application> application_;
    engine::KeyValueStore store_;
    std::unique_ptr<engine::Runtime> runtime_;
    int loadsSeen_ = 0;
};

}  // namespace levelflow
