/*
 * Tints an image to show the button's state when drawing is prepared, and passes clicks to the
 * listeners only while the button is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Button::IsInteractable() const {
    if (!interactable_) return false;
    const RectTransform* rect = GetNode().GetComponent<RectTransform>();
    return !rect || rect->State().interactable;
}

// Counts as a search even for null, so null leaves nothing to tint instead of falling back to the
// node's own Image.
void Button::SetTargetGraphic(Image* image) {
    target_ = image;
    targetSearched_ = true;
}

// Looks on the node once; a miss is remembered too, so an Image added later is not picked up.
Image* Button::TargetImage() {
    if (!target_ && !targetSearched_) {
        target_ = GetNode().GetComponent<Image>();
        targetSearched_ = true;
    }
    return target_.Get();
}

void Button::PrepareDraw(const UiElementState& state) {
    Image* image = TargetImage();
    if (!image) return;
    // Being disabled wins over being pressed.
    if (!interactable_ || !state.interactable)
        image->SetTint(disabledTint_);
    else
        image->SetTint(pressed_ ? pressedTint_ : Color::White());
}

void Button::OnPointerClick(const UiPointerEvent&) {
    if (IsInteractable()) onClick_.Invoke();
}

// Otherwise a button disabled in mid-press could come back still showing the pressed tint.
void Button::OnElementDisable() {
    pressed_ = false;
}

void Button::RegisterType() {
    ComponentRegistry::Instance()
        .Register<Button>("Button")
        .Field("_interactable", &Button::interactable_)
        .Field("_pressedTint", &Button::pressedTint_)
        .Field("_disabledTint", &Button::disabledTint_)
        .Field("_targetGraphic", &Button::target_);
}

}  // namespace engine
