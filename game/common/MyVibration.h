#pragma once
// The one entry point for haptics: requests a pulse when the player's vibration switch is on.
#include "game/common/MyHapticTypes.h"

class MyVibration {
public:
    static void Haptic(MyHapticTypes hapticType);
};
