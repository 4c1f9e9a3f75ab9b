/*
 * Checks that the static Screen holds 540 by 960 and a dpi of 0 after Reset, takes new values from
 * its setters, and keeps the old ones when a setter throws.
 */
#include "engine/input/Screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace engine {
namespace {

TEST(ScreenTest, HeadlessDefaultsSettersAndReset) {
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::dpi(), 0.0f);

    Screen::SetSize(1080, 1920);
    Screen::SetDpi(326.0f);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::dpi(), 326.0f);

    Screen::Reset();
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::dpi(), 0.0f);
}

TEST(ScreenTest, RejectsImpossibleValuesAndKeepsTheOldOnes) {
    Screen::Reset();
    EXPECT_THROW(Screen::SetSize(0, 960), std::invalid_argument);
    EXPECT_THROW(Screen::SetSize(540, -1), std::invalid_argument);
    EXPECT_THROW(Screen::SetDpi(-1.0f), std::invalid_argument);
    // NaN compares false with every number, so a plain "less than zero" test would accept it; the
    // setter has to refuse it separately.
    EXPECT_THROW(Screen::SetDpi(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::dpi(), 0.0f);
}

}  // namespace
}  // namespace engine
