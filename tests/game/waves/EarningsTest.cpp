// Energy from kills: every enemy the waves spawned pays its kind's earning into the level's energy
// and shows one "+n" where it fell, from a pool of pop-ups that only grows; nothing after the level
// lets go of the wave system.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/gameplay/abilities/EnergyStorage.h"
#include "game/progression/EarningsSystem.h"
#include "game/ui/resources/EarningsDisplayer.h"
#include "game/ui/resources/EnergyEarningsDisplay.h"
#include "tests/game/waves/WaveFixture.h"

namespace wavetest {
namespace {

class Earnings : public WaveField {
protected:
    void SetUp() override {
        WaveField::SetUp();
        engine::Node& eye = MakeNode("Camera", {0, 30, -20});
        eye.SetRotation(engine::Quaternion::Euler(50, 0, 0));
        camera = &eye.AddComponent<engine::Camera>();
        camera->SetMain(true);
        display = &MakeNode("Earnings", {}).AddComponent<UI::EnergyEarningsDisplay>();
        display->_template = "ui/EarningsDisplayer";
        display->_showDuration = 1;
        display->_scaleFactor = 1.5f;
        // The storage is drained before the first kill because the unloading test expects an
        // amount of exactly 0.
        energy.SetMax(1000);
        energy.TrySpend(1000);
        auto& gate = AddSpawnPoint("Gate", {0, 0, 0});
        // One enemy of each kind, spawned in picking order. The wave is announced at frame 60, has
        // no wait and spaces its enemies 0.1 s apart, about 6 frames, so all four stand well
        // before the 120 frames stepped below are over.
        Start({Wave(gate, 0, 0.1f, 1,
                    {{AgentType::MeleeA, 1},
                     {AgentType::ArcherA, 1},
                     {AgentType::ArcherB, 1},
                     {AgentType::MeleeB, 1}})});
        // Start creates the wave system, so this has to follow it, and it has to precede the first
        // kill, because payment hangs on a subscription to the waves.
        earnings.Construct(Balance(), *waves, display, energy);
        Step(2 * 60);
    }

    // Finished pop-ups stay in Displayers() with an inactive node, so its size tells how far the
    // pool has grown and only the active nodes tell what is on screen.
    int Shown() const {
        int active = 0;
        for (const auto& d : display->Displayers()) active += d->GetNode().ActiveSelf() ? 1 : 0;
        return active;
    }

    engine::Camera* camera = nullptr;
    UI::EnergyEarningsDisplay* display = nullptr;
    Gameplay::Abilities::EnergyStorage energy;
    // Declared after energy, which it is constructed with, so it is destroyed first.
    EarningsSystem earnings;
};

TEST_F(Earnings, EachKindPaysItsEarningWithOnePopUpWhereItFell) {
    ASSERT_EQ(spawned.size(), 4u);
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        Enemy& enemy = *spawned[i];
        SCOPED_TRACE(std::string(ToString(enemy.AgentType())));
        const int earning = Balance().EnergyEarningsConfig().GetEarning(enemy.AgentType());
        const int before = energy.Amount();
        // Projected before the kill, while the enemy still stands where it will fall; the pop-up
        // is expected at this screen position, not at the world one.
        const engine::Vector3 where = camera->WorldToScreenPoint(enemy.Position());
        Kill(enemy);
        EXPECT_EQ(energy.Amount(), before + earning);
        EXPECT_EQ(Shown(), static_cast<int>(i) + 1) << "one pop-up per kill, the earlier ones still up";
        // No frame is stepped in this loop, so no pop-up runs out and gets reused: the pool grows
        // by one with each kill, and index i belongs to kill i.
        const UI::EarningsDisplayer& popUp = *display->Displayers()[i];
        EXPECT_EQ(popUp.AmountText(), fmt::format("+{}", earning));
        ASSERT_TRUE(popUp._amountValue) << "the pop-up's label on the overlay";
        EXPECT_EQ(popUp._amountValue->GetText(), popUp.AmountText());
        EXPECT_NEAR(engine::Vector3::Distance(popUp.GetNode().Position(), where), 0, 0.01f);
    }
}

TEST_F(Earnings, APopUpPulsesToItsPeakAndBackThenReturnsToThePool) {
    Kill(*spawned[0]);
    Kill(*spawned[1]);
    ASSERT_EQ(display->Displayers().size(), 2u);
    UI::EarningsDisplayer& first = *display->Displayers()[0];
    // The pulse lasts _showDuration, 1 s or 60 frames, so frame 30 is its middle, where the scale
    // reaches _scaleFactor, 1.5.
    Step(30);
    EXPECT_NEAR(first.ScalingPart().LocalScale().x, 1.5f, 0.01f) << "at its peak half way through";
    // 30 + 31 = 61 frames, one past the full second, which leaves room for rounding in the summed
    // frame times.
    Step(31);
    EXPECT_EQ(Shown(), 0);
    Kill(*spawned[2]);
    EXPECT_EQ(display->Displayers().size(), 2u) << "the pool reuses its free pop-ups";
    EXPECT_TRUE(first.GetNode().ActiveSelf());
    // Read before another frame runs, since the first step would already make it grow.
    EXPECT_EQ(first.ScalingPart().LocalScale().x, 0) << "it starts from nothing";
}

TEST_F(Earnings, NothingIsEarnedOnceTheLevelUnloads) {
    // Here payment ends by the call while the object lives on; the block below covers the other
    // way out, destruction without that call.
    earnings.OnLevelUnloading();
    Kill(*spawned[0]);
    EXPECT_EQ(energy.Amount(), 0);
    EXPECT_EQ(Shown(), 0);
    {
        // Gone with its level scope: its subscription goes with it.
        EarningsSystem other;
        // Shares the fixture's waves and energy, so if its subscription outlived the closing
        // brace, the next kill would reach a destroyed object.
        other.Construct(Balance(), *waves, display, energy);
    }
    Kill(*spawned[1]);
    EXPECT_EQ(energy.Amount(), 0);
}

}  // namespace
}  // namespace wavetest
