/*
 * Turns the publisher settings file into one shared settings object. Instance loads it on first
 * use, Load has Parse read the file and then swaps the object in, and Reset drops it. Parse starts
 * from the defaults and overwrites just what the file names, so a partial file is enough. Load and
 * Reset destroy the previous object, so references obtained from Instance must not be used after
 * either.
 */
#include "game/publisher/VelmoraSettings.h"

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/storage/JsonView.h"
#include "game/content/ContentRoot.h"

namespace Publisher {

namespace {

// Null means not loaded yet. As a function-local static it is built on the first call, whatever
// order other statics are initialised in.
std::unique_ptr<VelmoraSettings>& Shared() {
    static std::unique_ptr<VelmoraSettings> settings;
    return settings;
}

// Passes each current value as the fallback, so absent keys keep it: {"use": false} for rewarded
// switches the unit off but leaves "rewarded-android" in place.
void ReadUnit(const engine::JsonView& v, AdUnitSettings& unit) {
    v.RequireOnly({"use", "androidUnit", "iosUnit"});
    unit.use = v.Bool("use", unit.use);
    unit.androidUnit = v.String("androidUnit", unit.androidUnit);
    unit.iosUnit = v.String("iosUnit", unit.iosUnit);
}

// Keeps the order and any duplicates of the list.
std::vector<std::string> Strings(const engine::JsonView& v) {
    std::vector<std::string> out;
    for (const engine::JsonView& item : v.Items()) out.push_back(item.String());
    return out;
}

}  // namespace

// Fills the two lists that have no initialiser in the header; the other defaults stand beside
// their members.
VelmoraSettings::VelmoraSettings() {
    // Parse has no key for this list, so a settings file cannot change it.
    general.m_defaultArRewardTypes = {"revive",         "multiply",
                                      "skin",           "skin_1",
                                      "skin_2",         "skin_3",
                                      "coins_1",        "coins_2",
                                      "coins_3",        "bonus_level",
                                      "upgrade_attack", "upgrade_def",
                                      "upgrade_speed",  "upgrade_spawn",
                                      "upgrade_hp",     "upgrade_income",
                                      "other",          "win_screen_coinsx2",
                                      "lab_upgrade",    "win_screen_getSkin",
                                      "daily_claimx3",  "daily_restore",
                                      "daily",          "milestone"};
    // The launcher looks the player's country code up in this list to decide whether consent must
    // be asked.
    adMediation.GDPR_REGION_CODES = {"AT", "BE", "BG", "CY", "CZ", "DK", "EE", "FI", "FR",
                                     "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT",
                                     "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
}

// Each section is optional, and so is each key in it. A new setting needs two changes: its name in
// the RequireOnly list and a line that reads it.
VelmoraSettings VelmoraSettings::Parse(const std::string& file) {
    nlohmann::json doc = engine::JsonView::LoadFile(file);
    engine::JsonView root(doc, file);
    root.RequireOnly({"VelmoraGeneralSettings", "VelmoraAdMediationSettings", "VelmoraAttributionSettings",
                      "GDPR_Screen"});
    VelmoraSettings s;
    if (auto g = root.Optional("VelmoraGeneralSettings")) {
        g->RequireOnly({"m_startSdkManually", "m_velmoraEventsLogLevel", "m_enableGDPR_screen",
                        "m_overrideGDPR_region", "m_pauseGameOnGDPR", "m_useSocialSdk", "m_AB_group",
                        "m_AB_test", "m_privacyPolicyLink", "m_termsOfServiceLink", "m_enableIngameConsole",
                        "m_fpsMeasurementIntervals"});
        VelmoraGeneralSettings& o = s.general;
        o.m_startSdkManually = g->Bool("m_startSdkManually", o.m_startSdkManually);
        // Enum answers the position in the list, so the names must stand in the order of
        // VelmoraLogLevel: "Verbose" is at 2 and becomes Verbose = 2.
        if (g->Has("m_velmoraEventsLogLevel"))
            o.m_velmoraEventsLogLevel = static_cast<VelmoraLogLevel>(
                (*g)["m_velmoraEventsLogLevel"].Enum({"Suppress", "Debug", "Verbose"}));
        o.m_enableGDPR_screen = g->Bool("m_enableGDPR_screen", o.m_enableGDPR_screen);
        o.m_overrideGDPR_region = g->Bool("m_overrideGDPR_region", o.m_overrideGDPR_region);
        o.m_pauseGameOnGDPR = g->Bool("m_pauseGameOnGDPR", o.m_pauseGameOnGDPR);
        o.m_useSocialSdk = g->Bool("m_useSocialSdk", o.m_useSocialSdk);
        o.m_AB_group = g->String("m_AB_group", o.m_AB_group);
        o.m_AB_test = g->Int("m_AB_test", o.m_AB_test);
        o.m_privacyPolicyLink = g->String("m_privacyPolicyLink", o.m_privacyPolicyLink);
        o.m_termsOfServiceLink = g->String("m_termsOfServiceLink", o.m_termsOfServiceLink);
        o.m_enableIngameConsole = g->Bool("m_enableIngameConsole", o.m_enableIngameConsole);
        // The reading interval is in seconds, with 0.05 and 60 as its bounds.
        if (g->Has("m_fpsMeasurementIntervals"))
            o.m_fpsMeasurementIntervals = (*g)["m_fpsMeasurementIntervals"].Float(0.05f, 60);
    }
    if (auto a = root.Optional("VelmoraAdMediationSettings")) {
        a->RequireOnly({"m_sdkKey", "m_verboseLogging", "interstitial", "rewarded", "banner", "mrec",
                        "bannerPosition", "bannerBackground", "bannerAdaptive", "mrecPosition",
                        "GDPR_REGION_CODES"});
        VelmoraAdMediationSettings& o = s.adMediation;
        o.m_sdkKey = a->String("m_sdkKey", o.m_sdkKey);
        o.m_verboseLogging = a->Bool("m_verboseLogging", o.m_verboseLogging);
        if (auto u = a->Optional("interstitial")) ReadUnit(*u, o.interstitial);
        if (auto u = a->Optional("rewarded")) ReadUnit(*u, o.rewarded);
        if (auto u = a->Optional("banner")) ReadUnit(*u, o.banner);
        if (auto u = a->Optional("mrec")) ReadUnit(*u, o.mrec);
        o.bannerPosition = a->String("bannerPosition", o.bannerPosition);
        o.bannerBackground = a->String("bannerBackground", o.bannerBackground);
        o.bannerAdaptive = a->Bool("bannerAdaptive", o.bannerAdaptive);
        o.mrecPosition = a->String("mrecPosition", o.mrecPosition);
        // A list in the file replaces the default codes as a whole; it does not add to them.
        if (auto codes = a->Optional("GDPR_REGION_CODES")) o.GDPR_REGION_CODES = Strings(*codes);
    }
    if (auto t = root.Optional("VelmoraAttributionSettings")) {
        t->RequireOnly({"use", "appToken", "logLevel", "environment", "sendInBackground", "eventBuffering",
                        "deferredDeepLinks", "sendAdRevenue"});
        VelmoraAttributionSettings& o = s.attribution;
        o.use = t->Bool("use", o.use);
        o.appToken = t->String("appToken", o.appToken);
        o.logLevel = t->String("logLevel", o.logLevel);
        // Position 0 is "Sandbox" and the only other choice is "Production". Without the key the
        // default stays.
        if (t->Has("environment"))
            o.environment =
                (*t)["environment"].Enum({"Sandbox", "Production"}) == 0 ? "Sandbox" : "Production";
        o.sendInBackground = t->Bool("sendInBackground", o.sendInBackground);
        o.eventBuffering = t->Bool("eventBuffering", o.eventBuffering);
        o.deferredDeepLinks = t->Bool("deferredDeepLinks", o.deferredDeepLinks);
        o.sendAdRevenue = t->Bool("sendAdRevenue", o.sendAdRevenue);
    }
    if (auto c = root.Optional("GDPR_Screen")) {
        c->RequireOnly({"message", "acceptCaption", "declineCaption"});
        s.consentScreen.message = c->String("message", s.consentScreen.message);
        s.consentScreen.acceptCaption = c->String("acceptCaption", s.consentScreen.acceptCaption);
        s.consentScreen.declineCaption = c->String("declineCaption", s.consentScreen.declineCaption);
    }
    return s;
}

// Parse builds a separate object and the assignment happens only once it succeeds, so a fault
// halfway leaves pure defaults and not a mixture. Other exceptions than ContentError pass through,
// and the shared object then stays as it was.
void VelmoraSettings::Load(const std::string& file) {
    auto settings = std::make_unique<VelmoraSettings>();
    try {
        *settings = Parse(file);
    } catch (const engine::ContentError& e) {
        engine::Log::Warning("Publisher settings unusable, using the defaults: {}", e.what());
    }
    Shared() = std::move(settings);
}

// A file that failed with ContentError also leaves an object behind, so later calls neither read
// it again nor repeat the warning.
VelmoraSettings& VelmoraSettings::Instance() {
    if (!Shared()) Load(game::ContentFile("publisher/VelmoraSettings.json"));
    return *Shared();
}

// The next Instance() reads the file anew; values set at run time, such as those from
// UpdateRemoteConfigVariables, are lost.
void VelmoraSettings::Reset() {
    Shared().reset();
}

}  // namespace Publisher
