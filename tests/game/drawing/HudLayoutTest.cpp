// The buttons and bars drawn over the battlefield leave every level's enemy entrances in sight: on
// the authored 1080x1920 screen no spawn point of any level lies under one of them (an enemy
// walking out from under the pause button, or the waves bar, is hidden with the pointer marking it).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include <string>

#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/ui/GameWindow.h"
#include "game/ui/hands/HandView.h"
#include "tests/game/drawing/DrawingFixture.h"
#include "tests/game/entities/factories/ContentField.h"

namespace drawingtest {
namespace {

TEST(HudLayout, NoLevelsEnemyEntranceIsUnderAButtonOrBar) {
    engine::Screen::SetSize({1080, 1920});
    constexpr float kMargin = 30;  // the entrance's ring round its point
    const auto levels =
        nlohmann::json::parse(std::ifstream(contenttest::RealContent() / "levels/scenes.json"))["scenes"]
            .size();
    ASSERT_GT(levels, 0u);
    for (int level = 0; level < static_cast<int>(levels); ++level) {
        DrawingFixture f(1, 5, true, level);
        f.Frames(2);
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
