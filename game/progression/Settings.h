#pragma once
// The player's settings in the current key–value store. Setting does not flush.

class Settings {
public:
    static constexpr const char* Vibration = "Vibration";
    static constexpr const char* GameSpeedKey = "GameSpeed";

    // Stored 1 (the default) is on; any other stored number is off.
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool value);

    // Game speed 1..3 (default 1); a stored value out of range reads as 1, with a warning.
    static int GameSpeed();
    static void SetGameSpeed(int speed);
};
