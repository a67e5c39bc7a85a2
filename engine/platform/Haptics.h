#pragma once
// The haptics device: plays the platform's preset patterns. Every pulse is logged (debug level)
// and recorded so tests can read what played; an output (SDL rumble, added by the window code)
// makes the pulse felt where the machine has a haptic device.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

std::string_view HapticPresetName(HapticPreset preset);

// Where pulses become felt. Owned by whoever installs it; remove it before destroying it.
class IHapticOutput {
public:
    virtual ~IHapticOutput() = default;
    virtual void Play(HapticPreset preset) = 0;
};

class HapticsDevice {
public:
    void Play(HapticPreset preset);

    void SetOutput(IHapticOutput* output) { output_ = output; }
    IHapticOutput* Output() const { return output_; }

    // The most recent pulses, oldest first (the record keeps the last kRecordLimit), and how many
    // played in total since the last ClearRecord().
    const std::vector<HapticPreset>& Played() const { return played_; }
    std::uint64_t PlayCount() const { return count_; }
    void ClearRecord();
    static constexpr std::size_t kRecordLimit = 1024;

    // The process's device.
    static HapticsDevice& Instance();

private:
    IHapticOutput* output_ = nullptr;
    std::vector<HapticPreset> played_;
    std::uint64_t count_ = 0;
};

}  // namespace engine
