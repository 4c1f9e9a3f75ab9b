#pragma once
// DataBall: the saved state of one ball. Members are stored in this order.
namespace game {

class DataBall {
  public:
    DataBall() = default;
    explicit DataBall(int id) : Id(id) {}
    DataBall(int id, bool isUnlock) : Id(id), IsUnlock(isUnlock) {}

    int Id = 0;
    bool IsUnlock = false;
    // Rewarded ads watched toward the ball since the last start-up.
    float Value = 0;

    template <class V>
    void Reflect(V& v) {
        v("Id", Id);
        v("IsUnlock", IsUnlock);
        v("Value", Value);
    }
    bool operator==(const DataBall&) const = default;
};

}  // namespace game
