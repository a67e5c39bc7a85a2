/*
 * Checks that HapticsDevice records each pulse, forwards it once an output is set, and bounds its
 * record while the play count keeps growing.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

namespace {

struct RecordingOutput : engine::IHapticOutput {
    std::vector<engine::HapticPreset> felt;
    void Play(engine::HapticPreset preset) override { felt.push_back(preset); }
};

TEST(HapticsDevice, RecordsPulsesAndForwardsThemToTheOutput) {
    engine::HapticsDevice device;
    RecordingOutput output;
    device.Play(engine::HapticPreset::Warning);
    device.SetOutput(&output);
    device.Play(engine::HapticPreset::LightImpact);
    EXPECT_EQ(device.Played(),
              (std::vector{engine::HapticPreset::Warning, engine::HapticPreset::LightImpact}));
    // Warning was played before SetOutput, so it is in the record but is not sent to the output
    // later.
    EXPECT_EQ(output.felt, std::vector{engine::HapticPreset::LightImpact});
    device.ClearRecord();
    EXPECT_TRUE(device.Played().empty());
    EXPECT_EQ(device.PlayCount(), 0u);
}

TEST(HapticsDevice, TheRecordStaysBoundedAndKeepsTheLatest) {
    engine::HapticsDevice device;
    for (std::size_t i = 0; i < 3 * engine::HapticsDevice::kRecordLimit; ++i)
        device.Play(engine::HapticPreset::Selection);
    device.Play(engine::HapticPreset::Failure);
    EXPECT_LE(device.Played().size(), engine::HapticsDevice::kRecordLimit);
    EXPECT_EQ(device.Played().back(), engine::HapticPreset::Failure);
    // The count includes pulses the record has dropped: three times the limit from the loop, plus
    // the final Failure.
    EXPECT_EQ(device.PlayCount(), 3 * engine::HapticsDevice::kRecordLimit + 1);
}

}  // namespace
