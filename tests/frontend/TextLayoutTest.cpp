// Text placed in its rect: wrapping, line breaks, alignment, and UTF-8.
#include "frontend/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

using namespace frontend;

namespace {

// Every character 10 wide (a space too), lines 10 high: ascent 8, descent 2.
struct Mono final : FontMetrics {
    float Advance(char32_t) const override { return 10; }
    float Kerning(char32_t, char32_t) const override { return 0; }
    float ascent() const override { return 8; }
    float descent() const override { return 2; }
    float lineGap() const override { return 0; }
};

// The laid-out text as lines of characters, each with its first pen x and baseline.
struct Line {
    std::u32string text;
    float x, baseline;
    bool operator==(const Line&) const = default;
};
std::vector<Line> Lines(const std::string& s, float width, float height, HAlign h = HAlign::Left,
                        VAlign v = VAlign::Top) {
    std::vector<Line> out;
    for (const PlacedGlyph& g : LayoutText(s, Mono(), width, height, h, v)) {
        if (out.empty() || out.back().baseline != g.baseline) out.push_back({U"", g.x, g.baseline});
        out.back().text += g.c;
    }
    return out;
}

}  // namespace

TEST(TextLayout, WrapsAtSpacesAndBreaksAtNewlines) {
    EXPECT_EQ(Lines("one two three", 75, 100), (std::vector<Line>{{U"one two", 0, 92}, {U"three", 0, 82}}));
    // A word wider than the rect gets a line of its own and overflows; "\n" breaks; blank lines count.
    EXPECT_EQ(Lines("a enormously b\n\nc", 50, 100),
              (std::vector<Line>{{U"a", 0, 92}, {U"enormously", 0, 82}, {U"b", 0, 72}, {U"c", 0, 52}}));
}

TEST(TextLayout, AlignsLinesAndTheBlock) {
    struct Case {
        HAlign h;
        VAlign v;
        float x, baseline;  // of the first line, "ab" in a 100 x 50 rect
    };
    for (const Case c : {Case{HAlign::Left, VAlign::Top, 0, 42}, Case{HAlign::Center, VAlign::Middle, 40, 27},
                         Case{HAlign::Right, VAlign::Bottom, 80, 12}}) {
        const auto lines = Lines("ab\ncd", 100, 50, c.h, c.v);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].x, c.x);
        EXPECT_EQ(lines[0].baseline, c.baseline);
        EXPECT_EQ(lines[1].baseline, c.baseline - 10);
    }
}
