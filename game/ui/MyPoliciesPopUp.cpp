#include "game/ui/MyPoliciesPopUp.h"

#include "engine/platform/Application.h"
#include "engine/runtime/Node.h"

void MyPoliciesPopUp::Init(std::string privacyPolicyURL, std::string termsOfServiceURL,
                           std::function<void()> accepted) {
    _privacyPolicyURL = std::move(privacyPolicyURL);
    _termsOfServiceURL = std::move(termsOfServiceURL);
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
