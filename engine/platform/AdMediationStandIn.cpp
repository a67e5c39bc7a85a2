/*
 * Simulates an ad SDK in memory, driven by a clock that moves only in Tick. Initialize and Load
 * queue delayed actions through After, and Tick runs the ones that have come due; these move a
 * unit from loading to ready, or back to idle, and raise the matching event. Show takes a ready
 * unit and sets the time at which Tick closes the overlay, so at most one unit shows at a time.
 * Banners bypass this cycle and are just a flag on their unit. Units are created on first use and
 * never removed, which lets the rest of the code refer to them by index.
 */
#include "engine/platform/AdMediationStandIn.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/storage/JsonView.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
    // The switch has no default, so a compiler can warn when a new format lacks a name; the return
    // after it serves only values outside the enumerators.
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MediumRectangle:
            return "mrec";
    }
    return "?";
}

AdMediationStandInSettings AdMediationStandInSettings::FromJson(const JsonView& json) {
    // The list must name every key read below: a new setting has to be added in both places, or
    // content using it is rejected.
    json.RequireOnly({"initializeSeconds", "countryCode", "loadSeconds", "failFirstLoads", "failAllLoads",
                      "failDisplay", "countdownSeconds", "headlessCloseSeconds", "dropHiddenReport",
                      "revenuePerImpression"});
    AdMediationStandInSettings s;
    // An absent key keeps the default the struct declares, because each call passes the field's
    // current value as the fallback. A present one is read with the bounds 0 and 3600.
    auto seconds = [&](const char* key, float fallback) {
        return json.Has(key) ? json[key].Float(0, 3600) : fallback;
    };
    s.initializeSeconds = seconds("initializeSeconds", s.initializeSeconds);
    s.countryCode = json.String("countryCode", s.countryCode);
    s.loadSeconds = seconds("loadSeconds", s.loadSeconds);
    s.failFirstLoads = json.Has("failFirstLoads") ? json["failFirstLoads"].Int(0, 1000000) : 0;
    s.failAllLoads = json.Bool("failAllLoads", false);
    s.failDisplay = json.Bool("failDisplay", false);
    s.countdownSeconds = seconds("countdownSeconds", s.countdownSeconds);
    s.headlessCloseSeconds = seconds("headlessCloseSeconds", s.headlessCloseSeconds);
    s.dropHiddenReport = json.Bool("dropHiddenReport", false);
    if (json.Has("revenuePerImpression"))
        s.revenuePerImpression = json["revenuePerImpression"].Float(0, 1000);
    return s;
}

std::string AdMediationStandInSettings::ResolveCountry(const std::string& countryCode) {
    // Only the exact word "auto" consults the environment; any other text, the empty one included,
    // is reported unchanged.
    if (countryCode != "auto") return countryCode;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An unset or empty variable counts as absent and the next one is tried.
        if (!value || !*value) continue;
        std::string locale = value;  // language[_TERRITORY][.codeset][@modifier]
        std::size_t underscore = locale.find('_');
        // Needs two characters after the underscore, both upper case. "en_US" has its underscore
        // at 2 and size 5, so 2 + 3 <= 5 holds and "US" is returned; "C" has no underscore and
        // "es_419" has digits there, so both end as "ZZ". The casts keep isupper defined for
        // negative chars.
        if (underscore != std::string::npos && underscore + 3 <= locale.size() &&
            std::isupper(static_cast<unsigned char>(locale[underscore + 1])) &&
            std::isupper(static_cast<unsigned char>(locale[underscore + 2])))
            return locale.substr(underscore + 1, 2);
        break;  // the first variable set decides, as the C library's lookup does
    }
    return "ZZ";
}

AdMediationStandIn::AdMediationStandIn(AdMediationStandInSettings settings)
    : settings_(std::move(settings)) {}

void AdMediationStandIn::After(double seconds, std::function<void()> action) {
    // order_ numbers the actions as they are queued, so two with the same due time still run first
    // come, first served.
    due_.push_back({now_ + seconds, order_++, std::move(action)});
}

