#include "bench/app/LevelPlay.h"

#include "app/Autoplayer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/content/BuildListLoader.h"
#include "game/content/ContentRoot.h"
#include "game/gameplay/abilities/DrawObjectsAbility.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/cards/ICard.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/hands/HandController.h"
#include "game/gameplay/level/GameLevelSystem.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/level/LevelStatistics.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/infrastructure/installers/CompositionRoot.h"
#include "game/infrastructure/installers/LevelContext.h"
#include "game/progression/Settings.h"
#include "game/progression/Statistics.h"
#include "game/ui/GameWindow.h"
#include "game/ui/MyButton.h"
#include "game/ui/MyPoliciesHandler.h"
#include "game/ui/cards/CardView.h"
#include "game/ui/hands/HandView.h"

namespace benchapp {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kThinkEvery = 30;   // frames between the player's looks at the hand
constexpr int kStrokeMoves = 24;  // one move a frame: a stroke takes under half a second
constexpr int kBootFrames = 600;  // start and game scenes, the level's load
// A person looks at the field a moment before tapping play; by then the publisher kit's start-up
// (its first records written to disk) is done, as it is in a real start.
constexpr int kFirstLook = 90;

Vector2 ScreenOf(Vector3 world) {
    const Vector3 p = engine::Camera::Main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}

Vector2 CentreOf(const engine::Component& element) {
    const auto* rect = element.GetNode().GetComponent<engine::RectTransform>();
    if (!rect) throw std::logic_error("a UI element without a rectangle");
    return rect->ScreenRect().Center();
}

// Where strokes go, as offsets from the Shelter: across the two roads' ends and the middle, a
// little further out each time round so they do not land on standing units.
constexpr float kLaneX[] = {-6, 6, 0};
constexpr float kLaneZ[] = {9, 12, 7};
constexpr float kSpacing = 1.2f;  // about a unit's radius: one object per this many metres

}  // namespace

LevelPlay::LevelPlay(int levelIndex, std::uint32_t seed, Player player) {
    engine::Log::SetConsoleEnabled(false);
    Settings::SetVibrationEnabled(false);
    engine::Random::Global().Seed(seed);
    engine::Time::SetFixedDeltaTime(kFrame);
    Statistics::SetPlayerLevel(levelIndex + 1);
    Statistics::SetCurrentLevelIndex(levelIndex);
    // What a player who got this far has bought: a level of Shelter and energy per level passed.
    Statistics::SetShelterLevel(levelIndex);
    Statistics::SetEnergyLevel(std::min(levelIndex, 10));
    // A returning player: policies accepted, the tutorial behind, so the level waits for the tap on play.
    MyPoliciesHandler::SetPrivacyPolicyAccepted(true);
    MyPoliciesHandler::SetTermsOfServiceAccepted(true);
    for (const char* stage : {"FirstStage", "SecondStage", "ThirdStage"})
        store_.SetInt(std::string("BoolDataValue ") + stage, 1);
    game::SetContentRoot(SHELTERLINE_CONTENT_DIR);
    game::RegisterGameComponents();
    runtime_ = std::make_unique<engine::Runtime>();
    Infrastructure::Installers::CompositionRoot::Attach(*runtime_);
    runtime_->Scenes().SetBuildList(game::LoadBuildList(game::ContentRoot()));
    if (player == Player::Autoplayer) {
        auto source = std::make_unique<Autoplayer>(*runtime_, seed);
        autoplayer_ = source.get();
        runtime_->Service<engine::InputSystem>().SetSource(std::move(source));
    } else {
        auto source = std::make_unique<engine::ScriptedInputSource>();
        input_ = source.get();
        runtime_->Service<engine::InputSystem>().SetSource(std::move(source));
    }
    runtime_->Scenes().LoadSceneImmediate(0);
    for (int i = 0; i < kBootFrames && !(level_ && level_->IsLoaded()); ++i) {
        runtime_->Step(kFrame);
        level_ = CurrentLevel();
    }
    if (!level_ || !level_->IsLoaded()) throw std::runtime_error("the level did not load");
    level_->OnLevelCompleted.Subscribe([this] { won_ = true; });
    level_->OnLevelLosing.Subscribe([this] { lost_ = true; });
    window_ = runtime_->Scenes().FindFirstObjectOfType<UI::GameWindow>();
    if (!window_ || !window_->PlayButton()) throw std::runtime_error("the game window has no play button");
    nextThought_ = kFirstLook;
}

LevelPlay::~LevelPlay() {
    runtime_.reset();  // its scenes may still write progress
    store_.Flush();
}

Gameplay::Level* LevelPlay::CurrentLevel() const {
    auto* controller = runtime_->Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
    return controller && controller->Current() ? controller->Current()->CurrentLevel() : nullptr;
}

