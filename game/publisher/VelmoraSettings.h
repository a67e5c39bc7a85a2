#pragma once
// The kit's settings asset, read once from the content ("publisher/VelmoraSettings.json"). A
// damaged file gets one warning naming the fault and the defaults below are used: the game starts
// without its publisher settings rather than not at all.
#include <string>
#include <vector>

#include "game/publisher/VelmoraLogger.h"

namespace Publisher {

struct VelmoraGeneralSettings {
    static constexpr const char* kVersion = "1.4.2";  // the kit's version text

    bool m_startSdkManually = false;
    VelmoraLogLevel m_velmoraEventsLogLevel = VelmoraLogLevel::Debug;
    bool m_enableGDPR_screen = true;
    bool m_overrideGDPR_region = false;
    bool m_pauseGameOnGDPR = true;
    bool m_useSocialSdk = true;
    std::vector<std::string> m_defaultArRewardTypes;  // the AdRewardType names
    std::string m_AB_group;
    int m_AB_test = 0;
    std::string m_privacyPolicyLink = "https://shelterline.example/privacy";
    std::string m_termsOfServiceLink = "https://shelterline.example/terms";
    bool m_enableIngameConsole = true;
    float m_fpsMeasurementIntervals = 1.0f;  // seconds between frame-rate readings

    void UpdateRemoteConfigVariables(const std::string& group, int test) {
        m_AB_group = group;
        m_AB_test = test;
    }
};

struct AdUnitSettings {
    bool use = true;
    std::string androidUnit;
    std::string iosUnit;
};

struct VelmoraAdMediationSettings {
    std::string m_sdkKey = "local-stand-in-key";
    bool m_verboseLogging = false;
    AdUnitSettings interstitial{true, "interstitial-android", "interstitial-ios"};
    AdUnitSettings rewarded{true, "rewarded-android", "rewarded-ios"};
    AdUnitSettings banner{false, "", ""};
    AdUnitSettings mrec{false, "", ""};
    std::string bannerPosition = "BottomCenter";
    std::string bannerBackground = "#000000";
    bool bannerAdaptive = true;
    std::string mrecPosition = "Centered";
    std::vector<std::string> GDPR_REGION_CODES;
};

struct VelmoraAttributionSettings {
    bool use = false;
    std::string appToken;
    std::string logLevel = "Info";
    std::string environment = "Sandbox";
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool deferredDeepLinks = false;
    bool sendAdRevenue = true;
};

// What the consent screen says (its layout comes with the screen).
struct ConsentScreenTexts {
    std::string message =
        "We use your data to show you relevant advertisements and to improve the game. Read our "
        "<link=\"TOS\">Terms of Service</link> and <link=\"PP\">Privacy Policy</link>.";
    std::string acceptCaption = "Accept";
    std::string declineCaption = "Decline";
};

class VelmoraSettings {
public:
    VelmoraSettings();

    VelmoraGeneralSettings general;
    VelmoraAdMediationSettings adMediation;
    VelmoraAttributionSettings attribution;
    ConsentScreenTexts consentScreen;

    // Loaded on first use from the content root; Load() replaces it (tests, a new content root).
    static VelmoraSettings& Instance();
    static void Load(const std::string& file);
    static void Reset();
    // Parses a settings file; a fault throws ContentError naming the file and the JSON path.
    static VelmoraSettings Parse(const std::string& file);
};

}  // namespace Publisher
