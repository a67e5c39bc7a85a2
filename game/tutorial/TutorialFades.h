#pragma once
// The tutorial's fades of canvas groups: the toolkit's Show / Hide, on real time because the
// tutorial shows its elements while the game is frozen. A missing group is ignored.
namespace engine {
class CanvasGroup;
}

namespace Tutorial {

void FadeIn(engine::CanvasGroup* group, float duration);
void FadeOut(engine::CanvasGroup* group, float duration);

}  // namespace Tutorial
