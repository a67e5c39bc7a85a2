/*
 * Settles the policies question when the manager starts: it accepts at once, removes itself, or
 * shows the prompt and waits. The prompt gets Accept as its callback, so a tap there and an
 * immediate acceptance share one path: save both answers, raise the event, remove the nodes.
 */
#include "game/ui/MyPoliciesManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/TemplateLibrary.h"
#include "game/content/ContentRoot.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/publisher/StudioSettings.h"
#include "game/ui/MyPoliciesHandler.h"

bool MyPoliciesManager::IsPoliciesAccepted() {
    return MyPoliciesHandler::PrivacyPolicyAccepted() && MyPoliciesHandler::TermsOfServiceAccepted();
}

void MyPoliciesManager::Start() {
    // The desktop build takes the Android branch.
    if (!android) {
        Accept();
        return;
    }
    if (!Publisher::StudioSettings::Policies()) {
        engine::Runtime::Current().Destroy(GetNode());
        return;
    }
    // Going through Accept again rewrites the same answers, but it also raises OnPoliciesAccepted,
    // so listeners hear of an acceptance made on an earlier launch.
    if (IsPoliciesAccepted()) {
        Accept();
        return;
    }
    auto& templates = engine::Runtime::Current().Service<engine::TemplateLibrary>();
    if (!templates.Has(policiesPopUpTemplate))
        templates.LoadFile(Gameplay::Entities::EntityTemplateFile(policiesPopUpTemplate),
                           policiesPopUpTemplate);
    engine::Node& node = templates.Instantiate(policiesPopUpTemplate, &GetNode(), GetNode().Position(), {});
    _currentPopUp = node.GetComponent<MyPoliciesPopUp>();
    if (!_currentPopUp) {
        engine::Log::Error("The policies template {} has no MyPoliciesPopUp", policiesPopUpTemplate);
        engine::Runtime::Current().Destroy(node);
        return;
    }
    _currentPopUp->Init(privacyPolicyURL, termsOfServictyURL, [this] { Accept(); });
}

void MyPoliciesManager::Accept() {
    MyPoliciesHandler::SetPrivacyPolicyAccepted(true);
    MyPoliciesHandler::SetTermsOfServiceAccepted(true);
    Close();
}

// The event goes out before either node is asked to be destroyed. There is no prompt to remove
// when Accept was called straight from Start.
void MyPoliciesManager::Close() {
    OnPoliciesAccepted.Raise();
    if (MyPoliciesPopUp* popUp = _currentPopUp.Get()) engine::Runtime::Current().Destroy(popUp->GetNode());
    engine::Runtime::Current().Destroy(GetNode());
}
