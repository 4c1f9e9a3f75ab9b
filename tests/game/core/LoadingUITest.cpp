// The loading overlay at 80 frames per second: its fades, its actions at 0.3 s and 3.6 s, repeated
// calls, stopped time and the spin of its pictures.
#include "game/core/LoadingUI.h"

#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/game/GameFixture.h"

using engine::GameObject;
using engine::Ref;
using game::LoadingUI;

// The overlay starts inactive and is opened only by Load. Each test calls Load and then steps
// frames of 0.0125 s, with times counted from the end of SetUp. Since the first Load comes before
// any further frame, those times are also seconds since that call.
class LoadingUITest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto overlay = GameObject::CreateInactive("Loading");
        group_ = overlay->AddComponent<engine::CanvasGroup>();
        ui_ = overlay->AddComponent<LoadingUI>();
        ui_->canvasGroup = group_;
        ui_->trsLoading =
            Ref<engine::Transform>(GameObject::Create("Icon", &overlay->transform())->transform());
        ui_->trsBallUI =
            Ref<engine::Transform>(GameObject::Create("BallUI", &overlay->transform())->transform());
        // The spin advances by this many degrees per frame, which gives the 40 degrees after ten
        // frames expected in the spin test.
        ui_->speedMove = 4.0f;
        ui_->nativeAds = engine::TemplateRef("Prefabs/NativeAdsLoading");
        // The actions made by Note belong to this object, so destroying it keeps them from
        // running.
        owner_ = GameObject::Create("Flow");
        Frame();
        // Read after one settling frame, so that At measures from the moment the test body begins.
        t0_ = engine::Time::time();
    }
    // An action that notes the frame it ran on.
    engine::Action Note(int& frame) {
        // The counter is captured by reference and must outlive the sequence. Tests start it at
        // -1, which then means that the action has not run.
        return engine::Action(*owner_, [&frame] { frame = engine::Time::frameCount(); });
    }
    // Frames until `t` seconds after the fixture's start.
    void At(float t) { RunUntil(t0_ + t); }
    bool Shown() const { return ui_->gameObject().activeSelf(); }
    int NativeAds() const {
        int n = 0;
        // Counts children by the name of the template's object, each comparison adding 0 or 1.
        for (auto* child : ui_->transform().children()) n += child->gameObject().name == "NativeAdsLoading";
        return n;
    }
    // Counted from the current frame, so it must be called at the moment of Load. Adding 0.5
    // rounds to the nearest frame: 0.3 s gives 24 and 3.6 s gives 288, even if the float product
    // falls slightly short.
    int FrameAt(float t) const { return engine::Time::frameCount() + static_cast<int>(t * 80 + 0.5f); }

    Ref<LoadingUI> ui_;
    Ref<engine::CanvasGroup> group_;
    Ref<GameObject> owner_;
    float t0_ = 0;
};

