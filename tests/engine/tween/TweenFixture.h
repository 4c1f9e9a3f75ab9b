#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/CoreFixture.h"
#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"

// The core fixture with the tween engine installed; any error line or callback failure fails
// the test. Tweens made before the first frame start at clock 0 and first advance on frame 0;
// frame n runs at n * 12.5 ms.
class TweenTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::tween::RegisterComponents();
    }
    void TearDown() override {
        EXPECT_EQ(log_.CountAtLeast(spdlog::level::err), 0u);
        CoreTest::TearDown();
    }
    static int frame() { return engine::Time::state().frame; }
    // Runs frames until (and including) frame n.
    void RunTo(int n) {
        while (frame() < n) Frame();
    }
    // A float tween recording (frame, value) for each value it shows.
    struct Samples {
        std::vector<std::pair<int, float>> values;
        std::vector<int> completed;
        float last() const { return values.empty() ? -999.0f : values.back().second; }
    };
    engine::Tween Recorded(Samples& s, float from, float to, float duration) {
        auto t = engine::Tweens::Float(from, to, duration, engine::ActionOf<float>::Unbound([&s](float v) {
                                           s.values.push_back({frame(), v});
                                       }));
        t.OnComplete(engine::Action::Unbound([&s] { s.completed.push_back(frame()); }));
        return t;
    }
    engine::log::Capture log_;
};
