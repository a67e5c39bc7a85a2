/*
 * Turns clicks into pause or speed changes and redraws the icon or caption when the state differs
 * from the one last drawn. Update polls GameSpeed, so changes made elsewhere show up too.
 */
#include "game/gameplay/GameSpeedButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameSpeed.h"

void GameSpeedButton::Start() {
    if (_action != "pause" && _action != "speed")
        engine::Log::Warning("Game speed button with unknown action '{}' does nothing", _action);
    if (engine::Button* button = _button.Get()) button->OnClick().AddListener(*this, [this] { Click(); });
    // Forced, so the first look is drawn whatever `shown_` holds.
    Refresh(true);
}

void GameSpeedButton::Update() {
    Refresh(false);
}

void GameSpeedButton::Click() {
    // The speed wraps by remainder: 1 % 3 + 1 is 2, 2 gives 3, and 3 % 3 + 1 is 1.
    if (_action == "pause")
        GameSpeed::TogglePause();
    else if (_action == "speed")
        GameSpeed::SetSpeed(GameSpeed::Speed() % GameSpeed::kMaxSpeed + 1);
    Refresh(false);
}

void GameSpeedButton::Refresh(bool force) {
    const int state = _action == "pause" ? (GameSpeed::Paused() ? 1 : 0) : GameSpeed::Speed();
    if (!force && state == shown_) return;
    shown_ = state;
    if (_action == "pause") {
        if (engine::Image* icon = _icon.Get()) icon->SetSprite(state ? "play" : "pause");
    } else if (engine::Text* caption = _caption.Get()) {
        static constexpr const char* kCaptions[] = {"x1", "x2", "x3"};
        // Relies on the speed staying within 1 to 3; raising kMaxSpeed needs another caption.
        caption->SetText(kCaptions[state - 1]);
    }
}
