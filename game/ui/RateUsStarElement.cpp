#include "game/ui/RateUsStarElement.h"

#include "engine/runtime/Node.h"

void RateUsStarElement::Enable(bool flag) {
    _enabled = flag;
    if (engine::Node* picture = star.Get()) picture->SetActive(flag);
}

void RateUsStarElement::OnPointerClick() {
    OnSelected.Raise(this);
}
