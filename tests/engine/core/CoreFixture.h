#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

// A clean runtime per test, frames stepped on the simulated 80 fps clock.
class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Runtime::Get().Reset(); }
    void TearDown() override { engine::Runtime::Get().Reset(); }
    void Frame() {
        engine::Nanos step = engine::kNanosPerSecond / 80;
        engine::Nanos delta = engine::Time::state().frame < 0 ? 0 : step;
        real_ += delta;
        engine::FrameLoop::RunFrame(delta, real_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    engine::Nanos real_ = 0;
};
