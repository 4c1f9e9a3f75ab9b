#pragma once
// GameTimeKeeper: the run's stopwatch on real time (unaffected by the time scale), on the scene
// object "GameTimeKeeper", which is created on first use when the scene has none. It never reports
// more than its limit and stays at hitlimit from then until it is reset.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class GameTimeKeeper : public engine::Behaviour {
  public:
    enum class TimerState { hitlimit = -1, reset = 0, running = 1, paused = 2 };

    static void RegisterType();

    static engine::Ref<GameTimeKeeper> GetInstance();

    void ResetTimer();
    void StartTimer();
    void StopTimer();
    bool IsStarted() const;
    float GetTimer(int decimals);
    void GetTimer(int& minutes, int& seconds, int& hundreds);
    // mm:ss.hh, each part with at least two digits: 83.5 s reads 01:23.50.
    std::string ToString();

    float gameTimeLimit = 3599.99f;
    TimerState sessionTimerState = TimerState::reset;
    float sessionTimeKeep = 0.0f;
    float sessionTimeStart = 0.0f;
};

}  // namespace game
