#pragma once
// Time: the clocks of the frame. Inside FixedUpdate and the contact callbacks, deltaTime is the
// fixed step and time the fixed clock.
#include "engine/time/Clock.h"

namespace engine {

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    static void setTimeScale(float scale);  // negative values become 0
    static int frameCount();
    static float maximumDeltaTime();
    static bool inFixedTimeStep();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);  // <= 0 means the default, 80

    // Exact clocks.
    static Nanos timeNs();  // scaled (the fixed clock inside a fixed step)
    static Nanos unscaledTimeNs();
    static Nanos realtimeNs();
    static Nanos fixedTimeNs();
    static Nanos fixedStepNs();
    static Nanos frameTimeNs();  // scaled frame clock, even inside a fixed step
    static Nanos deltaNs();
    static Nanos unscaledDeltaNs();

    // Driven by the frame loop.
    struct State {
        Nanos scaled = 0, unscaled = 0, real = 0, fixed = 0;
        Nanos delta = 0, unscaledDelta = 0;
        Nanos fixedStep = 20'000'000;
        Nanos maxDelta = 333'333'333;
        Nanos accumulator = 0;
        float scale = 1.0f;
        int frame = -1;
        int targetFps = 80;
        bool inFixed = false;
    };
    static State& state();
    static void Reset();
};

}  // namespace engine
