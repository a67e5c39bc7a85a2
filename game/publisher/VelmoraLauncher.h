#pragma once
// The kit's entry point, on a root node of the start scene that survives scene loads. It starts
// the outside services in the background while the game loads beside it: the ad-mediation SDK,
// then (for players in the data-protection region) the consent screen, then analytics, remote
// configuration, attribution and the social SDK, and finally announces the kit ready. The game
// never waits for it. The services are advanced here each frame, in real time.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdMediationStandIn.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/publisher/ConsentValue.h"

namespace engine {
class OutsideServices;
}

namespace Publisher {

class AdMediationInitializer;
class GDPR_screen_handler;

class VelmoraLauncher : public engine::Component {
public:
    static constexpr const char* GDPR_SCREEN_PATH = "GDPR/GDPR_ScreenSource/GDPR_Screen";

    std::string m_consoleTemplate;  // editor-set: template of the in-game console, optional

    VelmoraLauncher();
    ~VelmoraLauncher() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Manual start (only when the settings ask for it).
    void StartSDK();
    void StartSDK(const std::string& uuid);

    static VelmoraLauncher* Instance();
    static bool InitSequenceComplete();
    static std::string UUID();
    static bool IsFirstLaunch();
    // The consent screen while it is open (tests and the view reach it here).
    GDPR_screen_handler* ConsentScreen() const;
    AdMediationInitializer* AdMediation() const { return adMediation_.get(); }

    // Forgets every static of the kit (a new run in the same process: tests, tools).
    static void ResetKit();

private:
    engine::Routine Run(std::string uuid, bool manual);
    engine::Routine InitSequnce(std::string uuid);
    engine::Routine GDRP_ConsentDialogue();
    engine::Routine FadeGDPR(bool state);
    GDPR_screen_handler* CreateConsentScreen();
    engine::Routine InitAnalitics(std::string uuid);
    void OnSdkInitialized(const engine::AdMediationConfiguration& configuration);
    void OnResume();

    std::unique_ptr<engine::OutsideServices> ownedServices_;
    std::unique_ptr<AdMediationInitializer> adMediation_;
    engine::AdMediationConfiguration configuration_;
    bool sdkInitialized_ = false;
    bool started_ = false;
    ConsentValue dialogueAnswer_ = ConsentValue::none;
    engine::Ref<GDPR_screen_handler> screen_;
    engine::SubscriptionToken resumeToken_ = 0;
};

}  // namespace Publisher
