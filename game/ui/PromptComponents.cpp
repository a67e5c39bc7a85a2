/*
 * Ties each prompt component type to a name, and its editor-set members to field names, in the one
 * component registry. Every name is a string written apart from the member pointer beside it, so
 * renaming a C++ member leaves the registered name unchanged. Runtime state, such as the managers'
 * references to the open prompt, is not registered.
 */
#include "game/ui/PromptComponents.h"

#include "engine/runtime/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/ui/MyPoliciesManager.h"
#include "game/ui/MyPoliciesPopUp.h"
#include "game/ui/RateUsManager.h"
#include "game/ui/RateUsPopUp.h"
#include "game/ui/RateUsStarElement.h"

void RegisterPromptComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<RateUsStarElement>("RateUsStarElement").Field("star", &RateUsStarElement::star);
    // The order inside starElements matters: RateUsPopUp takes the rating from a star's index in
    // this list.
    registry.Register<RateUsPopUp>("RateUsPopUp")
        .Field("content", &RateUsPopUp::content)
        .Field("starElements", &RateUsPopUp::starElements)
        .Field("closeButton", &RateUsPopUp::closeButton);
    registry.Register<RateUsManager>("RateUsManager")
        .Field("numberOfSessionsToShow", &RateUsManager::numberOfSessionsToShow)
        .Field("rateUsPopUpTemplate", &RateUsManager::rateUsPopUpTemplate)
        .Field("storePageLink", &RateUsManager::storePageLink);
    registry.Register<MyPoliciesPopUp>("MyPoliciesPopUp")
        .Field("_content", &MyPoliciesPopUp::_content)
        .Field("_acceptButton", &MyPoliciesPopUp::_acceptButton)
        .Field("_privacyPolicyButton", &MyPoliciesPopUp::_privacyPolicyButton)
        .Field("_termsOfUseButton", &MyPoliciesPopUp::_termsOfUseButton);
    // The string termsOfServictyURL repeats the member's spelling exactly.
    registry.Register<MyPoliciesManager>("MyPoliciesManager")
        .Field("policiesPopUpTemplate", &MyPoliciesManager::policiesPopUpTemplate)
        .Field("iOS", &MyPoliciesManager::iOS)
        .Field("android", &MyPoliciesManager::android)
        .Field("privacyPolicyURL", &MyPoliciesManager::privacyPolicyURL)
        .Field("termsOfServictyURL", &MyPoliciesManager::termsOfServictyURL);
}
