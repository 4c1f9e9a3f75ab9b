// The touch pipeline: platform touches (or the mouse) to samples, taps and bus events.
#include "game/core/TouchHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/NumberFormat.h"
#include "game/core/EventManager.h"
#include "game/core/GameObjectByButton.h"
#include "game/core/Utils.h"
#include "tests/game/GameFixture.h"

using engine::Input;
using game::EventManager;
using game::TouchHandler;
using TouchState = game::Vesmaro::Utils::TouchState;

// Feeds simulated fingers, mouse buttons and keys into the input layer and checks what the touch
// handler makes of them. Input calls take effect on the next Frame(), where the handler stores a
// sample and fires bus events. The fixture's subscribers turn each event into a short text in
// events_, and Take() hands over and empties that list, so a check sees just what came since the
// last one. Tests that need the handler call Start() first; some others use the static helpers or
// the bus alone.
class TouchHandlerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Builds a subscriber for one event name. The inner lambda keeps the name as a bare
        // pointer, so pass string literals, which live for the whole run.
        auto record = [this](const char* name) {
            return [this, name](glm::vec3 p) { events_.push_back(std::string(name) + Pos(p)); };
        };
        // The two-finger events also carry a distance, added after a space, as in "begin2(0,0) 0".
        auto record2 = [this](const char* name) {
            return [this, name](glm::vec3 p, float d) {
                events_.push_back(std::string(name) + Pos(p) + " " + engine::device::FormatGeneral(d));
            };
        };
        EventManager::OneTouchBeginEvent().Subscribe(record("begin"));
        EventManager::OneTouchMoveEvent().Subscribe(record("move"));
        EventManager::OneTouchEndEvent().Subscribe(record("end"));
        EventManager::TwoTouchBeginEvent().Subscribe(record2("begin2"));
        EventManager::TwoTouchMoveEvent().Subscribe(record2("move2"));
        EventManager::TwoTouchEndEvent().Subscribe(record2("end2"));
    }
    void Start(float dpi = 0) {
        // Set before the component is created, because the handler derives its tap limit from the
        // density. The default 0 stands for an unknown density.
        engine::Screen::SetDpi(dpi);
        handler_ = engine::GameObject::Create("MainManager")->AddComponent<TouchHandler>();
        Frame();
    }
    static std::string Pos(glm::vec3 p) {
        // Leaves out z, so the expected texts compare x and y alone.
        return "(" + engine::device::FormatGeneral(p.x) + "," + engine::device::FormatGeneral(p.y) + ")";
    }
    // std::exchange returns the list and leaves an empty one behind, so no event is checked twice.
    std::vector<std::string> Take() { return std::exchange(events_, {}); }

    engine::Ref<TouchHandler> handler_;
    std::vector<std::string> events_;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(TouchHandlerTest, OneFingerBecomesBeginMoveAndEndAtEachFramesPosition) {
    Start();
    Input::FingerDown(0, {100, 200});
    Frame();
    EXPECT_THAT(Take(), ElementsAre("begin(100,200)"));
    EXPECT_TRUE(handler_->isScreenTouched);
    // A resting finger adds a sample every frame but fires nothing.
    Frames(3);
    EXPECT_THAT(Take(), IsEmpty());
    // One sample from the touch-down frame and three from the resting frames. The phase is
    // touchMove even though the finger has not moved; the move event needs a change of position.
    EXPECT_EQ(handler_->lastTouches.size(), 4u);
    EXPECT_EQ(handler_->lastTouches.back().phase, TouchState::touchMove);
    Input::FingerMove(0, {110, 230});
    Frame();
    Input::FingerUp(0, {120, 260});
    Frame();
    // The end event carries the lift point (120,260), while the stored end sample keeps (110,230).
    // Code that reads lastTouch after a lift gets the earlier point.
    EXPECT_THAT(Take(), ElementsAre("move(110,230)", "end(120,260)"));
    EXPECT_FALSE(handler_->isScreenTouched);
    // The end sample repeats the last known position.
    EXPECT_EQ(handler_->lastTouch->phase, TouchState::touchEnd);
    EXPECT_EQ(handler_->lastTouch->point, glm::vec2(110, 230));
    EXPECT_EQ(handler_->lastTouch->startPoint, glm::vec2(100, 200));
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TouchHandlerTest, ACancelledTouchEndsLikeALift) {
    Start();
    Input::FingerDown(0, {5, 6});
    Frame();
    Input::FingerCancel(0, {7, 8});
    // The cancel is reported as an ordinary end with its own position, so subscribers cannot tell
    // it from a lift.
    Frame();
    EXPECT_THAT(Take(), ElementsAre("begin(5,6)", "end(7,8)"));
}

