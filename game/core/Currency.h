#pragma once
// Currency: how a ball or a world is priced.
namespace game {

enum class Currency {
    coin = 0,   // paid in coins
    ads = 1,    // a number of rewarded ads
    iap = 2,    // not sold for coins or ads; the pack offer features such balls
    limit = 3,  // no price: it comes only from rewards
};

// Registers the member names, so catalogues in templates and the dump read "coin", "ads" ...
void RegisterCurrency();

}  // namespace game
