// The window's options on the command line: the size, and a screenshot at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Options.h"

using engine::app::Options;
using engine::app::ParseOptions;

namespace {
// Parses `args` after the program name; nullopt for a rejected command line (its code in `code`).
std::optional<Options> Parse(std::vector<std::string> args, int& code) {
    // The program name takes slot 0 as in a real argv. It has to go in before the pointers are
    // collected, because inserting moves the strings.
    args.insert(args.begin(), "skyroll");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // Usage or error text from the parser is captured and dropped to keep the test log readable.
    // GoogleTest allows one capture per stream at a time, so both are ended before returning.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto o = ParseOptions(static_cast<int>(argv.size()), argv.data(), code);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return o;
}
}  // namespace

TEST(WindowOptions, SizeAndScreenshotAreReadStrictly) {
    int code = 0;
    auto o = Parse({"--window", "720x1280", "--screenshot", "a.png", "--at", "2.5"}, code);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    EXPECT_EQ(o->screenshotFile, "a.png");
    EXPECT_EQ(o->screenshotAt, 2.5);
    // With no arguments the defaults apply: a 540 by 960 window and no screenshot time.
    o = Parse({}, code);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->windowWidth, 540);
    EXPECT_EQ(o->windowHeight, 960);
    EXPECT_FALSE(o->screenshotAt);

    // Each row must be refused as a whole. The last two show that a screenshot file and its time
    // are only accepted together. The first row spells out its type so the compiler can deduce the
    // list's element type for the rest.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--window", "0x960"},
                                                {"--window", "540x"},
                                                {"--window", "-540x960"},
                                                {"--window", "5e2x960"},
                                                {"--window", "540x960x2"},
                                                {"--window", "123456x960"},
                                                {"--screenshot", "a.png", "--at", "inf"},
                                                {"--screenshot", "a.png", "--at", "-1"},
                                                {"--screenshot", "a.png", "--at", "1e3"},
                                                {"--screenshot", "a.png", "--at", "."},
                                                {"--screenshot", "a.png", "--at", "2000000000"},
                                                {"--screenshot", "a.png"},
                                                {"--at", "1"}}) {
        // Reset for each row, or the code left by the previous refusal would satisfy the check
        // below.
        code = 0;
        // The failure messages read two words, so a new row needs at least two.
        EXPECT_FALSE(Parse(bad, code)) << bad[0] << " " << bad[1];
        EXPECT_NE(code, 0) << bad[0] << " " << bad[1];
    }
}
