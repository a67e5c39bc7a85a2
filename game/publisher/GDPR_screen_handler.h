#pragma once
// The consent screen's component (on the root of its template): the message, the accept and
// decline buttons, the two link buttons of the message ("TOS", "PP") and the player's answer.
// The screen's canvas group (on the same node) is what the launcher fades.
#include <string>

#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/publisher/ConsentValue.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace Publisher {

class GDPR_screen_handler : public engine::Component {
public:
    engine::Ref<engine::Text> m_messageText;     // editor-set
    engine::Ref<engine::Button> m_aceptButton;   // editor-set
    engine::Ref<engine::Button> _declineButton;  // editor-set
    engine::Ref<engine::Button> _termsButton;    // editor-set: the message's "TOS" link
    engine::Ref<engine::Button> _privacyButton;  // editor-set: the message's "PP" link
    ConsentValue m_currentConsent = ConsentValue::none;

    void Awake() override;

    void AcepteConsent();
    void DeclineConsent();
    // A tap on a link tag of the message: "TOS" or "PP"; other ids are ignored.
    void OnLinkClicked(const std::string& linkId);
    bool OpenLink(const std::string& url);
    static std::string TermsOfService_URL();
    static std::string PrivacyPolicy_URL();
    ConsentValue GetConsentValue() const { return m_currentConsent; }
    engine::CanvasGroup* Group() const;

    // The message as shown: the settings' text with its link tags taken out.
    static std::string PlainMessage(const std::string& rich);
};

}  // namespace Publisher
