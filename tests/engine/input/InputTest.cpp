/*
 * Drives the static Input class the way a platform layer and a game would. Finger and key calls
 * only queue events; NewFrame takes them from the queue and computes the touches, mouse buttons
 * and key states that the getters report until the next frame. Fingers 0 and 1 also appear as
 * mouse buttons 0 and 1, and the mouse position follows finger 0. Since the state is shared by the
 * whole process, the fixture resets it around each test.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

// Reset runs on both sides: before, in case other code left input behind, and after, so that
// nothing leaks into later tests.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // A wrong count is only recorded, and the lookup still follows. With no touch at all GetTouch
    // throws out_of_range, which also fails the test.
    static Touch Only() {
        EXPECT_EQ(Input::touchCount(), 1);
        return Input::GetTouch(0);
    }
};

TEST_F(InputTest, FingerGoesThroughPhasesWithDeltasAndMirrorsMouseButtonZero) {
    // Queued only; the touch becomes visible with the NewFrame below.
    Input::FingerDown(0, {10, 20});
    Input::NewFrame();
    Touch t = Only();
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(10, 20));
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));

    Input::NewFrame();  // held still
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::FingerMove(0, {15, 25});
    Input::FingerMove(0, {18, 30});  // two moves in one frame: one Moved, delta over both
    Input::NewFrame();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, glm::vec2(18, 30));
    // Measured from the last frame's position, not from the last move: (18, 30) - (10, 20) = (8,
    // 10).
    EXPECT_EQ(t.deltaPosition, glm::vec2(8, 10));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(18, 30, 0));

    Input::FingerMove(0, {18, 30});  // a move to where it already is
    Input::NewFrame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);

    // The release brings its own position, so the last bit of travel, (2, 1), is still reported on
    // the Ended touch.
    Input::FingerUp(0, {20, 31});
    Input::NewFrame();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, glm::vec2(20, 31));
    EXPECT_EQ(t.deltaPosition, glm::vec2(2, 1));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::NewFrame();  // the ended touch is gone; the mouse keeps its last position
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::touches().empty());
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(20, 31, 0));
}

TEST_F(InputTest, AFingerChangesPhaseAtMostOncePerFrame) {
    // Down, up, down, move all at once: each change waits its own frame, and the move stays
    // behind the second down.
    Input::FingerDown(0, {1, 1});
    // From here on finger 0 has to wait: its Began uses up this frame's one phase change.
    Input::FingerUp(0, {2, 2});
    Input::FingerDown(0, {3, 3});
    Input::FingerMove(0, {4, 4});
    Input::FingerDown(1, {9, 9});  // another finger is not held back
    Input::NewFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(1, 1));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The later events of finger 0 are still queued. They are delayed, never dropped, so even a
    // very quick tap is seen as both a press and a release.
    EXPECT_TRUE(Input::HasPendingEvents());

    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(2, 2));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The second down at (3, 3) and its move fall in the same frame. The phase stays Began, the
    // position is already the moved one, and the delta is zero because a new touch has no earlier
    // frame to measure from.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(4, 4));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::HasPendingEvents());

    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, CancelEndsATouchAndStrayEventsAreIgnored) {
    Input::FingerMove(0, {5, 5});  // not down: ignored
    Input::FingerUp(0, {5, 5});
    Input::NewFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Stray events are consumed by the frame. If they stayed queued, a later down could be
    // followed by an old release.
    EXPECT_FALSE(Input::HasPendingEvents());

    Input::FingerDown(0, {1, 1});
    Input::NewFrame();
    Input::FingerDown(0, {3, 3});  // already down: acts as a move
    Input::NewFrame();
    EXPECT_EQ(Only().phase, TouchPhase::Moved);
    Input::FingerCancel(0, {3, 3});
    Input::NewFrame();
    EXPECT_EQ(Only().phase, TouchPhase::Canceled);
    // A cancelled touch releases the mouse button just as a normal end does, so code that watches
    // only the mouse is not left with a stuck button.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::NewFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SecondFingerMirrorsButtonOneAndHidesWhenMultiTouchIsOff) {
    EXPECT_TRUE(Input::multiTouchEnabled());
    // The switch filters the touch list only: finger 1 disappears from it but goes on driving
    // mouse button 1.
    Input::setMultiTouchEnabled(false);
    Input::FingerDown(1, {100, 200});
    Input::NewFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(0, 0, 0));  // the mouse follows finger 0 only

    Input::FingerDown(0, {10, 20});
    Input::NewFrame();
    EXPECT_EQ(Only().fingerId, 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButton(1));

    Input::setMultiTouchEnabled(true);  // takes effect at once
    // There was no NewFrame in between. Finger 1 was tracked all along while hidden, so it shows
    // up as Stationary, not as newly Began.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    Input::setMultiTouchEnabled(false);
    Input::FingerUp(1, {100, 200});
    Input::NewFrame();
    // The one touch is finger 0. The Ended touch of finger 1 stays hidden, yet its button release
    // is visible below.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // Button 2 may be asked for, but no finger here drives it.
    EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(InputTest, KeyPressIsDownForExactlyOneFrame) {
    // A press stands for the key going down and coming up again; the release shows in the
    // following frame.
    Input::KeyPress("space");
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKey("a"));

    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_FALSE(Input::GetKey("space"));
    // The up frame is separate from the down frame, so a reader never sees both at once.
    EXPECT_TRUE(Input::GetKeyUp("space"));

    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyUp("space"));

    // Two presses at once are two presses, one after the other.
    Input::KeyPress("a");
    Input::KeyPress("a");
    int downs = 0, ups = 0;
    // Two presses need a down and an up frame each, so six frames are enough to drain them and to
    // expose a surplus one.
    for (int frame = 0; frame < 6; ++frame) {
        Input::NewFrame();
        // The bool counts as 0 or 1. Presses merged into one would leave the sum at 1.
        downs += Input::GetKeyDown("a");
        ups += Input::GetKeyUp("a");
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);

    // A held key (a real keyboard) stays down until released; repeats change nothing.
    Input::KeyHold("left");
    Input::NewFrame();
    // A keyboard's auto-repeat looks like this. It must not raise a second down for a key that is
    // already held.
    Input::KeyHold("left");
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKey("left"));
    EXPECT_FALSE(Input::GetKeyDown("left"));
    Input::KeyRelease("left");
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyUp("left"));
    EXPECT_FALSE(Input::GetKey("left"));
}

TEST_F(InputTest, BadArgumentsThrow) {
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    Input::FingerDown(0, {1, 1});
    Input::NewFrame();
    EXPECT_NO_THROW(Input::GetTouch(0));
    // Valid indexes run from 0 to touchCount() - 1, so with one touch 1 is already out of range.
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
    // Buttons go from 0 to 2, whether or not a finger drives them.
    EXPECT_THROW(Input::GetMouseButton(3), std::out_of_range);
    EXPECT_THROW(Input::GetMouseButtonDown(-1), std::out_of_range);
    // Key names are checked when asking as well as when pressing, so a misspelt name fails loudly
    // instead of reading as never pressed. They are case-sensitive.
    EXPECT_THROW(Input::GetKey("enter"), std::invalid_argument);
    EXPECT_THROW(Input::KeyPress("Space"), std::invalid_argument);
    // Refused when the event is queued, so the error surfaces at the caller and not in a later
    // NewFrame.
    EXPECT_THROW(Input::FingerDown(-1, {0, 0}), std::invalid_argument);
}

TEST_F(InputTest, ResetClearsStateQueueAndSettings) {
    Input::setMultiTouchEnabled(false);
    Input::setTouchSupported(false);
    Input::FingerDown(0, {1, 1});
    Input::NewFrame();
    // Left in the queue on purpose: no NewFrame follows, so Reset has to discard a pending event
    // as well as the finger that is down.
    Input::FingerUp(0, {1, 1});
    Input::Reset();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::HasPendingEvents());
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The settings return to their defaults, both on, although the test had switched them off.
    EXPECT_TRUE(Input::multiTouchEnabled());
    EXPECT_TRUE(Input::touchSupported());
}

}  // namespace
}  // namespace engine
