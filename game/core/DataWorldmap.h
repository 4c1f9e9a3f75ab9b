#pragma once
// DataWorldmap: the saved state of one world. Members are stored in this order.
namespace game {

class DataWorldmap {
  public:
    DataWorldmap() = default;
    explicit DataWorldmap(int id) : Id(id) {}
    DataWorldmap(int id, bool isUnlock) : Id(id), IsUnlock(isUnlock) {}

    int Id = 0;
    bool IsUnlock = false;
    // Rewarded ads watched toward an ads-priced world; the selection screen counts them.
    float Value = 0;

    template <class V>
    void Reflect(V& v) {
        v("Id", Id);
        v("IsUnlock", IsUnlock);
        v("Value", Value);
    }
    bool operator==(const DataWorldmap&) const = default;
};

}  // namespace game
