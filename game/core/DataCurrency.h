#pragma once
// DataCurrency: the currency record ("data_currency"): the skip tickets the player holds.
namespace game {

class DataCurrency {
  public:
    int SkipTicket = 0;

    template <class V>
    void Reflect(V& v) {
        v("SkipTicket", SkipTicket);
    }
};

}  // namespace game
