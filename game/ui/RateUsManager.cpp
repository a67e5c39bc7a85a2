/*
 * Counts won levels in saved storage, shows the rating prompt when enough have passed, and acts on
 * its outcome. The level flow reaches the manager through LevelFlowServices, where Awake enters it
 * and Start or OnDestroy takes it out. Display subscribes to the prompt's three events, and all of
 * them end in Dismiss.
 */
#include "game/ui/RateUsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/TemplateLibrary.h"
#include "engine/tween/TweenManager.h"
#include "game/content/ContentRoot.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/infrastructure/services/LevelFlowServices.h"
#include "game/publisher/StudioSettings.h"
#include "game/ui/RateUsHandler.h"

bool RateUsManager::NeverShowPopup() {
    return RateUsHandler::NeverShowPopup();
}

void RateUsManager::Awake() {
    Singleton<RateUsManager>::Awake();
    // Only the instance that the singleton reports after its own Awake takes the services slot, so
    // a duplicate cannot replace it.
    if (Instance() == this) Infrastructure::LevelFlowServices::SetRateUs(this);
}

void RateUsManager::Start() {
    if (Publisher::StudioSettings::RateUs()) return;
    // The slot is emptied here, before the node is asked to go, and only if it still holds this
    // manager.
    if (Infrastructure::LevelFlowServices::RateUs() == this)
        Infrastructure::LevelFlowServices::SetRateUs(nullptr);
    engine::Runtime::Current().Destroy(GetNode());
}

void RateUsManager::OnDestroy() {
    if (Infrastructure::LevelFlowServices::RateUs() == this)
        Infrastructure::LevelFlowServices::SetRateUs(nullptr);
    Singleton<RateUsManager>::OnDestroy();
}

void RateUsManager::IncreaseNumberOfSessions() {
    int sessions = RateUsHandler::NumberOfSessions() + 1;
    RateUsHandler::SetNumberOfSessions(sessions);
    // With a limit of 3, the saved count goes 1, 2, then 3, which resets it to 0 and calls
    // Display. The reset happens even if Display then shows nothing, so the next attempt comes
    // three wins later.
    if (sessions < numberOfSessionsToShow) return;
    RateUsHandler::SetNumberOfSessions(0);
    Display();
}

void RateUsManager::Display() {
    if (NeverShowPopup()) return;
    if (currentPopUp) {
        // A second prompt would replace the first and leave it without handlers.
        engine::Log::Message("The rate-us prompt is already shown; this display is ignored");
        return;
    }
    auto& templates = engine::Runtime::Current().Service<engine::TemplateLibrary>();
    if (!templates.Has(rateUsPopUpTemplate))
        templates.LoadFile(Gameplay::Entities::EntityTemplateFile(rateUsPopUpTemplate), rateUsPopUpTemplate);
    engine::Node& node = templates.Instantiate(rateUsPopUpTemplate, &GetNode(), GetNode().Position(), {});
    RateUsPopUp* popUp = node.GetComponent<RateUsPopUp>();
    if (!popUp) {
        engine::Log::Error("The rate-us template {} has no RateUsPopUp", rateUsPopUpTemplate);
        engine::Runtime::Current().Destroy(node);
        return;
    }
    currentPopUp = popUp;
    if (engine::Node* content = popUp->ContentTransform()) {
        content->SetLocalScale({0, 0, 0});
        engine::Tweens().Scale(*content, 1.0f, kScaleSeconds);
    }
    popUp->OnClosed.Subscribe(this, &RateUsManager::Closed);
    popUp->OnRatedHigh.Subscribe(this, &RateUsManager::RatedHigh);
    popUp->OnRatedNotHigh.Subscribe(this, &RateUsManager::Closed);
}

std::string RateUsManager::StorePage() const {
    std::string link = storePageLink;
    const std::string& id = engine::Application::Current().Identifier();
    // Only the first "{0}" is replaced, and 3 is its length: a link ending in "id={0}" with the
    // identifier "a.b" ends in "id=a.b". A link without the mark is returned unchanged.
    if (std::size_t at = link.find("{0}"); at != std::string::npos) link.replace(at, 3, id);
    return link;
}

void RateUsManager::Closed() {
    Dismiss();
}

void RateUsManager::RatedHigh() {
    engine::Application::Current().OpenLink(StorePage());
    // From now on Display returns at its first check, although won levels are still counted.
    RateUsHandler::SetNeverShowPopup(true);
    Dismiss();
}

void RateUsManager::Dismiss() {
    RateUsPopUp* popUp = currentPopUp.Get();
    if (!popUp) return;
    // Unsubscribing before the shrink starts means that further taps during the animation cannot
    // open the store or dismiss the prompt twice.
    popUp->OnClosed.Unsubscribe(this, &RateUsManager::Closed);
    popUp->OnRatedHigh.Unsubscribe(this, &RateUsManager::RatedHigh);
    popUp->OnRatedNotHigh.Unsubscribe(this, &RateUsManager::Closed);
    // The callback may run after the animation, so it holds a reference it can check instead of a
    // raw pointer to a node that may be gone by then.
    engine::Ref<engine::Node> node = &popUp->GetNode();
    auto destroy = [node] {
        if (engine::Node* n = node.Get()) engine::Runtime::Current().Destroy(*n);
    };
    if (engine::Node* content = popUp->ContentTransform())
        engine::Tweens().Scale(*content, 0.0f, kScaleSeconds).OnComplete(destroy);
    else
        destroy();
}
