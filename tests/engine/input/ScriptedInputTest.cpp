/*
 * Plays short scripts through ScriptedInput at times the tests choose and checks what comes out on
 * both sides. Touches, taps and keys go through Pump into the static Input and are read after
 * Input::NewFrame, while pause, resume, focus and quit go to the ScriptSink passed to Pump. Input
 * and the tap resolver are shared by the whole process, so the fixture resets both around each
 * test.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// A whole number of microseconds, so script times such as 0.0125 and 0.025 fall exactly on a
// frame.
constexpr int64_t kFrameNs = 12'500'000;  // 80 frames per second

// Stores the calls as words in arrival order, so one vector comparison checks order and count
// together.
class RecordingSink : public ScriptSink {
  public:
    void OnScriptPause() override { calls.push_back("pause"); }
    void OnScriptResume() override { calls.push_back("resume"); }
    void OnScriptFocus(bool focused) override { calls.push_back(focused ? "focus" : "focus-lost"); }
    void OnScriptQuit() override { calls.push_back("quit"); }
    std::vector<std::string> calls;
};

class ScriptedInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        ScriptedInput::SetTapResolver({});
    }
    void TearDown() override {
        Input::Reset();
        // The tap test installs a lambda that holds a reference to its own local vector, so the
        // resolver must not stay installed once that test is over.
        ScriptedInput::SetTapResolver({});
    }

    // One frame as the loop runs it: deliver what is due, then turn it into state.
    void Frame(ScriptedInput& script, int frame) {
        // Pump takes the time since the start of the run, not a step: frame 3 means 37.5 ms.
        script.Pump(frame * kFrameNs, sink);
        Input::NewFrame();
    }

    static ScriptedInput Script(const std::string& text) {
        return ScriptedInput(InputScript::Parse(text, "t.txt"));
    }

    RecordingSink sink;
};

TEST_F(ScriptedInputTest, DeliversEventsWhenDueInOrder) {
    ScriptedInput script = Script(
        "0.0125 down 10 20\n"
        "0.025 move 15 20\n"
        "0.030 up 15 20\n"
        "1 focus-lost\n1 pause\n3 resume\n3 focus\n4 quit\n");
    EXPECT_EQ(script.NextEventTimeNs(), 12'500'000);

    // The return value is the number of events delivered: none at 0, because the first is due at
    // 12.5 ms.
    EXPECT_EQ(script.Pump(0, sink), 0u);
    EXPECT_EQ(script.Pump(kFrameNs, sink), 1u);  // due exactly at its time
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Frame(script, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The move goes from x 10 to x 15, hence a delta of 5.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    Frame(script, 3);  // 37.5 ms: the up at 30 ms is due
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The first finger also acts as mouse button 0, so its release shows up there too.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(sink.calls.empty());

    EXPECT_EQ(script.NextEventTimeNs(), 1'000'000'000);
    // Both events are due at 1 s, so a single pump delivers them in the order of their lines.
    script.Pump(1'000'000'000, sink);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"focus-lost", "pause"}));
    EXPECT_EQ(script.NextEventTimeNs(), 3'000'000'000);  // the driver jumps real time to here
    script.Pump(3'000'000'000, sink);
    EXPECT_FALSE(script.Finished());
    // The quit was due at 4 s. A late pump still delivers what it passed over, which is why the
    // script was unfinished one line earlier.
    script.Pump(10'000'000'000, sink);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"focus-lost", "pause", "resume", "focus", "quit"}));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.NextEventTimeNs(), std::nullopt);
    EXPECT_EQ(script.Pump(20'000'000'000, sink), 0u);
}

// All four events are due at 10 ms, yet each release is seen a frame after its press; shown in one
// frame, the Began phase would be lost to game code that polls.
TEST_F(ScriptedInputTest, DownAndUpAtOneTimeSpanTwoFrames) {
    ScriptedInput script = Script("0.01 down 5 5\n0.01 up 6 6\n0.01 down2 7 7\n0.01 up2 7 7\n");
    Frame(script, 1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Finished already holds here, although the releases show only in frame 2. A driver that
    // stopped its frames at once on Finished would not see them.
    EXPECT_TRUE(script.Finished());

    Frame(script, 2);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The end of a touch carries the position of the up event, not the last one of the press.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(6, 6));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));

    // An ended touch stays listed for the one frame that reports Ended, then goes away.
    Frame(script, 3);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptedInputTest, AnEventAppendedDuringTheRunIsDeliveredWhenDueAndNeverEarlierThanTheLast) {
    ScriptedInput script(std::vector<ScriptEvent>{});
    Frame(script, 0);
    // Appended in a frame at that frame's time (rounded down to the microsecond): the same
    // frame's pump delivers it, as a file with the same line would.
    ScriptEvent down;
    down.verb = ScriptVerb::Down;
    down.position = {10, 20};
    down.timeNs = kFrameNs / 1000 * 1000;
    script.Append(down);
    // Appending makes a script that had run out unfinished again.
    EXPECT_FALSE(script.Finished());
    Frame(script, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(script.Finished());

    ScriptEvent early = down;
    early.verb = ScriptVerb::Up;
    // One microsecond before the last event, 12,499,000 against 12,500,000 ns. The refusal must
    // leave the event list as it was.
    early.timeNs = down.timeNs - 1000;
    EXPECT_THROW(script.Append(early), std::invalid_argument);
    EXPECT_EQ(script.events().size(), 1u);
}

TEST_F(ScriptedInputTest, TapPressesTheResolvedCentreForOneFrame) {
    std::vector<std::string> asked;
    ScriptedInput::SetTapResolver([&](const std::string& name) -> std::optional<glm::vec2> {
        asked.push_back(name);
        if (name == "Play Button") return glm::vec2(270, 100);
        return std::nullopt;
    });
    ScriptedInput script = Script("0.01 tap Play Button\n");
    log::Capture capture;
    Frame(script, 1);
    // The name is the whole rest of the line, blank included, and the resolver is asked once for
    // the press.
    EXPECT_EQ(asked, std::vector<std::string>{"Play Button"});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 100));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // The script has no up line; the tap itself brings the release one frame later.
    Frame(script, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame(script, 3);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(capture.CountAtLeast(spdlog::level::warn), 0u);
}

TEST_F(ScriptedInputTest, TapOnAMissingObjectWarnsAndTheRunGoesOn) {
    ScriptedInput script = Script("0.01 tap Settings\n0.01 key escape\n");
    log::Capture capture;
    Frame(script, 1);  // no resolver installed yet
    EXPECT_TRUE(capture.Contains("tap: no active object named Settings"));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetKeyDown("escape"));  // the next event still came

    // A resolver that finds nothing must behave like no resolver at all: the same warning and no
    // touch.
    ScriptedInput::SetTapResolver([](const std::string&) { return std::optional<glm::vec2>(); });
    ScriptedInput again = Script("0 tap Settings\n");
    // Drops the warning of the first run, which would otherwise make the count below 2.
    capture.Clear();
    Frame(again, 2);
    EXPECT_EQ(capture.Count("tap: no active object named Settings"), 1u);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(ScriptedInputTest, KeyFromTheScriptIsDownForOneFrame) {
    ScriptedInput script = Script("0.01 key space\n");
    Frame(script, 1);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    Frame(script, 2);
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetKeyUp("space"));
}

TEST_F(ScriptedInputTest, FromFileReportsAMissingScript) {
    EXPECT_THROW(ScriptedInput::FromFile(::testing::TempDir() + "no_such_input_script.txt"), ScriptError);
}

}  // namespace
}  // namespace engine
