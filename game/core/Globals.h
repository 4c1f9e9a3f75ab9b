#pragma once
// Globals: application-wide values. Only appState changes while the game runs: the level chain
// sets menu and game, the ball's finish sets menu; the camera and the music read it. The rest
// are fixed defaults.
#include <string>

#include "engine/math/Types.h"

namespace game {

enum class AppState { unknown = -1, init = 0, loading = 1, menu = 11, game = 21 };

class Globals {
  public:
    static constexpr int targetFramerate = 80;
    static constexpr bool appInit = true;
    static AppState& appState();
    static constexpr float fixedFrameTime = 0.02f;
    static inline const std::string currentLoadedScene;
    static constexpr int lastFinishedLevel = 0;
    static constexpr int highestFinishedLevel = 0;
    static constexpr float soundFactorRollBallFloor = 1.0f;
    static constexpr float soundFactorRollBallPipe = 0.5f;
    static constexpr int levelsCount = 54;
    static constexpr int arenaCount = 9;
    static constexpr bool initialResourceLoading = true;
    static inline const std::string applicationVersion = "0.0.1";
    static constexpr int livesSpentPerCheckpoint = 0;
    static inline const engine::math::Vec4 colorWildcard{0.5137255f, 0.8627451f, 0.63529414f, 1.0f};

    static void RegisterType();
};

}  // namespace game
