/*
 * Checks that DecodeUtf8 turns bytes into code points without ever failing, putting U+FFFD in
 * place of a byte it cannot use, and that AppendUtf8 is its inverse.
 */
#include "engine/device/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::device::AppendUtf8;
using engine::device::DecodeUtf8;

TEST(Utf8, DecodesEveryLengthAndReplacesEachBadByte) {
    struct Case {
        const char* text;
        std::vector<char32_t> expected;
    };
    // Decoding resumes at the very next byte after a bad one. In E2 28 A1 the lead byte is
    // replaced alone, so the 28 survives as '('.
    const std::vector<Case> cases = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {U'a', 0xE9, 0x20AC, 0x1F600}},
        {"\xFF"
         "b\xC3",
         {0xFFFD, U'b', 0xFFFD}},                                // a stray byte, a cut-off sequence
        {"\xE2\x28\xA1", {0xFFFD, U'(', 0xFFFD}},                // a lead byte without its continuation
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // an overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecodeUtf8(c.text), c.expected);
    }
}

TEST(Utf8, EncodingAndDecodingAgreeAtEachLengthsEdges) {
    // 7F, 7FF and FFFF end the one-, two- and three-byte ranges, so neighbours such as 7F and 80
    // differ in length.
    for (char32_t cp : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFDu, 0x10000u, 0x10FFFFu}) {
        std::string text;
        AppendUtf8(cp, text);
        EXPECT_EQ(DecodeUtf8(text), std::vector<char32_t>{cp}) << std::hex << static_cast<unsigned>(cp);
    }
}
