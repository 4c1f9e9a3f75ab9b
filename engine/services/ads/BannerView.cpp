/*
 * Plays a sandbox banner's life: each load is put on the AdRuntime's schedule and, when due,
 * records its events in the journal and raises them. A load number ties scheduled steps to the
 * load that planned them, so a newer load or a destroyed view makes older steps do nothing. Steps
 * hold weak pointers and so do not keep a view alive. A filled load may plan an expansion, a
 * collapse after it and a refresh, which starts the cycle again.
 */
#include "engine/services/ads/BannerView.h"

#include "engine/services/ads/AdRuntime.h"
#include "engine/services/ads/NetworkShared.h"

namespace engine::services::ads {

namespace {
AdRuntime& R() {
    return AdRuntime::Get();
}
// Weak pointers, so the list does not keep banners alive; the caller owns them, and Visible drops
// the expired entries.
std::vector<std::weak_ptr<BannerView>>& Views() {
    static std::vector<std::weak_ptr<BannerView>> views;
    return views;
}
}  // namespace

std::vector<std::shared_ptr<BannerView>> BannerView::Visible() {
    auto& views = Views();
    std::erase_if(views, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& w : views)
        if (auto v = w.lock(); v && v->visible()) out.push_back(std::move(v));
    return out;
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& unitId, AdSize size, AdPosition position) {
    nlohmann::ordered_json j = network::Call("createBanner", AdFormat::Banner, unitId);
    j["width"] = size.width;
    j["height"] = size.height;
    j["adaptive"] = size.adaptive;
    j["position"] = PositionName(position);
    R().Record(std::move(j));
    // Must be owned by a shared_ptr: StartLoad takes weak_from_this, which would otherwise be
    // empty, and its steps would be dropped.
    auto view = std::make_shared<BannerView>(unitId, size, position);
    Views().push_back(view);
    return view;
}

void BannerView::LoadAd(const AdRequest& request) {
    nlohmann::ordered_json call = network::Call("load", AdFormat::Banner, unitId_);
    call["request"] = network::RequestJson(request);
    R().Record(std::move(call));
    if (destroyed_) return;
    request_ = request;
    StartLoad();
}

void BannerView::StartLoad() {
    // From here on, steps planned by an earlier load, a pending refresh included, find a different
    // number and stop.
    uint64_t load = ++load_;
    std::optional<AdError> error = network::LoadError(unitId_);
    int latency = error ? 0 : network::Behaviour(unitId_).loadLatencyMs;
    std::weak_ptr<BannerView> weak = weak_from_this();
    R().At(R().DueIn(latency), [weak, load, error] {
        auto view = weak.lock();
        if (!view || view->destroyed_ || view->load_ != load) return;
        if (error) {
            nlohmann::ordered_json j = network::Happened("loadFailed", AdFormat::Banner, view->unitId_);
            network::WithError(j, *error);
            R().Record(std::move(j));
            view->loadFailed(*error);
            return;
        }
        view->Loaded(load);
    });
}

void BannerView::Loaded(uint64_t load) {
    const UnitBehaviour& behaviour = network::Behaviour(unitId_);
    // An event handler may destroy the view or load again, so this is checked after each event
    // before going on.
    auto live = [this, load] { return !destroyed_ && load_ == load; };

    hasAd_ = true;
    R().Record(network::Happened("loaded", AdFormat::Banner, unitId_));
    loaded();
    if (!live()) return;
    R().Record(network::Happened("impression", AdFormat::Banner, unitId_));
    impressionRecorded();
    if (!live()) return;
    AdValue value = network::PaidValue(behaviour);
    network::RecordPaid(AdFormat::Banner, unitId_, value);
    paid(value);
    if (!live()) return;

    std::weak_ptr<BannerView> weak = weak_from_this();
    if (behaviour.expandAfterMs >= 0) {
        // Copied, as the collapse is planned later, inside the expansion step.
        int collapseAfter = behaviour.collapseAfterMs;
        R().At(R().DueIn(behaviour.expandAfterMs), [weak, load, collapseAfter] {
            auto view = weak.lock();
            if (!view || view->destroyed_ || view->load_ != load || view->expanded_) return;
            view->expanded_ = true;
            R().Record(network::Happened("opened", AdFormat::Banner, view->unitId_));
            view->fullScreenContentOpened();
            if (collapseAfter < 0) return;
            R().At(R().DueIn(collapseAfter), [weak, load] {
                auto open = weak.lock();
                if (!open || open->destroyed_ || open->load_ != load || !open->expanded_) return;
                open->expanded_ = false;
                R().Record(network::Happened("closed", AdFormat::Banner, open->unitId_));
                open->fullScreenContentClosed();
            });
        });
    }
    // Counted from the end of this load: with a latency of 200 and a refresh of 30000, the next
    // load starts about 30200 ms after this one did.
    if (behaviour.refreshMs > 0)
        R().At(R().DueIn(behaviour.refreshMs), [weak, load] {
            auto view = weak.lock();
            if (!view || view->destroyed_ || view->load_ != load) return;
            R().Record(network::Happened("refresh", AdFormat::Banner, view->unitId_));
            view->StartLoad();
        });
}

void BannerView::Destroy() {
    if (destroyed_) return;
    // The flag alone stops pending steps, since each checks it before acting; the object lives on
    // until its owners let go.
    destroyed_ = true;
    R().Record(network::Call("destroy", AdFormat::Banner, unitId_));
}

}  // namespace engine::services::ads
