/*
 * Loads a TrueType file and bakes it into one texture per pixel size, which is then queried by
 * code point for metrics and glyph boxes. Font owns the file bytes, which the stb font info points
 * into, and its atlases keep a reference to that info, so the Font must outlive any use of an
 * atlas. Building or destroying an atlas makes GL calls and needs a current context.
 */
#include "frontend/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace frontend {

namespace {
// What the game's texts use: Latin with its accents, Greek and Cyrillic, and the replacement mark.
struct CodeRange {
    char32_t first;
    int count;
};
// The counts add up to 488 glyphs per size, stored back to back in this order, so 0x391 sits at 95
// + 224 = 319. 0xFFFD has to stay in the table, as it is the fallback for characters outside it.
constexpr CodeRange kRanges[] = {{0x20, 95},
                                 {0xA0, 0x180 - 0xA0},
                                 {0x391, 0x3C9 - 0x391 + 1},
                                 {0x400, 0x460 - 0x400},
                                 {0x2018, 0x2026 - 0x2018 + 1},
                                 {0xFFFD, 1}};
}  // namespace

Font::Font(const std::string& file) : info_(std::make_unique<stbtt_fontinfo>()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the font " + file);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data_.empty() ||
        !stbtt_InitFont(info_.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
        throw std::runtime_error("not a TrueType font: " + file);
}

Font::~Font() = default;

std::string Font::FindDefaultFile() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(p)) return p;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

FontAtlas& Font::AtSize(float pixels) {
    // Rounding first lets close sizes share an atlas: 17.6 and 18.2 both use 18, while 2 becomes 4
    // and 300 becomes 256.
    const int size = std::clamp(static_cast<int>(std::lround(pixels)), 4, 256);
    auto& slot = atlases_[size];
    if (!slot) slot = std::make_unique<FontAtlas>(*info_, data_.data(), size);
    return *slot;
}

FontAtlas::FontAtlas(const stbtt_fontinfo& info, const unsigned char* data, int pixels)
    : info_(info),
      pixels_(pixels),
      scale_(stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels))) {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    ascent_ = static_cast<float>(a) * scale_;
    // stb reports the descent as a negative number below the baseline; it is stored as a positive
    // distance.
    descent_ = static_cast<float>(-d) * scale_;
    lineGap_ = static_cast<float>(g) * scale_;

    int total = 0;
    for (const CodeRange& r : kRanges) {
        ranges_.push_back({r.first, r.count, static_cast<size_t>(total)});
        total += r.count;
    }
    // Sized once before the pack ranges take pointers into it; a later resize could move the
    // glyphs and leave those pointers dangling.
    chars_.resize(static_cast<size_t>(total));
    std::vector<stbtt_pack_range> packRanges;
    for (const Range& r : ranges_) {
        stbtt_pack_range pr{};
        pr.font_size = -static_cast<float>(pixels);  // negative: the em square is `pixels` high
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = r.count;
        pr.chardata_for_range = chars_.data() + r.offset;
        packRanges.push_back(pr);
    }
    // The smallest square atlas the glyphs fit in.
    std::vector<unsigned char> pixelsBuf;
    for (int side = 256;; side *= 2) {
        pixelsBuf.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context ctx;
        if (!stbtt_PackBegin(&ctx, pixelsBuf.data(), side, side, 0, 1, nullptr))
            throw std::runtime_error("cannot bake the font");
        // Gives 0 when some glyph did not fit; the next pass then doubles the side and packs again
        // into a cleared buffer. Growth ends at 4096.
        const int ok =
            stbtt_PackFontRanges(&ctx, data, 0, packRanges.data(), static_cast<int>(packRanges.size()));
        stbtt_PackEnd(&ctx);
        if (ok || side >= 4096) {
            width_ = height_ = side;
            break;
        }
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows hold one byte a texel with no padding between them. The setting stays in the context
    // for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, pixelsBuf.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture_);
}

const stbtt_packedchar* FontAtlas::Find(char32_t c) const {
    for (const Range& r : ranges_)
        if (c >= r.first && c < r.first + static_cast<char32_t>(r.count))
            return &chars_[r.offset + (c - r.first)];
    return nullptr;
}

float FontAtlas::Advance(char32_t c) const {
    const stbtt_packedchar* p = Find(c);
    if (!p) p = Find(0xFFFD);
    return p ? p->xadvance : 0.0f;
}

float FontAtlas::Kerning(char32_t a, char32_t b) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&info_, static_cast<int>(a), static_cast<int>(b))) *
           scale_;
}

bool FontAtlas::GlyphQuad(char32_t c, Quad& q) const {
    const stbtt_packedchar* p = Find(c);
    // The same fallback as in Advance, so the box drawn and the pen's step belong to the same
    // glyph. A box without width or height has no ink and yields no quad, yet its advance still
    // counts.
    if (!p) p = Find(0xFFFD);
    if (!p || p->x1 <= p->x0 || p->y1 <= p->y0) return false;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // stb's boxes run y down from the baseline; ours run up.
    q.x0 = p->xoff;
    q.x1 = p->xoff2;
    // Negating swaps top and bottom: yoff -12 and yoff2 3 give y0 = -3 and y1 = 12.
    q.y0 = -p->yoff2;
    q.y1 = -p->yoff;
    q.u0 = static_cast<float>(p->x0) / w;
    q.u1 = static_cast<float>(p->x1) / w;
    q.v0 = static_cast<float>(p->y1) / h;  // the bottom of the glyph
    q.v1 = static_cast<float>(p->y0) / h;
    return true;
}

}  // namespace frontend
