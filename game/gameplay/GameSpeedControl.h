#pragma once
// Pause (Space) and speed (1, 2, 3) belong to the battle: they take effect from tap to play until
// the level is won or lost, and the battle's pause and speed buttons show only then. Before and
// after, the game runs at x1 unpaused, so the level start, the end windows and the menus keep
// their pace and a pause cannot freeze a window.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

namespace Infrastructure {
class LevelManagerController;
}

class GameSpeedControl : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Editor-set.
    engine::Ref<Infrastructure::LevelManagerController> _levelManager;  // none: always in battle
    std::vector<engine::Ref<engine::Node>> _battleControls;             // shown only in battle

    bool InBattle() const { return inBattle_; }

private:
    bool BattleRunning() const;
    void Enter(bool inBattle);

    bool inBattle_ = false;
};
