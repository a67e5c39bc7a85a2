/*
 * Shows and hides the unlock announcement. Each Show picks an icon for the unlocked kind and then
 * calls Enable, which runs the base window's change and scales the rays and icon alongside it.
 * While the window is shown, Update keeps the rays turning.
 */
#include "game/ui/UnlockWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/gameplay/entities/factories/DefenderIconsMap.h"
#include "game/gameplay/entities/factories/EntityIconsMap.h"
#include "game/gameplay/entities/factories/ObstacleIconsMap.h"

namespace UI {

void UnlockWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    // The duration argument goes only to the base class; the scaling takes its time from the
    // window's own fade settings, with the hiding time chosen by the subclass.
    const float scaleDuration = value ? _fadeInDuration : HideScaleDuration();
    for (engine::Node* node : {_rayTransform.Get(), _iconTransform.Get()}) {
        if (!node) continue;
        // A hide during the grow, or a show during the shrink, would otherwise leave two tweens
        // pulling the same node's scale.
        engine::Tweens().KillTweensOf(*node);
        // Only showing resets the size; hiding shrinks from whatever scale the node has reached.
        if (value) node->SetLocalScale(engine::Vector3::Zero());
        engine::Tweens().Scale(*node, value ? 1.0f : 0.0f, scaleDuration);
    }
}

void UnlockWindow::Update() {
    if (!IsShown()) return;
    // The step is scaled by frame time to keep the speed independent of frame rate: 5 degrees per
    // second over a 0.02 s frame turns the rays 0.1 degree.
    if (engine::Node* rays = _rayTransform.Get())
        rays->SetLocalRotation(rays->LocalRotation() *
                               engine::Quaternion::Euler({0, 0, _rotationSpeed * engine::Time::DeltaTime()}));
}

void UnlockWindow::SetIcon(const std::string& sprite) {
    if (engine::Image* image = _entityImage.Get()) image->SetSprite(sprite);
}

void FriendlyUnlockWindow::Construct(const Gameplay::Entities::EntityIconsMap& entityIcons,
                                     const Gameplay::Entities::ObstacleIconsMap& obstacleIcons,
                                     const Gameplay::Entities::DefenderIconsMap& defenderIcons) {
    // Only the addresses are kept, so the three maps must outlive the window or its last Show.
    _entityIconsMap = &entityIcons;
    _obstacleIconsMap = &obstacleIcons;
    _defenderIconsMap = &defenderIcons;
}

void FriendlyUnlockWindow::Show(const UnlockElement& unlockElement) {
    switch (unlockElement.UnlockType()) {
        case UnlockType::Defender:
            if (_defenderIconsMap) SetIcon(_defenderIconsMap->GetSprite(unlockElement.DefenderType()));
            break;
        case UnlockType::Obstacle:
            if (_obstacleIconsMap) SetIcon(_obstacleIconsMap->GetSprite(unlockElement.ObstacleType()));
            break;
        case UnlockType::Agent:
            if (_entityIconsMap)
                SetIcon(_entityIconsMap->GetSprite(Gameplay::Entities::AgentSideType::Friendly,
                                                   unlockElement.AgentType()));
            break;
        case UnlockType::None:
            break;
    }
    // Reached for each kind, even when no map was set, so the window still opens with its previous
    // icon.
    Enable(true);
}

void EnemyUnlockWindow::Show(Gameplay::Entities::AgentType agentType) {
    // The enemies' schedule may name a kind the waves cannot field yet (no template, no icon):
    // announce it with the icon as it is rather than stop the game between two levels.
    const Gameplay::Entities::Sprite* icon =
        _entityIconsMap ? _entityIconsMap->FindSprite(Gameplay::Entities::AgentSideType::Enemy, agentType)
                        : nullptr;
    // Null covers both a map that was never set and a kind the map lacks.
    if (icon)
        SetIcon(*icon);
    else
        engine::Log::Warning("No enemy icon for {}: the unlock window keeps its icon",
                             Gameplay::Entities::ToString(agentType));
    Enable(true);
}

}  // namespace UI
