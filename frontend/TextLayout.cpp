#include "frontend/TextLayout.h"

namespace frontend {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cont >> 6) != 0x2) {
                ok = false;
                break;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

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
    if (p.empty()) lines.emplace_back();
    size_t start = 0;
    while (start < p.size()) {
        size_t end = start;  // the end of the line's last whole word
        for (size_t scan = start; scan < p.size();) {
            size_t wordEnd = scan;
            while (wordEnd < p.size() && p[wordEnd] != U' ') ++wordEnd;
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
    const std::vector<char32_t> chars = DecodeUtf8(text);
    std::vector<Line> lines;
    std::vector<char32_t> paragraph;
    for (size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i] == U'\n') {
            Wrap(paragraph, font, width, lines);
            paragraph.clear();
        } else if (chars[i] != U'\r') {
            paragraph.push_back(chars[i]);
        }
    }
    const float lineHeight = font.ascent() + font.descent() + font.lineGap();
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
