/*
 * Passes a kind to VibrationHandler; with vibration off, no handler is created.
 */
#include "game/common/MyVibration.h"

#include "game/common/VibrationHandler.h"
#include "game/progression/Settings.h"

void MyVibration::Haptic(MyHapticTypes hapticType) {
    if (Settings::VibrationEnabled()) VibrationHandler::Instance().AddVibration(hapticType);
}
