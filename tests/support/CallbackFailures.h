#pragma once
// Every fixture's teardown calls this: a callback failure the runtime logged (an exception or a
// dead reference inside a callback, an event handler, an action or a delivery) fails the test,
// unless the test provoked exactly that many on purpose.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/core/Runtime.h"

inline void ExpectCallbackFailures(size_t expected = 0) {
    EXPECT_EQ(engine::Runtime::failures(), expected) << "a callback failed (its log line names it)";
}
