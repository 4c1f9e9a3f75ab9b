#pragma once
// OfferAds: the kind of a home-screen offer.
namespace game {

enum class OfferAds {
    none = 0,
    ball_coin_ads = 1,   // a locked coin ball the player can almost afford
    world_coin_ads = 2,  // the same for a world
    ball_iap_ads = 3,    // the pack offer: a ball won by watching ten rewarded ads within an hour
};

}  // namespace game
