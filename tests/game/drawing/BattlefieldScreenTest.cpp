// A running battle on screen in each season (GL backend, private X server): the season's field, the
// road the enemies come by, and both sides in their colours, checked at pixels and written as a PNG
// (into SHELTERLINE_TEST_SHOTS when set) so a person can look at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/HealthBar.h"
#include "game/gameplay/entities/Unit.h"
#include "tests/game/drawing/DrawingFixture.h"
#include "tests/game/drawing/ScreenWindow.h"

namespace drawingtest {
namespace {

struct Rgb {
    int r, g, b;
};

struct SeasonCase {
    const char* name;
    int levelIndex;
    bool snowy;  // a light field all over, else a green one
};

class BattlefieldScreen : public ::testing::TestWithParam<SeasonCase> {};

TEST_P(BattlefieldScreen, FieldRoadAndBothSidesAreApart) {
    const SeasonCase& season = GetParam();
    ScreenWindow screen({540, 960});  // the size the README shows
    if (!screen.Running()) GTEST_SKIP() << screen.Why();
    {
        DrawingFixture f(1, 5, true, season.levelIndex);
        screen.InstallBackend();
        f.Energy().SetMax(30);
        f.Pick(Gameplay::Abilities::AbilityType::SpawnMeleeAUnits);
        const engine::Vector3 shelter = f.Battle().ShelterPosition();
        f.Stroke(shelter + engine::Vector3{-4, 0, 9}, shelter + engine::Vector3{4, 0, 9}, 30);
        ASSERT_GE(Gameplay::Entities::Unit::List.size(), 4u);
        // The first wave comes three seconds in; step until the two sides have met.
        auto someoneHurt = [] {
            auto hurt = [](const engine::Node& node) {
                const auto* health = node.GetComponent<Gameplay::Entities::Health>();
                return health && health->Amount() < health->MaxAmount();
            };
            for (auto* u : Gameplay::Entities::Unit::List)
                if (hurt(u->GetNode())) return true;
            for (auto* e : Gameplay::Entities::Enemy::List)
                if (hurt(e->GetNode())) return true;
            return false;
        };
        for (int i = 0; i < 2400 && !someoneHurt(); ++i) f.Frames(1);
        f.Frames(20);
        const std::vector<std::uint8_t> pixels = screen.Capture(std::string("battle_") + season.name);
        ASSERT_FALSE(pixels.empty());
        const engine::ScreenSize s = engine::Screen::Size();
        ASSERT_FALSE(Gameplay::Entities::Unit::List.empty());
        ASSERT_FALSE(Gameplay::Entities::Enemy::List.empty());

        auto pixel = [&](engine::Vector3 world) {
            const engine::Vector2 p = f.Screen(world);
            const int x = std::clamp(static_cast<int>(p.x), 0, s.width - 1);
            const int y = std::clamp(s.height - 1 - static_cast<int>(p.y), 0, s.height - 1);
            const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 4;
            return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
        };
        // Beside the road, halfway up the field: the season's ground.
        const Rgb field = pixel(shelter + engine::Vector3{-6.5f, 0, 22});
        if (season.snowy) {
            EXPECT_GT(field.r + field.g + field.b, 550) << "snow";
        } else {
            EXPECT_GT(field.g, field.r + 20) << "grass";
        }
        // On the road, between the Shelter and the spawn point: a brownish grey, apart from the field.
        const Rgb road = pixel(shelter + engine::Vector3{0, 0, 15});
        EXPECT_GT(std::abs(road.r - field.r) + std::abs(road.g - field.g) + std::abs(road.b - field.b), 40)
            << "the road stands out";
        // A friendly body is blue, an enemy's red.
        const Gameplay::Entities::Unit* unit = Gameplay::Entities::Unit::List.front();
        const Rgb friendly = pixel(unit->GetNode().Position() + engine::Vector3{0, 1.0f, 0});
        EXPECT_GT(friendly.b, friendly.r + 30) << "a friendly fighter is blue";
        const Gameplay::Entities::Enemy* enemy = Gameplay::Entities::Enemy::List.front();
        const Rgb foe = pixel(enemy->GetNode().Position() + engine::Vector3{0, 1.0f, 0});
        EXPECT_GT(foe.r, foe.b + 30) << "an enemy is red";

        // Every fighter hurt but alive shows its bar at its fraction; the unhurt show none.
        int hurt = 0;
        auto checkBar = [&](engine::Node& node) {
            const auto* health = node.GetComponent<Gameplay::Entities::Health>();
            const auto* bar = node.GetComponent<Gameplay::Entities::HealthBar>();
            ASSERT_TRUE(health && bar) << node.Name();
            const bool damaged = health->Amount() > 0 && health->Amount() < health->MaxAmount();
            hurt += damaged;
            EXPECT_EQ(bar->_bar.Get()->ActiveSelf(), damaged) << node.Name();
            if (damaged) {
                EXPECT_NEAR(bar->_fill.Get()->Position().x - node.Position().x,
                            -0.61f * (1 - bar->Fraction()), 0.05f)
                    << "the fill shrinks to the left";
            }
        };
        for (auto* u : Gameplay::Entities::Unit::List) checkBar(u->GetNode());
        for (auto* e : Gameplay::Entities::Enemy::List) checkBar(e->GetNode());
        EXPECT_GT(hurt, 0) << "the fight has begun";
    }
}

INSTANTIATE_TEST_SUITE_P(Seasons, BattlefieldScreen,
                         ::testing::Values(SeasonCase{"summer", 0, false}, SeasonCase{"winter", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drawingtest
