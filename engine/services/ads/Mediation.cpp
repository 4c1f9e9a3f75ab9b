/*
 * Simulates the mediation service: initialisation, consent flow, full-screen ads and banners, with
 * outcomes taken from the sandbox. The game's requests, such as loads and shows, are journalled at
 * once; their results are planned with the AdRuntime's At and, when due, journalled and raised as
 * events. One static State holds the key, the configuration and the ads. Loads made before
 * initialisation completes fail with NotInitialized, so the game must set the key, initialise and
 * wait for sdkInitialized first. Scheduled steps look their unit up again by id, and banners add a
 * serial to tell a re-created one from the old.
 */
#include "engine/services/ads/Mediation.h"

#include "engine/log/Log.h"
#include "engine/services/ads/AdRuntime.h"

namespace engine::services::ads {

namespace {

constexpr const char* kService = "mediation";

struct State {
    Event<const SdkConfiguration&> sdkInitialized;
    std::string key;
    bool initializing = false;
    SdkConfiguration configuration;
    MediationFullScreen interstitial{AdFormat::Interstitial};
    MediationFullScreen rewarded{AdFormat::Rewarded};
    MediationFullScreen appOpen{AdFormat::AppOpen};
    MediationBanners banners;
};

// Built on first use and not replaced, so the references handed out by interstitial() and the
// others stay valid, and scheduled steps may hold this.
State& S() {
    static State s;
    return s;
}

AdRuntime& R() {
    return AdRuntime::Get();
}

const UnitBehaviour& Behaviour(const std::string& unitId) {
    return R().sandbox().mediation.For(unitId);
}

nlohmann::ordered_json Call(const char* call, AdFormat format, const std::string& unitId) {
    nlohmann::ordered_json j = CallRecord(kService, call);
    j["format"] = FormatName(format);
    j["unit"] = unitId;
    return j;
}

nlohmann::ordered_json Happened(const char* event, const AdInfo& info) {
    nlohmann::ordered_json j = EventRecord(kService, event);
    j["format"] = FormatName(info.format);
    j["unit"] = info.unitId;
    return j;
}

void WithInfo(nlohmann::ordered_json& j, const AdInfo& info) {
    j["network"] = info.networkName;
    j["placement"] = info.placement;
    j["revenue"] = info.revenue;
}

void WithError(nlohmann::ordered_json& j, const AdError& e) {
    j["error"] = {{"code", e.code}, {"name", e.name}, {"message", e.message}};
}

const AdError kNotInitialized{-1, "NotInitialized", "The service has not been initialised."};
const AdError kEmptyUnit{1, "InvalidAdUnitId", "The ad unit id is empty."};
const AdError kNotReady{4, "AdNotReady", "No ad of this unit is ready."};

}  // namespace

// ---- full-screen formats

AdInfo MediationFullScreen::InfoFor(const std::string& unitId) const {
    const UnitBehaviour& b = Behaviour(unitId);
    AdInfo info;
    info.unitId = unitId;
    info.format = format_;
    info.networkName = b.networkName;
    // The eCPM is per thousand impressions: 2.5 gives 0.0025 for this one.
    info.revenue = b.ecpm / 1000.0;
    return info;
}

void MediationFullScreen::Load(const std::string& unitId) {
    R().Record(Call("load", format_, unitId));
    Unit& unit = units_[unitId];
    // A second call during a load is journalled but plans nothing, so one load gives one result. A
    // unit that is already ready may load again.
    if (unit.loading) {
        log::Debug("Ads: a mediation {} load is already under way", FormatName(format_));
        return;
    }
    const UnitBehaviour& b = Behaviour(unitId);
    std::optional<AdError> error;
    // Decided now, not when the step runs: a load called before initialisation completes fails
    // even if it completes in the meantime. The order sets which error wins.
    if (!S().configuration.initialized)
        error = kNotInitialized;
    else if (unitId.empty())
        error = kEmptyUnit;
    else if (!b.fill)
        error = b.loadError;
    unit.loading = true;
    AdInfo info = InfoFor(unitId);
    R().At(R().DueIn(error ? 0 : b.loadLatencyMs), [this, unitId, info, error] {
        Unit& u = units_[unitId];
        // Cleared before the events, so a handler may call Load again at once.
        u.loading = false;
        // A failed load leaves ready as it was: an ad loaded earlier can still be shown.
        if (error) {
            nlohmann::ordered_json j = Happened("loadFailed", info);
            WithError(j, *error);
            R().Record(std::move(j));
            log::Debug("Ads: a mediation {} load failed ({})", FormatName(format_), error->name);
            loadFailed(unitId, *error);
            return;
        }
        u.ready = true;
        u.info = info;
        nlohmann::ordered_json j = Happened("loaded", info);
        WithInfo(j, info);
        R().Record(std::move(j));
        loaded(unitId, info);
    });
}

bool MediationFullScreen::IsReady(const std::string& unitId) const {
    auto it = units_.find(unitId);
    return it != units_.end() && it->second.ready;
}

void MediationFullScreen::Show(const std::string& unitId, const std::string& placement,
                               const std::string& customData) {
    nlohmann::ordered_json call = Call("show", format_, unitId);
    call["placement"] = placement;
    call["customData"] = customData;
    R().Record(std::move(call));

    auto failed = [this, unitId](const AdError& error, const AdInfo& info) {
        nlohmann::ordered_json j = Happened("displayFailed", info);
        WithError(j, error);
        R().Record(std::move(j));
        displayFailed(unitId, error, info);
    };
    // Reported through the schedule, like a failed load, with an info made up here because there
    // is no loaded ad to take it from.
    if (!IsReady(unitId)) {
        AdInfo info = InfoFor(unitId);
        info.placement = placement;
        R().At(R().DueIn(0), [failed, info] { failed(kNotReady, info); });
        return;
    }
    Unit& unit = units_[unitId];
    // An ad is used up by showing it, even if the display then fails; the next Show needs a new
    // load. Cleared before Play so that a handler already sees the unit as not ready.
    unit.ready = false;
    AdInfo info = unit.info;
    info.placement = placement;

    // The callbacks hold their own copies of the info, so a new load of the unit during the
    // showing does not change what they report.
    AdRuntime::Showing showing;
    showing.failed = [failed, info](const AdError& error) { failed(error, info); };
    // Payment is reported on opening and does not depend on how the showing ends.
    showing.opened = [this, unitId, info] {
        R().Record(Happened("displayed", info));
        displayed(unitId, info);
        nlohmann::ordered_json j = Happened("revenuePaid", info);
        WithInfo(j, info);
        R().Record(std::move(j));
        revenuePaid(unitId, info);
    };
    if (format_ == AdFormat::Rewarded) {
        Reward reward = Behaviour(unitId).reward;
        showing.rewarded = [this, unitId, info, reward] {
            nlohmann::ordered_json j = Happened("receivedReward", info);
            j["reward"] = {{"type", reward.type}, {"amount", reward.amount}};
            R().Record(std::move(j));
            receivedReward(unitId, reward, info);
        };
    }
    showing.closed = [this, unitId, info] {
        R().Record(Happened("hidden", info));
        hidden(unitId, info);
    };
    showing.format = format_;
    R().Play(Behaviour(unitId), std::move(showing));
}

void MediationFullScreen::Reset() {
    units_.clear();
    // One loop serves the events that share a type; the three with other parameters are cleared
    // apart.
    for (auto* e : {&loaded, &displayed, &hidden, &clicked, &revenuePaid}) e->Clear();
    loadFailed.Clear();
    displayFailed.Clear();
    receivedReward.Clear();
}

// ---- banners

MediationBanners::Banner* MediationBanners::Find(const std::string& unitId, uint64_t serial) {
    // The serial grows with each Create, so a step planned for a banner since destroyed, or
    // created again under the same id, gets null.
    auto it = banners_.find(unitId);
    return it != banners_.end() && it->second.serial == serial ? &it->second : nullptr;
}

void MediationBanners::Create(const std::string& unitId, AdPosition position) {
    nlohmann::ordered_json j = Call("createBanner", AdFormat::Banner, unitId);
    j["position"] = PositionName(position);
    R().Record(std::move(j));
    Banner b;
    b.serial = nextSerial_++;
    b.position = position;
    // Replaces a banner already created for this id, its extras included; steps of the old one no
    // longer match the serial.
    banners_[unitId] = b;
    StartLoad(unitId, b.serial);
}

void MediationBanners::StartLoad(const std::string& unitId, uint64_t serial) {
    const UnitBehaviour& ub = Behaviour(unitId);
    std::optional<AdError> error;
    if (!S().configuration.initialized)
        error = kNotInitialized;
    else if (unitId.empty())
        error = kEmptyUnit;
    else if (!ub.fill)
        error = ub.loadError;
    R().At(R().DueIn(error ? 0 : ub.loadLatencyMs), [this, unitId, serial, error] {
        Banner* b = Find(unitId, serial);
        if (!b) return;
        const UnitBehaviour& behaviour = Behaviour(unitId);
        AdInfo info;
        info.unitId = unitId;
        info.format = AdFormat::Banner;
        // A failed load leaves hasAd and info alone: after a failed refresh the previous ad stays.
        if (error) {
            nlohmann::ordered_json j = Happened("loadFailed", info);
            WithError(j, *error);
            R().Record(std::move(j));
            loadFailed(unitId, *error);
        } else {
            info.networkName = behaviour.networkName;
            info.revenue = behaviour.ecpm / 1000.0;
            b->hasAd = true;
            // Each filled load is a new ad with its own payment.
            b->impressed = false;
            b->info = info;
            // Read as the load finishes, so an extra set after Create but before this point still
            // counts. Only the exact text true turns it on.
            auto adaptive = b->extras.find("adaptive_banner");
            bool isAdaptive = adaptive != b->extras.end() && adaptive->second == "true";
            nlohmann::ordered_json j = Happened("loaded", info);
            WithInfo(j, info);
            j["height"] =
                isAdaptive ? AdSize::AnchoredAdaptive(AdSize::kFullWidth).height : AdSize::Standard().height;
            R().Record(std::move(j));
            loaded(unitId, info);
            // The loaded handler may have destroyed or re-created the banner; b may be used only
            // after Find has matched the serial again.
            if (Find(unitId, serial) && b->shown) Impress(unitId);
            if (behaviour.expandAfterMs >= 0) {
                int collapseAfter = behaviour.collapseAfterMs;
                R().At(R().DueIn(behaviour.expandAfterMs), [this, unitId, serial, info, collapseAfter] {
                    Banner* shown = Find(unitId, serial);
                    // Skipped while hidden or already expanded, and not tried again until a later
                    // load plans one.
                    if (!shown || !shown->shown || shown->expanded) return;
                    shown->expanded = true;
                    R().Record(Happened("expanded", info));
                    expanded(unitId, info);
                    if (collapseAfter < 0) return;
                    R().At(R().DueIn(collapseAfter), [this, unitId, serial, info] {
                        Banner* open = Find(unitId, serial);
                        if (!open || !open->expanded) return;
                        open->expanded = false;
                        R().Record(Happened("collapsed", info));
                        collapsed(unitId, info);
                    });
                });
            }
        }
        // Planned after failures too, so a banner with a refreshMs above 0 keeps trying; it does
        // not depend on being shown.
        if (behaviour.refreshMs > 0 && Find(unitId, serial))
            R().At(R().DueIn(behaviour.refreshMs), [this, unitId, serial] {
                if (Find(unitId, serial)) StartLoad(unitId, serial);
            });
    });
}

// Requires an existing banner, since the lookup with [] would add one; callers check with Find
// first.
void MediationBanners::Impress(const std::string& unitId) {
    Banner& b = banners_[unitId];
    b.impressed = true;
    nlohmann::ordered_json j = Happened("revenuePaid", b.info);
    WithInfo(j, b.info);
    R().Record(std::move(j));
    // Copied because a handler may destroy the banner, and b with it.
    AdInfo info = b.info;
    revenuePaid(unitId, info);
}

void MediationBanners::SetExtraParameter(const std::string& unitId, const std::string& key,
                                         const std::string& value) {
    nlohmann::ordered_json j = Call("setBannerExtra", AdFormat::Banner, unitId);
    j["key"] = key;
    j["value"] = value;
    R().Record(std::move(j));
    auto it = banners_.find(unitId);
    // Create must come first; extras are kept per banner and are not stored for later.
    if (it == banners_.end()) {
        log::Warn("Ads: an extra for a mediation banner that was not created is ignored");
        return;
    }
    it->second.extras[key] = value;
}

void MediationBanners::Show(const std::string& unitId) {
    R().Record(Call("showBanner", AdFormat::Banner, unitId));
    auto it = banners_.find(unitId);
    if (it == banners_.end()) {
        log::Warn("Ads: showing a mediation banner that was not created does nothing");
        return;
    }
    Banner& b = it->second;
    if (b.shown) return;
    b.shown = true;
    // Pays for an ad that was loaded while hidden. An ad loaded later is paid by its load step
    // instead.
    if (b.hasAd && !b.impressed) {
        uint64_t serial = b.serial;
        R().At(R().DueIn(0), [this, unitId, serial] {
            Banner* now = Find(unitId, serial);
            // Checked again: the banner may have been hidden since, or already paid, as when Show
            // is called from a loaded handler and the load step pays first.
            if (now && now->shown && !now->impressed) Impress(unitId);
        });
    }
}

void MediationBanners::Hide(const std::string& unitId) {
    R().Record(Call("hideBanner", AdFormat::Banner, unitId));
    auto it = banners_.find(unitId);
    if (it != banners_.end()) it->second.shown = false;
}

void MediationBanners::Destroy(const std::string& unitId) {
    R().Record(Call("destroyBanner", AdFormat::Banner, unitId));
    // Pending steps then find nothing and stop; an unknown id is no error.
    banners_.erase(unitId);
}

bool MediationBanners::Exists(const std::string& unitId) const {
    return banners_.count(unitId) > 0;
}

bool MediationBanners::IsShown(const std::string& unitId) const {
    auto it = banners_.find(unitId);
    return it != banners_.end() && it->second.shown;
}

std::map<std::string, std::string> MediationBanners::Extras(const std::string& unitId) const {
    auto it = banners_.find(unitId);
    return it == banners_.end() ? std::map<std::string, std::string>{} : it->second.extras;
}

std::vector<AdPosition> MediationBanners::Visible() const {
    std::vector<AdPosition> out;
    for (const auto& [unit, b] : banners_)
        if (b.shown && b.hasAd) out.push_back(b.position);
    return out;
}

void MediationBanners::Reset() {
    // nextSerial_ is not reset, so steps planned before the reset cannot match banners created
    // after it.
    banners_.clear();
    for (auto* e : {&loaded, &clicked, &revenuePaid, &expanded, &collapsed}) e->Clear();
    loadFailed.Clear();
}

// ---- the service

Event<const SdkConfiguration&>& Mediation::sdkInitialized() {
    return S().sdkInitialized;
}

void Mediation::SetSdkKey(const std::string& key) {
    nlohmann::ordered_json j = CallRecord(kService, "setSdkKey");
    j["keyLength"] = key.size();  // the key itself is account data
    R().Record(std::move(j));
    S().key = key;
}

void Mediation::Initialize() {
    R().Record(CallRecord(kService, "initialize"));
    State& s = S();
    if (s.initializing || s.configuration.initialized) return;
    // Returns with initializing still false, so a later call works once a key is set.
    if (s.key.empty()) {
        log::Error("Ads: the mediation service has no SDK key; it does not initialise");
        return;
    }
    s.initializing = true;
    const ServiceSandbox& sandbox = R().sandbox().mediation;
    // initializing stays true here, so further calls do nothing until Reset.
    if (!sandbox.initializes) {
        log::Debug("Ads: the sandbox keeps the mediation service from initialising");
        return;
    }
    ConsentGeography geography = sandbox.consentGeography;
    R().At(R().DueIn(sandbox.initLatencyMs), [geography] {
        State& st = S();
        st.initializing = false;
        // Set before the event is raised, so a handler can load ads at once.
        st.configuration.initialized = true;
        st.configuration.consentGeography = geography;
        nlohmann::ordered_json j = EventRecord(kService, "initialized");
        j["consentGeography"] = GeographyName(geography);
        R().Record(std::move(j));
        SdkConfiguration config = st.configuration;
        st.sdkInitialized(config);
    });
}

bool Mediation::isInitialized() {
    return S().configuration.initialized;
}

SdkConfiguration Mediation::configuration() {
    return S().configuration;
}

// The flow counts as shown only after initialisation and for the GDPR geography. done is called in
// each case, with NotInitialized before initialisation and with no error otherwise, so a flow that
// was not needed counts as a success.
void Mediation::ShowConsentFlowForExistingUser(ActionOf<const std::optional<AdError>&> done) {
    const SdkConfiguration& config = S().configuration;
    bool shown = config.initialized && config.consentGeography == ConsentGeography::Gdpr;
    nlohmann::ordered_json j = CallRecord(kService, "showConsentFlow");
    j["consentGeography"] = GeographyName(config.consentGeography);
    j["shown"] = shown;
    R().Record(std::move(j));
    std::optional<AdError> error;
    if (!config.initialized) error = kNotInitialized;
    R().At(R().DueIn(0), [done = std::move(done), error] {
        nlohmann::ordered_json e = EventRecord(kService, "consentFlowCompleted");
        if (error) WithError(e, *error);
        R().Record(std::move(e));
        done(error);
    });
}

MediationFullScreen& Mediation::interstitial() {
    return S().interstitial;
}
MediationFullScreen& Mediation::rewarded() {
    return S().rewarded;
}
MediationFullScreen& Mediation::appOpen() {
    return S().appOpen;
}
MediationBanners& Mediation::banners() {
    return S().banners;
}

// Clears the members in place, which keeps references to the formats and banners valid.
void Mediation::Reset() {
    State& s = S();
    s.sdkInitialized.Clear();
    s.key.clear();
    s.initializing = false;
    s.configuration = SdkConfiguration{};
    s.interstitial.Reset();
    s.rewarded.Reset();
    s.appOpen.Reset();
    s.banners.Reset();
}

}  // namespace engine::services::ads
