/*
 * Reports a click on the node's button together with the star itself; the click does not light the
 * star, which changes only through Enable.
 */
#include "game/ui/RateUsStarElement.h"

#include "engine/runtime/Node.h"
#include "engine/ui/Button.h"

void RateUsStarElement::Awake() {
    if (auto* button = GetNode().GetComponent<engine::Button>())
        button->OnClick().AddListener(*this, [this] { OnPointerClick(); });
}

void RateUsStarElement::Enable(bool flag) {
    _enabled = flag;
    if (engine::Node* picture = star.Get()) picture->SetActive(flag);
}

void RateUsStarElement::OnPointerClick() {
    OnSelected.Raise(this);
}
