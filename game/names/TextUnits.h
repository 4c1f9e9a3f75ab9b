#pragma once
// Lengths and pieces of names count 16-bit character units, so the generator works on UTF-16 text
// inside and hands UTF-8 (the engine's text) in and out. For the packaged word lists (a to z only)
// one unit is one byte, but a list with other letters still counts as the game expects.
#include <cstddef>
#include <string>
#include <string_view>

namespace game::RandomGenerator::Scripts {

// Bytes that are not valid UTF-8 become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
// A lone surrogate (a chain may cut a pair in two) becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);
// The number of 16-bit units of the text: 1 per character of the basic plane, 2 above it.
std::size_t Utf16Length(std::string_view utf8);

}  // namespace game::RandomGenerator::Scripts
