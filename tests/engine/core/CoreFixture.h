#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/SimulatedClock.h"
#include "engine/time/Time.h"
#include "tests/support/CallbackFailures.h"

// A clean runtime per test, frames stepped on the simulated 80 fps clock; a logged callback
// failure fails the test unless it set expectedFailures_ to that many.
class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        clock_ = engine::SimulatedClock();
    }
    void TearDown() override {
        ExpectCallbackFailures(expectedFailures_);
        engine::Runtime::Get().Reset();
    }
    void Frame() { clock_.Frame(); }
    void Frames(int n) { clock_.Frames(n); }
    engine::SimulatedClock clock_;
    size_t expectedFailures_ = 0;
};
