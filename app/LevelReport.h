#pragma once
// The results of the levels played in a run, read from the game's own level results: the level
// manager's won/lost events, the level's statistics and the money its end credited. One line per
// level on stdout as each ends, a summary at the end, and the same as JSON for --report. Built
// from the game's events, not from the autoplayer, so a replay of a run prints the same lines.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/runtime/Object.h"

namespace engine {
class Runtime;
}
namespace Infrastructure {
class LevelManagerBase;
}

struct LevelOutcomeLine {
    int level = 0;  // the number the game window shows ("LEVEL 3")
    bool won = false;
    double gameSeconds = 0;
    int money = 0;  // credited when the level ended
    int unitsPlaced = 0;
    int obstaclesPlaced = 0;
    int enemiesKilled = 0;
    int enemiesSpawned = 0;
    int energySpent = 0;
    int shelterHealth = 0;
    int shelterMaxHealth = 0;

    // "level 3 won in 74.2 s game time, money +120, units placed 14, enemies 22"
    std::string Text() const;
};

class LevelReport {
public:
    explicit LevelReport(engine::Runtime& runtime, std::FILE* out = stdout);
    ~LevelReport();
    LevelReport(const LevelReport&) = delete;
    LevelReport& operator=(const LevelReport&) = delete;

    // After every frame: follows the level manager and prints the lines of levels that ended.
    void Tick();

    const std::vector<LevelOutcomeLine>& Lines() const { return lines_; }
    // True once `levels` levels have ended and the end of the last has had time to settle (its
    // window shown, its pay saved).
    bool Finished(int levels) const;
    // "summary: 10 levels, 9 won, 1 lost, 812.4 s game time, money +1040"
    std::string Summary() const;
    void PrintSummary() const;
    // Writes the lines and the summary as JSON, all or nothing; throws std::runtime_error naming
    // the file when it cannot be written.
    void WriteJson(const std::string& file) const;

private:
    struct Totals {
        int levels = 0, won = 0, money = 0;
        double seconds = 0;
    };
    Totals Sum() const;
    void Attach();
    void Detach();
    void Ended(bool won);

    engine::Runtime& runtime_;
    std::FILE* out_;
    engine::Ref<Infrastructure::LevelManagerBase> manager_;
    engine::SubscriptionToken completed_ = 0, lost_ = 0, money_ = 0;
    std::optional<LevelOutcomeLine> pending_;  // ended this frame; its pay may still be coming
    std::vector<LevelOutcomeLine> lines_;
    int framesSinceLast_ = 0;
};