void AdMediationStandIn::Initialize() {
    // Repeated calls are ignored both while the start-up delay runs and after it, so OnInitialized
    // is raised once at most.
    if (initializing_ || initialized_) return;
    initializing_ = true;
    Log::Debug("[AdMediation stand-in] initialising for user {} (verbose {})", userId_, verbose_);
    After(settings_.initializeSeconds, [this] {
        // Set before the event is raised, so a handler already sees IsInitialized() as true.
        initialized_ = true;
        OnInitialized.Raise(
            AdMediationConfiguration{AdMediationStandInSettings::ResolveCountry(settings_.countryCode)});
    });
}

void AdMediationStandIn::SetHasUserConsent(bool consent) {
    consent_ = consent;
    Log::Debug("[AdMediation stand-in] user consent: {}", consent);
}

AdMediationStandIn::Unit* AdMediationStandIn::Find(const std::string& unit) {
    for (Unit& u : units_)
        if (u.id == unit) return &u;
    return nullptr;
}
const AdMediationStandIn::Unit* AdMediationStandIn::Find(const std::string& unit) const {
    return const_cast<AdMediationStandIn*>(this)->Find(unit);
}

// Finds the unit or creates it idle. The format matters only on creation: a known unit keeps its
// first one. The reference holds only until another unit is added, since units_ may then
// reallocate.
AdMediationStandIn::Unit& AdMediationStandIn::Get(AdFormat format, const std::string& unit) {
    if (Unit* u = Find(unit)) return *u;
    Unit u;
    u.id = unit;
    u.format = format;
    units_.push_back(std::move(u));
    return units_.back();
}

void AdMediationStandIn::Load(AdFormat format, const std::string& unit) {
    Unit& u = Get(format, unit);
    // Only an idle unit starts a load; a request in any other state is dropped without a callback
    // and does not count towards loads_.
    if (u.state == UnitState::Loading || u.state == UnitState::Ready || u.state == UnitState::Showing) return;
    u.state = UnitState::Loading;
    // The outcome is fixed at the request, not on completion. With failFirstLoads = 2, the
    // requests made while loads_ is 0 and 1 fail and the third succeeds, whichever units they are
    // for.
    bool fail = settings_.failAllLoads || loads_ < settings_.failFirstLoads;
    ++loads_;
    // The action keeps an index rather than a pointer, because units_ can reallocate before the
    // load falls due.
    std::size_t index = static_cast<std::size_t>(&u - units_.data());
    After(settings_.loadSeconds, [this, index, fail] {
        Unit& unit = units_[index];
        if (unit.state != UnitState::Loading) return;
        unit.state = fail ? UnitState::Idle : UnitState::Ready;
        if (fail)
            OnLoadFailed.Raise(unit.format, unit.id, kNoFillError);
        else
            OnLoaded.Raise(unit.format, unit.id);
    });
}

bool AdMediationStandIn::IsReady(const std::string& unit) const {
    const Unit* u = Find(unit);
    return u && u->state == UnitState::Ready;
}

void AdMediationStandIn::Show(const std::string& unit, const std::string& placement,
                              const std::string& customData) {
    Unit* u = Find(unit);
    // One path for every refusal, with the message chosen in the same order: not ready first, then
    // another ad on screen, then the configured failure. A unit that is itself showing is
    // therefore reported as not ready. An unknown unit has no format, so Interstitial is passed.
    if (!u || u->state != UnitState::Ready || showing_ >= 0 || settings_.failDisplay) {
        AdFormat format = u ? u->format : AdFormat::Interstitial;
        std::string message = !u || u->state != UnitState::Ready ? "Ad not ready"
                              : showing_ >= 0                    ? "Another ad is showing"
                                                                 : "Display failed";
        if (u && u->state == UnitState::Ready) u->state = UnitState::Idle;  // a failed display uses it up
        OnDisplayFailed.Raise(format, unit, message);
        return;
    }
    u->state = UnitState::Showing;
    u->placement = placement;
    u->customData = customData;
    shownCustomData_.push_back(customData);
    ++shows_;
    showing_ = static_cast<int>(u - units_.data());
    const bool drawn = view_ && view_->Shows();
    // An attached view whose Shows() is false gets the headless time too, although it is still
    // opened below.
    closesAt_ = now_ + (drawn ? settings_.countdownSeconds : settings_.headlessCloseSeconds);
    if (view_) {
        view_->Open(u->format, placement);
        view_->SetRemaining(settings_.countdownSeconds);
    }
    // The state, closing time and view are all set before the events, so handlers find the ad on
    // screen. Revenue is reported at display and does not depend on the ad being watched to its
    // end.
    OnDisplayed.Raise(u->format, u->id);
    OnRevenuePaid.Raise(u->format, u->id,
                        AdRevenue{"StandInNetwork", u->id, placement, settings_.revenuePerImpression});
}

