/*
 * Turns the game's events into one result line per level. Attach follows whichever level manager
 * is current, and its won and lost events call Ended, which stores a pending line from the level's
 * statistics. Money events add to that line while it is pending, and the next Tick prints it and
 * moves it to the finished lines. Summary and WriteJson both draw on those lines through Sum, so
 * their totals agree. Tick has to run once per frame, since it also counts the frames that
 * Finished waits for.
 */
#include "app/LevelReport.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/storage/WholeFile.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/level/LevelStatistics.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/progression/ResourceHandler.h"
#include "game/progression/Statistics.h"

namespace {

// Frames after the last level ended before the run counts as done: the end window has faded in
// and its buttons swelled, so a screenshot shows it whole.
constexpr int kSettleFrames = 90;

// Tenths, as printed: the JSON says what the line says.
double Tenths(double seconds) {
    // std::round takes halves away from zero: 74.25 becomes 742.5, then 743, then 74.3.
    return std::round(seconds * 10) / 10;
}

}  // namespace

std::string LevelOutcomeLine::Text() const {
    return fmt::format("level {} {} in {:.1f} s game time, money +{}, units placed {}, enemies {}", level,
                       won ? "won" : "lost", gameSeconds, money, unitsPlaced, enemiesKilled);
}

LevelReport::LevelReport(engine::Runtime& runtime, std::FILE* out) : runtime_(runtime), out_(out) {
    // This event belongs to no level manager, so one subscription lasts for the report's whole
    // life. The pending_ test keeps out money earned during play: what counts is what arrives
    // between Ended and the next Tick.
    money_ = ResourceHandler::OnValueAdded.Subscribe(
        [this](Enums::ResourceType type, int amount, engine::Vector3) {
            if (pending_ && type == Enums::ResourceType::Money) pending_->money += amount;
        });
}

LevelReport::~LevelReport() {
    Detach();
    ResourceHandler::OnValueAdded.Unsubscribe(money_);
}

void LevelReport::Attach() {
    auto* controller = runtime_.Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
    Infrastructure::LevelManagerBase* manager = controller ? controller->Current() : nullptr;
    // Tick calls this on each frame; without this return the handlers would be subscribed again
    // every time and a level would end more than once. It also covers having no manager before and
    // none now.
    if (manager == manager_.Get()) return;
    Detach();
    if (!manager) return;
    manager_ = manager;
    completed_ = manager->OnLevelCompleted.Subscribe([this] { Ended(true); });
    lost_ = manager->OnLevelNotPassed.Subscribe([this] { Ended(false); });
}

// Unsubscribes only while the reference still yields a manager; with none there is nothing left to
// unsubscribe from. Harmless to call twice, as manager_ is then null.
void LevelReport::Detach() {
    if (Infrastructure::LevelManagerBase* manager = manager_.Get()) {
        manager->OnLevelCompleted.Unsubscribe(completed_);
        manager->OnLevelNotPassed.Unsubscribe(lost_);
    }
    manager_ = nullptr;
}

// Runs inside the manager's event. If level 3 is won, PlayerLevel() already says 4 and 4 - 1 gives
// 3; if it is lost, it still says 3 and is used as it is.
void LevelReport::Ended(bool won) {
    LevelOutcomeLine line;
    line.won = won;
    // A win has already advanced the player level.
    line.level = Statistics::PlayerLevel() - (won ? 1 : 0);
    const Gameplay::Level* level = manager_ ? manager_->CurrentLevel() : nullptr;
    // Without a level or its statistics the counts stay 0, but the line is still made, so the
    // level counts towards Finished.
    if (const Gameplay::LevelStatistics* stats = level ? Gameplay::LevelStatistics::Of(*level) : nullptr) {
        const Gameplay::LevelStatisticsSnapshot s = stats->Snapshot();
        line.gameSeconds = Tenths(s.gameSeconds);
        line.unitsPlaced = s.unitsPlaced;
        line.obstaclesPlaced = s.obstaclesPlaced;
        line.enemiesKilled = s.enemiesKilled;
        line.enemiesSpawned = s.enemiesSpawned;
        line.energySpent = s.energySpent;
        line.shelterHealth = s.shelterHealth;
        line.shelterMaxHealth = s.shelterMaxHealth;
    }
    // Held back instead of printed, because the level's pay may be credited after this event; Tick
    // picks it up.
    pending_ = line;
}

void LevelReport::Tick() {
    // Attaching on each frame lets the report move to a new manager when the scene changes.
    Attach();
    ++framesSinceLast_;
    if (!pending_) return;
    std::fprintf(out_, "%s\n", pending_->Text().c_str());
    // Flushed so the line shows at once even when stdout is a pipe or a file.
    std::fflush(out_);
    lines_.push_back(*pending_);
    pending_.reset();
    framesSinceLast_ = 0;
}

bool LevelReport::Finished(int levels) const {
    // With levels = 3, the Tick that prints the third line sets the counter to 0, and the 90th
    // Tick after it makes this true. A level count of 0 means no limit, so the answer stays false.
    return levels > 0 && static_cast<int>(lines_.size()) >= levels && framesSinceLast_ >= kSettleFrames;
}

LevelReport::Totals LevelReport::Sum() const {
    Totals t;
    for (const LevelOutcomeLine& line : lines_) {
        ++t.levels;
        t.won += line.won ? 1 : 0;
        t.money += line.money;
        t.seconds += line.gameSeconds;
    }
    // Adding tenths in binary drifts: 0.1 + 0.2 gives 0.30000000000000004, which would show in the
    // JSON. Rounding again brings it back to 0.3.
    t.seconds = Tenths(t.seconds);
    return t;
}

std::string LevelReport::Summary() const {
    const Totals t = Sum();
    return fmt::format("summary: {} levels, {} won, {} lost, {:.1f} s game time, money +{}", t.levels, t.won,
                       t.levels - t.won, t.seconds, t.money);
}

void LevelReport::PrintSummary() const {
    std::fprintf(out_, "%s\n", Summary().c_str());
    std::fflush(out_);
}

void LevelReport::WriteJson(const std::string& file) const {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelOutcomeLine& l : lines_) {
        levels.push_back({{"level", l.level},
                          {"result", l.won ? "won" : "lost"},
                          {"gameSeconds", l.gameSeconds},
                          {"money", l.money},
                          {"unitsPlaced", l.unitsPlaced},
                          {"obstaclesPlaced", l.obstaclesPlaced},
                          {"enemiesKilled", l.enemiesKilled},
                          {"enemiesSpawned", l.enemiesSpawned},
                          {"energySpent", l.energySpent},
                          {"shelterHealth", l.shelterHealth},
                          {"shelterMaxHealth", l.shelterMaxHealth}});
    }
    const Totals t = Sum();
    const nlohmann::json report = {{"levels", levels},
                                   {"summary",
                                    {{"levels", t.levels},
                                     {"won", t.won},
                                     {"lost", t.levels - t.won},
                                     {"gameSeconds", t.seconds},
                                     {"money", t.money}}}};
    // A failed write throws from here; GameHost::FinishReport catches it and returns exit code 2.
    engine::WriteWholeFile(file, report.dump(2) + "\n", "report");
}
