/*
 * Watches whether a battle is running and switches the speed, the pause and the battle buttons on
 * or off when that changes. Update polls the level, lets Enter handle a change, and then reads the
 * keys.
 */
#include "game/gameplay/GameSpeedControl.h"

#include "engine/input/Keyboard.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/GameSpeed.h"
#include "game/gameplay/level/Level.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"

void GameSpeedControl::OnEnable() {
    const bool running = BattleRunning();
    inBattle_ = !running;  // so that Enter applies the state in full
    Enter(running);
}

void GameSpeedControl::Update() {
    // Comes before the keys, so a press in the frame that finds the level finished has no effect.
    Enter(BattleRunning());
    if (!inBattle_) return;
    if (engine::Keyboard::WasPressed(' ')) GameSpeed::TogglePause();
    for (int speed = GameSpeed::kMinSpeed; speed <= GameSpeed::kMaxSpeed; ++speed)
        if (engine::Keyboard::WasPressed('0' + speed)) GameSpeed::SetSpeed(speed);
}

void GameSpeedControl::OnDisable() {
    GameSpeed::Release();
    inBattle_ = false;
}

bool GameSpeedControl::BattleRunning() const {
    // With a controller assigned, a missing manager or level counts as no battle.
    if (!_levelManager) return true;
    const Infrastructure::LevelManagerBase* manager = _levelManager->Current();
    const Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr;
    return level && level->LevelStarted() && !level->Finished();
}

void GameSpeedControl::Enter(bool inBattle) {
    // Acting only on a change matters: ApplySaved unpauses, so running it each frame would undo
    // the player's pause.
    if (inBattle == inBattle_) return;
    inBattle_ = inBattle;
    if (inBattle)
        GameSpeed::ApplySaved();
    else
        GameSpeed::Release();
    for (const engine::Ref<engine::Node>& node : _battleControls)
        if (node) node->SetActive(inBattle);
}
