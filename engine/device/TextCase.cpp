// Casing of UTF-8 text for Culture.h: simple one-to-one letter mappings.
#include <cstdint>

#include "engine/device/Culture.h"
#include "engine/device/Utf8.h"

namespace engine::device {

namespace {

// Latin Extended-A letters come in pairs; in these ranges the upper-case letter is the even one,
// elsewhere in the block the odd one.
bool ExtendedAUpperIsEven(char32_t cp) {
    return (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
}

// Leaves out the letters of the block whose partner is not their neighbour, or that have none
// here: 0x130, 0x131, 0x138, 0x149, 0x178 and 0x17F. LowerOf and UpperOf map four of these by hand
// and return 0x138 and 0x149 unchanged.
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
        // Parity decides which half of the pair this is. 0x100 is even in an even-upper range, so
        // it gives 0x101; 0x141 is odd in a range where odd is upper, so it gives 0x142.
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

// Not an exact inverse of LowerOf: 0x3C2 and 0x3C3 both give 0x3A3, which lowers to 0x3C3.
// Subtracting 32 from 0x3C2 would give the unassigned 0x3A2, hence its own case.
char32_t UpperOf(char32_t cp, bool turkish) {
    if (cp >= 'a' && cp <= 'z') return (turkish && cp == 'i') ? 0x130 : cp - 32;
    if (cp < 0x80) return cp;
    // Without the exception the division sign 0xF7 would turn into the multiplication sign 0xD7.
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

// Serves ToTitleCase, which upper-cases a letter when the code point before it is not part of a
// word. The invalid marker counts as a break, so the start of the text and a bad byte both let a
// new word begin.
bool IsWordCharacter(char32_t cp) {
    if (cp == kInvalidCodePoint) return false;
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) return true;
    // Apostrophes join, so don't becomes Don't and not Don'T.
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
    // Only a starting size: a mapping can change the byte count, as from 0x131 (two bytes) to I
    // (one byte).
    out.reserve(text.size());
    std::size_t i = 0;
    char32_t previous = kInvalidCodePoint;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t cp = DecodeUtf8(text, i);
        if (cp == kInvalidCodePoint) {
            out.append(text.substr(start, i - start));
        } else {
            AppendUtf8(map(cp, previous), out);
        }
        // The source code point is kept, not its mapped form, so word breaks depend on the input
        // alone.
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
        // Letters later in a word stay as they are: hELLO gives HELLO, not Hello.
        return IsWordCharacter(previous) ? cp : UpperOf(cp, turkish);
    });
}

}  // namespace engine::device
