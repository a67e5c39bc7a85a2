#pragma once
// The consent screen's component: the message (with the "TOS" and "PP" link tags), an accept and
// a decline control, and the player's answer. Until the retained UI draws it, the controls are
// rectangles of the screen (0-1 of its width and height, from the bottom-left) that the primary
// pointer's release hits; the group's alpha/interactable/blocking mirror a canvas group's.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/runtime/Component.h"
#include "game/publisher/ConsentValue.h"

namespace Publisher {

class GDPR_screen_handler : public engine::Component {
public:
    std::string m_messageText;
    std::string m_acceptCaption;
    std::string m_declineCaption;
    ConsentValue m_currentConsent = ConsentValue::none;

    // The canvas group of the screen (faded by the launcher).
    float alpha = 0;
    bool interactable = false;
    bool blocksRaycasts = false;

    // Control rectangles, normalised to the screen (x, y from the bottom-left, width, height).
    engine::Rect acceptRect{0.15f, 0.18f, 0.7f, 0.08f};
    engine::Rect declineRect{0.15f, 0.08f, 0.7f, 0.06f};
    engine::Rect termsLinkRect{0.15f, 0.40f, 0.33f, 0.05f};
    engine::Rect privacyLinkRect{0.52f, 0.40f, 0.33f, 0.05f};

    void Update() override;

    void AcepteConsent();
    void DeclineConsent();
    // A tap on a link tag of the message: "TOS" or "PP"; other ids are ignored.
    void OnLinkClicked(const std::string& linkId);
    bool OpenLink(const std::string& url);
    static std::string TermsOfService_URL();
    static std::string PrivacyPolicy_URL();
    ConsentValue GetConsentValue() const { return m_currentConsent; }

    // Raised when an answer was given (the view hides its controls).
    engine::Event<ConsentValue> OnAnswered;

private:
    static bool Hit(const engine::Rect& normalised);
};

}  // namespace Publisher
