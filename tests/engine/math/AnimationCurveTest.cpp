#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine::math;

TEST(AnimationCurve, HermiteBetweenKeysHitsKeysAndClampsOutside) {
    // Flat tangents: the smooth step 3s^2 - 2s^3.
    AnimationCurve flat({Keyframe(0, 0), Keyframe(1, 1)});
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);
    // Tangents are slopes per unit of time, scaled by the segment's length.
    AnimationCurve sloped({Keyframe(0, 0, 0, 2), Keyframe(2, 1, 0, 0)});
    EXPECT_FLOAT_EQ(sloped.Evaluate(1.0f), 1.0f);  // 0.5 * 1 + 0.125 * 2 * 2
    // At keys, and outside the keys the end values hold.
    AnimationCurve three({Keyframe(1, 5), Keyframe(0, 2), Keyframe(2, -1)});  // given unsorted
    EXPECT_FLOAT_EQ(three.Evaluate(0), 2);
    EXPECT_FLOAT_EQ(three.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(three.Evaluate(2), -1);
    EXPECT_FLOAT_EQ(three.Evaluate(-10), 2);
    EXPECT_FLOAT_EQ(three.Evaluate(10), -1);
    EXPECT_FLOAT_EQ(three.keys()[1].time, 1.0f);
}

TEST(AnimationCurve, HelpersStepsAndEdgeCurves) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 10);
    EXPECT_FLOAT_EQ(line.Evaluate(0.3f), 3);
    EXPECT_FLOAT_EQ(line.Evaluate(2), 10);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.7f), 4);
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0, 0, 2, 1).Evaluate(1), 0.5f);
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 3, inf, 0)});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 3);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({Keyframe(5, 7)}).Evaluate(-3), 7);
    // Two keys at one time make a jump; from that time on the later key counts.
    AnimationCurve jump({Keyframe(0, 0), Keyframe(1, 1), Keyframe(1, 5), Keyframe(2, 5)});
    EXPECT_FLOAT_EQ(jump.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(jump.Evaluate(0.5f), 0.5f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndRefusesATakenTime) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 2);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 5)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 9)), -1);
    EXPECT_EQ(curve.size(), 3u);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 5);
    EXPECT_TRUE(curve.RemoveKey(1));
    EXPECT_FALSE(curve.RemoveKey(7));
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
}
