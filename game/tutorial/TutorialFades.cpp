/*
 * Starts the toolkit's tween and sets the update type on the tween it returns; the null check
 * comes first because the group is dereferenced.
 */
#include "game/tutorial/TutorialFades.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace Tutorial {

void FadeIn(engine::CanvasGroup* group, float duration) {
    if (group) engine::UiTweens::Show(*group, duration).SetUpdate(engine::UpdateType::Unscaled);
}

void FadeOut(engine::CanvasGroup* group, float duration) {
    if (group) engine::UiTweens::Hide(*group, duration).SetUpdate(engine::UpdateType::Unscaled);
}

}  // namespace Tutorial
