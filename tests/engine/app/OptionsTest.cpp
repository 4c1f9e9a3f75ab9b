/*
 * Checks how command-line numbers are read: the two number parsers are run over tables of texts,
 * where an empty optional means the text must be refused, and then a whole command line goes
 * through ParseOptions. The tables pin the edges, so a parser that accepts signs, exponents,
 * hexadecimal or leading spaces fails here.
 */
#include "engine/app/Options.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

using engine::app::ParseDecimalNumber;
using engine::app::ParseWholeNumber;

TEST(Options, WholeNumbersAreDecimalDigitsInRange) {
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    const struct {
        const char* text;
        std::optional<uint64_t> value;
    } cases[] = {
        {"0", 0},
        {"010", 10},  // decimal, not octal
        {"18446744073709551615", max},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {" 1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseWholeNumber(c.text, max), c.value) << c.text;
    // The frame limit is inclusive: 80000000000 is read and one more is refused, though both fit
    // easily in 64 bits.
    EXPECT_EQ(ParseWholeNumber("80000000000", engine::app::kMaxFrames), 80000000000u);
    EXPECT_EQ(ParseWholeNumber("80000000001", engine::app::kMaxFrames), std::nullopt);
}

TEST(Options, DecimalNumbersArePlainFiniteAndInRange) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2", 2.0},
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"0010", 10},
        {"10000", 10000},
        {"10000.1", std::nullopt},
        {"1e308", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-1", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x1p3", std::nullopt},
        {"", std::nullopt},
    };
    // The rows 10000 and 10000.1 bracket the dpi limit, which is itself allowed.
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimalNumber(c.text, engine::app::kMaxDpi), c.value) << c.text;
}

TEST(Options, NumbersReadAsDecimals) {
    std::vector<std::string> words{"skyroll", "--frames", "010",   "--seconds", "2.5",
                                   "--seed",  "7",        "--dpi", "96"};
    // argv points into the strings of words, so words must not grow or go away before ParseOptions
    // returns.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    // Starts at 1 so that the check for 0 proves ParseOptions wrote it.
    int code = 1;
    const auto o = engine::app::ParseOptions(static_cast<int>(argv.size()), argv.data(), code);
    ASSERT_TRUE(o);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(o->frames, 10);
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dpi, 96.0f);
}
