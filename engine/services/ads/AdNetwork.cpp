/*
 * Plays the ad network from sandbox data: load and show calls are journalled at once, and their
 * outcomes are queued on AdRuntime for a later frame. Initialize sets the shared state that
 * LoadError checks, so its completion must have arrived before a load can succeed. A load that
 * passes creates a shared ad object, whose show goes through Present and hands AdRuntime::Play one
 * callback per step. Those callbacks hold the ad weakly, so the game has to keep its pointer to
 * hear the events.
 */
#include "engine/services/ads/AdNetwork.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/services/ads/AdRuntime.h"
#include "engine/services/ads/NetworkShared.h"

namespace engine::services::ads {

namespace {

constexpr const char* kService = "network";

struct State {
    bool initialized = false;
    uint64_t responses = 0;
};

State& S() {
    static State s;
    return s;
}

AdRuntime& R() {
    return AdRuntime::Get();
}

}  // namespace

// ---- shared with banner views and native ads

namespace network {

const UnitBehaviour& Behaviour(const std::string& unitId) {
    return R().sandbox().network.For(unitId);
}

// The checks run in order and the first failure wins: an empty id before initialisation reports
// NotInitialized, not InvalidRequest. No value means the load will fill.
std::optional<AdError> LoadError(const std::string& unitId) {
    if (!S().initialized) return AdError{-1, "NotInitialized", "The service has not been initialised."};
    if (unitId.empty()) return AdError{1, "InvalidRequest", "The ad unit id is empty."};
    const UnitBehaviour& b = Behaviour(unitId);
    if (!b.fill) return b.loadError;
    return std::nullopt;
}

nlohmann::ordered_json Call(const char* call, AdFormat format, const std::string& unitId) {
    nlohmann::ordered_json j = CallRecord(kService, call);
    j["format"] = FormatName(format);
    j["unit"] = unitId;
    return j;
}

nlohmann::ordered_json Happened(const char* event, AdFormat format, const std::string& unitId) {
    nlohmann::ordered_json j = EventRecord(kService, event);
    j["format"] = FormatName(format);
    j["unit"] = unitId;
    return j;
}

nlohmann::ordered_json RequestJson(const AdRequest& request) {
    nlohmann::ordered_json j;
    j["keywords"] = request.keywords;
    // Set explicitly so that a request without extras is written as an empty object; an untouched
    // JSON value would be null.
    j["extras"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : request.extras) j["extras"][k] = v;
    return j;
}

void WithError(nlohmann::ordered_json& j, const AdError& e) {
    j["error"] = {{"code", e.code}, {"name", e.name}, {"message", e.message}};
}

AdValue PaidValue(const UnitBehaviour& behaviour) {
    // eCPM is per thousand impressions; a micro is a millionth: one impression pays ecpm * 1000.
    return AdValue{static_cast<int64_t>(std::llround(behaviour.ecpm * 1000.0)), behaviour.currency};
}

void RecordPaid(AdFormat format, const std::string& unitId, const AdValue& value) {
    nlohmann::ordered_json j = Happened("paid", format, unitId);
    j["valueMicros"] = value.valueMicros;
    j["currency"] = value.currencyCode;
    R().Record(std::move(j));
}

std::string ResponseText(AdFormat format) {
    // The counter is shared by the formats and rises only when a load succeeds; it starts again
    // from 1 after Reset.
    return std::string("sandbox ") + FormatName(format) + " response " + std::to_string(++S().responses);
}

}  // namespace network

// ---- the service

void AdNetwork::SetEventsOnMainThread(bool on) {
    nlohmann::ordered_json j = CallRecord(kService, "setEventsOnMainThread");
    j["on"] = on;
    R().Record(std::move(j));
}

void AdNetwork::Initialize(ActionOf<const InitializationStatus&> done) {
    R().Record(CallRecord(kService, "initialize"));
    const ServiceSandbox& sandbox = R().sandbox().network;
    if (!sandbox.initializes) {
        log::Debug("Ads: the sandbox keeps the ad network from initialising");
        // Without a queued completion the initialized flag stays false, so later loads end in
        // NotInitialized.
        return;
    }
    R().At(R().DueIn(sandbox.initLatencyMs), [done = std::move(done)] {
        S().initialized = true;
        R().Record(EventRecord(kService, "initialized"));
        done(InitializationStatus{});
    });
}

bool AdNetwork::isInitialized() {
    return S().initialized;
}

void AdNetwork::Reset() {
    // A completion already queued is not cancelled here; the generation check in AdRuntime::At
    // drops it once AdRuntime::Reset has run, so the two resets belong together.
    S() = State{};
}

// ---- full-screen ads

template <class T>
void FullScreenAd::LoadAs(AdFormat format, const std::string& unitId, const AdRequest& request,
                          ActionOf<std::shared_ptr<T>, std::optional<AdError>> done) {
    nlohmann::ordered_json call = network::Call("load", format, unitId);
    call["request"] = network::RequestJson(request);
    R().Record(std::move(call));
    // The outcome is fixed at the call, not at delivery: a load made while initialisation is still
    // pending fails even if that completes before the result lands. An error skips the unit's load
    // latency and waits for the service latency alone.
    std::optional<AdError> error = network::LoadError(unitId);
    int latency = error ? 0 : network::Behaviour(unitId).loadLatencyMs;
    R().At(R().DueIn(latency), [format, unitId, error, done = std::move(done)] {
        if (error) {
            nlohmann::ordered_json j = network::Happened("loadFailed", format, unitId);
            network::WithError(j, *error);
            R().Record(std::move(j));
            log::Debug("Ads: an ad network {} load failed ({})", FormatName(format), error->name);
            done(nullptr, error);
            return;
        }
        auto ad = std::make_shared<T>(unitId, network::ResponseText(format));
        nlohmann::ordered_json j = network::Happened("loaded", format, unitId);
        j["response"] = ad->responseInfo();
        R().Record(std::move(j));
        // The runtime keeps no reference after this call, so an ad that the action does not store
        // is released as soon as it returns.
        done(ad, std::nullopt);
    });
}

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    R().Record(network::Call("destroy", format_, unitId_));
}

