#pragma once
// DataBallManager: the ball catalogue (set with the scene), the saved state of every ball
// ("data_ball") and the pools of the ball's parts. The catalogue answers the shop, the key chest
// and the offers; the pools hand out the parts that dress the rolling ball, the whole balls given
// on checkpoints and the balls shown in menus, loading each from its packaged template the first
// time and reusing an inactive one after that. A user gives a part back by deactivating it; the
// pools never shrink and never destroy what they hold.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/BallObject.h"
#include "game/core/BaseBall.h"
#include "game/core/DataBallAll.h"
#include "game/core/Dictionary.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class DataBallManager : public SingletonAbstract<DataBallManager> {
  public:
    static void RegisterType();
    DataBallManager();

    void LateAwake() override {}
    void LateStart() override {}

    // The saved state; null before Init.
    DataBallAll* Data() { return data ? &*data : nullptr; }
    // Catalogue entries by id, the first entry of an id winning; built by Init.
    const Dictionary<int, BaseBall>& BaseBallDic() const { return baseBallDic; }

    // Loads the record (or creates it) and brings it up to the catalogue: missing balls are added
    // locked, saved balls the catalogue no longer has are dropped, ball 0 is unlocked, the ads
    // counted toward each ball start again from 0, and a new day raises the red dot. Then builds
    // the catalogue by id and empty pools and starts preloading the menu balls. The record is
    // stored.
    void Init();
    void SaveData();
    // Clears the red dot and stores the record; the shop calls it when it closes.
    void ResetNoti();

    // The catalogue entry and the saved state of a ball; null for an id the catalogue lacks.
    const BaseBall* GetBaseBall(int id) const;
    DataBall* GetDataBall(int id);
    // Selects a ball; the caller stores the record.
    void SetSelectBall(int id);
    // Unlocks a ball, raises the red dot and reports the unlock; the caller stores the record.
    void UnlockBall(int id);
    // Counts one rewarded ad toward a ball and unlocks it once its ads price is reached.
    void ShowAdsBall(int id);
    // The same toward the ten ads of the event popups, whatever the catalogue price.
    void ShowAdsBallInEventBonus(int id);
    // The next reward ball: the first locked ball in catalogue order; -1 when all are unlocked.
    int GetBallRW();
    // A locked coin ball the player can almost afford (at most 10 % short); -1 when none.
    int GetBallOfferCoinAds();
    // The first locked ball of price kind iap, in record order; -1 when none.
    int GetBallOfferIapAds();

    // Body, core and tire of a ball (-1: the selected one).
    BallObject PoolBall(int id);
    // Body, core and tire of a ball drawn at random from the whole catalogue; its id goes to
    // ballIndex.
    BallObject PoolBallRandom();
    // A whole ball (-1: the selected one).
    engine::Ref<engine::GameObject> PoolBallObject(int id);
    // A menu ball (-1: the selected one) under `trsPar`: a reused one keeps its place in the
    // world, a new one takes the template's local placement. The caller places it.
    engine::Ref<engine::GameObject> PoolBallUI(engine::Transform* trsPar, int id);
    // Brings every menu-ball template into memory ahead of its first use, one at a time.
    engine::Routine LoadBallUIStart();

    // Set with the scene: the catalogue, in its table order.
    std::vector<BaseBall> baseBalls;
    // Id drawn by the last PoolBallRandom().
    int ballIndex = 0;

  private:
    using Pool = std::map<int, std::vector<engine::Ref<engine::GameObject>>>;

    DataBallAll& Record();
    // The saved state of a catalogue ball, or null (logged) for an id the record lacks.
    DataBall* Entry(int id, const char* op);
    // Counts one ad toward `id` and unlocks it (reporting the unlock) once `price` ads are counted.
    void CountAd(int id, float price, const char* op);
    int SelectedOr(int id);
    engine::Ref<engine::GameObject> Take(Pool& pool, const std::string& format, int id,
                                         engine::Transform* parent = nullptr);
    std::string PathOf(const std::string& format, int id) const;

    std::string dataName;
    std::optional<DataBallAll> data;
    Dictionary<int, BaseBall> baseBallDic;
    Pool poolBody;
    Pool poolTire;
    Pool poolCore;
    Pool poolBallOject;
    Pool poolBallUI;
    std::string nameBallObj;
    std::string nameBallUI;
    std::string nameBallBody;
    std::string nameBallCore;
    std::string nameBallTire;
};

}  // namespace game
