/*
 * Runs tweens that move, rotate and scale a transform, follow a path or drive a property through a
 * getter and setter, and compares the result with known values at chosen frames. The fixture's
 * child hangs under a shifted, scaled parent, which makes world and local results differ. Within a
 * test the frame count keeps rising, so each new 0.1 s tween ends 8 frames after the frame on
 * which it was made. Linear easing is set where a value halfway through is checked.
 */
#include "TweenFixture.h"
#include "engine/math/Rotation.h"

using namespace engine;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class TransformTweens : public TweenTest {
  protected:
    // The parent's offset and scale separate the two spaces: world x 14 is local (14 - 10) / 2 =
    // 2. With a parent at the origin and scale 1, a tween writing to the wrong space would still
    // pass.
    void SetUp() override {
        TweenTest::SetUp();
        parent = GameObject::Create("parent");
        parent->transform().setPosition({10, 0, 0});
        parent->transform().setLocalScale(glm::vec3(2.0f));
        child = GameObject::Create("child", &parent->transform());
    }
    Transform& t() { return child->transform(); }
    Ref<GameObject> parent, child;
};

TEST_F(TransformTweens, MoveInWorldAndLocalSpaceAndOneAxis) {
    Tweens::Move(&t(), {14, 0, 0}, 0.1f);
    RunTo(8);
    ExpectNear(t().position(), {14, 0, 0});
    ExpectNear(t().localPosition(), {2, 0, 0});

    t().setLocalPosition({1, 2, 3});
    Tweens::MoveLocal(&t(), {0, 0, 0}, 0.1f);
    RunTo(16);
    EXPECT_EQ(t().localPosition(), glm::vec3(0.0f));

    // One axis: the other axes keep their live values (here changed while it runs).
    t().setLocalPosition({1, 2, 3});
    Tweens::MoveLocalY(&t(), 6, 0.1f).SetEase(Ease::Linear);
    RunTo(20);
    // Frame 20 is halfway through the move, and x goes from 1 to 5 here. A tween that wrote back
    // the whole vector it started from would return x to 1.
    t().setLocalPosition({5, t().localPosition().y, 3});
    RunTo(24);
    EXPECT_EQ(t().localPosition(), glm::vec3(5, 6, 3));

    Tweens::MoveX(&t(), 0, 0.1f);
    RunTo(32);
    EXPECT_NEAR(t().position().x, 0.0f, 1e-5f);
    // Local y is still 6, which the parent's scale of 2 turns into world y 12.
    EXPECT_NEAR(t().position().y, 12.0f, 1e-5f);
}

TEST_F(TransformTweens, DelayedMoveStartsFromThePositionWhenItBeginsPlaying) {
    Tweens::MoveLocalX(&t(), 10, 0.1f).SetDelay(0.1f).SetEase(Ease::Linear);
    RunTo(4);
    t().setLocalPosition({6, 0, 0});  // during the delay
    RunTo(12);
    // The move begins on frame 8 from x 6, so halfway to 10 is 8. A start taken at creation, when
    // x was 0, would give 5.
    EXPECT_NEAR(t().localPosition().x, 8.0f, 1e-5f);
}

TEST_F(TransformTweens, RotateAbsoluteTakesTheShorterArcAndRelativeAddsEuler) {
    Tweens::RotateLocal(&t(), {0, 270, 0}, 0.1f).SetEase(Ease::Linear);
    RunTo(4);
    // Halfway from 0 to 270 by the shorter arc is -45, not 135.
    EXPECT_TRUE(math::ApproxEqual(t().localRotation(), math::Euler(0, -45, 0)));
    RunTo(8);
    EXPECT_TRUE(math::ApproxEqual(t().localRotation(), math::Euler(0, 270, 0)));

    // Relative: a full turn about Y passes through 180.
    t().setLocalRotation(math::IdentityQuat());
    // A full turn ends in the orientation it began with, so blending between the two orientations
    // would show no motion. The half turn on frame 12 appears only if the angles themselves are
    // added up over time.
    Tweens::RotateLocal(&t(), {0, 360, 0}, 0.1f, true).SetEase(Ease::Linear);
    RunTo(12);
    EXPECT_TRUE(math::ApproxEqual(t().localRotation(), math::Euler(0, 180, 0)));
    RunTo(16);
    EXPECT_TRUE(math::ApproxEqual(t().localRotation(), math::IdentityQuat()));

    // World rotation under a turned parent.
    parent->transform().setRotation(math::Euler(0, 90, 0));
    // Writing these angles as a local rotation would leave the child turned by the parent's 90
    // degrees as well.
    Tweens::Rotate(&t(), {30, 0, 0}, 0.1f);
    RunTo(24);
    EXPECT_TRUE(math::ApproxEqual(t().rotation(), math::Euler(30, 0, 0)));
}

