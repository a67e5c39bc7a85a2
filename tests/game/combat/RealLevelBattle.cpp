/*
 * Boots the game headless on its real content, then plays one battle in fixed frames that can be
 * replayed from a seed. The constructor prepares the store, the seed and the runtime; loading then
 * finds the level and subscribes to its two ending signals, whose counters tell Run when to stop.
 * Waves, strokes, obstacles and the mortar all go through the loaded level or its scope, so they
 * need LoadLevel first. The result carries a hash of the field, by which two battles can be
 * compared.
 */
#include "tests/game/combat/RealLevelBattle.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "engine/runtime/Time.h"
#include "engine/storage/JsonView.h"
#include "game/GameComponents.h"
#include "game/content/BuildListLoader.h"
#include "game/content/ContentRoot.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/factories/IDefenderFactory.h"
#include "game/gameplay/entities/factories/IObstacleFactory.h"
#include "game/gameplay/entities/factories/IUnitFactory.h"
#include "game/gameplay/entities/factories/UnitDataProvider.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Obstacle.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/infrastructure/ScenesContainer.h"
#include "game/infrastructure/TemplatesContainer.h"
#include "game/infrastructure/installers/CompositionRoot.h"
#include "game/infrastructure/installers/LevelContext.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/progression/Statistics.h"
#include "game/tutorial/TutorialLocator.h"
#include "game/ui/GameWindow.h"
#include "game/ui/MyButton.h"
#include "tests/game/combat/RealContentBoot.h"
#include "tests/game/entities/factories/ContentField.h"
#include "tests/support/TutorialStages.h"

