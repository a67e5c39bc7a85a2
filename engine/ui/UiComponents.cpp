/*
 * Registers the UI component types one after another, so that content files can name them. A new
 * component needs its own RegisterType call in this list to be registered along with the others.
 */
#include "engine/ui/UiComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HighlightOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents() {
    Canvas::RegisterType();
    RectTransform::RegisterType();
    CanvasGroup::RegisterType();
    Image::RegisterType();
    Text::RegisterType();
    Button::RegisterType();
    Dropdown::RegisterType();
    HighlightOverlay::RegisterType();
    RectMask::RegisterType();
}

}  // namespace engine
