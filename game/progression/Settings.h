#pragma once
// The player's settings in the current key–value store. Setting does not flush.

class Settings {
public:
    static constexpr const char* Vibration = "Vibration";

    // Stored 1 (the default) is on; any other stored number is off.
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool value);
};
