/*
 * Converts names between UTF-8 and UTF-16 and counts their 16-bit units. ToUtf16 and Utf16Length
 * share one decoder, so the count matches the converted length even for malformed bytes.
 */
#include "game/names/TextUnits.h"

#include <cstdint>

#include "engine/device/Utf8.h"

namespace game::RandomGenerator::Scripts {

namespace {

using engine::device::AppendUtf8;
using engine::device::kReplacementCharacter;

// A bad or cut-off sequence counts as U+FFFD.
char32_t Decode(std::string_view text, std::size_t& i) {
    // Decoding moves i past what it read; the callers' loops have no step of their own and depend
    // on that.
    const char32_t cp = engine::device::DecodeUtf8(text, i);
    return cp == engine::device::kInvalidCodePoint ? kReplacementCharacter : cp;
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // UTF-16 needs no more units than UTF-8 has bytes, so this room is enough.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = Decode(utf8, i);
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            const char32_t v = cp - 0x10000;
            // U+1F600 leaves v = 0xF600, which gives the pair 0xD83D and 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            AppendUtf8(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00), out);
            // The low half was used with the high one; without this step it would come out again
            // as U+FFFD.
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            AppendUtf8(kReplacementCharacter, out);
        } else {
            AppendUtf8(u, out);
        }
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) units += Decode(utf8, i) < 0x10000 ? 1 : 2;
    return units;
}

}  // namespace game::RandomGenerator::Scripts
