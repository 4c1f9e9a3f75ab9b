#pragma once
// Reading and writing UTF-8 one code point at a time, for the few places that look inside text
// (casing, name lengths, glyph layout). What a caller does with a bad byte is its own choice.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

// What DecodeUtf8 gives for a bad, cut-off, overlong or surrogate sequence.
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at text[i] and moves i past it; a bad sequence gives kInvalidCodePoint
// and moves i by one byte, so the byte can be copied through or replaced.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// Every code point of the text, bad bytes each replaced by U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// Appends the UTF-8 form of a code point (one from 0 to 0x10FFFF).
void AppendUtf8(char32_t cp, std::string& out);

}  // namespace engine::device
