#pragma once
// DataSpinRemoteConfig: the lucky wheel's settings, read from the remote configuration's
// "spin_config" text at start-up; never stored.
namespace game {

class DataSpinRemoteConfig {
  public:
    // Free spins per day.
    int CountFree = 3;
    // Once the free spins are used, a spin may be paid with 5 tickets.
    bool IsDonut = true;

    template <class V>
    void Reflect(V& v) {
        v("CountFree", CountFree);
        v("IsDonut", IsDonut);
    }
};

}  // namespace game
