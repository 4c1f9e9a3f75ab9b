#pragma once
// TextLayout: places a string's glyphs in a rectangle: lines broken at "\n" and wrapped at spaces
// (a word longer than the width goes on a line of its own and overflows), each line aligned left,
// centre or right, the block aligned top, middle or bottom; lines that do not fit overflow below.
// Units are the caller's (the rect's local units); y runs up, the rect's lower-left corner is its
// origin. Pure: the font's metrics come in through an interface, so it is tested without GL.
#include <cstdint>
#include <string_view>
#include <vector>

namespace frontend {

class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    virtual float Advance(char32_t c) const = 0;
    virtual float Kerning(char32_t a, char32_t b) const = 0;
    virtual float ascent() const = 0;   // above the baseline, positive
    virtual float descent() const = 0;  // below the baseline, positive
    virtual float lineGap() const = 0;
};

struct PlacedGlyph {
    char32_t c;
    float x;         // pen position on the baseline
    float baseline;  // y of the baseline
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

std::vector<PlacedGlyph> LayoutText(std::string_view text, const FontMetrics& font, float width, float height,
                                    HAlign h, VAlign v);

}  // namespace frontend