namespace combattest {

using namespace Gameplay::Entities;

namespace {

// Used for every step and also set as the fixed delta time, so frame counts convert directly to
// seconds: 120 frames are two seconds.
constexpr float kFrame = 1.0f / 60.0f;

// The using line is needed because the overloads declared here would otherwise hide the base ones,
// which they call for floats and integers.
struct Hasher : engine::Fnv1a {
    using Fnv1a::Add;
    void Add(engine::Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    // Shifted by one so that missing health and health at zero hash differently: null adds 0, an
    // amount of 0 adds 1, an amount of 50 adds 51.
    void Add(const Health* health) { Add(static_cast<std::uint64_t>(health ? health->Amount() + 1 : 0)); }
};

}  // namespace

RealLevelBattle::RealLevelBattle(std::uint32_t seed) {
    engine::Log::SetConsoleEnabled(false);
    game::SetContentRoot(contenttest::RealContent());
    contenttest::ResetSharedContent();
    // Seeded before the runtime exists, so whatever the boot draws from the global generator
    // already follows the seed.
    engine::Random::Global().Seed(seed);
    engine::Time::SetFixedDeltaTime(kFrame);
    // A player past the tutorial: the level waits for StartLevel instead of starting itself as the
    // tutorial's first level does, and no stage steers the battle (StartLevel clears the first
    // stage's flag in memory, so the hand deals as on that first level).
    testsupport::SaveTutorialStagesDone(store_);
    runtime_ = std::make_unique<engine::Runtime>();
    contenttest::RegisterAllComponents();
    Infrastructure::Installers::CompositionRoot::Attach(*runtime_);
    runtime_->Scenes().SetBuildList(game::LoadBuildList(game::ContentRoot()));
}

RealLevelBattle::~RealLevelBattle() {
    // Ended by hand because members are destroyed only after this body: the runtime has to be gone
    // before the shared content it ran on is forgotten.
    runtime_.reset();
    contenttest::ResetSharedContent();
}

void RealLevelBattle::LoadLevel() {
    runtime_->Scenes().LoadSceneImmediate(0);
    // Waits at most 120 frames. The controller and its current manager may not exist yet during
    // the boot, hence the null checks; a level found loaded takes no further step.
    for (int i = 0; i < 120; ++i) {
        auto* controller = runtime_->Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
        Gameplay::Level* level =
            controller && controller->Current() ? controller->Current()->CurrentLevel() : nullptr;
        if (level && level->IsLoaded()) break;
        runtime_->Step(kFrame);
    }
    Gameplay::Level& level = Level();
    ASSERT_TRUE(level.IsLoaded());
    // Counted rather than flagged, so a test can tell one ending from a repeated one. The handlers
    // capture this object, whose destructor ends the runtime.
    level.OnLevelLosing.Subscribe([this] { ++losing_; });
    level.OnLevelCompleted.Subscribe([this] { ++completed_; });
    level.GetNode().GetComponentsInChildren(spawnPoints_);
    ASSERT_FALSE(spawnPoints_.empty()) << "the level has no spawn point";
}

void RealLevelBattle::StartLevel() {
    // The spawn points double as the mark of a loaded level: a test that loaded early to replace
    // the waves doesn't boot again and lose them.
    if (spawnPoints_.empty()) LoadLevel();
    Tutorial::TutorialLocator::FirstStage().SetValue(false);
    // Tap to play, as the game window offers it (the window then puts its play button away).
    auto* game = runtime_->Scenes().FindFirstObjectOfType<UI::GameWindow>();
    if (UI::MyButton* play = game ? game->PlayButton() : nullptr) play->ClickImitate();
    Level().StartGameProcess();
    const GameBalanceConfig& balance = Scope().Resolve<GameBalanceConfig>();
    Shelter().Initialize(balance.UpgradeData().ShelterStatInfo().GetValue(Statistics::ShelterLevel()));
}

void RealLevelBattle::ReplaceWaves(std::vector<Gameplay::EnemyWave> waves) {
    Waves()._waves = std::move(waves);
}

Gameplay::EnemyWave RealLevelBattle::Wave(std::vector<AgentType> kinds, float interval,
                                          std::size_t point) const {
    Gameplay::EnemyWave wave;
    wave._spawnInterval = interval;
    // Throws for an index past the last spawn point, and for any index before the level is loaded.
    wave._spawnPoint = spawnPoints_.at(point);
    wave._unitPickingType = Gameplay::UnitPickingType::Multiple;
    // One entry of count 1 per element, so repeats stay separate: two MeleeA and an ArcherB give
    // three entries in that order.
    for (AgentType kind : kinds) wave._unitPickings.push_back({kind, 1});
    return wave;
}

Gameplay::EnemyWaveSystem& RealLevelBattle::Waves() const {
    return *Level().GetNode().GetComponentInChildren<Gameplay::EnemyWaveSystem>();
}

Gameplay::Level& RealLevelBattle::Level() const {
    auto* controller = runtime_->Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
    return *controller->Current()->CurrentLevel();
}

engine::di::Container& RealLevelBattle::Scope() const {
    return *Level().GetNode().GetComponent<Infrastructure::Installers::LevelContext>()->Scope();
}

Shelter& RealLevelBattle::Shelter() const {
    return Scope().Resolve<Gameplay::Entities::Shelter>();
}

engine::Vector3 RealLevelBattle::ShelterPosition() const {
    return Shelter().GetNode().Position();
}

engine::Vector3 RealLevelBattle::SpawnPosition() const {
    return spawnPoints_.front()->GetNode().Position();
}

void RealLevelBattle::DrawUnits(AgentType type, engine::Vector3 from, engine::Vector3 to) {
    engine::di::Container& scope = Scope();
    const float radius = scope.Resolve<IUnitDataProvider>().Get(type).Radius();
    const GameBalanceConfig& balance = scope.Resolve<GameBalanceConfig>();
    const float length = engine::Vector3::Distance(from, to);
    // Spacing starts at `from`, and `to` gets a unit only if the length is a multiple of the
    // radius: a length of 8 with radius 3 places units at 0, 3 and 6. A stroke of length zero
    // places one unit, and the check avoids dividing zero by zero. The radius must be positive for
    // the loop to advance.
    for (float along = 0; along <= length; along += radius)
        scope.Resolve<IUnitFactory>().Create(type, from + (to - from) * (length > 0 ? along / length : 0),
                                             balance);
}

void RealLevelBattle::PlaceObstacle(ObstacleType type, engine::Vector3 at) {
    obstacles_.push_back(
        &Scope().Resolve<IObstacleFactory>().Create(type, at, Scope().Resolve<GameBalanceConfig>()));
}

void RealLevelBattle::PlaceMortar(engine::Vector3 at) {
    defenders_.push_back(&Scope().Resolve<IDefenderFactory>().Create(Defenders::DefenderType::Mortar, at,
                                                                     Scope().Resolve<GameBalanceConfig>()));
}

// The counters live in the battle, not in the call, so running again after an ending steps no
// frame and reports 0 frames. At the limit without an ending the outcome stays None.
BattleResult RealLevelBattle::Run(int frameLimit) {
    BattleResult result;
    for (int frame = 0; frame < frameLimit && losing_ + completed_ == 0; ++frame) {
        runtime_->Step(kFrame);
        result.frames = frame + 1;
    }
    // A loss takes precedence if both signals came in the same frame.
    result.outcome = losing_ > 0 ? Outcome::Lost : completed_ > 0 ? Outcome::Won : Outcome::None;
    for (const Enemy* enemy : Enemy::List) result.enemiesKilled += enemy->IsDead() ? 1 : 0;
    result.losingSignals = losing_;
    result.completedSignals = completed_;
    result.hash = StateHash(result.frames);
    return result;
}

void RealLevelBattle::ShowPoses() {
    runtime_->Service<engine::AnimationSystem>().SetPosesAlways(true);
}

void RealLevelBattle::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->Step(kFrame);
}

// The frame count is passed in, so a later state can be hashed with the result's count and
// compared with the result's hash. Values are added in list order, so the same agents in another
// order give another hash.
std::uint64_t RealLevelBattle::StateHash(int frames) const {
    Hasher h;
    h.Add(static_cast<std::uint64_t>(frames));
    auto addAgent = [&h](const Agent* agent) {
        h.Add(static_cast<std::uint64_t>(agent->AgentType()));
        h.Add(agent->GetNode().Position());
        h.Add(agent->Health());
        // Separates a dead agent still shown from one already deactivated, which position and
        // health alone might not.
        h.Add(static_cast<std::uint64_t>(agent->GetNode().ActiveInHierarchy()));
    };
    for (const Unit* unit : Unit::List) addAgent(unit);
    for (const Enemy* enemy : Enemy::List) addAgent(enemy);
    for (const auto& obstacle : obstacles_) h.Add(obstacle ? obstacle->Health() : nullptr);
    for (const auto& defender : defenders_) h.Add(defender ? defender->Health() : nullptr);
    h.Add(Shelter().Health());
    return h.Value();
}

}  // namespace combattest
