#pragma once
// NativeAdLoader and NativeAd: native ads of the ad network service. A loader for a unit id loads
// with a request and raises loaded (with the ad) or failedToLoad; an ad carries its texts, its
// image textures, icon and ad-choices picture (the sandbox's, by name and size), and the game
// registers the objects that show each part as clickable. The first registration counts as the
// impression: the loader raises impression and the ad raises paid.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/ads/AdSandbox.h"
#include "engine/services/ads/AdTypes.h"

namespace engine::services::ads {

class NativeAdLoader;

class NativeAd : public std::enable_shared_from_this<NativeAd> {
  public:
    NativeAd(std::string unitId, NativeAssets assets, std::weak_ptr<NativeAdLoader> loader)
        : unitId_(std::move(unitId)), assets_(std::move(assets)), loader_(std::move(loader)) {}

    const std::string& unitId() const { return unitId_; }
    const std::string& headline() const { return assets_.headline; }
    const std::string& body() const { return assets_.body; }
    const std::string& callToAction() const { return assets_.callToAction; }
    const std::string& advertiser() const { return assets_.advertiser; }
    const std::vector<NativeTexture>& images() const { return assets_.images; }
    const std::optional<NativeTexture>& icon() const { return assets_.icon; }
    const std::optional<NativeTexture>& adChoicesLogo() const { return assets_.adChoices; }

    // Each returns whether the registration took: the ad is not destroyed and every object lives.
    bool RegisterImageObjects(const std::vector<Ref<GameObject>>& objects);
    bool RegisterIconObject(const Ref<GameObject>& object);
    bool RegisterAdChoicesLogoObject(const Ref<GameObject>& object);
    bool RegisterHeadlineObject(const Ref<GameObject>& object);
    bool RegisterBodyObject(const Ref<GameObject>& object);
    bool RegisterCallToActionObject(const Ref<GameObject>& object);

    void Destroy();
    bool destroyed() const { return destroyed_; }

    Event<const AdValue&> paid;

  private:
    bool Register(const char* part, const std::vector<Ref<GameObject>>& objects);
    std::string unitId_;
    NativeAssets assets_;
    std::weak_ptr<NativeAdLoader> loader_;
    bool destroyed_ = false;
    bool impressed_ = false;
};

class NativeAdLoader : public std::enable_shared_from_this<NativeAdLoader> {
  public:
    static std::shared_ptr<NativeAdLoader> Create(const std::string& unitId);

    void LoadAd(const AdRequest& request);
    const std::string& unitId() const { return unitId_; }

    Event<const std::shared_ptr<NativeAd>&> loaded;
    Event<const AdError&> failedToLoad;
    Event<> impression;

    explicit NativeAdLoader(std::string unitId) : unitId_(std::move(unitId)) {}

  private:
    std::string unitId_;
};

}  // namespace engine::services::ads
