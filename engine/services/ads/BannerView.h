#pragma once
// BannerView: a banner of the ad network service, created for a unit id with a size and a
// position and loaded with a request (its extras, such as "collapsible" = "bottom", are journalled).
// It is visible from its first load until destroyed: each filled load raises loaded, an impression
// and paid; the sandbox may expand it (full-screen content opened) and collapse it again (closed)
// at set times after a load, and refresh it with a new load.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/ads/AdTypes.h"

namespace engine::services::ads {

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    static std::shared_ptr<BannerView> Create(const std::string& unitId, AdSize size, AdPosition position);

    void LoadAd(const AdRequest& request);
    // Removes the banner; it raises nothing more. Destroying twice does nothing.
    void Destroy();

    const std::string& unitId() const { return unitId_; }
    const AdSize& size() const { return size_; }
    AdPosition position() const { return position_; }
    bool destroyed() const { return destroyed_; }
    bool expanded() const { return expanded_; }
    // Filled at least once and not destroyed: on screen.
    bool visible() const { return hasAd_ && !destroyed_; }
    // The banners on screen, oldest first (the windowed frontend draws them in their slots).
    static std::vector<std::shared_ptr<BannerView>> Visible();

    Event<> loaded;
    Event<const AdError&> loadFailed;
    Event<const AdValue&> paid;
    Event<> impressionRecorded;
    Event<> clicked;
    Event<> fullScreenContentOpened;  // expanded
    Event<> fullScreenContentClosed;  // collapsed

    BannerView(std::string unitId, AdSize size, AdPosition position)
        : unitId_(std::move(unitId)), size_(size), position_(position) {}

  private:
    void StartLoad();
    void Loaded(uint64_t load);
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    AdRequest request_;
    uint64_t load_ = 0;  // the load in force; a newer load or Destroy drops older results
    bool destroyed_ = false;
    bool expanded_ = false;
    bool hasAd_ = false;
};

}  // namespace engine::services::ads
