// The between-level windows drawn by the GL backend on a private X server, on the real content and
// layouts, reached by the pointer as a player reaches them: the game window with its upgrade panel
// and settings menu, the game window while playing (before and once the first wave has come), the victory and
// losing windows and both unlock windows. Each is checked at a few pixels (buttons in their colours, texts
// present) and written as a PNG (into SHELTERLINE_TEST_SHOTS when set) so a person can look at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/ui/waves/WaveProgressElement.h"
#include "tests/game/drawing/ScreenWindow.h"
#include "tests/game/ui/GameBoot.h"
#include "tests/support/TempDir.h"

namespace uitest {
namespace {

constexpr engine::ScreenSize kSize{540, 960};

struct Rgb {
    int r, g, b;
};

class WindowScreens : public ::testing::Test {
protected:
    void SetUp() override {
        if (!screen.Running()) GTEST_SKIP() << screen.Why();
    }
    // Boots the game in the window and shows its game window.
    GameBoot& Boot(int money, bool upgradesOffered, int playerLevel) {
        GameBoot::SeedProgress(dir.Path() / "progress.db", money, upgradesOffered, playerLevel);
        game.emplace(dir.Path() / "progress.db");
        engine::Screen::SetSize(kSize);  // the boot starts from the default screen
        screen.InstallBackend();
        game->Frames(2);
        return *game;
    }
    void Capture(const std::string& name) {
        game->Frames(1);
        pixels = screen.Capture(name);
        ASSERT_FALSE(pixels.empty()) << name;
    }
    Rgb At(engine::Vector2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, kSize.width - 1);
        const int y = std::clamp(kSize.height - 1 - static_cast<int>(p.y), 0, kSize.height - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * kSize.width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    engine::Rect RectOf(const std::string& path) const {
        engine::Node* node = game->Find(path);
        EXPECT_NE(node, nullptr) << path;
        const auto* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->ScreenRect() : engine::Rect{};
    }
    Rgb Centre(const std::string& path) const { return At(game->Centre(path)); }
    // Pixels of the element's rectangle close to `colour`: glyphs of a text, an icon's paint.
    int Near(const std::string& path, Rgb colour) const { return Near(RectOf(path), colour); }
    int Near(const engine::Rect& r, Rgb colour) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                const Rgb p = At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                n += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 60;
            }
        return n;
    }
    static bool Green(Rgb p) { return p.g > p.r + 60 && p.g > p.b + 60; }

