/*
 * Turns the prompt's buttons into one acceptance event and two opened links. Awake connects
 * whichever buttons are set, while Init supplies the addresses and the handler, and activates the
 * content last, once everything its buttons use is in place.
 */
#include "game/ui/MyPoliciesPopUp.h"

#include "engine/platform/Application.h"
#include "engine/runtime/Node.h"
#include "engine/ui/Button.h"

void MyPoliciesPopUp::Awake() {
    if (engine::Button* b = _acceptButton.Get()) b->OnClick().AddListener(*this, [this] { AcceptClicked(); });
    if (engine::Button* b = _privacyPolicyButton.Get())
        b->OnClick().AddListener(*this, [this] { PrivacyPolicyClicked(); });
    if (engine::Button* b = _termsOfUseButton.Get())
        b->OnClick().AddListener(*this, [this] { TermsOfUseClicked(); });
}

void MyPoliciesPopUp::Init(std::string privacyPolicyURL, std::string termsOfServiceURL,
                           std::function<void()> accepted) {
    _privacyPolicyURL = std::move(privacyPolicyURL);
    _termsOfServiceURL = std::move(termsOfServiceURL);
    // An empty std::function is left out, because calling one throws std::bad_function_call when
    // the event is raised.
    if (accepted) Accepted.Subscribe(std::move(accepted));
    if (engine::Node* content = _content.Get()) content->SetActive(true);
}

void MyPoliciesPopUp::AcceptClicked() {
    Accepted.Raise();
}

void MyPoliciesPopUp::PrivacyPolicyClicked() {
    engine::Application::Current().OpenLink(_privacyPolicyURL);
}

void MyPoliciesPopUp::TermsOfUseClicked() {
    engine::Application::Current().OpenLink(_termsOfServiceURL);
}
