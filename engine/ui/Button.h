#pragma once
// A pressable element: raises OnClick when a press starts and ends on it while it is
// interactable (its own flag and every group above it). Tints its target image (the Image on
// the same node unless `_targetGraphic` names another) while pressed or not interactable.
//
//   button.OnClick().AddListener(*this, [this] { Close(); });  // ends with `this`
#include "engine/core/Color.h"
#include "engine/runtime/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Image;

class Button final : public UiBehaviour {
public:
    static void RegisterType();

    UiEvent<>& OnClick() { return onClick_; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Own flag and the groups above, as of the last layout.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    Color PressedTint() const { return pressedTint_; }
    void SetPressedTint(Color c) { pressedTint_ = c; }
    Color DisabledTint() const { return disabledTint_; }
    void SetDisabledTint(Color c) { disabledTint_ = c; }
    void SetTargetGraphic(Image* image);

    bool TakesTouches() const override { return true; }
    bool HandlesPointer() const override { return true; }
    void PrepareDraw(const UiElementState& state) override;
    void OnPointerDown(const UiPointerEvent&) override { pressed_ = true; }
    void OnPointerUp(const UiPointerEvent&) override { pressed_ = false; }
    void OnPointerClick(const UiPointerEvent&) override;
    void OnElementDisable() override;

private:
    Image* TargetImage();

    UiEvent<> onClick_;
    bool interactable_ = true;
    bool pressed_ = false;
    Color pressedTint_{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint_{0.6f, 0.6f, 0.6f, 0.6f};
    Ref<Image> target_;
    bool targetSearched_ = false;
};

}  // namespace engine