void AdMediationStandIn::Click() {
    if (showing_ < 0) return;
    const Unit& u = units_[static_cast<std::size_t>(showing_)];
    OnClicked.Raise(u.format, u.id);
}

// Requires a showing unit, since showing_ is used as an index unchecked; Tick tests that before
// calling.
void AdMediationStandIn::CloseOverlay() {
    Unit& u = units_[static_cast<std::size_t>(showing_)];
    // The slot and the unit are released before any event, so a handler may load this unit again
    // or show another ready one at once.
    showing_ = -1;
    u.state = UnitState::Idle;
    if (view_) view_->Close();
    // The reward precedes the hidden report and is raised even when that report is dropped.
    if (u.format == AdFormat::Rewarded) OnRewardReceived.Raise(u.format, u.id);
    if (settings_.dropHiddenReport) {
        Log::Debug("[AdMediation stand-in] {} closed without its hidden report", u.id);
        return;
    }
    OnHidden.Raise(u.format, u.id);
}

void AdMediationStandIn::ShowBanner(const std::string& unit) {
    // Creates the unit if needed, so a banner can be shown with no earlier Load; no event is
    // raised.
    Get(AdFormat::Banner, unit).bannerShown = true;
}
void AdMediationStandIn::HideBanner(const std::string& unit) {
    if (Unit* u = Find(unit)) u->bannerShown = false;
}
bool AdMediationStandIn::IsBannerShown(const std::string& unit) const {
    const Unit* u = Find(unit);
    return u && u->bannerShown;
}
void AdMediationStandIn::SetBannerCustomData(const std::string& unit, std::string data) {
    Get(AdFormat::Banner, unit).customData = std::move(data);
}

void AdMediationStandIn::ShowMediationDebugger() const {
    // Indexed by the numeric value of UnitState, so the names must stay in the order of its
    // enumerators.
    static constexpr const char* kStates[] = {"idle", "loading", "ready", "showing"};
    Log::Message("[Mediation debugger] initialised {}, consent {}, user {}, {} loads, {} shows", initialized_,
                 consent_, userId_, loads_, shows_);
    for (const Unit& u : units_)
        Log::Message("[Mediation debugger] {} {}: {}", AdFormatName(u.format), u.id,
                     kStates[static_cast<int>(u.state)]);
}

void AdMediationStandIn::Tick(float realSeconds) {
    // A negative step counts as zero: the clock never runs backwards.
    now_ += std::max(0.0f, realSeconds);
    // The overlay is handled before the queue. A load requested by a closing handler is thus
    // already queued when the loop below starts, and with a zero latency it finishes in this same
    // Tick.
    if (showing_ >= 0) {
        if (now_ >= closesAt_)
            CloseOverlay();
        else if (view_)
            view_->SetRemaining(static_cast<float>(closesAt_ - now_));
    }
    // Actions may schedule more; take the due ones in (time, order) sequence until none is left.
    for (;;) {
        // Delays queued during this loop count from now_, which already includes the whole step,
        // so only those of zero length run in the same Tick. An action that keeps queuing zero
        // delays would keep the loop going.
        auto next = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
            return a.at < b.at || (a.at == b.at && a.order < b.order);
        });
        if (next == due_.end() || next->at > now_) break;
        // The action is moved out and its entry erased before the call, because it may queue more
        // and a push_back can invalidate the iterator.
        std::function<void()> action = std::move(next->action);
        due_.erase(next);
        action();
    }
}

}  // namespace engine
