#pragma once
// The trace lines of the data root's start, in the one order it must keep: the start-up tests
// and the end-to-end start from launch both check it.
#include <string>
#include <vector>

namespace testing_support {

inline const std::vector<std::string>& DataRootOrder() {
    static const std::vector<std::string> order = {
        "DataManager.Init: LoadingControl.Init()",      "DataManager.Init: DataRandomLevelManager.Init()",
        "DataManager.Init: DataGameManager.Init()",     "DataManager.Init: DataUserManager.Init()",
        "DataManager.Init: FreeCoinDataManager.Init()", "DataManager.Init: DataPackOfferAdsManager.Init()",
        "DataManager.Init: DataSpinManager.Init()",     "DataManager.Init: DataProcessRewardMananger.Init()",
        "DataManager.Init: DataCurrencyManager.Init()", "DataManager.Init: NameGenerator.Init()",
        "DataManager.Init: DataBallManager.Init()",     "DataManager.Init: DataWorldmapManager.Init()"};
    return order;
}

}  // namespace testing_support
