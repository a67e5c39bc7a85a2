/*
 * Plays a real level the way a finger would. The constructor sets the saved progress, hands a
 * scripted pointer to the input system, loads the level and starts it. After that Pick and Stroke
 * are made of Down, Move and Up, which go through Event: it schedules one pointer event and steps
 * one frame, so its effect can be checked on return. Click goes to the card directly and steps
 * nothing.
 */
#include "tests/game/drawing/DrawingFixture.h"

#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/abilities/DrawUnitsAbility.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/cards/ICard.h"
#include "game/gameplay/hands/HandController.h"
#include "game/gameplay/level/GameLevelSystem.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/waves/EnemyWave.h"
#include "game/progression/Statistics.h"
#include "game/ui/hands/HandView.h"

namespace drawingtest {

namespace {

// Which ability a card carries, by the kinds the factory makes.
bool Carries(const Gameplay::Cards::ICard& card, Gameplay::Abilities::AbilityType type) {
    const auto& ability = card.Ability();
    // A drawing ability names its own type. Others cannot be asked through this cast, so the
    // mortar is recognised by its Zone interaction; a second Zone ability would match it too and
    // need a finer test here.
    if (auto* drawing = dynamic_cast<const Gameplay::Abilities::DrawingAbility*>(&ability))
        return drawing->AbilityType() == type;
    return type == Gameplay::Abilities::AbilityType::SpawnMortarDefender &&
           ability.InteractionType() == Gameplay::Abilities::AbilityInteractionType::Zone;
}

}  // namespace

DrawingFixture::DrawingFixture(int playerLevel, std::uint32_t seed, bool withWaves, int levelIndex,
                               const std::function<void(combattest::RealLevelBattle&)>& beforeStart)
    : battle_(std::make_unique<combattest::RealLevelBattle>(seed)) {
    // Both are set ahead of LoadLevel() below, since they decide the deck and the level it loads.
    Statistics::SetPlayerLevel(playerLevel);
    Statistics::SetCurrentLevelIndex(levelIndex);
    auto source = std::make_unique<engine::ScriptedInputSource>();
    // Ownership moves to the input system on the next line. input_ is kept only to add events and
    // stays valid as long as that system holds this source.
    input_ = source.get();
    engine::Runtime::Current().Service<engine::InputSystem>().SetSource(std::move(source));
    battle_->LoadLevel();
    if (!withWaves) {
        // One enemy, long after any test is over: the field stays quiet and the level unfinished.
        Gameplay::EnemyWave quiet = battle_->Wave({Gameplay::Entities::AgentType::MeleeA}, 1);
        quiet._waitingTimeBeforeSpawn = 3600;
        battle_->ReplaceWaves({quiet});
    }
    // Called after the quiet wave is in place, so waves set by the callback replace it and are not
    // overwritten.
    if (beforeStart) beforeStart(*battle_);
    battle_->StartLevel();
    Frames(2);
}

DrawingFixture::~DrawingFixture() = default;

GameLevelSystem& DrawingFixture::System() const {
    return battle_->Scope().Resolve<GameLevelSystem>();
}

Gameplay::Hands::HandController& DrawingFixture::Hand() const {
    return *System().OwnHandController();
}

UI::Hands::HandView& DrawingFixture::HandView() const {
    return battle_->Scope().Resolve<UI::Hands::HandView>();
}

Gameplay::Abilities::IEnergyStorage& DrawingFixture::Energy() const {
    return battle_->Scope().Resolve<Gameplay::Abilities::IEnergyStorage>();
}

UI::Cards::CardView* DrawingFixture::SlotOf(Gameplay::Abilities::AbilityType type) const {
    for (const auto& ref : HandView().CardViews()) {
        // An empty slot reference and a slot without a card both end up as null and are passed
        // over. If two cards carry the type, the first slot wins.
        Gameplay::Cards::ICard* card = ref ? Hand().CardOf(*ref) : nullptr;
        if (card && Carries(*card, type)) return ref.Get();
    }
    return nullptr;
}

void DrawingFixture::Pick(Gameplay::Abilities::AbilityType type) {
    UI::Cards::CardView* slot = SlotOf(type);
    // A failed ASSERT leaves only this function, so the calling test runs on, without a picked
    // card, unless it checks for the failure.
    ASSERT_NE(slot, nullptr) << "no card " << Gameplay::Abilities::ToString(type) << " in the hand";
    // A tap on the card, as a finger gives it: the UI takes the press, so no stroke begins.
    const engine::RectTransform* rect = slot->GetNode().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << "the card is a UI element";
    const engine::Vector2 centre = rect->ScreenRect().Center();
    Down(centre);
    Up(centre);
}

void DrawingFixture::Click(Gameplay::Abilities::AbilityType type) {
    UI::Cards::CardView* slot = SlotOf(type);
    ASSERT_NE(slot, nullptr) << "no card " << Gameplay::Abilities::ToString(type) << " in the hand";
    slot->Click();
}

engine::Vector2 DrawingFixture::Screen(engine::Vector3 world) const {
    const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}

void DrawingFixture::Event(engine::PointerEventType type, engine::Vector2 screen) {
    // The event is set for the frame that Frames(1) is about to run: at count 40 it is stamped 41.
    input_->Add(static_cast<double>(engine::Time::FrameCount() + 1), {type, screen});
    Frames(1);
}

void DrawingFixture::Down(engine::Vector2 screen) {
    Event(engine::PointerEventType::Down, screen);
}
void DrawingFixture::Move(engine::Vector2 screen) {
    Event(engine::PointerEventType::Move, screen);
}
void DrawingFixture::Up(engine::Vector2 screen) {
    Event(engine::PointerEventType::Up, screen);
}

void DrawingFixture::Frames(int count) {
    battle_->Frames(count);
}

void DrawingFixture::Stroke(engine::Vector3 from, engine::Vector3 to, int steps) {
    Down(Screen(from));
    // Starts at 1 because Down already stands at `from`. With 4 steps the moves land at 1/4, 1/2,
    // 3/4 and the end, so Up repeats the last point. The cast keeps i / steps from being an
    // integer division, which would stay 0 until the last step. A stroke takes steps + 2 frames.
    for (int i = 1; i <= steps; ++i) Move(Screen(from + (to - from) * (static_cast<float>(i) / steps)));
    Up(Screen(to));
}

}  // namespace drawingtest
