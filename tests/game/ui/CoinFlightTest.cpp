// The money counter on the real HUD layout: a win's pay flies in as coins that climb the counter
// share by share as they land on its icon, bounce it, and go back to the pool; a gain from a point
// on screen starts its coins there; a spend drops the counter at once; auto-hide keeps a counter
// at zero out of sight except while a gain is on its way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/ResourceHandler.h"
#include "game/ui/resources/ResourceView.h"
#include "tests/game/ui/GameBoot.h"
#include "tests/support/TempDir.h"

namespace uitest {
namespace {

using Enums::ResourceType;

const std::string kElement = "Hud/Money/Money View Element";

// What the counter and its coins did over some frames.
struct Flight {
    std::vector<int> shown;  // the counter's distinct figures, in order
    std::size_t mostCoins = 0;
    float peakIconScale = 0;
    float firstCoinDistance = -1;  // canvas units from `from` of the coins when they appeared
    float landingDistance = -1;    // from the icon, of the nearest coin when the counter climbed

    // What each climb of the counter added, smallest first.
    std::vector<int> Steps() const {
        std::vector<int> steps;
        for (std::size_t i = 1; i < shown.size(); ++i) steps.push_back(shown[i] - shown[i - 1]);
        std::sort(steps.begin(), steps.end());
        return steps;
    }
};

std::vector<engine::Node*> ActiveCoins(GameBoot& game) {
    std::vector<engine::Node*> coins;
    for (const auto& child : game.Find("Hud/Coins")->Children())
        if (child->ActiveSelf()) coins.push_back(child.get());
    return coins;
}

float Distance(engine::Vector2 a, engine::Vector2 b) {
    return (a - b).Magnitude();
}

// `from` in screen pixels. Coins are placed in the coin layer's units around its centre.
Flight Watch(GameBoot& game, float seconds, engine::Vector2 from) {
    const auto* layer = game.Find("Hud/Coins")->GetComponent<engine::RectTransform>();
    const engine::Vector2 centre = layer->ScreenRect().Center();
    const float unit = layer->State().scale.x;
    auto inLayer = [&](engine::Vector2 screen) { return (screen - centre) / unit; };
    auto at = [](engine::Node* coin) {
        return coin->GetComponent<engine::RectTransform>()->AnchoredPosition();
    };
    Flight f;
    f.shown.push_back(std::stoi(game.TextOf(kElement + "/Count")));
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        game.Frames(1);
        const std::vector<engine::Node*> coins = ActiveCoins(game);
        f.mostCoins = std::max(f.mostCoins, coins.size());
        if (f.firstCoinDistance < 0 && !coins.empty())
            for (engine::Node* c : coins)
                f.firstCoinDistance = std::max(f.firstCoinDistance, Distance(at(c), inLayer(from)));
        f.peakIconScale = std::max(f.peakIconScale, game.Find(kElement + "/Icon")->LocalScale().x);
        const int now = std::stoi(game.TextOf(kElement + "/Count"));
        if (now != f.shown.back()) {
            f.shown.push_back(now);
            const engine::Vector2 icon = inLayer(game.Centre(kElement + "/Icon"));
            float nearest = 1e9f;
            for (engine::Node* c : coins) nearest = std::min(nearest, Distance(at(c), icon));
            f.landingDistance = std::max(f.landingDistance, nearest);
        }
    }
    return f;
}

TEST(CoinFlightTest, PayFliesInAsCoinsThatClimbTheCounterAndReturnToThePool) {
    testsupport::TempDir dir;
    GameBoot::SeedProgress(dir.Path() / "progress.db", 0, false, 2);
    GameBoot game(dir.Path() / "progress.db");
    game.Tap("GameWindow/Content/Play");
    game.WinLevel();
    ASSERT_EQ(game.Wins(), 1);

    // The victory window pays 20 with no point of its own: two coins of 10 from the layer's centre.
    const engine::Vector2 layerCentre = game.Centre("Hud/Coins");
    const Flight pay = Watch(game, 4, layerCentre);
    EXPECT_EQ(pay.shown, (std::vector<int>{0, 10, 20})) << "one step per coin";
    EXPECT_EQ(pay.mostCoins, 2u);
    EXPECT_LE(pay.firstCoinDistance, 102.0f) << "scattered within the radius";
    EXPECT_LE(pay.landingDistance, 1) << "a coin adds its share when it reaches the icon";
    EXPECT_NEAR(pay.peakIconScale, 1.15f, 0.02f) << "the icon bounces";
    EXPECT_FLOAT_EQ(game.Find(kElement + "/Icon")->LocalScale().x, 1.0f);
    EXPECT_TRUE(ActiveCoins(game).empty()) << "back in the pool";
    const std::size_t pooled = game.Find("Hud/Coins")->Children().size();
    EXPECT_EQ(pooled, 2u);

    // A gain of 25 from a point on screen: three coins (8, 8, 9, landing in any order) starting
    // around it, two of them the pooled ones.
    const engine::Vector2 point{100, 300};
    ResourceHandler::AddResource(ResourceType::Money, 25, true, {point.x, point.y, 0});
    const Flight gain = Watch(game, 4, point);
    EXPECT_EQ(gain.Steps(), (std::vector<int>{8, 8, 9}));
    EXPECT_EQ(gain.shown.back(), 45);
    EXPECT_EQ(gain.mostCoins, 3u);
    EXPECT_LE(gain.firstCoinDistance, 102.0f);
    EXPECT_EQ(game.Find("Hud/Coins")->Children().size(), 3u) << "the pool grows by the one coin it lacked";

    // A spend shows at once, without coins.
    ASSERT_TRUE(ResourceHandler::TrySubtractResource(ResourceType::Money, 30, true));
    game.Frames(1);
    EXPECT_EQ(game.TextOf(kElement + "/Count"), "15");
    EXPECT_TRUE(ActiveCoins(game).empty());
}

TEST(CoinFlightTest, AnAutoHiddenCounterShowsOnlyWhileItHoldsMoneyOrAGainIsOnItsWay) {
    testsupport::TempDir dir;
    GameBoot::SeedProgress(dir.Path() / "progress.db", 0, false, 1);
    GameBoot game(dir.Path() / "progress.db");
    // The shipped HUD always shows its counter; a view that hides an empty one, on the same layout.
    auto* view = game.Find("Hud/Money")->GetComponent<UI::ResourceView>();
    ASSERT_NE(view, nullptr);
    view->_autoHide = true;
    engine::Node* element = game.Find(kElement);
    ASSERT_NE(element, nullptr);
    engine::DestroyImmediate(*element);
    ASSERT_NE(view->TryGetElement(ResourceType::Money), nullptr);
    element = game.Find(kElement);
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(element->ActiveSelf()) << "nothing to show";

    ResourceHandler::AddResource(ResourceType::Money, 10, true, {});
    game.Frames(1);
    EXPECT_TRUE(element->ActiveSelf()) << "shown as the coin sets off";
    EXPECT_EQ(game.TextOf(kElement + "/Count"), "0");
    game.Seconds(2);
    EXPECT_EQ(game.TextOf(kElement + "/Count"), "10");
    EXPECT_TRUE(element->ActiveSelf());
    ASSERT_TRUE(ResourceHandler::TrySubtractResource(ResourceType::Money, 10, true));
    game.Frames(1);
    EXPECT_FALSE(element->ActiveSelf()) << "hidden again at zero";
}

}  // namespace
}  // namespace uitest