std::size_t LevelPlay::AgentsOnField() const {
    std::size_t alive = 0;
    for (const auto* unit : Gameplay::Entities::Unit::List) alive += unit->IsDead() ? 0 : 1;
    for (const auto* enemy : Gameplay::Entities::Enemy::List) alive += enemy->IsDead() ? 0 : 1;
    return alive;
}

int LevelPlay::EnemiesSpawned() const {
    const auto* statistics = Gameplay::LevelStatistics::Of(*level_);
    return statistics ? statistics->Snapshot().enemiesSpawned : 0;
}

int LevelPlay::ObjectsPlaced() const {
    const auto* statistics = Gameplay::LevelStatistics::Of(*level_);
    if (!statistics) return 0;
    const Gameplay::LevelStatisticsSnapshot snapshot = statistics->Snapshot();
    return snapshot.unitsPlaced + snapshot.obstaclesPlaced;
}

bool LevelPlay::InBattle() const {
    const UI::MyButton* play = window_->PlayButton();
    return !Over() && play && !play->GetNode().ActiveInHierarchy();
}

void LevelPlay::Tap(Vector2 at) {
    pending_.push_back({engine::PointerEventType::Down, at});
    pending_.push_back({engine::PointerEventType::Up, at});
}

void LevelPlay::StrokeAcross(Vector3 from, Vector3 to, int moves) {
    pending_.push_back({engine::PointerEventType::Down, ScreenOf(from)});
    for (int i = 1; i <= moves; ++i)
        pending_.push_back(
            {engine::PointerEventType::Move,
             ScreenOf(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)))});
    pending_.push_back({engine::PointerEventType::Up, ScreenOf(to)});
}

// A unit card the energy pays for at least two objects of, from a slot that moves on each
// time (an obstacle card only every fourth stroke), tapped unless already selected, then stroked
// across the next lane: as long a stroke as the energy pays for, up to six objects.
void LevelPlay::Think() {
    // Until the play button goes away (it takes touches once the start screens are done).
    if (UI::MyButton* play = window_->PlayButton(); play && play->GetNode().ActiveInHierarchy()) {
        Tap(CentreOf(*play));
        return;
    }
    Gameplay::Hands::HandController* hand = GameLevelSystem::HandController();
    auto* view = runtime_->Scenes().FindFirstObjectOfType<UI::Hands::HandView>();
    if (!hand || !hand->Initialized() || hand->Replacing() || !view) return;
    const auto& slots = view->CardViews();
    const int energy = hand->EnergyStorage().Amount();
    const bool obstacleTurn = turn_ % 4 == 3;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        UI::Cards::CardView* slot = slots[(i + static_cast<std::size_t>(turn_)) % slots.size()].Get();
        Gameplay::Cards::ICard* card = slot ? hand->CardOf(*slot) : nullptr;
        const auto* drawing =
            card ? dynamic_cast<const Gameplay::Abilities::DrawingAbility*>(&card->Ability()) : nullptr;
        if (!drawing || card->Cost() * 2 > energy) continue;
        const bool obstacle =
            drawing->AbilityType() == Gameplay::Abilities::AbilityType::SpawnFenceObstacle ||
            drawing->AbilityType() == Gameplay::Abilities::AbilityType::SpawnStakesObstacle;
        if (obstacle != obstacleTurn) continue;
        if (hand->Selected() != card) Tap(CentreOf(*slot));
        const int objects = std::min(energy / card->Cost(), 6);
        const std::size_t lane = static_cast<std::size_t>(turn_) % std::size(kLaneX);
        const float half = 0.5f * kSpacing * static_cast<float>(objects - 1);
        const float z = kLaneZ[lane] + static_cast<float>((turn_ / 3) % 3);
        const Vector3 shelter = level_->GetNode()
                                    .GetComponent<Infrastructure::Installers::LevelContext>()
                                    ->Scope()
                                    ->Resolve<Gameplay::Entities::Shelter>()
                                    .GetNode()
                                    .Position();
        StrokeAcross(shelter + Vector3{kLaneX[lane] - half, 0, z},
                     shelter + Vector3{kLaneX[lane] + half, 0, z}, kStrokeMoves);
        ++strokes_;
        ++turn_;
        return;
    }
    // Nothing of this turn's kind: the other kind's turn next time.
    if (obstacleTurn || energy >= 8) ++turn_;
}

int LevelPlay::Strokes() const {
    return autoplayer_ ? autoplayer_->Strokes() : strokes_;
}

void LevelPlay::Act() {
    touched_ = false;
    if (autoplayer_) return;
    if (pending_.empty() && frames_ >= nextThought_) {
        nextThought_ = frames_ + kThinkEvery;
        Think();
    }
    if (!pending_.empty()) {
        input_->Add(static_cast<double>(engine::Time::FrameCount() + 1), pending_.front());
        pending_.pop_front();
        touched_ = true;
    }
}

void LevelPlay::Frame() {
    runtime_->Step(kFrame);
    ++frames_;
}

}  // namespace benchapp
