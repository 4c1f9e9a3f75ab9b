#pragma once
// Font: DejaVu Sans through stb_truetype. A size is the height of the em square in pixels (as text
// sizes are meant); glyphs are baked into one atlas texture per size on first use (Latin, Greek and
// Cyrillic), and the size's metrics serve the layout in pixels.
#include <epoxy/gl.h>
#include <stb_truetype.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/TextLayout.h"

namespace frontend {

class FontAtlas;

class Font {
  public:
    // Reads the font file; throws std::runtime_error naming it when it cannot.
    explicit Font(const std::string& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The first of the usual places that has DejaVu Sans.
    static std::string FindDefaultFile();

    // The atlas of a pixel size (rounded, 4..256), baked on first use.
    FontAtlas& AtSize(float pixels);

  private:
    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

// One baked size: its texture, its glyph boxes and its metrics in pixels.
class FontAtlas final : public FontMetrics {
  public:
    FontAtlas(const stbtt_fontinfo& info, const unsigned char* data, int pixels);
    ~FontAtlas() override;

    float Advance(char32_t c) const override;
    float Kerning(char32_t a, char32_t b) const override;
    float ascent() const override { return ascent_; }
    float descent() const override { return descent_; }
    float lineGap() const override { return lineGap_; }
    int pixels() const { return pixels_; }

    struct Quad {
        float x0, y0, x1, y1;  // relative to the pen on the baseline, y up
        float u0, v0, u1, v1;
    };
    // False for a glyph without ink (a space) or outside the baked ranges.
    bool GlyphQuad(char32_t c, Quad& q) const;
    GLuint texture() const { return texture_; }

  private:
    const stbtt_packedchar* Find(char32_t c) const;

    const stbtt_fontinfo& info_;
    int pixels_;
    float scale_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int width_ = 0, height_ = 0;
    struct Range {
        char32_t first;
        int count;
        size_t offset;
    };
    std::vector<Range> ranges_;
    std::vector<stbtt_packedchar> chars_;
    GLuint texture_ = 0;
};

}  // namespace frontend
