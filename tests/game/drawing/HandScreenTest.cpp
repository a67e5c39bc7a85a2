// The first level on screen (GL backend, private X server): the hand at the bottom and a drawn
// line of fighters, checked at a few pixels and written as a PNG (into SHELTERLINE_TEST_SHOTS when
// set) so a person can look at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/entities/Unit.h"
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
    }
}

}  // namespace
}  // namespace drawingtest
