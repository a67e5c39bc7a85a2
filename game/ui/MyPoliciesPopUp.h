#pragma once
// The policies prompt: two link buttons (privacy policy, terms of use) and an accept button.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

namespace engine {
class Button;
}

class MyPoliciesPopUp : public engine::Component {
public:
    engine::Event<> Accepted;
    engine::Ref<engine::Node> _content;                // editor-set: the visible body, activated by Init
    engine::Ref<engine::Button> _acceptButton;         // editor-set
    engine::Ref<engine::Button> _privacyPolicyButton;  // editor-set
    engine::Ref<engine::Button> _termsOfUseButton;     // editor-set

    void Awake() override;

    void Init(std::string privacyPolicyURL, std::string termsOfServiceURL, std::function<void()> accepted);

    // The three buttons' clicks.
    void AcceptClicked();
    void PrivacyPolicyClicked();
    void TermsOfUseClicked();

    const std::string& PrivacyPolicyURL() const { return _privacyPolicyURL; }
    const std::string& TermsOfServiceURL() const { return _termsOfServiceURL; }

private:
    std::string _privacyPolicyURL;
    std::string _termsOfServiceURL;
};
