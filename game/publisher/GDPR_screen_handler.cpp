/*
 * Connects the consent screen's buttons and fills in its message. Accept and decline only record
 * the answer in m_currentConsent, where GetConsentValue reads it; nothing here closes the screen
 * or saves the answer. The link buttons go through OnLinkClicked, which picks an address from the
 * settings and opens it through the application.
 */
#include "game/publisher/GDPR_screen_handler.h"

#include "engine/platform/Application.h"
#include "engine/runtime/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/publisher/VelmoraSettings.h"

namespace Publisher {

// A reference that is not set is skipped, so a template may lack some of these parts.
void GDPR_screen_handler::Awake() {
    if (engine::Button* b = m_aceptButton.Get()) b->OnClick().AddListener(*this, [this] { AcepteConsent(); });
    if (engine::Button* b = _declineButton.Get())
        b->OnClick().AddListener(*this, [this] { DeclineConsent(); });
    if (engine::Button* b = _termsButton.Get())
        b->OnClick().AddListener(*this, [this] { OnLinkClicked("TOS"); });
    if (engine::Button* b = _privacyButton.Get())
        b->OnClick().AddListener(*this, [this] { OnLinkClicked("PP"); });
    if (engine::Text* text = m_messageText.Get())
        text->SetText(PlainMessage(VelmoraSettings::Instance().consentScreen.message));
}

// "See <link=TOS>terms</link>" becomes "See terms". Other tags, such as <b>, are copied unchanged.
std::string GDPR_screen_handler::PlainMessage(const std::string& rich) {
    std::string out;
    for (std::size_t i = 0; i < rich.size(); ++i) {
        if (rich.compare(i, 6, "<link=") == 0 || rich.compare(i, 7, "</link>") == 0) {
            std::size_t end = rich.find('>', i);
            // A link tag without a closing '>' ends the message where the tag begins.
            if (end == std::string::npos) break;
            // i now stands on the '>', and the loop's own increment steps past it.
            i = end;
            continue;
        }
        out += rich[i];
    }
    return out;
}

engine::CanvasGroup* GDPR_screen_handler::Group() const {
    return GetNode().GetComponent<engine::CanvasGroup>();
}

void GDPR_screen_handler::AcepteConsent() {
    // The first answer stands; a later tap on either button cannot change it.
    if (m_currentConsent == ConsentValue::none) m_currentConsent = ConsentValue::accepted;
}

void GDPR_screen_handler::DeclineConsent() {
    if (m_currentConsent == ConsentValue::none) m_currentConsent = ConsentValue::declined;
}

void GDPR_screen_handler::OnLinkClicked(const std::string& linkId) {
    if (linkId == "TOS")
        OpenLink(TermsOfService_URL());
    else if (linkId == "PP")
        OpenLink(PrivacyPolicy_URL());
}

bool GDPR_screen_handler::OpenLink(const std::string& url) {
    return engine::Application::Current().OpenLink(url);
}

std::string GDPR_screen_handler::TermsOfService_URL() {
    return VelmoraSettings::Instance().general.m_termsOfServiceLink;
}

std::string GDPR_screen_handler::PrivacyPolicy_URL() {
    return VelmoraSettings::Instance().general.m_privacyPolicyLink;
}

}  // namespace Publisher