TEST_F(TouchHandlerTest, KeepsTheLast21Samples) {
    Start();
    Input::FingerDown(0, {0, 0});
    Frame();
    // Together with the touch-down this makes 30 samples, x from 0 to 29. Dropping the oldest nine
    // leaves 21, from 9 to 29.
    for (int i = 1; i < 30; ++i) {
        Input::FingerMove(0, {static_cast<float>(i), 0});
        Frame();
    }
    ASSERT_EQ(handler_->lastTouches.size(), 21u);
    EXPECT_EQ(handler_->lastTouches.front().point, glm::vec2(9, 0));
    EXPECT_EQ(handler_->lastTouches.back().point, glm::vec2(29, 0));
}

TEST_F(TouchHandlerTest, ATapIsShortAndNearlyStill) {
    Start(130);  // a DPI ratio of 1: the tap may move 10 pixels
    EXPECT_FLOAT_EQ(handler_->tapMagnitudeLimit, 10.0f);
    Input::FingerDown(0, {50, 50});
    Frame();
    EXPECT_TRUE(handler_->shortTapPossible);
    // 31 x 0.0125 = 0.3875 s. The next frame reaches 0.4 s, and there the tap is already ruled
    // out, so the time limit itself no longer counts as short.
    Frames(31);  // held 0.3875 s
    EXPECT_TRUE(handler_->shortTapPossible);
    Frame();  // held 0.4 s
    EXPECT_FALSE(handler_->shortTapPossible);

    Input::FingerUp(0, {50, 50});
    Frame();
    // A new touch makes a tap possible again after the long hold ruled it out.
    Input::FingerDown(0, {50, 50});
    Frame();
    Input::FingerMove(0, {60, 50});
    Frame();
    EXPECT_TRUE(handler_->shortTapPossible) << "10 pixels is still a tap";
    // 11 pixels from the start at (50,50). The step from the last position is a single pixel, so
    // the distance is measured from where the touch began.
    Input::FingerMove(0, {61, 50});
    Frame();
    EXPECT_FALSE(handler_->shortTapPossible);
    // The frame after a lift it falls too.
    Input::FingerUp(0, {61, 50});
    Frame();
    Input::FingerDown(0, {5, 5});
    Frame();
    Input::FingerUp(0, {5, 5});
    Frame();
    Frame();
    EXPECT_FALSE(handler_->shortTapPossible);
}

TEST_F(TouchHandlerTest, SecondMouseButtonGivesTwoFingerEventsWithoutBreakingTheFirstFinger) {
    Start();
    EXPECT_FALSE(Input::multiTouchEnabled());
    // Alone, the secondary button is a two-finger gesture of distance 0 at the mouse position.
    Input::FingerDown(1, {300, 300});
    Frame();
    // The button is held without moving, yet a move2 event follows. The one-finger move event, by
    // contrast, needs a new position.
    Frame();
    Input::FingerUp(1, {300, 300});
    Frame();
    // The point is (0,0) in all three events, not the (300,300) that was pressed.
    EXPECT_THAT(Take(), ElementsAre("begin2(0,0) 0", "move2(0,0) 0", "end2(0,0) 0"));
    // With the first finger down, the second one is neither a touch nor an interruption.
    Input::FingerDown(0, {10, 10});
    Frame();
    Input::FingerDown(1, {400, 400});
    Frame();
    // The second finger is not counted while multi-touch is off. The list below accordingly holds
    // no two-finger event, and the first finger's sequence runs on unbroken.
    EXPECT_EQ(Input::touchCount(), 1);
    Input::FingerMove(0, {20, 10});
    Frame();
    Input::FingerUp(1, {400, 400});
    Frame();
    Input::FingerUp(0, {30, 10});
    Frame();
    EXPECT_THAT(Take(), ElementsAre("begin(10,10)", "move(20,10)", "end(30,10)"));
}

