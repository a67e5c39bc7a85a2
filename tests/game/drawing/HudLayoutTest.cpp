// The buttons and bars drawn over the battlefield keep apart and leave every level's enemy entrances
// in sight: on the authored 1080x1920 screen no spawn point of any level lies under one of them (an enemy
// walking out from under the pause button, or the waves bar, is hidden with the pointer marking it).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <vector>

#include <string>

#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/ui/GameWindow.h"
#include "game/ui/hands/HandView.h"
#include "game/ui/resources/ResourceView.h"
#include "tests/game/drawing/DrawingFixture.h"
#include "tests/game/entities/factories/ContentField.h"

namespace drawingtest {
namespace {

TEST(HudLayout, ButtonsAndBarsKeepApartAndOffEveryEnemyEntrance) {
    engine::Screen::SetSize({1080, 1920});
    constexpr float kMargin = 30;  // the entrance's ring round its point
    const auto levels =
        nlohmann::json::parse(std::ifstream(contenttest::RealContent() / "levels/scenes.json"))["scenes"]
            .size();
    ASSERT_GT(levels, 0u);
    for (int level = 0; level < static_cast<int>(levels); ++level) {
        DrawingFixture f(1, 5, true, level);
        f.Frames(60);  // the buttons have swelled in
        engine::Node& ui = *f.HandView().GetNode().Parent();
        auto* window = engine::Runtime::Current().Scenes().FindFirstObjectOfType<UI::GameWindow>();
        ASSERT_NE(window, nullptr);
        engine::Node& content = *window->GetNode().Find("Content");
        const std::pair<std::string, const engine::Node*> covers[] = {
            {"pause", ui.Find("Pause")},
            {"speed", ui.Find("Speed")},
            {"waves bar", content.Find("Waves/Backdrop")},
            {"restart", content.Find("Restart")},
            {"settings", content.Find("SettingsArea/Settings")},
        };
        std::set<const Gameplay::EnemySpawnPoint*> points;
        for (const auto& wave : f.Battle().Waves().Waves()) points.insert(wave.SpawnPoint());
        // Nor do they overlap each other (the waves bar is as wide as the level has waves) or leave
        // the screen.
        auto* money = engine::Runtime::Current().Scenes().FindFirstObjectOfType<UI::ResourceView>();
        ASSERT_NE(money, nullptr);
        std::vector<std::pair<std::string, engine::Rect>> hud = {
            {"money", money->GetNode().GetComponent<engine::RectTransform>()->ScreenRect()},
            {"energy", ui.Find("HandPanel/Energy")->GetComponent<engine::RectTransform>()->ScreenRect()}};
        for (const auto& [what, node] : covers)
            hud.emplace_back(what, node->GetComponent<engine::RectTransform>()->ScreenRect());
        for (std::size_t i = 0; i < hud.size(); ++i) {
            const engine::Rect& a = hud[i].second;
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= 1080 && a.y + a.height <= 1920)
                << "level " << level + 1 << ": the " << hud[i].first << " leaves the screen";
            for (std::size_t j = i + 1; j < hud.size(); ++j) {
                const engine::Rect& b = hud[j].second;
                EXPECT_TRUE(a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height ||
                            b.y >= a.y + a.height)
                    << "level " << level + 1 << ": the " << hud[i].first << " overlaps the " << hud[j].first;
            }
        }
        for (const Gameplay::EnemySpawnPoint* point : points) {
            ASSERT_NE(point, nullptr);
            const engine::Vector2 p = f.Screen(point->GetNode().Position());
            for (const auto& [what, node] : covers) {
                ASSERT_NE(node, nullptr) << what;
                ASSERT_TRUE(node->ActiveInHierarchy()) << what << " shown while the level runs";
                engine::Rect r = node->GetComponent<engine::RectTransform>()->ScreenRect();
                r = {r.x - kMargin, r.y - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin};
                EXPECT_FALSE(r.Contains(p)) << "level " << level + 1 << ": the " << what
                                            << " covers the entrance at " << p.x << ", " << p.y;
            }
        }
    }
}

}  // namespace
}  // namespace drawingtest
