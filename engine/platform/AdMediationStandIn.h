#pragma once
// The desktop stand-in for the ad-mediation SDK: the calls and callbacks the publisher layer uses,
// with no network. Loads finish after a configurable latency (or fail, as configured); a shown
// advertisement is a full-screen overlay that counts down and closes by itself: a view draws it
// when one is attached, otherwise (headless) it closes after a set time. Time advances only
// through Tick(real seconds), so runs stay deterministic. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class JsonView;

enum class AdFormat { Interstitial, Rewarded, Banner, MediumRectangle };
const char* AdFormatName(AdFormat format);

struct AdMediationStandInSettings {
    float initializeSeconds = 0.5f;  // from Initialize() to the initialised report
    // Reported with the configuration ("" is allowed). "auto": the territory of the user's locale
    // (LC_ALL, LC_MESSAGES, LANG: "de_DE.UTF-8" -> "DE"), "ZZ" (unknown) when it names none.
    std::string countryCode = "auto";
    float loadSeconds = 1.0f;           // latency of every load
    int failFirstLoads = 0;             // the first N loads (of any unit) fail
    bool failAllLoads = false;          // every load fails (no fill)
    bool failDisplay = false;           // a loaded advertisement fails to display
    float countdownSeconds = 5.0f;      // the overlay's countdown when a view shows it
    float headlessCloseSeconds = 0.5f;  // without a view, the overlay closes after this
    bool dropHiddenReport = false;      // the overlay closes without its hidden callback (faulty SDK)
    double revenuePerImpression = 0.002;

    // Reads the members present in `json` (all optional); unknown ones are content errors.
    static AdMediationStandInSettings FromJson(const JsonView& json);
    // The country code the configuration reports for `countryCode`.
    static std::string ResolveCountry(const std::string& countryCode);
};

struct AdMediationConfiguration {
    std::string countryCode;
};

struct AdRevenue {
    std::string networkName;
    std::string adUnitIdentifier;
    std::string placement;
    double revenue = 0;
};

// Draws the overlay of a shown advertisement. Owned by the window code; detach before destroying.
class IAdOverlayView {
public:
    virtual ~IAdOverlayView() = default;
    virtual void Open(AdFormat format, const std::string& placement) = 0;
    virtual void SetRemaining(float seconds) = 0;
    virtual void Close() = 0;
    // False when nothing is drawn (a headless run): the overlay then closes after the set time.
    virtual bool Shows() const { return true; }
};

class AdMediationStandIn {
public:
    explicit AdMediationStandIn(AdMediationStandInSettings settings = {});

    // Start-up. The initialised report arrives initializeSeconds after Initialize().
    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    void SetUserId(std::string id) { userId_ = std::move(id); }
    void SetVerboseLogging(bool verbose) { verbose_ = verbose; }
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    void SetHasUserConsent(bool consent);
    bool HasUserConsent() const { return consent_; }
    const std::string& UserId() const { return userId_; }

    // Per unit (an identifier of the settings; one format each).
    void Load(AdFormat format, const std::string& unit);
    bool IsReady(const std::string& unit) const;
    // Shows a ready unit. Not ready, or another one on screen: the display-failed callback.
    void Show(const std::string& unit, const std::string& placement, const std::string& customData);
    bool IsShowing() const { return showing_ >= 0; }
    // A tap on the overlay (the view or a test): the clicked callback.
    void Click();
    // Banners stay on screen until hidden; they take no countdown.
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    bool IsBannerShown(const std::string& unit) const;
    void SetBannerCustomData(const std::string& unit, std::string data);
    // Writes the state of every unit to the log (the developer's mediation debugger).
    void ShowMediationDebugger() const;

    void SetOverlayView(IAdOverlayView* view) { view_ = view; }
    // Advances the stand-in's clock; callbacks fire from here, in the order they fell due.
    void Tick(float realSeconds);

    const AdMediationStandInSettings& Settings() const { return settings_; }
    int ShowCount() const { return shows_; }
    // Custom data passed with each show, oldest first (tests read what the kit sent).
    const std::vector<std::string>& ShownCustomData() const { return shownCustomData_; }

    // Callbacks: (format, unit, ...).
    Event<const AdMediationConfiguration&> OnInitialized;
    Event<AdFormat, const std::string&> OnLoaded;
    Event<AdFormat, const std::string&, int> OnLoadFailed;  // error code
    Event<AdFormat, const std::string&> OnDisplayed;
    Event<AdFormat, const std::string&, const std::string&> OnDisplayFailed;  // message
    Event<AdFormat, const std::string&> OnClicked;
    Event<AdFormat, const std::string&> OnHidden;
    Event<AdFormat, const std::string&> OnRewardReceived;
    Event<AdFormat, const std::string&, const AdRevenue&> OnRevenuePaid;

    static constexpr int kNoFillError = 204;

private:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        std::string id;
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        std::string placement;
        std::string customData;
        bool bannerShown = false;
    };
    struct Due {
        double at;
        std::uint64_t order;
        std::function<void()> action;
    };
    Unit* Find(const std::string& unit);
    const Unit* Find(const std::string& unit) const;
    Unit& Get(AdFormat format, const std::string& unit);
    void After(double seconds, std::function<void()> action);
    void CloseOverlay();

    AdMediationStandInSettings settings_;
    std::string sdkKey_, userId_;
    bool verbose_ = false, initializing_ = false, initialized_ = false, consent_ = false;
    std::vector<Unit> units_;
    std::vector<Due> due_;
    std::uint64_t order_ = 0;
    double now_ = 0;
    int loads_ = 0, shows_ = 0;
    int showing_ = -1;  // index into units_
    double closesAt_ = 0;
    IAdOverlayView* view_ = nullptr;
    std::vector<std::string> shownCustomData_;
};

}  // namespace engine
