#pragma once
// StructOfferAds: the offer the home screen shows, with its ball or world id.
#include "game/core/OfferAds.h"

namespace game {

struct StructOfferAds {
    StructOfferAds() = default;
    StructOfferAds(OfferAds offerAds, int id) : offerAds(offerAds), id(id) {}

    OfferAds offerAds = OfferAds::none;
    int id = -1;

    bool operator==(const StructOfferAds&) const = default;
};

}  // namespace game
