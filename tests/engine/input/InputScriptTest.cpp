#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace engine {
namespace {

// EXPECT is used because ASSERT cannot return from a function with a result. The empty case hands
// back a default event, since front() on an empty vector is undefined.
ScriptEvent ParseOne(const std::string& line) {
    const auto events = InputScript::Parse(line, "one.txt");
    EXPECT_EQ(events.size(), 1u) << line;
    return events.empty() ? ScriptEvent{} : events.front();
}

// Fields a verb does not use are expected at their defaults: position (0, 0) and an empty name.
struct GoodLine {
    std::string text;
    int64_t timeNs;
    ScriptVerb verb;
    glm::vec2 position;
    std::string name;
};

TEST(InputScriptTest, ParsesEveryVerb) {
    // A tap name runs to the end of the line or to a comment: outer blanks are trimmed but inner
    // runs stay, hence "Button Play  Again". For the rounding rows, 0.0000015 s is 1.5
    // microseconds and becomes 2,000 ns, while 0.4 microseconds becomes 0.
    const GoodLine cases[] = {
        {"0.50 down 270 480", 500'000'000, ScriptVerb::Down, {270, 480}, ""},
        {"0.55 move 280.5 -3", 550'000'000, ScriptVerb::Move, {280.5f, -3}, ""},
        {"0.6 up 0 0", 600'000'000, ScriptVerb::Up, {0, 0}, ""},
        {"1 down2 10 20", 1'000'000'000, ScriptVerb::Down2, {10, 20}, ""},
        {"1.25 move2 11 21", 1'250'000'000, ScriptVerb::Move2, {11, 21}, ""},
        {"1.5 up2 12 22", 1'500'000'000, ScriptVerb::Up2, {12, 22}, ""},
        {"2 tap Play", 2'000'000'000, ScriptVerb::Tap, {0, 0}, "Play"},
        {"2 tap   Button Play  Again  ", 2'000'000'000, ScriptVerb::Tap, {0, 0}, "Button Play  Again"},
        {"2 tap Play # the big one", 2'000'000'000, ScriptVerb::Tap, {0, 0}, "Play"},
        {"3 key space", 3'000'000'000, ScriptVerb::Key, {0, 0}, "space"},
        {"3 key f12", 3'000'000'000, ScriptVerb::Key, {0, 0}, "f12"},
        {"3 key 7", 3'000'000'000, ScriptVerb::Key, {0, 0}, "7"},
        {"4 focus-lost", 4'000'000'000, ScriptVerb::FocusLost, {0, 0}, ""},
        {"4 pause", 4'000'000'000, ScriptVerb::Pause, {0, 0}, ""},
        {"4 focus", 4'000'000'000, ScriptVerb::Focus, {0, 0}, ""},
        {"\t5   quit\t", 5'000'000'000, ScriptVerb::Quit, {0, 0}, ""},
        // Decimal times become whole microseconds: 0.2 is exactly 200 ms, finer digits round.
        {"0.2 key a", 200'000'000, ScriptVerb::Key, {0, 0}, "a"},
        {"0.0000004 key a", 0, ScriptVerb::Key, {0, 0}, "a"},
        {"0.0000015 key a", 2'000, ScriptVerb::Key, {0, 0}, "a"},
        {".5 key a", 500'000'000, ScriptVerb::Key, {0, 0}, "a"},
        {"7. key a", 7'000'000'000, ScriptVerb::Key, {0, 0}, "a"},
    };
    for (const GoodLine& c : cases) {
        const ScriptEvent e = ParseOne(c.text);
        EXPECT_EQ(e.timeNs, c.timeNs) << c.text;
        EXPECT_EQ(e.verb, c.verb) << c.text;
        EXPECT_EQ(e.position, c.position) << c.text;
        EXPECT_EQ(e.name, c.name) << c.text;
        EXPECT_EQ(e.line, 1) << c.text;
    }
}

TEST(InputScriptTest, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const std::string text =
        "# a whole-line comment\n"
        "\n"
        "   \t\n"
        "0.5 down 1 2   # finger down\r\n"
        "0.5 up 1 2#no space before the comment\n"
        "#\n"
        "1.0 quit";  // no final newline
    const auto events = InputScript::Parse(text, "s.txt");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].verb, ScriptVerb::Down);
    EXPECT_EQ(events[0].line, 4);
    EXPECT_EQ(events[1].verb, ScriptVerb::Up);
    EXPECT_EQ(events[1].line, 5);
    EXPECT_EQ(events[2].line, 7);
    // A script without events is valid and gives an empty list.
    EXPECT_TRUE(InputScript::Parse("", "empty.txt").empty());
    EXPECT_TRUE(InputScript::Parse("# only\n\n", "empty.txt").empty());
}

struct BadLine {
    std::string text;
    std::string why;  // part of the message
};

TEST(InputScriptTest, RejectsBadLinesNamingFileLineAndText) {
    // Verbs and key names are case-sensitive, and numbers allow neither exponents nor a decimal
    // comma. The last row is well formed but too big: 99,999,999,999 s is about 1e20 ns, beyond
    // the 9.2e18 of a signed 64-bit count.
    const BadLine cases[] = {
        {"0.5 jump 1 2", "unknown verb \"jump\""},
        {"0.5 Down 1 2", "unknown verb \"Down\""},
        {"0.5", "missing verb"},
        {"down 1 2", "malformed time \"down\""},
        {"-0.5 down 1 2", "negative time \"-0.5\""},
        {"0,5 down 1 2", "malformed time \"0,5\""},
        {"1e3 down 1 2", "malformed time \"1e3\""},
        {"+1 down 1 2", "malformed time"},
        {"inf quit", "malformed time"},
        {"1.2.3 quit", "malformed time"},
        {"1 down 5", "down expects two numbers X Y"},
        {"1 down", "down expects two numbers X Y"},
        {"1 move2 1 2 3", "move2 expects two numbers X Y"},
        {"1 up x 2", "malformed number \"x\""},
        {"1 up 1 2,5", "malformed number \"2,5\""},
        {"1 up 1 nan", "malformed number \"nan\""},
        {"1 up 1 1e5", "malformed number \"1e5\""},
        {"1 tap", "tap expects an object name"},
        {"1 tap   # nothing but a comment", "tap expects an object name"},
        {"1 key", "key expects one key name"},
        {"1 key left right", "key expects one key name"},
        {"1 key Space", "unknown key name \"Space\""},
        {"1 key f13", "unknown key name \"f13\""},
        {"1 key enter", "unknown key name \"enter\""},
        {"1 quit now", "quit takes no arguments"},
        {"1 pause 2", "pause takes no arguments"},
        {"1 resume", "resume without a pause"},
        {"99999999999 quit", "time out of range"},
    };
    for (const BadLine& c : cases) {
        // The bad line is always the third, between valid ones. The key at time 0 lets rows start
        // at 0.5 or 1 without going back in time. The -0.5 row must be reported as negative, not
        // as a step backwards, so the sign has to be checked first.
        const std::string text = "# header\n0 key a\n" + c.text + "\n2 quit\n";
        // Caught by hand, not with EXPECT_THROW, so that the line, the source and the message can
        // be inspected.
        try {
            InputScript::Parse(text, "bad.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.line(), 3) << what;
            EXPECT_EQ(e.source(), "bad.txt");
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(what.rfind("bad.txt:3: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
            // The message quotes the whole line, including a trailing comment.
            EXPECT_NE(what.find("\"" + c.text + "\""), std::string::npos) << what;
        }
    }
}

TEST(InputScriptTest, TimesMustNotDecreaseButMayRepeat) {
    // Equal times are allowed so that several events can share a moment. The comparison is by
    // value, so "1.000" follows "1".
    EXPECT_EQ(InputScript::Parse("1 down 0 0\n1 up 0 0\n1.000 quit\n", "t.txt").size(), 3u);
    try {
        InputScript::Parse("1 down 0 0\n\n# gap\n0.99 up 0 0\n", "t.txt");
        FAIL() << "decreasing times accepted";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "t.txt:4: time goes back (the event before is at 1 s): \"0.99 up 0 0\"");
    }
}

TEST(InputScriptTest, PausesMustPairUp) {
    // The final pause has no resume: a script may end while paused.
    EXPECT_EQ(InputScript::Parse("1 pause\n2 resume\n3 pause\n4 resume\n5 pause\n", "p.txt").size(), 5u);
    try {
        // A focus change does not end a pause, so the second pause still counts as nested.
        InputScript::Parse("1 pause\n2 focus-lost\n3 pause\n", "p.txt");
        FAIL() << "nested pause accepted";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "p.txt:3: pause while already paused: \"3 pause\"");
    }
    // The first resume closed the pause, leaving nothing for the second one to end.
    EXPECT_THROW(InputScript::Parse("1 pause\n2 resume\n3 resume\n", "p.txt"), ScriptError);
}

TEST(InputScriptTest, OnlyFocusLinesMayComeBetweenPauseAndResume) {
    // No frame runs while paused, so nothing else could reach the game there.
    EXPECT_EQ(InputScript::Parse("1 pause\n1.5 focus-lost\n1.6 focus\n2 resume\n", "p.txt").size(), 4u);
    for (const char* line : {"1.5 down 1 2", "1.5 move 1 2", "1.5 up 1 2", "1.5 down2 1 2", "1.5 tap Play",
                             "1.5 key space", "1.5 quit"}) {
        // The empty variant shows that the line is refused for itself, not because a resume
        // follows it.
        for (const char* after : {"2 resume\n", ""}) {  // a script may also end paused
            try {
                // The leading key line puts the offending line at number 3, which the checks below
                // expect.
                InputScript::Parse(std::string("0 key a\n1 pause\n") + line + "\n" + after, "p.txt");
                ADD_FAILURE() << "accepted while paused: " << line;
            } catch (const ScriptError& e) {
                EXPECT_EQ(e.line(), 3) << e.what();
                EXPECT_EQ(std::string(e.what()), std::string("p.txt:3: only focus and focus-lost may come "
                                                             "between pause and resume: \"") +
                                                     line + "\"");
            }
        }
    }
}

TEST(InputScriptTest, LoadsAFileAndReportsAMissingOne) {
    const std::string path = ::testing::TempDir() + "input_script_test.txt";
    {
        // The inner block closes the stream, so the text is flushed to disk before Load opens the
        // file.
        std::ofstream out(path);
        out << "0.5 down 1 2\n0.6 up 1 2\n";
    }
    EXPECT_EQ(InputScript::Load(path).size(), 2u);
    // Removing the file just read gives a path that is known to be missing.
    std::remove(path.c_str());
    try {
        InputScript::Load(path);
        FAIL() << "missing file accepted";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        EXPECT_EQ(e.line(), 0);
    }
}

}  // namespace
}  // namespace engine
