// Strokes on the first real level through the scripted pointer: spacing, cost, the end of a
// stroke, the zone card, and input that tries to break it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Haptics.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/cards/CardDeck.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/factories/PlacementStock.h"
#include "game/gameplay/entities/factories/UnitDataProvider.h"
#include "game/gameplay/entities/factories/UnitFactory.h"
#include "game/gameplay/hands/HandController.h"
#include "game/gameplay/level/GameLevelSystem.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Obstacle.h"
#include "game/ui/hands/HandView.h"
#include "tests/game/drawing/DrawingFixture.h"

namespace drawingtest {
namespace {

using engine::Vector3;
using Gameplay::Abilities::AbilityType;
using Gameplay::Entities::AgentType;
using Gameplay::Entities::Unit;

std::vector<Vector3> UnitPositions() {
    std::vector<Vector3> out;
    for (const Unit* unit : Unit::List) out.push_back(unit->GetNode().Position());
    return out;
}

float MeleeRadius(DrawingFixture& f) {
    return f.Battle()
        .Scope()
        .Resolve<Gameplay::Entities::IUnitDataProvider>()
        .Get(AgentType::MeleeA)
        .Radius();
}

// Consecutive placements of one stroke are more than a radius apart.
void ExpectSpaced(const std::vector<Vector3>& points, float radius) {
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_GT(Vector3::Distance(points[i - 1], points[i]), radius)
            << "placements " << i - 1 << " and " << i;
}

TEST(Drawing, AStraightDragPlacesOnePerRadiusAndPaysForEach) {
    DrawingFixture f;
    f.Energy().SetMax(100);
    const float r = MeleeRadius(f);
    f.Pick(AbilityType::SpawnMeleeAUnits);
    engine::LogCapture log;
    engine::HapticsDevice::Instance().ClearRecord();
    const Vector3 from{-5 * r, 0, 0};
    f.Stroke(from, from + Vector3{10 * r, 0, 0}, 100);

    const auto placed = UnitPositions();
    ASSERT_EQ(placed.size(), 10u);
    EXPECT_EQ(f.Energy().Amount(), 100 - 10 * 1) << "one cost per unit";
    EXPECT_NEAR(placed.front().x, from.x, 0.05f) << "the first unit lands where the finger touched";
    ExpectSpaced(placed, r);
    for (std::size_t i = 1; i < placed.size(); ++i)
        EXPECT_LT(Vector3::Distance(placed[i - 1], placed[i]), r + 0.2f) << "evenly, at about a radius";
    EXPECT_TRUE(log.Contains("Drawed 10 units"));
    EXPECT_EQ(f.Hand().Selected(), nullptr) << "the lift used the card up";
    EXPECT_GE(engine::HapticsDevice::Instance().PlayCount(), 1u);
}

TEST(Drawing, AStrokeEndsWhenTheEnergyRunsShortAndTheCardIsReplaced) {
    DrawingFixture f(3);  // four cards: a used one is replaced by another
    ASSERT_EQ(f.System().Deck()->Cards().size() + 3, 4u);
    // Whichever unit card the shuffle dealt first.
    UI::Cards::CardView* slot = nullptr;
    for (AbilityType type :
         {AbilityType::SpawnMeleeAUnits, AbilityType::SpawnArcherAUnits, AbilityType::SpawnMeleeBUnits})
        if (!slot) slot = f.SlotOf(type);
    ASSERT_NE(slot, nullptr);
    Gameplay::Cards::ICard* card = f.Hand().CardOf(*slot);
    const int cost = card->Cost();
    f.Energy().SetMax(4 * cost);
    slot->Click();
    const float r = 1.5f;  // more than any unit's radius
    const Vector3 from{-5 * r, 0, 0};
    f.Down(f.Screen(from));
    for (int i = 1; i <= 100; ++i) f.Move(f.Screen(from + Vector3{0.1f * r * i, 0, 0}));
    EXPECT_EQ(Unit::List.size(), 4u);
    EXPECT_EQ(f.Energy().Amount(), 0);
    EXPECT_EQ(f.Hand().Selected(), nullptr) << "finished with the finger still down";
    f.Up(f.Screen(from));
    f.Frames(40);
    EXPECT_NE(f.Hand().CardOf(*slot), card) << "the next card flew into the slot";
    EXPECT_EQ(f.System().Deck()->Cards().back(), card) << "the used card went under the deck";
}

TEST(Drawing, AFastSwipeStillSpacesThemAndAJumpIsOnePlacement) {
    DrawingFixture f;
    f.Energy().SetMax(100);
    const float r = MeleeRadius(f);
    f.Pick(AbilityType::SpawnMeleeAUnits);
    f.Stroke({-8, 0, 4}, {8, 0, 4}, 4);  // 4 radii a frame
    auto placed = UnitPositions();
    EXPECT_EQ(placed.size(), 5u) << "at most one a frame";
    ExpectSpaced(placed, r);
    EXPECT_EQ(f.Energy().Amount(), 100 - static_cast<int>(placed.size()));

    // A second finger lands across the screen: the primary pointer jumps there; still one per frame.
    f.Frames(40);
    f.Pick(AbilityType::SpawnMeleeAUnits);
    const std::size_t before = Unit::List.size();
    f.Down(f.Screen({-6, 0, -4}));
    f.Down(f.Screen({6, 0, 8}));
    f.Up(f.Screen({6, 0, 8}));
    EXPECT_EQ(Unit::List.size() - before, 2u);
    EXPECT_EQ(f.Energy().Amount(), 100 - static_cast<int>(Unit::List.size()));
}

TEST(Drawing, AStrokeStartingOutsideTheZoneAndADeselectPlaceNothing) {
    DrawingFixture f;
    f.Energy().SetMax(100);
    f.Pick(AbilityType::SpawnMeleeAUnits);
    // From the hand panel at the bottom up onto the field.
    const engine::Vector2 hand{540, 0.1f * static_cast<float>(engine::Screen::Height())};
    f.Down(hand);
    for (int i = 1; i <= 30; ++i) f.Move(engine::Vector2::Lerp(hand, f.Screen({0, 0, 0}), i / 30.0f));
    f.Up(f.Screen({0, 0, 0}));
    EXPECT_TRUE(Unit::List.empty());
    EXPECT_EQ(f.Energy().Amount(), 100);
    EXPECT_NE(f.Hand().Selected(), nullptr) << "nothing was drawn, the card is still held";

    f.Pick(AbilityType::SpawnMeleeAUnits);  // tap the held card again: put down
    EXPECT_EQ(f.Hand().Selected(), nullptr);
    f.Stroke({-4, 0, 0}, {4, 0, 0}, 20);
    EXPECT_TRUE(Unit::List.empty());
    EXPECT_EQ(f.Energy().Amount(), 100) << "a deselect costs nothing";
}

TEST(Drawing, TheMortarCardPlacesOneMortarAtTheTouchedPoint) {
    DrawingFixture f(4);  // the mortar unlocks at level 4
    f.Energy().SetMax(50);
    f.Pick(AbilityType::SpawnMortarDefender);
    const int cost = f.Hand().Selected()->Cost();
    const Vector3 at{3, 0, -6};
    f.Down(f.Screen(at));
    f.Move(f.Screen(at + Vector3{2, 0, 0}));
    f.Up(f.Screen(at + Vector3{2, 0, 0}));
    std::vector<Defenders::Defender*> mortars;
    f.Battle().Level().GetNode().GetComponentsInChildren(mortars);
    ASSERT_EQ(mortars.size(), 1u);
    EXPECT_NEAR(Vector3::Distance(mortars[0]->GetNode().Position(), at), 0, 0.05f);
    EXPECT_EQ(f.Energy().Amount(), 50 - cost);
    EXPECT_EQ(f.Hand().Selected(), nullptr);
}

// Ground the stroke crosses: a steep ramp and a patch outside the placement layers, laid over the
// level's own ground.
TEST(Drawing, NeverOnForbiddenGroundNeverPaidWithoutPlacing) {
    DrawingFixture f;
    f.Energy().SetMax(100);
    engine::Node& level = f.Battle().Level().GetNode();
    engine::Node& ramp = level.CreateChild("Ramp");
    ramp.SetLayer(6);
    ramp.SetPosition({-3, 1, 0});  // wholly above the ground, so no flat ground shows through it
    ramp.SetRotation(engine::Quaternion::Euler(0, 0, 30));  // 30 degrees: too steep to stand on
    ramp.AddComponent<engine::BoxCollider>().SetSize({3, 0.4f, 6});
    engine::Node& rock = level.CreateChild("Rock");
    rock.SetLayer(0);
    rock.SetPosition({3, 0.5f, 0});
    rock.AddComponent<engine::BoxCollider>().SetSize({3, 1, 6});
    // Only the rock's top is where the ray stops if it sees layer 0; the ground under it is layer 6.
    f.Frames(2);

    const float r = MeleeRadius(f);
    f.Pick(AbilityType::SpawnMeleeAUnits);
    f.Stroke({-8, 0, 0}, {8, 0, 0}, 80);
    const auto placed = UnitPositions();
    ASSERT_FALSE(placed.empty());
    ExpectSpaced(placed, r);
    for (const Vector3& p : placed) {
        EXPECT_FALSE(p.x > -4.2f && p.x < -1.8f) << "on the ramp at " << p.x;
        EXPECT_LT(p.y, 0.5f) << "on the ground (as the navigation mesh holds it), not on the rock";
    }
    EXPECT_EQ(f.Energy().Amount(), 100 - static_cast<int>(placed.size()));
}

TEST(Drawing, RestartingLetsGoOfTheHandAndTheDrawingSwitches) {
    DrawingFixture f;
    f.Energy().SetMax(100);
    Gameplay::Hands::HandController* controller = f.System().OwnHandController();
    ASSERT_EQ(GameLevelSystem::HandController(), controller);
    GameLevelSystem::SetConstantDrawing(true);
    GameLevelSystem::SetBounds({0, 0, 10, 10});

    // Mid-stroke the card is put down (the tutorial can do that) and another picked: the new stroke
    // starts where the finger is.
    f.Pick(AbilityType::SpawnMeleeAUnits);
    GameLevelSystem::ResetBounds();
    f.Down(f.Screen({-6, 0, 0}));
    f.Move(f.Screen({-4, 0, 0}));
    ASSERT_EQ(Unit::List.size(), 2u);
    f.Click(AbilityType::SpawnMeleeAUnits);
    f.Move(f.Screen({-4, 0, 0}));
    f.Click(AbilityType::SpawnArcherAUnits);
    f.Move(f.Screen({-3.9f, 0, 0}));
    EXPECT_EQ(Unit::List.size(), 3u) << "the archer stroke began with its start step";
    EXPECT_EQ(GameLevelSystem::DrawingObjectsAmount(), 1);

    f.Battle().Level().NotifyUnloading();
    EXPECT_EQ(GameLevelSystem::HandController(), nullptr);
    EXPECT_FALSE(GameLevelSystem::ConstantDrawing());
    EXPECT_EQ(GameLevelSystem::DrawingObjectsAmount(), 0);
    EXPECT_FALSE(controller->Initialized());
    f.HandView().CardViews()[0]->Click();
    EXPECT_EQ(controller->Selected(), nullptr) << "the old controller no longer hears the shared views";
    const std::size_t before = Unit::List.size();
    f.Move(f.Screen({2, 0, 0}));
    f.Up(f.Screen({2, 0, 0}));
    EXPECT_EQ(Unit::List.size(), before);
}

// The card stock is topped up between touches, so the frames of a stroke only wake what it places;
// a finger that never lifts still lets it catch up.
TEST(Drawing, TheStockWaitsOutATouchButNotAFingerThatNeverLifts) {
    DrawingFixture f;
    auto& units = dynamic_cast<Gameplay::Entities::UnitFactory&>(
        f.Battle().Scope().Resolve<Gameplay::Entities::IUnitFactory>());
    const int full = units.Reserved(AgentType::MeleeA);
    const float r = MeleeRadius(f);
    f.Pick(AbilityType::SpawnMeleeAUnits);
    f.Down(f.Screen({-3 * r, 0, 0}));
    for (int i = 1; i <= 4; ++i) f.Move(f.Screen({(-3.0f + 1.5f * i) * r, 0, 0}));
    const int placed = static_cast<int>(Unit::List.size());
    ASSERT_GE(placed, 3);
    ASSERT_EQ(units.Reserved(AgentType::MeleeA), full - placed) << "each placement took one from the stock";

    // A unit is a dozen frames of topping up: this long a wait would otherwise have built two.
    f.Frames(Gameplay::Entities::PlacementStock::kMostFramesHeld - 6);
    EXPECT_EQ(units.Reserved(AgentType::MeleeA), full - placed) << "nothing built while the finger is down";
    f.Frames(60);
    EXPECT_EQ(units.Reserved(AgentType::MeleeA), full) << "a finger held past the wait lets the stock fill";
    f.Up(f.Screen({3 * r, 0, 0}));
}

}  // namespace
}  // namespace drawingtest