TEST_F(TransformTweens, ScaleUniformPerVectorAndPerAxis) {
    Tweens::Scale(&t(), 1.5f, 0.1f);
    RunTo(8);
    EXPECT_EQ(t().localScale(), glm::vec3(1.5f));
    Tweens::Scale(&t(), glm::vec3(1, 2, 3), 0.1f);
    RunTo(16);
    EXPECT_EQ(t().localScale(), glm::vec3(1, 2, 3));
    Tweens::ScaleZ(&t(), 0.0f, 0.1f);
    RunTo(24);
    EXPECT_EQ(t().localScale(), glm::vec3(1, 2, 0));
    // The pulse pattern: a yoyo pair returns to where it began.
    Tweens::ScaleX(&t(), 2.0f, 0.1f).SetLoops(2, LoopType::Yoyo);
    RunTo(40);
    EXPECT_EQ(t().localScale(), glm::vec3(1, 2, 0));
}

TEST_F(TransformTweens, PathPassesThroughItsPointsAtConstantSpeed) {
    auto go = GameObject::Create("flyer");
    Transform& f = go->transform();
    f.setPosition({0, 0, 0});
    // Unevenly spaced points on a line: constant speed means halfway in time is halfway along.
    Tweens::Path(&f, {{1, 0, 0}, {4, 0, 0}}, 0.2f).SetEase(Ease::Linear);
    RunTo(8);
    ExpectNear(f.position(), {2, 0, 0}, 2e-2f);
    RunTo(16);
    EXPECT_EQ(f.position(), glm::vec3(4, 0, 0));

    // A bend: the curve passes through the middle point and ends exactly on the last.
    std::vector<glm::vec3> seen;
    Tweens::Path(&f, {{4, 4, 0}, {8, 4, 0}}, 0.3f).SetEase(Ease::Linear).OnUpdate(Action::Unbound([&] {
        seen.push_back(f.position());
    }));
    RunTo(40);
    EXPECT_EQ(f.position(), glm::vec3(8, 4, 0));
    float closest = 1e9f;
    // The curve is at least 8 units long and takes 24 frames, a step of about a third of a unit,
    // so a sample need not fall on the middle point itself.
    for (auto& p : seen) closest = std::min(closest, glm::length(p - glm::vec3(4, 4, 0)));
    EXPECT_LT(closest, 0.3f);
}

TEST_F(TransformTweens, GenericToTweensAnyPropertyOfItsTarget) {
    // How other modules add their kinds: getter, setter, end value, duration, target.
    struct Fade {
        float alpha = 1.0f;
        glm::quat turn{1, 0, 0, 0};
    } fade;
    auto owner = GameObject::Create("group");
    // The last argument is the target, and it is what IsTweening looks up. Getter and setter refer
    // to the local fade, so fade has to outlive both tweens; they end on frame 8.
    Tweens::To<float>([&] { return fade.alpha; }, [&](float a) { fade.alpha = a; }, 0.0f, 0.1f, owner);
    Tweens::To<glm::quat>([&] { return fade.turn; }, [&](glm::quat q) { fade.turn = q; },
                          math::Euler(0, 90, 0), 0.1f, owner);
    EXPECT_TRUE(Tweens::IsTweening(Ref<Object>(owner)));
    RunTo(8);
    EXPECT_EQ(fade.alpha, 0.0f);
    EXPECT_TRUE(math::ApproxEqual(fade.turn, math::Euler(0, 90, 0)));
    EXPECT_FALSE(Tweens::IsTweening(Ref<Object>(owner)));
}

TEST_F(TransformTweens, MissingTransformGivesAnEmptyHandleAndAWarning) {
    Ref<Transform> none;
    auto tw = Tweens::Move(none, {1, 1, 1}, 0.1f);
    // The caller gets a handle that is not valid, not an exception, and no tween is registered.
    EXPECT_FALSE(tw.valid());
    EXPECT_TRUE(log_.ContainsSubstring("Tweens::Move on a missing transform"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
