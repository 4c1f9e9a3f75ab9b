/*
 * Simulates native ads: a loader turns a request into a delayed success or failure, and the ad it
 * hands out turns its first good registration into one impression and one payment. Calls are
 * journalled as they are made, outcomes when their delayed step runs. Loader and ad reach those
 * steps through weak pointers, so both must be owned by a shared_ptr, and dropping one silently
 * cancels what it was waiting for.
 */
#include "engine/services/ads/NativeAd.h"

#include "engine/log/Log.h"
#include "engine/services/ads/AdRuntime.h"
#include "engine/services/ads/NetworkShared.h"

namespace engine::services::ads {

namespace {
AdRuntime& R() {
    return AdRuntime::Get();
}
}  // namespace

std::shared_ptr<NativeAdLoader> NativeAdLoader::Create(const std::string& unitId) {
    R().Record(network::Call("createNativeLoader", AdFormat::Native, unitId));
    return std::make_shared<NativeAdLoader>(unitId);
}

// Whether the load fails is settled here, at the call, and carried into the delayed step. A
// failure waits no load latency; a success waits the unit's own.
void NativeAdLoader::LoadAd(const AdRequest& request) {
    nlohmann::ordered_json call = network::Call("load", AdFormat::Native, unitId_);
    call["request"] = network::RequestJson(request);
    R().Record(std::move(call));
    std::optional<AdError> error = network::LoadError(unitId_);
    int latency = error ? 0 : network::Behaviour(unitId_).loadLatencyMs;
    std::weak_ptr<NativeAdLoader> weak = weak_from_this();
    R().At(R().DueIn(latency), [weak, error] {
        auto loader = weak.lock();
        if (!loader) return;
        if (error) {
            nlohmann::ordered_json j = network::Happened("loadFailed", AdFormat::Native, loader->unitId_);
            network::WithError(j, *error);
            R().Record(std::move(j));
            loader->failedToLoad(*error);
            return;
        }
        // The ad gets only the weak pointer to its loader, so a game that keeps the ad does not
        // keep the loader alive.
        auto ad =
            std::make_shared<NativeAd>(loader->unitId_, network::Behaviour(loader->unitId_).native, weak);
        nlohmann::ordered_json j = network::Happened("loaded", AdFormat::Native, loader->unitId_);
        j["headline"] = ad->headline();
        j["images"] = ad->images().size();
        j["icon"] = ad->icon().has_value();
        j["adChoices"] = ad->adChoicesLogo().has_value();
        R().Record(std::move(j));
        loader->loaded(ad);
    });
}

// An empty list, a null object or a destroyed ad makes the registration fail, yet the attempt is
// still journalled with the names of the objects that exist. Registering the headline and then the
// icon gives two call records but one impression.
bool NativeAd::Register(const char* part, const std::vector<Ref<GameObject>>& objects) {
    nlohmann::ordered_json j = network::Call("registerObject", AdFormat::Native, unitId_);
    j["part"] = part;
    bool ok = !destroyed_ && !objects.empty();
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const Ref<GameObject>& o : objects) {
        if (o)
            names.push_back(o->name);
        else
            ok = false;
    }
    j["objects"] = std::move(names);
    j["registered"] = ok;
    R().Record(std::move(j));
    if (!ok || impressed_) return ok;

    impressed_ = true;
    std::weak_ptr<NativeAd> weak = weak_from_this();
    AdValue value = network::PaidValue(network::Behaviour(unitId_));
    R().At(R().DueIn(0), [weak, value] {
        auto ad = weak.lock();
        if (!ad || ad->destroyed_) return;
        R().Record(network::Happened("impression", AdFormat::Native, ad->unitId_));
        if (auto loader = ad->loader_.lock()) loader->impression();
        // A handler of the impression event may have destroyed the ad, in which case no payment
        // follows.
        if (ad->destroyed_) return;
        network::RecordPaid(AdFormat::Native, ad->unitId_, value);
        ad->paid(value);
    });
    return true;
}

bool NativeAd::RegisterImageObjects(const std::vector<Ref<GameObject>>& objects) {
    return Register("images", objects);
}
bool NativeAd::RegisterIconObject(const Ref<GameObject>& object) {
    return Register("icon", {object});
}
bool NativeAd::RegisterAdChoicesLogoObject(const Ref<GameObject>& object) {
    return Register("adChoices", {object});
}
bool NativeAd::RegisterHeadlineObject(const Ref<GameObject>& object) {
    return Register("headline", {object});
}
bool NativeAd::RegisterBodyObject(const Ref<GameObject>& object) {
    return Register("body", {object});
}
bool NativeAd::RegisterCallToActionObject(const Ref<GameObject>& object) {
    return Register("callToAction", {object});
}

// Also stops an impression or payment still waiting. A second call leaves no record.
void NativeAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    R().Record(network::Call("destroy", AdFormat::Native, unitId_));
}

}  // namespace engine::services::ads
