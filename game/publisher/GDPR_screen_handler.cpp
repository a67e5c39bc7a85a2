#include "game/publisher/GDPR_screen_handler.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "game/publisher/VelmoraSettings.h"

namespace Publisher {

bool GDPR_screen_handler::Hit(const engine::Rect& r) {
    engine::Vector2 p = engine::Input::PointerPosition();
    float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    return engine::Rect{r.x * w, r.y * h, r.width * w, r.height * h}.Contains(p);
}

void GDPR_screen_handler::Update() {
    // A click is a release over the control, as a button takes it.
    if (!interactable || !engine::Input::GetPointerUp()) return;
    if (Hit(acceptRect))
        AcepteConsent();
    else if (Hit(declineRect))
        DeclineConsent();
    else if (Hit(termsLinkRect))
        OnLinkClicked("TOS");
    else if (Hit(privacyLinkRect))
        OnLinkClicked("PP");
}

void GDPR_screen_handler::AcepteConsent() {
    if (m_currentConsent != ConsentValue::none) return;
    m_currentConsent = ConsentValue::accepted;
    OnAnswered.Raise(m_currentConsent);
}

void GDPR_screen_handler::DeclineConsent() {
    if (m_currentConsent != ConsentValue::none) return;
    m_currentConsent = ConsentValue::declined;
    OnAnswered.Raise(m_currentConsent);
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
