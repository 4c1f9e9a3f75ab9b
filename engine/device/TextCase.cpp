// Casing of UTF-8 text for Culture.h: simple one-to-one letter mappings.
#include <cstdint>

#include "engine/device/Culture.h"

namespace engine::device {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one code point at text[i]; advances i. An invalid or truncated sequence gives kInvalid
// and advances one byte, so that byte can be copied through unchanged.
char32_t Decode(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return kInvalid;
    }
    for (int k = 1; k < length; ++k) {
        unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Latin Extended-A letters come in pairs; in these ranges the upper-case letter is the even one,
// elsewhere in the block the odd one.
bool ExtendedAUpperIsEven(char32_t cp) {
    return (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
}

bool ExtendedAPaired(char32_t cp) {
    return (cp >= 0x100 && cp <= 0x12F) || (cp >= 0x132 && cp <= 0x137) || (cp >= 0x139 && cp <= 0x148) ||
           (cp >= 0x14A && cp <= 0x177) || (cp >= 0x179 && cp <= 0x17E);
}

char32_t LowerOf(char32_t cp, bool turkish) {
    if (cp >= 'A' && cp <= 'Z') return (turkish && cp == 'I') ? 0x131 : cp + 32;
    if (cp < 0x80) return cp;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    if (cp == 0x130) return 'i';
    if (cp == 0x178) return 0xFF;
    if (ExtendedAPaired(cp)) {
        bool even = cp % 2 == 0;
        bool isUpper = ExtendedAUpperIsEven(cp) ? even : !even;
        return isUpper ? cp + 1 : cp;
    }
    // Greek
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 32;
    if (cp == 0x386) return 0x3AC;
    if (cp >= 0x388 && cp <= 0x38A) return cp + 37;
    if (cp == 0x38C) return 0x3CC;
    if (cp == 0x38E || cp == 0x38F) return cp + 63;
    // Cyrillic
    if (cp >= 0x410 && cp <= 0x42F) return cp + 32;
    if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
    return cp;
}

char32_t UpperOf(char32_t cp, bool turkish) {
    if (cp >= 'a' && cp <= 'z') return (turkish && cp == 'i') ? 0x130 : cp - 32;
    if (cp < 0x80) return cp;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    if (cp == 0xFF) return 0x178;
    if (cp == 0x131) return 'I';
    if (cp == 0x17F) return 'S';
    if (ExtendedAPaired(cp)) {
        bool even = cp % 2 == 0;
        bool isUpper = ExtendedAUpperIsEven(cp) ? even : !even;
        return isUpper ? cp : cp - 1;
    }
    // Greek
    if (cp >= 0x3B1 && cp <= 0x3C9) return cp == 0x3C2 ? 0x3A3 : cp - 32;
    if (cp == 0x3AC) return 0x386;
    if (cp >= 0x3AD && cp <= 0x3AF) return cp - 37;
    if (cp == 0x3CC) return 0x38C;
    if (cp == 0x3CD || cp == 0x3CE) return cp - 63;
    // Cyrillic
    if (cp >= 0x430 && cp <= 0x44F) return cp - 32;
    if (cp >= 0x450 && cp <= 0x45F) return cp - 80;
    return cp;
}

bool IsWordCharacter(char32_t cp) {
    if (cp == kInvalid) return false;
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) return true;
    if (cp == '\'' || cp == 0x2019) return true;
    if (cp < 0xC0) return cp == 0xAA || cp == 0xB5 || cp == 0xBA;
    if (cp == 0xD7 || cp == 0xF7) return false;
    // Beyond Latin-1 count everything but punctuation and spaces as part of a word.
    if (cp >= 0x2000 && cp <= 0x2BFF) return false;
    if (cp >= 0x3000 && cp <= 0x303F) return false;
    return cp != 0xFEFF;
}

template <class Map>
std::string Transform(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    char32_t previous = kInvalid;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t cp = Decode(text, i);
        if (cp == kInvalid) {
            out.append(text.substr(start, i - start));
        } else {
            Encode(map(cp, previous), out);
        }
        previous = cp;
    }
    return out;
}

}  // namespace

std::string ToLower(std::string_view text, const Culture& culture) {
    bool turkish = culture.turkishCasing();
    return Transform(text, [turkish](char32_t cp, char32_t) { return LowerOf(cp, turkish); });
}

std::string ToUpper(std::string_view text, const Culture& culture) {
    bool turkish = culture.turkishCasing();
    return Transform(text, [turkish](char32_t cp, char32_t) { return UpperOf(cp, turkish); });
}

std::string ToLowerInvariant(std::string_view text) {
    return ToLower(text, Culture::Invariant());
}

std::string ToUpperInvariant(std::string_view text) {
    return ToUpper(text, Culture::Invariant());
}

std::string ToTitleCase(std::string_view text, const Culture& culture) {
    bool turkish = culture.turkishCasing();
    return Transform(text, [turkish](char32_t cp, char32_t previous) {
        return IsWordCharacter(previous) ? cp : UpperOf(cp, turkish);
    });
}

}  // namespace engine::device
