#pragma once
// FreeCoinDataManager: the three-step free-coin ladder: the coins of each step (set with the
// scene) and the position reached ("data_freecoin"). Each rewarded ad of the free-coin screen pays
// the current step and moves the ladder on, round after round.
#include <optional>
#include <string>
#include <vector>

#include "game/core/DataFreeCoin.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class FreeCoinDataManager : public SingletonAbstract<FreeCoinDataManager> {
  public:
    static void RegisterType();
    FreeCoinDataManager();

    void LateAwake() override {}
    void LateStart() override {}

    // The record; null before Init.
    DataFreeCoin* GetDataFreeCoin() { return dataFreeCoin ? &*dataFreeCoin : nullptr; }
    void SetDataFreeCoin(const DataFreeCoin& value) { dataFreeCoin = value; }
    const std::vector<int>& Value() const { return value; }

    // Loads the record (or creates it); a new day moves LastDate (not the ladder) and stores it.
    void Init();
    void SaveData();
    // The coins of ladder step `index`; 0 for a step the ladder does not have.
    int GetCoin(int index);
    int GetCurrentIndex();
    int GetCurrentCoin();
    // After the screen paid GetCurrentCoin(): on to the next step (past the third, a new round
    // from the first), and stores the record.
    void GetCoinEndAction();

  private:
    DataFreeCoin& Record();

    std::string dataName;
    std::optional<DataFreeCoin> dataFreeCoin;
    // Set with the scene: the coins of steps 0, 1 and 2.
    std::vector<int> value;
};

}  // namespace game
