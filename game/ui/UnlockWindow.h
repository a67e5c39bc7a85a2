#pragma once
// The announcement of a newly available kind: one big icon that grows in front of a slowly
// turning ray burst, and a next button. FriendlyUnlockWindow names a unit, obstacle or defender,
// EnemyUnlockWindow an enemy kind.
#include "game/progression/UnlockElement.h"
#include "game/ui/CanvasBasedWindow.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
namespace Gameplay::Entities {
class EntityIconsMap;
class ObstacleIconsMap;
class DefenderIconsMap;
}  // namespace Gameplay::Entities

namespace UI {

class MyButton;

class UnlockWindow : public CanvasBasedWindow {
public:
    MyButton* NextButton() const { return _nextButton.Get(); }

    void Enable(bool value, float delay = -1, float duration = -1) override;
    void Hide() { Enable(false); }
    // Turns the rays while the window is shown.
    void Update() override;

    // Editor-set.
    engine::Ref<MyButton> _nextButton;
    engine::Ref<engine::Image> _entityImage;
    engine::Ref<engine::Node> _rayTransform;
    engine::Ref<engine::Node> _iconTransform;
    float _rotationSpeed = 5;  // degrees per second

protected:
    void SetIcon(const std::string& sprite);
    // The grow and shrink last the fade-in; the friendly window shrinks over its fade-out.
    virtual float HideScaleDuration() const { return _fadeInDuration; }
};

class FriendlyUnlockWindow : public UnlockWindow {
public:
    void Construct(const Gameplay::Entities::EntityIconsMap& entityIcons,
                   const Gameplay::Entities::ObstacleIconsMap& obstacleIcons,
                   const Gameplay::Entities::DefenderIconsMap& defenderIcons);
    // The icon from the map of the entry's kind (None keeps the icon), then shows the window.
    void Show(const UnlockElement& unlockElement);

protected:
    float HideScaleDuration() const override { return _fadeOutDuration; }

private:
    const Gameplay::Entities::EntityIconsMap* _entityIconsMap = nullptr;
    const Gameplay::Entities::ObstacleIconsMap* _obstacleIconsMap = nullptr;
    const Gameplay::Entities::DefenderIconsMap* _defenderIconsMap = nullptr;
};

class EnemyUnlockWindow : public UnlockWindow {
public:
    void Construct(const Gameplay::Entities::EntityIconsMap& entityIcons) { _entityIconsMap = &entityIcons; }
    void Show(Gameplay::Entities::AgentType agentType);

private:
    const Gameplay::Entities::EntityIconsMap* _entityIconsMap = nullptr;
};

}  // namespace UI
