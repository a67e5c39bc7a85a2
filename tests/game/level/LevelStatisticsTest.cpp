// The level's statistics against what a short battle on the first real level did: cards played
// through the pointer, the test's own waves, a win and a loss.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "engine/di/Container.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/TimeScaleOwner.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/cards/ICard.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/hands/HandController.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/level/LevelStatistics.h"
#include "game/gameplay/obstacles/Obstacle.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/ui/hands/HandView.h"
#include "tests/game/drawing/DrawingFixture.h"

namespace {

using drawingtest::DrawingFixture;
using engine::Vector3;
using Gameplay::LevelResult;
using Gameplay::LevelStatisticsSnapshot;
using Gameplay::Abilities::AbilityType;
using Gameplay::Entities::AgentType;

// Seconds in one frame at 60 frames a second, as a double so that the expected sums stay exact
// enough for a tight tolerance.
constexpr double kFrame = 1.0 / 60.0;

const Gameplay::LevelStatistics& Statistics(DrawingFixture& f) {
    const Gameplay::LevelStatistics* statistics = Gameplay::LevelStatistics::Of(f.Battle().Level());
    EXPECT_NE(statistics, nullptr) << "the level scope binds its statistics among the systems";
    return *statistics;
}

// Waves of the given enemies, coming a few seconds after tap to play.
auto Waves(std::vector<AgentType> kinds, float interval) {
    // Captures by value, because the lambda is run after this function has returned and its
    // parameters are gone.
    return [kinds, interval](combattest::RealLevelBattle& battle) {
        Gameplay::EnemyWave wave = battle.Wave(kinds, interval);
        // The wait leaves time to place cards: the five rounds of the won battle alone wait 5 x 35
        // = 175 frames, about 2.9 seconds, besides their strokes. It is also the lower bound for
        // that test's game time.
        wave._waitingTimeBeforeSpawn = 8;
        battle.ReplaceWaves({wave});
    };
}

template <class T>
int CountInLevel(DrawingFixture& f) {
    std::vector<T*> found;
    // Active only: what the level keeps built ahead for the cards waits inactive in it too.
    f.Battle().Level().GetNode().GetComponentsInChildren(found);
    return static_cast<int>(found.size());
}

// Compares exactly, the seconds included, so a clock that ran on for even one frame after the end
// would fail here.
void ExpectSameFigures(const LevelStatisticsSnapshot& a, const LevelStatisticsSnapshot& b) {
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
    EXPECT_EQ(a.enemiesSpawned, b.enemiesSpawned);
    EXPECT_EQ(a.enemiesKilled, b.enemiesKilled);
    EXPECT_EQ(a.placedByCard, b.placedByCard);
    EXPECT_EQ(a.energySpent, b.energySpent);
    EXPECT_EQ(a.shelterHealth, b.shelterHealth);
    EXPECT_EQ(a.result, b.result);
}

// The kind of the card a slot shows, if any.
std::optional<AbilityType> KindIn(DrawingFixture& f, std::size_t slot) {
    // A slot past the end, an empty view and a view without a card all end as no kind.
    const auto& views = f.HandView().CardViews();
    Gameplay::Cards::ICard* card =
        slot < views.size() && views[slot] ? f.Hand().CardOf(*views[slot]) : nullptr;
    if (!card) return std::nullopt;
    // The kind is read from the ability, since a card has no kind of its own here. An ability that
    // does not draw is taken for the mortar, which holds for the decks this test plays with.
    if (auto* drawing = dynamic_cast<const Gameplay::Abilities::DrawingAbility*>(&card->Ability()))
        return drawing->AbilityType();
    return AbilityType::SpawnMortarDefender;
}

TEST(LevelStatistics, AWonBattleCountsWhatWasPlacedSpawnedKilledAndSpent) {
    // Player level 4: melee, archers, heavy melee, fences and the mortar in the deck.
    DrawingFixture f(4, 5, false, 0, Waves({AgentType::MeleeA, AgentType::MeleeA, AgentType::ArcherA}, 0.5f));
    // Taken before any card is played, so it shows what merely starting the level adds to the
    // figures.
    const LevelStatisticsSnapshot before = Statistics(f).Snapshot();
    EXPECT_TRUE(before.started);
    EXPECT_EQ(before.result, LevelResult::InProgress);
    EXPECT_EQ(before.energySpent, 0) << "filling the storage at the start is not spending";

    // Play whatever the hand deals, a row at a time in front of the Shelter.
    f.Energy().SetMax(100);
    const Vector3 shelter = f.Battle().ShelterPosition();
    std::set<AbilityType> played;
    for (int round = 0; round < 5; ++round) {
        // Goes round the three slots as 0, 1, 2, 0, 1, so a slot is used again only after its next
        // card has had time to arrive.
        const std::optional<AbilityType> kind = KindIn(f, static_cast<std::size_t>(round % 3));
        ASSERT_TRUE(kind.has_value());
        played.insert(*kind);
        f.Pick(*kind);
        // The rows lie at 13, 11, 9, 7 and 5 in front of the Shelter, so no stroke runs over an
        // earlier one.
        const float z = 13.0f - 2.0f * static_cast<float>(round);
        if (*kind == AbilityType::SpawnMortarDefender) {
            // The mortar is placed by a press and release at one point. It goes to x 3, beside the
            // strokes that run from -2 to 2, and 8 closer: round 0 gives z 5, round 4 gives z -3.
            f.Down(f.Screen(shelter + Vector3{3, 0, z - 8}));
            f.Up(f.Screen(shelter + Vector3{3, 0, z - 8}));
        } else {
            f.Stroke(shelter + Vector3{-2, 0, z}, shelter + Vector3{2, 0, z}, 24);
        }
        f.Frames(35);  // the next card flies into the slot
    }
    ASSERT_EQ(Gameplay::Entities::Enemy::List.size(), 0u) << "all placed before the wave comes";
    // Has to be read before the first kill, because kills give energy back and the difference
    // would then be less than what was spent.
    const int spent = 100 - f.Energy().Amount();

    // What the field holds, by the card kind that makes it.
    std::map<AbilityType, int> onField;
    // Counted before the battle runs, since units that fall in it would be missing from the field
    // although they were placed.
    for (const Gameplay::Entities::Unit* unit : Gameplay::Entities::Unit::List)
        ++onField[static_cast<AbilityType>(unit->AgentType())];  // unit cards share the kinds' order
    // Fences and the mortar are counted by their components in the level, not through the list of
    // units.
    onField[AbilityType::SpawnFenceObstacle] = CountInLevel<Gameplay::Entities::Obstacle>(f);
    onField[AbilityType::SpawnMortarDefender] = CountInLevel<Defenders::Defender>(f);
    // Adds up all kinds but the fences, so the mortar is part of the sum.
    int units = 0;
    for (const auto& [kind, count] : onField)
        if (kind != AbilityType::SpawnFenceObstacle) units += count;
    // With a single kind on the field, a count credited to the wrong card could go unnoticed.
    ASSERT_GE(played.size(), 2u);

    // The limit is in frames: 90 x 60 is 90 seconds of play.
    const combattest::BattleResult result = f.Battle().Run(90 * 60);
    ASSERT_EQ(result.outcome, combattest::Outcome::Won);
    const LevelStatisticsSnapshot s = Statistics(f).Snapshot();
    EXPECT_EQ(s.result, LevelResult::Won);
    EXPECT_EQ(s.enemiesSpawned, 3);
    EXPECT_EQ(s.enemiesKilled, 3);
    // Walks through all kinds, not just those played. Looking up a kind that never reached the
    // field gives 0, so a stray count for it fails too.
    for (std::size_t i = 0; i < s.placedByCard.size(); ++i) {
        const auto kind = static_cast<AbilityType>(i);
        EXPECT_EQ(s.Placed(kind), onField[kind]) << Gameplay::Abilities::ToString(kind);
    }
    EXPECT_EQ(s.unitsPlaced, units) << "the mortar counts as a unit";
    EXPECT_EQ(s.obstaclesPlaced, onField[AbilityType::SpawnFenceObstacle]);
    EXPECT_EQ(s.energySpent, spent) << "kills refill the energy; only spending counts";
    const Gameplay::Entities::Health& health = *f.Battle().Shelter().Health();
    EXPECT_EQ(s.shelterHealth, health.Amount());
    EXPECT_EQ(s.shelterMaxHealth, health.MaxAmount());
    EXPECT_GT(s.ShelterHealthFraction(), 0.0f);
    EXPECT_LE(s.ShelterHealthFraction(), 1.0f);
    EXPECT_GT(s.gameSeconds, 8.0) << "at least the wave's wait";

    // Two more seconds after the win must leave the figures as they were.
    f.Frames(120);
    ExpectSameFigures(Statistics(f).Snapshot(), s);
}

TEST(LevelStatistics, ALostBattleEndsWithNoShelterLeftAndFreezes) {
    // No card is played, so twelve enemies meet an undefended Shelter and the loss is certain to
    // come from them.
    DrawingFixture f(1, 5, false, 0, Waves(std::vector<AgentType>(12, AgentType::MeleeA), 0.3f));
    const combattest::BattleResult result = f.Battle().Run(240 * 60);
    ASSERT_EQ(result.outcome, combattest::Outcome::Lost);
    const LevelStatisticsSnapshot s = Statistics(f).Snapshot();
    EXPECT_EQ(s.result, LevelResult::Lost);
    EXPECT_EQ(s.shelterHealth, 0);
    EXPECT_GT(s.shelterMaxHealth, 0);
    EXPECT_EQ(s.ShelterHealthFraction(), 0.0f);
    // Nothing kills an enemy here, so the list still holds all that spawned. Comparing with it
    // instead of 12 also works when the Shelter falls before the wave is complete.
    EXPECT_EQ(s.enemiesSpawned, static_cast<int>(Gameplay::Entities::Enemy::List.size()));
    EXPECT_EQ(s.enemiesKilled, 0);
    // With no card played, any energy shown as spent could only come from filling the storage.
    EXPECT_EQ(s.unitsPlaced + s.obstaclesPlaced + s.energySpent, 0);

    f.Frames(120);
    ExpectSameFigures(Statistics(f).Snapshot(), s);
}

TEST(LevelStatistics, GameTimeFollowsTheSpeedAndStandsStillWhilePaused) {
    DrawingFixture f;
    struct Step {
        const char* source;
        float factor;
        int frames;
    };
    // (frames x factor) game frames each: 30 + 0 + 60.
    const Step steps[] = {{"speed", 1, 30}, {"pause", 0, 45}, {"speed", 2, 30}};
    // The fixture has already run for a while, so the test measures the growth from here.
    const double from = Statistics(f).Snapshot().gameSeconds;
    double expected = 0;
    for (const Step& step : steps) {
        // Each factor is cleared before the next one is set, so the pause does not hold on into
        // the double speed that follows.
        engine::TimeScaleOwner::Set(step.source, step.factor);
        f.Frames(step.frames);
        engine::TimeScaleOwner::Clear(step.source);
        // The steps add 0.5, 0 and 1 second, 1.5 in all, although 105 frames pass.
        expected += step.factor * step.frames * kFrame;
    }
    // The small tolerance takes up the rounding of many added frame times.
    EXPECT_NEAR(Statistics(f).Snapshot().gameSeconds - from, expected, 1e-6);
}

}  // namespace
