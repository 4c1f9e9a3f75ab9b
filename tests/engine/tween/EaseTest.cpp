/*
 * Compares each easing curve in a table with values worked out at three inner points, then checks
 * its ends, its clamping and the round trip through its name. The default curve and a name that
 * must be refused are checked last.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {
struct EaseRow {
    Ease ease;
    // The back curves leave [0, 1] on purpose. InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 =
    // -0.0876975, and OutBack mirrors it at 1.0876975.
    std::array<float, 3> at;  // t = 0.25, 0.5, 0.75
};
// Worked by hand from each curve's formula (back overshoot 1.70158; in-out back 1.70158 * 1.525).
const EaseRow kRows[] = {
    {Ease::Linear, {0.25f, 0.5f, 0.75f}},
    {Ease::InQuad, {0.0625f, 0.25f, 0.5625f}},
    {Ease::OutQuad, {0.4375f, 0.75f, 0.9375f}},
    {Ease::InOutQuad, {0.125f, 0.5f, 0.875f}},
    {Ease::InCubic, {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f}},
    {Ease::InSine, {0.0761205f, 0.2928932f, 0.6173166f}},
    {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9238795f}},
    {Ease::InOutSine, {0.1464466f, 0.5f, 0.8535534f}},
    {Ease::InBack, {-0.0641366f, -0.0876975f, 0.1825903f}},
    {Ease::OutBack, {0.8174097f, 1.0876975f, 1.0641366f}},
    {Ease::InOutBack, {-0.0996818f, 0.5f, 1.0996818f}},
};
}  // namespace

TEST(Ease, SamplePointsOfEveryCurve) {
    for (const EaseRow& row : kRows) {
        SCOPED_TRACE(EaseName(row.ease));
        // The ends are exact, so a finished tween lands on its end value.
        EXPECT_EQ(Evaluate(row.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(row.ease, 1.0f), 1.0f);
        // The table holds rounded decimals, so inner points get a tolerance.
        EXPECT_NEAR(Evaluate(row.ease, 0.25f), row.at[0], 1e-5f);
        EXPECT_NEAR(Evaluate(row.ease, 0.5f), row.at[1], 1e-5f);
        EXPECT_NEAR(Evaluate(row.ease, 0.75f), row.at[2], 1e-5f);
        // Outside [0, 1] the progress is clamped.
        EXPECT_EQ(Evaluate(row.ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(row.ease, 1.5f), 1.0f);
        EXPECT_EQ(EaseFromName(EaseName(row.ease)), row.ease);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // Names match by exact case.
    EXPECT_FALSE(EaseFromName("outquad").has_value());
}