void FullScreenAd::Present(ActionOf<const Reward&> onReward) {
    // Journalled before any check, so a show of a destroyed or used ad still leaves a call record.
    R().Record(network::Call("show", format_, unitId_));
    if (destroyed_) {
        log::Warn("Ads: showing a destroyed ad network {} does nothing", FormatName(format_));
        return;
    }
    // A strong pointer here would keep the ad alive until its showing ended, and events would
    // still reach a game that had let go of it.
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    auto failed = [weak](const AdError& error) {
        auto ad = weak.lock();
        if (!ad || ad->destroyed_) return;
        nlohmann::ordered_json j = network::Happened("failedToOpen", ad->format_, ad->unitId_);
        network::WithError(j, error);
        R().Record(std::move(j));
        ad->fullScreenContentFailed(error);
    };
    if (shown_) {
        AdError used{7, "AdAlreadyUsed", "The ad has already been shown."};
        // Delivered through the queue like other failures, so handlers see the same timing
        // whatever the cause.
        R().At(R().DueIn(0), [failed, used] { failed(used); });
        return;
    }
    // Set before the outcome is known: a showing that then fails to display has used the ad up as
    // well, and another one must be loaded.
    shown_ = true;
    const UnitBehaviour& behaviour = network::Behaviour(unitId_);
    // Value and reward are copied out now because the callbacks run frames later, when the sandbox
    // data behind the reference may have been replaced.
    AdValue value = network::PaidValue(behaviour);
    Reward reward = behaviour.reward;

    AdRuntime::Showing showing;
    showing.failed = failed;
    showing.opened = [weak, value] {
        auto ad = weak.lock();
        if (!ad || ad->destroyed_) return;
        R().Record(network::Happened("opened", ad->format_, ad->unitId_));
        ad->fullScreenContentOpened();
        // A handler may destroy the ad, so the flag is tested again after each event; the locked
        // pointer keeps the object itself alive until the callback returns.
        if (ad->destroyed_) return;
        R().Record(network::Happened("impression", ad->format_, ad->unitId_));
        ad->impressionRecorded();
        if (ad->destroyed_) return;
        network::RecordPaid(ad->format_, ad->unitId_, value);
        ad->paid(value);
    };
    // For other formats the callback stays empty, which Play reads as having no reward to grant.
    if (format_ == AdFormat::Rewarded)
        showing.rewarded = [weak, reward, onReward = std::move(onReward)] {
            auto ad = weak.lock();
            if (!ad || ad->destroyed_) return;
            nlohmann::ordered_json j = network::Happened("rewarded", ad->format_, ad->unitId_);
            j["reward"] = {{"type", reward.type}, {"amount", reward.amount}};
            R().Record(std::move(j));
            onReward(reward);
        };
    showing.closed = [weak] {
        auto ad = weak.lock();
        if (!ad || ad->destroyed_) return;
        R().Record(network::Happened("closed", ad->format_, ad->unitId_));
        ad->fullScreenContentClosed();
    };
    showing.format = format_;
    R().Play(behaviour, std::move(showing));
}

void InterstitialAd::Load(const std::string& unitId, const AdRequest& request, Loaded done) {
    LoadAs<InterstitialAd>(AdFormat::Interstitial, unitId, request, std::move(done));
}
void InterstitialAd::Show() {
    Present(nullptr);
}

void RewardedAd::Load(const std::string& unitId, const AdRequest& request, Loaded done) {
    LoadAs<RewardedAd>(AdFormat::Rewarded, unitId, request, std::move(done));
}
void RewardedAd::Show(ActionOf<const Reward&> onReward) {
    Present(std::move(onReward));
}

void AppOpenAd::Load(const std::string& unitId, const AdRequest& request, Loaded done) {
    LoadAs<AppOpenAd>(AdFormat::AppOpen, unitId, request, std::move(done));
}
void AppOpenAd::Show() {
    Present(nullptr);
}

}  // namespace engine::services::ads
