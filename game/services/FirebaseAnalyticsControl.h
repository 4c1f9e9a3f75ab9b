#pragma once
// FirebaseAnalyticsControl: the analytics controller, a scene singleton. The analytics service
// arrives later; until then each operation writes one debug line, and the events that wait for
// the service do nothing while isReady is false.
#include "game/core/SingletonAbstract.h"

namespace game {

enum class LevelEndStatus { win = 0, die = 1 };
enum class LevelType { normal = 0, race = 1, super_bonus = 2, rnd_level = 3, banana = 4 };
enum class BallFeatureAction {
    open = 0,
    show_ball = 1,
    select_ball = 2,
    buy_ball = 3,
    unlock_ball = 4,
    close = 5
};
enum class WorldmapFeatureAction {
    open = 0,
    show_Worldmap = 1,
    select_Worldmap = 2,
    buy_Worldmap = 3,
    unlock_Worldmap = 4,
    close = 5
};

class FirebaseAnalyticsControl : public SingletonAbstract<FirebaseAnalyticsControl> {
  public:
    static void RegisterType();

    void LateAwake() override {}
    void LateStart() override {}

    void CallEndSS();
    void LogEventLevelStatus(int level, LevelEndStatus levelEndStatus, LevelType levelType, int countBall);
    void LogEventPlayMiniMap(int mini);
    void LogEventBallFeature(BallFeatureAction ballFeatureAction, int id);
    void LogEventWorldmapFeature(WorldmapFeatureAction worldmapFeatureAction, int id);

    // Set once the analytics service's dependencies were checked.
    bool isReady = false;
};

}  // namespace game
