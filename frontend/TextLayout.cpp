/*
 * Turns text into pen positions in two stages: the decoded characters are split into paragraphs
 * and greedily wrapped into measured lines, then the lines are stacked downwards from the top of
 * the aligned block. Measuring and placing add the same advances and kerning in the same order, so
 * a line's width agrees with where its glyphs land.
 */
#include "frontend/TextLayout.h"

#include "engine/device/Utf8.h"

namespace frontend {

namespace {
struct Line {
    std::vector<char32_t> chars;
    float width = 0;
};

float Measure(const std::vector<char32_t>& chars, size_t from, size_t to, const FontMetrics& font) {
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        w += font.Advance(chars[i]);
        if (i + 1 < to) w += font.Kerning(chars[i], chars[i + 1]);
    }
    return w;
}

// Breaks one paragraph (no "\n") into lines no wider than `width` where spaces allow.
void Wrap(const std::vector<char32_t>& p, const FontMetrics& font, float width, std::vector<Line>& lines) {
    auto skipSpaces = [&p](size_t i) {
        while (i < p.size() && p[i] == U' ') ++i;
        return i;
    };
    // An empty paragraph still gives one empty line, so blank lines take up height and `lines` is
    // never empty when LayoutText subtracts one from its size.
    if (p.empty()) lines.emplace_back();
    size_t start = 0;
    while (start < p.size()) {
        size_t end = start;  // the end of the line's last whole word
        for (size_t scan = start; scan < p.size();) {
            size_t wordEnd = scan;
            while (wordEnd < p.size() && p[wordEnd] != U' ') ++wordEnd;
            // A line's first word is taken however wide it is. With width 10, words of 6 and 5 and
            // a space of 1, 12 > 10 breaks before the second.
            if (end > start && Measure(p, start, wordEnd, font) > width) break;
            end = wordEnd;
            scan = skipSpaces(wordEnd);
        }
        Line line;
        line.chars.assign(p.begin() + static_cast<std::ptrdiff_t>(start),
                          p.begin() + static_cast<std::ptrdiff_t>(end));
        line.width = Measure(p, start, end, font);
        lines.push_back(std::move(line));
        start = skipSpaces(end);  // a break eats its spaces
    }
}
}  // namespace

std::vector<PlacedGlyph> LayoutText(std::string_view text, const FontMetrics& font, float width, float height,
                                    HAlign h, VAlign v) {
    const std::vector<char32_t> chars = engine::device::DecodeUtf8(text);
    std::vector<Line> lines;
    std::vector<char32_t> paragraph;
    // Runs one step past the end to flush the last paragraph, so "a\n" gives two lines.
    for (size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i] == U'\n') {
            Wrap(paragraph, font, width, lines);
            paragraph.clear();
        } else if (chars[i] != U'\r') {
            paragraph.push_back(chars[i]);
        }
    }
    const float lineHeight = font.ascent() + font.descent() + font.lineGap();
    // The last line adds no gap: ascent 8, descent 2, gap 1 and three lines make 10 + 11 * 2 = 32.
    const float block = font.ascent() + font.descent() + lineHeight * static_cast<float>(lines.size() - 1);
    float top = height;  // VAlign::Top
    if (v == VAlign::Middle) top = 0.5f * (height + block);
    if (v == VAlign::Bottom) top = block;

    std::vector<PlacedGlyph> out;
    float baseline = top - font.ascent();
    for (const Line& line : lines) {
        float x = 0;
        if (h == HAlign::Center) x = 0.5f * (width - line.width);
        if (h == HAlign::Right) x = width - line.width;
        for (size_t i = 0; i < line.chars.size(); ++i) {
            out.push_back({line.chars[i], x, baseline});
            x += font.Advance(line.chars[i]);
            if (i + 1 < line.chars.size()) x += font.Kerning(line.chars[i], line.chars[i + 1]);
        }
        baseline -= lineHeight;
    }
    return out;
}

}  // namespace frontend
