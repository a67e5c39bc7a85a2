#pragma once
// A hole in the tutorial's darkened overlay over one UI element or screen point, faded in and out
// on real time (the tutorial shows it while the game is frozen). The hole's own rectangle is what
// the overlay cuts out, so moving this node moves the hole.
#include "engine/core/Vector2.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/tutorial/ScreenPlacement.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace Tutorial {

class ShowElementHole : public engine::Component {
public:
    // Editor-set: the group that fades the hole and its overlay.
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    // Moves the hole onto the element's pivot, then fades in over `timer` seconds.
    void Show(const engine::RectTransform& target, float timer);
    // Moves the hole onto a screen point (pixels from the bottom-left), then fades in.
    void Show(engine::Vector2 screenPoint, float timer);
    // Fades in where it is.
    void Show(float timer);
    void Hide(float timer);

    void Awake() override;
    void LateUpdate() override;

private:
    ScreenPlacement placement_;
};

}  // namespace Tutorial
