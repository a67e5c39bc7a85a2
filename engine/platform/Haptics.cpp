/*
 * Logs and records each pulse, then forwards it to the installed output, if there is one. The
 * record is trimmed as it grows while the counter keeps the full total, so the two can differ
 * until ClearRecord resets both.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

namespace engine {

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

void HapticsDevice::Play(HapticPreset preset) {
    Log::Debug("Haptic {}", HapticPresetName(preset));
    // Long autoplay runs pulse for hours: keep the record bounded by dropping the older half.
    if (played_.size() >= kRecordLimit) played_.erase(played_.begin(), played_.begin() + kRecordLimit / 2);
    // A full record of 1024 has just been cut to 512, so this push makes it 513.
    played_.push_back(preset);
    ++count_;
    if (output_) output_->Play(preset);
}

void HapticsDevice::ClearRecord() {
    played_.clear();
    count_ = 0;
}

HapticsDevice& HapticsDevice::Instance() {
    static HapticsDevice device;
    return device;
}

}  // namespace engine
