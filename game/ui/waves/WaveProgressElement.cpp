/*
 * Switches one marker's image between two sprites; without an assigned image or one on its node,
 * both calls do nothing.
 */
#include "game/ui/waves/WaveProgressElement.h"

#include "engine/runtime/Node.h"
#include "engine/ui/Image.h"

namespace UI {

void WaveProgressElement::Awake() {
    if (!_image) _image = GetNode().GetComponent<engine::Image>();
}

void WaveProgressElement::Activate() {
    if (engine::Image* image = _image.Get()) image->SetSprite(_activateSprite);
}

void WaveProgressElement::Deactivate() {
    if (engine::Image* image = _image.Get()) image->SetSprite(_deactivateSprite);
}

}  // namespace UI
