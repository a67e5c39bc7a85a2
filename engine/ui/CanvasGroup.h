#pragma once
// Alpha, interactable and touch blocking for a whole subtree of UI elements. Values combine down
// the tree: alpha multiplies, interactable and blocks-touches are and-ed, unless a group ignores
// its parents' groups.
//
//   alpha           0..1, multiplies every colour below (0 still takes touches unless blocking
//                   is off: windows fade out first, then switch blocking off)
//   interactable    false: buttons and drop-downs below ignore presses (they still block them)
//   blocksTouches   false: nothing below takes touches; presses fall through to what lies under
//
// Fades: Tweens().Property(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 1.0f, 0.3f), or
// UiTweens::Fade (UiTweens.h).
#include <cstdint>

#include "engine/runtime/Component.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    static void RegisterType();

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v, ++version_; }
    bool BlocksTouches() const { return blocksTouches_; }
    void SetBlocksTouches(bool v) { blocksTouches_ = v, ++version_; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v, ++version_; }
    // Bumped by every change of the values above: the layout passes them down only then.
    std::uint32_t Version() const { return version_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksTouches_ = true;
    bool ignoreParentGroups_ = false;
    std::uint32_t version_ = 0;
};

}  // namespace engine
