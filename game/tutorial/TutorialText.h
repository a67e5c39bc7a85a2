#pragma once
// A tutorial caption panel that fades in and out over 0.25 s of real time.
#include "engine/core/Vector2.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/tutorial/ScreenPlacement.h"

namespace engine {
class CanvasGroup;
}

namespace Tutorial {

class TutorialText : public engine::Component {
public:
    static constexpr float kFadeDuration = 0.25f;

    // Editor-set: the text's group.
    engine::Ref<engine::CanvasGroup> _text;

    // Places the panel's pivot on a screen point (pixels from the bottom-left), then fades in.
    void Show(engine::Vector2 screenPoint);
    void Show();
    void Hide();

    void Awake() override;
    void LateUpdate() override;

private:
    ScreenPlacement placement_;
};

}  // namespace Tutorial