    // The window must outlive the game that draws into it.
    drawingtest::ScreenWindow screen{kSize};
    testsupport::TempDir dir;
    std::optional<GameBoot> game;
    std::vector<std::uint8_t> pixels;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGold{242, 194, 48};

TEST_F(WindowScreens, TheGameWindowWithItsUpgradesSettingsAndWhilePlaying) {
    GameBoot& g = Boot(120, true, 3);
    ASSERT_TRUE(g.WaitFor("GameWindow/Content/Upgrade"));
    Capture("game-window-upgrades");
    EXPECT_TRUE(Green(Centre("GameWindow/Content/Play"))) << "tap to play";
    EXPECT_GT(Near("GameWindow/Content/Play/Caption", kWhite), 200) << "its caption";
    EXPECT_GT(Near("GameWindow/Content/Level", kWhite), 200) << "LEVEL 3";
    for (const char* stat : {"Shelter", "Energy", "Earnings"}) {
        const std::string card = std::string("GameWindow/Content/Upgrade/") + stat;
        EXPECT_TRUE(Green(At({RectOf(card + "/Buy").x + 4 * RectOf(card + "/Buy").width / 5,
                              RectOf(card + "/Buy").Center().y})))
            << stat << " affordable";
        EXPECT_GT(Near(card + "/Title", kWhite), 50) << stat;
    }
    // The restart icon: a white ring (its left side) round the orange button's face.
    const engine::Rect restart = RectOf("GameWindow/Content/Restart/Icon");
    const Rgb ring = At({restart.x + restart.width * 26 / 128, restart.Center().y});
    const Rgb face = Centre("GameWindow/Content/Restart");
    EXPECT_GT(ring.r + ring.g + ring.b, 700);
    EXPECT_GT(face.r, face.b + 100) << "orange in the ring's middle";

    // The settings menu closed: nothing of it shows over the settings button's square (the close
    // button would sit over its top without the mask); open, its two buttons hang below it.
    const engine::Rect square = RectOf("GameWindow/Content/SettingsArea");
    const engine::Vector2 upper{square.x + square.width * 0.8f, square.y + square.height * 0.9f};
    const Rgb closed = At(upper);
    EXPECT_GT(closed.b, closed.r + 80) << "the blue button, not the menu slid up behind it";
    g.Tap("GameWindow/Content/SettingsArea/Settings");
    g.Frames(2);
    Capture("settings-opening");
    const Rgb opening = At(upper);
    EXPECT_GT(opening.b, opening.r + 80) << "mid-slide, still clipped below the square";
    g.Seconds(0.5f);
    Capture("settings-open");
    EXPECT_GT(Near("GameWindow/Content/SettingsArea/MenuClip/Menu/Vibration/Icon", kWhite), 100)
        << "the vibration icon on its button";
    const Rgb close = Centre("GameWindow/Content/SettingsArea/MenuClip/Menu/Close");
    EXPECT_GT(close.r + close.g + close.b, 600) << "the close cross on its button";
    g.Tap("GameWindow/Content/SettingsArea/MenuClip/Menu/Close");
    g.Seconds(0.5f);

    g.Tap("GameWindow/Content/Play");
    g.Seconds(1.5f);
    Capture("game-window-playing");
    EXPECT_TRUE(g.Level().LevelStarted());
    // Two waves on this level: two grey flags on a dark backdrop, clear of the road's far end.
    const engine::Rect waves = RectOf("GameWindow/Content/Waves/Backdrop");
    EXPECT_GT(waves.width, 0);
    EXPECT_GT(Near("GameWindow/Content/Waves/Backdrop", {115, 115, 128}), 100) << "the wave markers";
    EXPECT_GT(Near("Hud/Money", kWhite), 100) << "the money counter's figure";

    // The first wave has come: its marker is raised in red, the second still grey, and nothing on
    // the bar is gold (a gold star there read as a star won before anything was fought).
    g.Seconds(7);
    Capture("game-window-first-wave");
    std::vector<engine::Rect> markers;
    for (const auto& child : g.Find("GameWindow/Content/Waves")->Children())
        if (child->ActiveSelf() && child->GetComponent<UI::WaveProgressElement>())
            markers.push_back(child->GetComponent<engine::RectTransform>()->ScreenRect());
    ASSERT_EQ(markers.size(), 2u);
    constexpr Rgb kRaised{230, 64, 56}, kToCome{115, 115, 128};
    EXPECT_GT(Near(markers[0], kRaised), 40) << "the first wave's flag";
    EXPECT_LT(Near(markers[1], kRaised), 5);
    EXPECT_GT(Near(markers[1], kToCome), 40) << "the second wave's flag, still grey";
    EXPECT_EQ(Near("GameWindow/Content/Waves/Backdrop", kGold), 0);
}

TEST_F(WindowScreens, TheVictoryWindowThenBothUnlockWindows) {
    // Winning the third level reaches the fourth, which brings a defender and an enemy kind.
    GameBoot& g = Boot(0, false, 3);
    g.Tap("GameWindow/Content/Play");
    g.WinLevel();
    ASSERT_EQ(g.Wins(), 1);
    ASSERT_TRUE(g.WaitFor("VictoryWindow"));
    g.Seconds(1.5f);  // the coins have landed
    Capture("victory-window");
    EXPECT_TRUE(Green(Centre("VictoryWindow/Content/Panel/Button")));
    EXPECT_GT(Near("VictoryWindow/Content/Panel/Button/Caption", kWhite), 200) << "CONTINUE";
    EXPECT_GT(Near("VictoryWindow/Content/Panel/Title", kGold), 300) << "VICTORY";
    EXPECT_GT(Near("VictoryWindow/Content/Panel/Earnings/Amount", kGold), 100) << "+20";

    g.Tap("VictoryWindow/Content/Panel/Button");
    ASSERT_TRUE(g.WaitFor("FriendlyUnlockWindow"));
    g.Seconds(0.5f);  // the icon has grown in
    Capture("unlock-window");
    EXPECT_TRUE(Green(Centre("FriendlyUnlockWindow/Content/Button")));
    EXPECT_GT(Near("FriendlyUnlockWindow/Content/Button/Caption", kWhite), 100) << "NEXT";
    EXPECT_GT(Near("FriendlyUnlockWindow/Content/Title", kGold), 300) << "NEW UNIT";
    const Rgb icon = Centre("FriendlyUnlockWindow/Content/Icon");
    EXPECT_LT(icon.r + icon.g + icon.b, 400) << "the mortar's dark barrel over the light rays";

    g.Tap("FriendlyUnlockWindow/Content/Button");
    ASSERT_TRUE(g.WaitFor("EnemyUnlockWindow"));
    g.Seconds(0.5f);
    Capture("enemy-unlock-window");
    EXPECT_TRUE(Green(Centre("EnemyUnlockWindow/Content/Button")));
    EXPECT_GT(Near("EnemyUnlockWindow/Content/Title", kGold), 300) << "NEW ENEMY";
    EXPECT_GT(Near("EnemyUnlockWindow/Content/Icon", {204, 214, 230}), 300) << "the archer's arrowhead";
}

TEST_F(WindowScreens, TheLosingWindowOfTheFirstLevel) {
    GameBoot& g = Boot(0, false, 1);
    g.Tap("GameWindow/Content/Play");
    g.Seconds(8);  // the first enemies are on the road
    Capture("first-level-hand");
    // All three cards of the first level are in the hand: the deck's slot is a dimmed card back
    // with a light inner frame, not a blank grey box.
    ASSERT_FALSE(g.Find("UI/HandPanel/DeckPreview")->ActiveSelf()) << "the deck is empty";
    const Rgb back = Centre("UI/HandPanel/Deck");
    EXPECT_LT(back.r + back.g + back.b, 200) << "a dark card back";
    EXPECT_GT(Near("UI/HandPanel/Deck", {107, 117, 133}), 100) << "its inner frame";
    auto* shelter = g.Runtime().Scenes().FindFirstObjectOfType<Gameplay::Entities::Shelter>();
    ASSERT_NE(shelter, nullptr);
    shelter->TakeDamage(1000000);
    ASSERT_TRUE(g.WaitFor("LosingWindow"));
    g.Seconds(0.6f);  // the button has swelled in
    Capture("losing-window");
    const engine::Rect button = RectOf("LosingWindow/Content/Panel/Button");
    const Rgb restart = At({button.x + button.width * 0.1f, button.Center().y});
    EXPECT_GT(restart.r, restart.b + 100) << "an orange restart button";
    EXPECT_GT(Near("LosingWindow/Content/Panel/Button/Caption", kWhite), 200) << "RESTART";
    EXPECT_GT(Near("LosingWindow/Content/Panel/Title", {255, 122, 102}), 300) << "DEFEAT";
    EXPECT_GT(Near("LosingWindow/Content/Panel/NoEarnings/Text", {200, 210, 230}), 200) << "TRY AGAIN";
    EXPECT_GT(Near("LosingWindow/Content/Panel/Statistics/ShelterHealth/Value", kWhite), 50) << "0 / 200";
}

}  // namespace
}  // namespace uitest
