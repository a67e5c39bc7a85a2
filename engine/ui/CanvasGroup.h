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
#include "engine/core/AssignIfChanged.h"
#include "engine/runtime/Component.h"

namespace engine {

class UiTree;

class CanvasGroup final : public Component {
public:
    static void RegisterType();

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { Set(interactable_, v); }
    bool BlocksTouches() const { return blocksTouches_; }
    void SetBlocksTouches(bool v) { Set(blocksTouches_, v); }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { Set(ignoreParentGroups_, v); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiTree;

    // Only a real change is passed down the subtree by the next layout (fades set the alpha every
    // frame, often to the value it has).
    void Set(bool& field, bool v) {
        if (AssignIfChanged(field, v)) MarkChanged();
    }
    void MarkChanged();

    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksTouches_ = true;
    bool ignoreParentGroups_ = false;
    // The UI that collected it last, and its element's index there (see RectTransform).
    UiTree* tree_ = nullptr;
    int treeIndex_ = -1;
};

}  // namespace engine
