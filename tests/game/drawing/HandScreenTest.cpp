// The first level on screen (GL backend, private X server): the hand at the bottom (its cards in
// their three looks) and a drawn
// line of fighters, checked at a few pixels and written as a PNG (into SHELTERLINE_TEST_SHOTS when
// set) so a person can look at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/entities/Unit.h"
#include "game/ui/cards/CardView.h"
#include "game/ui/hands/HandView.h"
#include "tests/game/drawing/DrawingFixture.h"
#include "tests/game/drawing/ScreenWindow.h"

namespace drawingtest {
namespace {

TEST(HandScreen, TheHandAndADrawnLineOfFightersAreOnScreen) {
    ScreenWindow screen;
    if (!screen.Running()) GTEST_SKIP() << screen.Why();
    {
        DrawingFixture f;
        screen.InstallBackend();
        f.Energy().SetMax(30);
        f.Pick(Gameplay::Abilities::AbilityType::SpawnMeleeAUnits);
        const engine::Vector3 shelter = f.Battle().ShelterPosition();
        f.Stroke(shelter + engine::Vector3{-5, 0, 10}, shelter + engine::Vector3{5, 0, 10}, 40);
        ASSERT_GE(Gameplay::Entities::Unit::List.size(), 8u);
        f.Frames(30);
        const std::vector<std::uint8_t> pixels = screen.Capture("hand_and_stroke");
        ASSERT_FALSE(pixels.empty());
        const engine::ScreenSize s = engine::Screen::Size();

        // A card of the hand: a light face over the dark panel.
        auto pixel = [&](engine::Vector2 p) {
            const int x = std::clamp(static_cast<int>(p.x), 0, s.width - 1);
            const int y = std::clamp(s.height - 1 - static_cast<int>(p.y), 0, s.height - 1);
            const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 4;
            return pixels[i] + pixels[i + 1] + pixels[i + 2];
        };
        const engine::Rect card =
            f.HandView().CardViews()[0]->GetNode().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(pixel({card.x + 6, card.y + card.height * 0.5f}), 300) << "the card's face is drawn";
        EXPECT_LT(pixel({3, 3}), 200) << "the dark hand panel at the bottom";

        // The energy figure (20/30, over the gold part of the gauge) reads: white glyphs with a
        // dark edge, not white on gold alone.
        const engine::Node* amount = f.HandView().GetNode().Find("Energy/Amount");
        ASSERT_NE(amount, nullptr);
        const engine::Rect figure = amount->GetComponent<engine::RectTransform>()->ScreenRect();
        int white = 0, dark = 0;
        // Inside the gauge's dark frame.
        for (float y = figure.y + figure.height * 0.2f; y < figure.y + figure.height * 0.8f; y += 1)
            for (float x = figure.x + figure.width * 0.4f; x < figure.x + figure.width * 0.6f; x += 1) {
                const int sum = pixel({x, y});
                white += sum > 700;
                dark += sum < 250;
            }
        EXPECT_GT(white, 30) << "the figure";
        EXPECT_GT(dark, 30) << "its dark edge";
    }
}

// The three looks of a card: the selected one lifted, brighter and ringed in gold (no green wash),
// an affordable one a plain grey face, one that costs more than the energy left dimmed.
TEST(HandScreen, SelectedAffordableAndBlockedCardsLookApart) {
    ScreenWindow screen{{540, 960}};
    if (!screen.Running()) GTEST_SKIP() << screen.Why();
    {
        DrawingFixture f;
        screen.InstallBackend();
        f.Energy().SetMax(1);
        UI::Cards::CardView* selected = f.SlotOf(Gameplay::Abilities::AbilityType::SpawnMeleeAUnits);
        ASSERT_NE(selected, nullptr);
        f.Pick(Gameplay::Abilities::AbilityType::SpawnMeleeAUnits);
        f.Frames(30);  // the selection's swell has settled
        const std::vector<std::uint8_t> pixels = screen.Capture("hand_cards");
        ASSERT_FALSE(pixels.empty());
        const engine::ScreenSize s = engine::Screen::Size();
        struct Rgb {
            int r, g, b;
        };
        auto at = [&](float x, float y) {
            const int px = std::clamp(static_cast<int>(x), 0, s.width - 1);
            const int py = std::clamp(s.height - 1 - static_cast<int>(y), 0, s.height - 1);
            const std::size_t i = (static_cast<std::size_t>(py) * s.width + px) * 4;
            return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
        };
        auto rectOf = [](UI::Cards::CardView& card) {
            return card.GetNode().GetComponent<engine::RectTransform>()->ScreenRect();
        };
        // The face beside the icon, and how many pixels of the card are gold.
        auto face = [&](UI::Cards::CardView& card) {
            const engine::Rect r = rectOf(card);
            return at(r.x + r.width * 0.1f, r.y + r.height * 0.5f);
        };
        auto gold = [&](UI::Cards::CardView& card) {
            const engine::Rect r = rectOf(card);
            int n = 0;
            for (float y = r.y; y < r.y + r.height; y += 1)
                for (float x = r.x; x < r.x + r.width; x += 1) {
                    const Rgb p = at(x, y);
                    n += p.r > 220 && p.g > 160 && p.g < 215 && p.b < 110;  // not the cost figures
                }
            return n;
        };

        UI::Cards::CardView *affordable = nullptr, *blocked = nullptr;
        for (const auto& view : f.HandView().CardViews()) {
            if (view.Get() == selected) continue;
            if (view->State() == UI::Cards::CardViewState::Blocked) blocked = view.Get();
            if (view->State() == UI::Cards::CardViewState::Unselected) affordable = view.Get();
        }
        ASSERT_EQ(selected->State(), UI::Cards::CardViewState::Selected);
        ASSERT_NE(affordable, nullptr) << "a second card costing 1";
        ASSERT_NE(blocked, nullptr) << "a card costing more than 1";

        EXPECT_GT(rectOf(*selected).height, rectOf(*affordable).height * 1.05f) << "lifted";
        EXPECT_GT(gold(*selected), 300) << "a gold rim round the selected card";
        EXPECT_LT(gold(*affordable), 20);
        EXPECT_LT(gold(*blocked), 20);
        const Rgb lit = face(*selected), plain = face(*affordable), dim = face(*blocked);
        EXPECT_LT(std::abs(lit.g - lit.r), 30) << "no green wash";
        EXPECT_GT(lit.r + lit.g + lit.b, plain.r + plain.g + plain.b + 100) << "brighter when selected";
        EXPECT_GT(plain.r + plain.g + plain.b, dim.r + dim.g + dim.b + 100) << "dimmed when unaffordable";
    }
}

}  // namespace
}  // namespace drawingtest
