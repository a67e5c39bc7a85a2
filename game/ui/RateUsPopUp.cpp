/*
 * Turns taps on the stars and the close button into three events for the prompt's owner. Awake
 * subscribes to the stars, and the first selection drops those subscriptions, relights the row and
 * raises one of the two rating events.
 */
#include "game/ui/RateUsPopUp.h"

#include "engine/runtime/Node.h"
#include "engine/ui/Button.h"

void RateUsPopUp::Awake() {
    if (engine::Button* close = closeButton.Get())
        close->OnClick().AddListener(*this, [this] { CloseClicked(); });
    for (auto& star : starElements)
        if (RateUsStarElement* s = star.Get()) s->OnSelected.Subscribe(this, &RateUsPopUp::StarSelected);
}

void RateUsPopUp::OnDestroy() {
    UnsubscribeStars();
}

void RateUsPopUp::UnsubscribeStars() {
    for (auto& star : starElements)
        if (RateUsStarElement* s = star.Get()) s->OnSelected.Unsubscribe(this, &RateUsPopUp::StarSelected);
}

void RateUsPopUp::CloseClicked() {
    OnClosed.Raise();
}

void RateUsPopUp::StarSelected(RateUsStarElement* selected) {
    UnsubscribeStars();  // only the first tap counts
    int tapped = -1;
    // All stars are switched off first, so that only those up to the tapped one end up lit. A star
    // not found in the list leaves tapped at -1, which lights none and counts as not high.
    for (std::size_t i = 0; i < starElements.size(); ++i) {
        RateUsStarElement* s = starElements[i].Get();
        if (!s) continue;
        s->Enable(false);
        if (s == selected) tapped = static_cast<int>(i);
    }
    for (int i = 0; i <= tapped; ++i)
        if (RateUsStarElement* s = starElements[static_cast<std::size_t>(i)].Get()) s->Enable(true);
    // Indexes start at 0: a tap on the third star gives 2 and is not high, the fourth gives 3 and
    // is.
    if (tapped >= 3)
        OnRatedHigh.Raise();
    else
        OnRatedNotHigh.Raise();
}
