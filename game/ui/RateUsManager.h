#pragma once
// Asks for a star rating after every few won levels (counted across runs). Four or five stars
// open the app's store page and stop the prompt for good; fewer, or closing, only close it. The
// manager exists only when the build's rate-us switch is on. While a prompt is on screen, another
// display request is ignored.
#include <string>

#include "engine/runtime/Object.h"
#include "game/common/Singleton.h"
#include "game/infrastructure/services/IRateUsManager.h"
#include "game/ui/RateUsPopUp.h"

class RateUsManager : public Singleton<RateUsManager>, public Infrastructure::IRateUsManager {
public:
    int numberOfSessionsToShow = 3;  // editor-set
    std::string rateUsPopUpTemplate =
        "ui/RateUsPopUp";  // editor-set: the prompt's template (templates/<name>.json)
    // Editor-set: the store's app-details page; "{0}" becomes the app's identifier.
    std::string storePageLink = "https://store.shelterline.example/apps/details?id={0}";
    static constexpr float kScaleSeconds = 0.25f;

    static bool NeverShowPopup();
    // Called (through the level flow's services) for every won level.
    void IncreaseNumberOfSessions() override;
    void Display();
    RateUsPopUp* CurrentPopUp() const { return currentPopUp.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Closed();
    void RatedHigh();
    void Dismiss();
    std::string StorePage() const;

    engine::Ref<RateUsPopUp> currentPopUp;
};
