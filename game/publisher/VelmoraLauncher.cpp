/*
 * Brings the outside services up through a chain of coroutines and takes them down when the
 * launcher goes. Awake installs the services and starts Run, or leaves that to StartSDK; Run
 * awaits InitSequnce, which awaits the consent dialogue and InitAnalitics. Service callbacks that
 * a routine waits for only set flags, and the routines poll these through Wait::Until. Update
 * ticks the services with unscaled time, so they go on while the consent screen holds the game
 * stopped.
 */
#include "game/publisher/VelmoraLauncher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/OutsideServices.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/TimeScaleOwner.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/ContentRoot.h"
#include "game/publisher/AdMediationInitializer.h"
#include "game/publisher/AdOverlayView.h"
#include "game/publisher/ExternalData.h"
#include "game/publisher/GDPR_screen_handler.h"
#include "game/publisher/VelmoraCallbacks.h"
#include "game/publisher/VelmoraEventQueue.h"
#include "game/publisher/VelmoraIntegration.h"
#include "game/publisher/VelmoraSettings.h"

namespace Publisher {

namespace {
engine::Ref<VelmoraLauncher> g_instance;
// Turns true at the very end of InitSequnce. It is not tied to the launcher's life: only ResetKit
// sets it back.
bool g_initSequenceComplete = false;
// Set and Clear must name the same source, or the stop would stay held.
constexpr const char* kConsentTimeSource = "consent";
}  // namespace

// Defined here because the unique_ptr members need the complete types, which the header only
// declares forward.
VelmoraLauncher::VelmoraLauncher() = default;
VelmoraLauncher::~VelmoraLauncher() = default;

VelmoraLauncher* VelmoraLauncher::Instance() {
    return g_instance.Get();
}
bool VelmoraLauncher::InitSequenceComplete() {
    return g_initSequenceComplete;
}
std::string VelmoraLauncher::UUID() {
    return ExternalData::AnonUserData().m_uuid;
}
bool VelmoraLauncher::IsFirstLaunch() {
    return ExternalData::IsFirstLaunch();
}
GDPR_screen_handler* VelmoraLauncher::ConsentScreen() const {
    return screen_.Get();
}

// Covers statics only: started_ and sdkInitialized_ belong to the launcher object, so a new run
// needs a new launcher.
void VelmoraLauncher::ResetKit() {
    g_initSequenceComplete = false;
    VelmoraEventQueue::Reset();
    VelmoraIntegration::Reset();
    VelmoraCallbacks::Reset();
    ExternalData::Reset();
    VelmoraSettings::Reset();
    // A run cut short while the consent screen was open would otherwise leave its time stop
    // behind.
    engine::TimeScaleOwner::Clear(kConsentTimeSource);
}

void VelmoraLauncher::Awake() {
    // The first launcher wins. A second one gives up its own node and throws before it has touched
    // the services or g_instance.
    if (VelmoraLauncher* other = g_instance.Get(); other && other != this) {
        engine::Runtime::Current().Destroy(GetNode());
        throw engine::InvalidOperationError("===[Duplicate launcher detected! Launch Aborted!]===");
    }
    g_instance = this;
    engine::Runtime::Current().Scenes().DontDestroyOnLoad(GetNode());

    // Services installed beforehand are used as they are. Only those created here go into
    // ownedServices_, which is how OnDestroy knows what it may take down.
    if (!engine::OutsideServices::HasCurrent()) {
        engine::OutsideServicesSettings settings;
        std::string file = game::ContentFile("publisher/services.json");
        try {
            settings = engine::OutsideServicesSettings::Load(file);
        } catch (const engine::ContentError& e) {
            engine::Log::Warning("Outside service settings unusable, using the defaults: {}", e.what());
        }
        // Without a current key-value store the services get an empty database path.
        std::filesystem::path database = engine::KeyValueStore::HasCurrent()
                                             ? engine::KeyValueStore::Current().File()
                                             : std::filesystem::path();
        ownedServices_ = std::make_unique<engine::OutsideServices>(
            settings, engine::Application::Current().DataFolder(), database);
        engine::OutsideServices::SetCurrent(ownedServices_.get());
    }
    VelmoraIntegration::Initialize();
    // Needs the current services, so it must follow the block above. The view sits on the
    // launcher's own node and thus survives scene loads with it.
    engine::OutsideServices::Current().AdMediation().SetOverlayView(&GetNode().AddComponent<AdOverlayView>());
    adMediation_ = std::make_unique<AdMediationInitializer>(engine::OutsideServices::Current().AdMediation());

    const VelmoraGeneralSettings& general = VelmoraSettings::Instance().general;
    if (general.m_enableIngameConsole && !m_consoleTemplate.empty()) {
        auto& templates = engine::Runtime::Current().Service<engine::TemplateLibrary>();
        std::string file = game::ContentFile("templates/" + m_consoleTemplate + ".json");
        // The error_code overload keeps a failed file check from throwing; a missing console file
        // ends in the warning below.
        std::error_code ec;
        if (!templates.Has(m_consoleTemplate) && std::filesystem::is_regular_file(file, ec))
            templates.LoadFile(file, m_consoleTemplate);
        if (templates.Has(m_consoleTemplate))
            templates.Instantiate(m_consoleTemplate, &GetNode(), GetNode().Position(), engine::Quaternion());
        else
            engine::Log::Warning("No console template '{}' ({})", m_consoleTemplate, file);
    }
    VelmoraEventQueue::InitilizeEventQueue();
    // The handler captures this, so the token is kept for OnDestroy to unsubscribe.
    resumeToken_ = VelmoraCallbacks::OnApplicationResume.Subscribe([this] { OnResume(); });

    // Leaves started_ false, which lets a later StartSDK through.
    if (general.m_startSdkManually) return;
    const AnonymusUserData& user = ExternalData::AnonUserData();
    if (user.m_uuid.empty()) {
        engine::Log::Error("Uesr data is NULL! Init aborted!");
        return;
    }
    started_ = true;
    StartRoutine(Run(user.m_uuid, false));
}

void VelmoraLauncher::StartSDK() {
    StartSDK(std::string());
}

// Works once, and only under manual start. An empty uuid keeps the stored user; any other creates
// user data for that id.
void VelmoraLauncher::StartSDK(const std::string& uuid) {
    if (!VelmoraSettings::Instance().general.m_startSdkManually || started_) {
        engine::Log::Warning("StartSDK ignored: the kit starts by itself or has started");
        return;
    }
    started_ = true;
    const AnonymusUserData& user =
        uuid.empty() ? ExternalData::AnonUserData() : ExternalData::CreateAnonUserData(uuid);
    StartRoutine(Run(user.m_uuid, true));
}

// The uuid is taken by value so that it lives in the coroutine's frame across the waits; a
// reference could outlast its string. Saving waits for the whole sequence, and a manual start
// skips just the closing log lines.
engine::Routine VelmoraLauncher::Run(std::string uuid, bool manual) {
    co_await InitSequnce(uuid);
    ExternalData::SaveAnonUserData();
    if (manual) co_return;
    engine::Log::Message("Current custom user_id: {}", uuid);
    engine::Log::Message("Current consent status: {}",
                         ConsentValueName(ExternalData::AnonUserData().Consent()));
    engine::Log::Message("=========[INIT_SEQUENCE_FULLY_COMPLETE]=========");
}

// The flag comes last: it releases the wait in InitSequnce, which then reads configuration_. The
// formats are initialised before the event, so its subscribers find that step done.
void VelmoraLauncher::OnSdkInitialized(const engine::AdMediationConfiguration& configuration) {
    configuration_ = configuration;
    adMediation_->InitializeFormats();
    VelmoraCallbacks::OnAdMediationInitialized.Raise(configuration_);
    sdkInitialized_ = true;
}

// Awaits the ad mediation, settles consent, runs analytics where the outcome lets it, then
// announces the result. The steps are strictly sequential, so one that never finishes holds back
// all later ones.
engine::Routine VelmoraLauncher::InitSequnce(std::string uuid) {
    engine::Log::Message("==========[Velmora_sdk_ver: {}]==========", VelmoraGeneralSettings::kVersion);
    const VelmoraSettings& settings = VelmoraSettings::Instance();
    engine::AdMediationStandIn& sdk = engine::OutsideServices::Current().AdMediation();
    // With an empty key nothing is subscribed or initialised here, so the wait below keeps holding
    // and InitSequenceComplete() stays false.
    if (settings.adMediation.m_sdkKey.empty()) {
        engine::Log::Error("The ad-mediation SDK key is empty: ad mediation initialisation stopped");
    } else {
        // Subscribed before Initialize, so that even an immediate callback is caught.
        sdk.OnInitialized.Subscribe(this, &VelmoraLauncher::OnSdkInitialized);
        sdk.SetSdkKey(settings.adMediation.m_sdkKey);
        sdk.SetUserId(uuid);
        sdk.Initialize();
        sdk.SetVerboseLogging(settings.adMediation.m_verboseLogging);
    }
    co_await engine::Wait::Until([this] { return sdkInitialized_; });
    sdk.OnInitialized.Unsubscribe(this, &VelmoraLauncher::OnSdkInitialized);

    // Stays none when no question is asked: on IPhonePlayer, where this whole block including
    // analytics is skipped, outside the region, or with the screen switched off.
    ConsentValue outcome = ConsentValue::none;
    if (engine::Application::Current().Platform() != engine::PlatformKind::IPhonePlayer) {
        const std::string& country = configuration_.countryCode;
        const auto& codes = settings.adMediation.GDPR_REGION_CODES;
        // The override alone is enough; otherwise a listed code must contain the country code.
        // With the default list "DE" gives true and "US" gives false.
        bool inRegion = settings.general.m_overrideGDPR_region ||
                        std::any_of(codes.begin(), codes.end(), [&](const std::string& code) {
                            return code.find(country) != std::string::npos;
                        });
        engine::Log::Message("Country code: {}| Is gdprCountry {}", country, inRegion ? "True" : "False");
        if (inRegion && settings.general.m_enableGDPR_screen) {
            co_await GDRP_ConsentDialogue();
            outcome = dialogueAnswer_;
            if (outcome == ConsentValue::accepted) {
                sdk.SetHasUserConsent(true);
                co_await InitAnalitics(uuid);
            } else {
                // Reached on declined and also on none, when the screen vanished unanswered;
                // analytics is not started in either case.
                sdk.SetHasUserConsent(false);
            }
        } else {
            co_await InitAnalitics(uuid);
        }
    }
    // The event carrying the consent outcome goes first, then the plain one. Handlers of both
    // still see InitSequenceComplete() false, as the flag follows them.
    VelmoraCallbacks::OnVelmoraInitializedWithConsentStatus.Raise(outcome);
    VelmoraCallbacks::OnVelmoraInitialized.Raise();
    g_initSequenceComplete = true;
}

// Leaves its result in dialogueAnswer_, since the routine returns no value. An answer already
// stored is reused without opening the screen.
engine::Routine VelmoraLauncher::GDRP_ConsentDialogue() {
    engine::Log::Message("======[GDPR_DIALOGUIE_CALLED]======");
    AnonymusUserData& user = ExternalData::AnonUserData();
    if (user.Consent() != ConsentValue::none) {
        dialogueAnswer_ = user.Consent();
        co_return;
    }
    const VelmoraSettings& settings = VelmoraSettings::Instance();
    // Read once, so that Set and the later Clear agree even if the setting changes while the
    // screen is open.
    bool pause = settings.general.m_pauseGameOnGDPR;
    // Through the time-scale owner: a held stop composes with pause, speed and the tutorial.
    if (pause) engine::TimeScaleOwner::Set(kConsentTimeSource, 0);

    GDPR_screen_handler* screen = CreateConsentScreen();
    if (!screen) {
        // Without a screen nobody can answer: count it as declined for this run, ask next time.
        if (pause) engine::TimeScaleOwner::Clear(kConsentTimeSource);
        dialogueAnswer_ = ConsentValue::declined;
        co_return;
    }
    screen_ = screen;
    co_await FadeGDPR(true);
    co_await engine::Wait::Until(
        [this] { return !screen_ || screen_->m_currentConsent != ConsentValue::none; });

    // A screen destroyed from outside counts as no answer: the player is asked again next time.
    ConsentValue answer = screen_ ? screen_->m_currentConsent : ConsentValue::none;
    if (answer == ConsentValue::accepted)
        engine::Log::Message("======[CONSENT_RECIVED!_ACTIVATING_ANALITIC_SDK!]======");
    else if (answer == ConsentValue::declined)
        engine::Log::Message("======[CONSENT_REJECTED!_SKIPPING_ANALITIC_SDK!]======");
    user.UpdateConsentStatus(answer);
    // Saved before the fade, so the answer is kept even if the game ends during it.
    ExternalData::SaveAnonUserData();
    // The game moves again while the screen is still fading out; the fade runs on unscaled time
    // either way.
    if (pause) engine::TimeScaleOwner::Clear(kConsentTimeSource);
    co_await FadeGDPR(false);
    // Looked up anew because the screen may have been destroyed during the fade.
    if (GDPR_screen_handler* s = screen_.Get()) engine::Runtime::Current().Destroy(s->GetNode());
    screen_ = nullptr;
    dialogueAnswer_ = answer;
}

// Loads the template on first use and returns the screen, or null after logging an error. An
// instance without the handler is destroyed again, so no dead node stays under the launcher.
GDPR_screen_handler* VelmoraLauncher::CreateConsentScreen() {
    auto& templates = engine::Runtime::Current().Service<engine::TemplateLibrary>();
    const std::string file = game::ContentFile(std::string("templates/") + GDPR_SCREEN_PATH + ".json");
    try {
        if (!templates.Has(GDPR_SCREEN_PATH)) templates.LoadFile(file, GDPR_SCREEN_PATH);
        engine::Node& node = templates.Instantiate(GDPR_SCREEN_PATH, &GetNode(), GetNode().Position(), {});
        if (auto* screen = node.GetComponent<GDPR_screen_handler>()) return screen;
        engine::Runtime::Current().Destroy(node);
        engine::Log::Error("The consent screen {} has no GDPR_screen_handler", file);
    } catch (const engine::ContentError& e) {
        engine::Log::Error("The consent screen cannot be shown: {}", e.what());
    }
    return nullptr;
}

// Moves alpha by 5 per unscaled second, so a full fade takes 0.2 s: a frame of 0.05 s adds 0.25,
// about four frames in all. Touch handling switches at the start, so a screen fading out takes no
// more taps. Without a screen or group it ends at once.
engine::Routine VelmoraLauncher::FadeGDPR(bool state) {
    GDPR_screen_handler* s = screen_.Get();
    engine::CanvasGroup* group = s ? s->Group() : nullptr;
    if (!group) co_return;
    // The group can be destroyed between frames, so each pass fetches it again through this
    // reference instead of trusting the raw pointer.
    engine::Ref<engine::CanvasGroup> held = group;
    group->SetAlpha(state ? 0.0f : 1.0f);
    group->SetInteractable(state);
    group->SetBlocksTouches(state);
    for (;;) {
        co_await engine::Wait::NextFrame();
        if (!(group = held.Get())) co_return;
        float step = 5.0f * engine::Time::UnscaledDeltaTime();
        // The clamp lands exactly on 0 or 1, which the equality test ending the loop relies on.
        group->SetAlpha(std::clamp(group->Alpha() + (state ? step : -step), 0.0f, 1.0f));
        engine::Log::Debug("{}", group->Alpha());
        if (group->Alpha() == (state ? 1.0f : 0.0f)) co_return;
    }
}

// Starts analytics, then fetches the remote configuration, and only then turns to attribution and
// the social SDK.
engine::Routine VelmoraLauncher::InitAnalitics(std::string uuid) {
    engine::OutsideServices& services = engine::OutsideServices::Current();
    services.Analytics().Start();
    services.Analytics().SetUserProperty("idfv", engine::Application::Current().DeviceIdentifier());

    engine::RemoteConfigStandIn& remote = services.RemoteConfig();
    remote.SetDefaults({{"ab_group", std::string()}, {"ab_test", 0.0}});
    bool fetched = false;
    // The callback writes to a local in the coroutine's frame, which the wait below keeps alive
    // until then. The success argument is ignored: a failed fetch moves on as well.
    remote.FetchAsync([&fetched](bool) { fetched = true; });
    co_await engine::Wait::Until([&fetched] { return fetched; });
    remote.Activate();
    std::string group = remote.GetString("ab_group").substr(0, 64);
    double test = remote.GetNumber("ab_test");
    // Casting a double outside the int range is undefined, so it is clamped first: 3e12 becomes
    // 1000000000, 2.9 becomes 2, and NaN or infinity becomes 0.
    int testNumber = std::isfinite(test) ? static_cast<int>(std::clamp(test, -1e9, 1e9)) : 0;
    VelmoraSettings::Instance().general.UpdateRemoteConfigVariables(group, testNumber);
    VelmoraCallbacks::OnRemoteConfigRecived.Raise(group, testNumber);

    const VelmoraAttributionSettings& attribution = VelmoraSettings::Instance().attribution;
    if (attribution.use) {
        bool attributed = false;
        // Unlike the social SDK below, attribution holds the sequence until its callback arrives.
        services.Attribution().Start(attribution.appToken, uuid, attribution.environment,
                                     [&attributed] { attributed = true; });
        co_await engine::Wait::Until([&attributed] { return attributed; });
    }
    if (VelmoraSettings::Instance().general.m_useSocialSdk) {
        engine::SocialStandIn& social = services.Social();
        if (social.IsInitialized())
            social.ActivateApp();
        else
            social.Initialize([&social] { social.ActivateApp(); });
    }
    engine::Log::Debug("Second advertising network started");
}

// Resumes before the sequence has completed are ignored.
void VelmoraLauncher::OnResume() {
    if (VelmoraSettings::Instance().general.m_useSocialSdk && g_initSequenceComplete &&
        engine::OutsideServices::HasCurrent())
        engine::OutsideServices::Current().Social().ActivateApp();
}

void VelmoraLauncher::Update() {
    float dt = engine::Time::UnscaledDeltaTime();
    if (engine::OutsideServices::HasCurrent()) engine::OutsideServices::Current().Tick(dt);
    if (adMediation_) adMediation_->Tick(dt);
    VelmoraIntegration::Tick(dt);
}

// A rejected duplicate must not tear down the first launcher's services. The quit event goes out
// while the services still exist.
void VelmoraLauncher::OnDestroy() {
    if (g_instance.Get() != this) return;
    VelmoraCallbacks::OnApplicationQuit.Raise();
    VelmoraCallbacks::OnApplicationResume.Unsubscribe(resumeToken_);
    if (engine::OutsideServices::HasCurrent())
        engine::OutsideServices::Current().AdMediation().OnInitialized.Unsubscribe(
            this, &VelmoraLauncher::OnSdkInitialized);
    // Built on the ad mediation inside the services, so it goes before them.
    adMediation_.reset();
    if (ownedServices_) {
        // Withdrawn before destruction, so that nobody can reach the freed services through
        // Current().
        engine::OutsideServices::SetCurrent(nullptr);
        ownedServices_.reset();
    }
    g_instance = nullptr;
}

}  // namespace Publisher
