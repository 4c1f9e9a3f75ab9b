#pragma once
// DataProcessReward: the level-progress track's record ("data_process_reward"). Members are
// stored in this order.
namespace game {

class DataProcessReward {
  public:
    // The step the player is on; at or past the number of steps the track is finished.
    int IndexProcess = 0;
    // Levels won in this step so far.
    int CountLevel = 0;
    // Kept in the record; nothing changes it.
    bool IsCollected = false;

    template <class V>
    void Reflect(V& v) {
        v("IndexProcess", IndexProcess);
        v("CountLevel", CountLevel);
        v("IsCollected", IsCollected);
    }
};

}  // namespace game