TEST_F(LoadingUITest, FadesInRunsTheFirstActionHoldsFadesOutAndRunsTheSecond) {
    int first = -1, second = -1;
    const int at03 = FrameAt(0.3f), at36 = FrameAt(3.6f);
    ui_->Load(Note(first), Note(second));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(group_->alpha(), 0.0f);
    EXPECT_EQ(NativeAds(), 1);
    ASSERT_TRUE(ui_->_nativeAds);

    float last = 0.0f;
    // Covers the 23 frames before the fade ends: alpha must rise on each one and stay below 1.
    while (engine::Time::frameCount() < at03 - 1) {
        Frame();
        EXPECT_GT(group_->alpha(), last);
        EXPECT_LT(group_->alpha(), 1.0f);
        last = group_->alpha();
    }
    EXPECT_EQ(first, -1);
    Frame();  // the first frame at 0.3 s
    EXPECT_EQ(group_->alpha(), 1.0f);
    EXPECT_EQ(first, at03);

    At(3.3f);
    EXPECT_EQ(group_->alpha(), 1.0f) << "held until 3.3 s";
    Frame();
    EXPECT_LT(group_->alpha(), 1.0f);
    // Kept before the overlay hides, to see afterwards that the ad object itself was destroyed and
    // not just forgotten.
    const Ref<GameObject> ad = ui_->_nativeAds;
    // One frame before the end, frame 287 of 288, when the overlay must still be up and the second
    // action still waiting.
    At(3.6f - 0.0125f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(second, -1);
    Frame();
    EXPECT_EQ(second, at36);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(group_->alpha(), 0.0f);
    EXPECT_FALSE(ad) << "the native ad goes with the overlay";
}

TEST_F(LoadingUITest, WithoutASecondActionItJustCloses) {
    int first = -1;
    ui_->Load(Note(first), nullptr);
    At(3.6f);
    EXPECT_FALSE(Shown());
    // Runs well past the end to show that nothing opens the overlay again.
    At(5.0f);
    EXPECT_NE(first, -1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(NativeAds(), 0);
}

TEST_F(LoadingUITest, ASecondCallWhileShowingRunsBothSequencesAndTheFirstToEndHides) {
    int first1 = -1, second1 = -1, first2 = -1, second2 = -1;
    ui_->Load(Note(first1), Note(second1));
    At(1.0f);
    // Taken at 1.0 s, so these are the frames at 1.3 s and 4.6 s on the fixture's clock.
    const int at13 = FrameAt(0.3f), at46 = FrameAt(3.6f);
    const Ref<GameObject> ad = ui_->_nativeAds;
    ui_->Load(Note(first2), Note(second2));
    EXPECT_EQ(group_->alpha(), 0.0f) << "fades in again from 0";
    EXPECT_EQ(NativeAds(), 1);
    // The ad from the first call is still there and is reused, so the second call must not create
    // another.
    EXPECT_EQ(ui_->_nativeAds, ad);

    Frame();
    EXPECT_NE(first1, -1);
    EXPECT_EQ(first2, -1);
    At(1.3f);
    EXPECT_EQ(first2, at13);
    // The first fade-out ends at 3.6 s and hides the overlay with its native ad.
    At(3.6f);
    EXPECT_NE(second1, -1);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(ad);
    EXPECT_EQ(second2, -1);
    // The second only runs its action.
    At(4.6f);
    // The second sequence still reaches its end on time although the overlay has been hidden for a
    // second, so hiding must not cancel it.
    EXPECT_EQ(second2, at46);
    EXPECT_FALSE(Shown());
}

TEST_F(LoadingUITest, StoppedTimeHoldsTheOverlayWhereItIs) {
    int first = -1;
    ui_->Load(Note(first), nullptr);
    At(0.1f);
    const float alpha = group_->alpha();
    engine::Time::setTimeScale(0.0f);
    // At normal speed 400 frames would be 5 s, longer than the whole sequence, so any progress
    // during the stop would show.
    Frames(400);
    EXPECT_EQ(group_->alpha(), alpha);
    EXPECT_EQ(first, -1);
    engine::Time::setTimeScale(1.0f);
    // The 0.1 s before the stop used 8 of the 24 frames, leaving 16: after 15 the action must
    // still be waiting, and the next frame runs it.
    Frames(15);
    EXPECT_EQ(first, -1);
    Frame();  // 0.3 s of game time since the call
    EXPECT_NE(first, -1);
}

TEST_F(LoadingUITest, AnActionWhoseOwnerIsGoneIsSkipped) {
    int first = -1, second = -1;
    auto other = GameObject::Create("Other");
    // The second action has a different owner, which stays alive, so only the first one is
    // dropped.
    ui_->Load(Note(first), engine::Action(*other, [&second] { second = 1; }));
    engine::Object::Destroy(owner_);
    At(3.6f);
    EXPECT_EQ(first, -1);
    EXPECT_FALSE(Shown()) << "the sequence runs on";
    EXPECT_EQ(second, 1);
}

TEST_F(LoadingUITest, ThePicturesSpinByFramesNotBySeconds) {
    ui_->Load(nullptr, nullptr);
    Frames(10);
    EXPECT_NEAR(ui_->trsLoading->eulerAngles().z, 40.0f, 1e-3f);
    engine::Time::setTimeScale(0.0f);
    Frames(10);
    // Ten more frames with time stopped add another 40 degrees, so the spin does not depend on the
    // time scale.
    EXPECT_NEAR(ui_->trsLoading->eulerAngles().z, 80.0f, 1e-3f);
    EXPECT_NEAR(ui_->trsBallUI->eulerAngles().z, 80.0f, 1e-3f);
    engine::Time::setTimeScale(1.0f);
    // Hidden, nothing turns.
    At(3.6f);
    const float z = ui_->trsLoading->eulerAngles().z;
    Frames(5);
    EXPECT_EQ(ui_->trsLoading->eulerAngles().z, z);
}
