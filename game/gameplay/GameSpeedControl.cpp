#include "game/gameplay/GameSpeedControl.h"

#include "engine/input/Keyboard.h"
#include "game/gameplay/GameSpeed.h"

void GameSpeedControl::OnEnable() {
    GameSpeed::ApplySaved();
}

void GameSpeedControl::Update() {
    if (engine::Keyboard::WasPressed(' ')) GameSpeed::TogglePause();
    for (int speed = GameSpeed::kMinSpeed; speed <= GameSpeed::kMaxSpeed; ++speed)
        if (engine::Keyboard::WasPressed('0' + speed)) GameSpeed::SetSpeed(speed);
}

void GameSpeedControl::OnDisable() {
    GameSpeed::Release();
}
