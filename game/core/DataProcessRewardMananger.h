#pragma once
// DataProcessRewardMananger: the level-progress reward track: its steps (set with the scene: step
// i asks for levelTarget[i] won levels and gives rewards[i]) and the step reached
// ("data_process_reward"). The result screens count won levels and the reward box moves the
// track on.
#include <optional>
#include <string>
#include <vector>

#include "game/core/DataProcessReward.h"
#include "game/core/Reward.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class DataProcessRewardMananger : public SingletonAbstract<DataProcessRewardMananger> {
  public:
    static void RegisterType();
    DataProcessRewardMananger();

    void LateAwake() override {}
    void LateStart() override {}

    // The record; null before Init.
    DataProcessReward* GetDataProcessReward() { return dataProcessReward ? &*dataProcessReward : nullptr; }

    void Init();
    void SaveData();
    // On to the next step, counting from 0 again; the caller stores the record.
    void NextProcess();

    // Set with the scene.
    std::vector<int> levelTarget;
    std::vector<Reward> rewards;

  private:
    DataProcessReward& Record();

    std::string dataName;
    std::optional<DataProcessReward> dataProcessReward;
};

}  // namespace game