TEST_F(TouchHandlerTest, MouseButtonsStandInForTheFingerWhereThereIsNoTouch) {
    Start();
    using game::Vesmaro::Utils;
    EXPECT_EQ(Utils::getTouchState(1), TouchState::touchNone);
    // A mouse button does not raise the touch count, so the count alone does not show that a press
    // is going on.
    EXPECT_EQ(Utils::getTouchCount(), 0);
    Input::FingerDown(1, {1, 1});
    Frame();
    EXPECT_EQ(Utils::getTouchState(1), TouchState::touchBegin);
    EXPECT_EQ(Utils::getTouchPositionVector2(1), glm::vec2(0, 0));
    // With no new input the begin phase lasts one frame and turns into touchMove. In the same way
    // touchEnd is seen for one frame after the release and then gives way to touchNone.
    Frame();
    EXPECT_EQ(Utils::getTouchState(1), TouchState::touchMove);
    Input::FingerUp(1, {1, 1});
    Frame();
    EXPECT_EQ(Utils::getTouchState(1), TouchState::touchEnd);
    Frame();
    EXPECT_EQ(Utils::getTouchState(1), TouchState::touchNone);
    EXPECT_EQ(Utils::getTouchPositionVector3(1), glm::vec3(0.0f));
    // A finger wins over the mouse.
    Input::FingerDown(0, {9, 8});
    Frame();
    // The same argument as before now reports the finger, and the position comes from it too, with
    // z at 0.
    EXPECT_EQ(Utils::getTouchState(1), TouchState::touchBegin);
    EXPECT_EQ(Utils::getTouchPositionVector3(1), glm::vec3(9, 8, 0));
    engine::Touch t;
    EXPECT_TRUE(Utils::getTouchForFingerId(0, t));
    // No touch with id 4 exists, and the lookup reports that through its return value.
    EXPECT_FALSE(Utils::getTouchForFingerId(4, t));
}

TEST_F(TouchHandlerTest, IdleTimeRestartsWithEveryTouch) {
    Start();
    Frames(40);
    // 40 frames of 0.0125 s are 0.5 s, compared with a tolerance because the time is summed in
    // floats.
    EXPECT_NEAR(handler_->idleTime, 0.5f, 1e-4);
    Input::FingerDown(0, {1, 1});
    Frame();
    EXPECT_FLOAT_EQ(handler_->idleTime, 0.0f);
    EXPECT_FLOAT_EQ(TouchHandler::GetIdleTime(), 0.0f);
}

TEST_F(TouchHandlerTest, MissingHandlerObjectIsLoggedAndLookedForAgain) {
    EXPECT_FALSE(TouchHandler::GetInstance());
    EXPECT_TRUE(log_.Contains("WTF : no instance found for TouchHandler"));
    Start();
    // The earlier failed lookup is not remembered: once a handler exists, the same call finds it.
    EXPECT_EQ(TouchHandler::GetInstance(), handler_);
}

TEST_F(TouchHandlerTest, TestEventWithoutHandlersSaysSo) {
    EventManager::FireTestEvent("a", "b");
    EXPECT_TRUE(log_.Contains("nu este nimeni care sa raspunda la acest event"));
    std::string got;
    EventManager::OnTestEvent().Subscribe([&](std::string a, std::string b) { got = a + b; });
    // The first message has to leave the log, or the check below would find it and fail although a
    // subscriber answered.
    log_.Clear();
    EventManager::FireTestEvent("a", "b");
    EXPECT_EQ(got, "ab");
    EXPECT_FALSE(log_.Contains("nu este nimeni care sa raspunda la acest event"));
}

TEST_F(TouchHandlerTest, DeveloperKeySwitchesItsTargetEachPress) {
    auto target = engine::GameObject::Create("Panel");
    auto toggle = engine::GameObject::Create("Toggle")->AddComponent<game::GameObjectByButton>();
    toggle->key = "f1";
    toggle->target = target;
    Frame();
    Input::KeyPress("f1");
    Frame();
    EXPECT_FALSE(target->activeSelf());
    // No new press comes in this frame, so the target keeps its state. The second press then
    // switches it back on.
    Frame();
    EXPECT_FALSE(target->activeSelf()) << "held keys do not repeat";
    Input::KeyPress("f1");
    Frame();
    EXPECT_TRUE(target->activeSelf());
}
