/*
 * Flips the stored vibration setting on a click and redraws the switch. The sprite is chosen from
 * the setting itself, so the button holds no on/off flag that could disagree with it.
 */
#include "game/ui/VibroButton.h"

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "game/common/MyVibration.h"
#include "game/progression/Settings.h"

namespace UI {

void VibroButton::Start() {
    ChangeImage();
}

void VibroButton::ClickButton() {
    // A disabled button leaves the setting untouched and raises no OnClick.
    if (!Interactable()) return;
    Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
    engine::KeyValueStore::Current().Flush();
    OnClick.Raise();
    MyVibration::Haptic(MyHapticTypes::LightImpact);  // asked under the new setting
    ChangeImage();
}

void VibroButton::ChangeImage() {
    if (engine::Image* image = _targetImage.Get())
        image->SetSprite(Settings::VibrationEnabled() ? _onImage : _offImage);
}

}  // namespace UI
