/*
 * Pins the text forms of numbers and the parsers that read them back. The general and fixed forms
 * first cut a value to 7 significant digits for float or 15 for double, and can take a culture for
 * the decimal separator. The round-trip form writes as many digits as are needed to recover the
 * exact value, which the tests prove by feeding it to ParseFloat and ParseDouble. Parsing takes no
 * culture and reports bad input as an empty optional.
 */
#include "engine/device/NumberFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

using namespace engine::device;

TEST(NumberFormat, GeneralFormUsesSevenSignificantDigitsForFloats) {
    struct Case {
        float value;
        const char* text;
    };
    // The exponent form starts below 0.0001 and where the whole part needs more than 7 digits:
    // 1234567 stays plain, 12345678 becomes 1.234568E+07. Exponents carry a sign and at least two
    // digits, trailing zeros are dropped, and negative zero loses its minus.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1e-5f, "1E-05"},
        {123456792.0f, "1.234568E+08"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {1.5f, "1.5"},
        {-2.25f, "-2.25"},
        {100.0f, "100"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f / 3.0f, "0.3333333"},
        {2.5e-7f, "2.5E-07"},
        {FLT_MAX, "3.402823E+38"},
        {1234566.5f, "1234566"},  // a tie goes to the even digit
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.text;
    EXPECT_EQ(FormatGeneral(0.1), "0.1");
    EXPECT_EQ(FormatGeneral(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(FormatGeneral(1.5f, Culture("de-DE", ",", false)), "1,5");
}

TEST(NumberFormat, FixedFormsRoundHalfToEvenAfterSignificantDigits) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // Rounding happens twice. As a float, 9.995 lies slightly below the tie, but 7 significant
    // digits make it exactly 9.995000; the tie then goes to the even digit and carries to 10.00.
    const Case cases[] = {
        {123.456789f, 5, "123.45680"},  // only 7 significant digits, then zeros
        {1.5f, 5, "1.50000"},
        {0.125f, 2, "0.12"},
        {0.375f, 2, "0.38"},
        {2.5f, 0, "2"},
        {3.5f, 0, "4"},
        {-2.5f, 0, "-2"},
        {0.995f, 2, "1.00"},   // the carry
        {9.995f, 2, "10.00"},  // the carry adds a digit
        {-0.001f, 2, "0.00"},  // no minus on a zero
        {1e10f, 1, "10000000000.0"},
        {0.1f, 10, "0.1000000000"},
        {0.0f, 3, "0.000"},
        {42.0f, 0, "42"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.text;
    EXPECT_EQ(FormatFixed(0.1, 20), "0.10000000000000000000");  // doubles keep 15 digits
    // The nearest double lies just below 2.675, yet at 15 digits it is an exact tie and goes to
    // the even 8.
    EXPECT_EQ(FormatFixed(2.675, 2), "2.68");
    EXPECT_EQ(FormatFixed(1.5f, 2, Culture("fr-FR", ",", false)), "1,50");
    EXPECT_EQ(FormatNumber(1234567.0f, 0), "1234567");  // no grouping
}

TEST(NumberFormat, ZeroPaddedIntegers) {
    EXPECT_EQ(FormatInteger(7, 3), "007");
    // The width counts digits only, so the minus comes on top of it. A longer number is never cut.
    EXPECT_EQ(FormatInteger(-7, 3), "-007");
    EXPECT_EQ(FormatInteger(1234, 3), "1234");
    EXPECT_EQ(FormatInteger(0, 1), "0");
    // The minimum has no positive counterpart in 64 bits, so negating it before formatting would
    // overflow.
    EXPECT_EQ(FormatInteger(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberFormat, RoundTripFormIsShortestAndParsesBack) {
    EXPECT_EQ(FormatRoundTrip(0.1f), "0.1");
    EXPECT_EQ(FormatRoundTrip(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(FormatRoundTrip(16777216.0f), "1.6777216E+07");
    EXPECT_EQ(FormatRoundTrip(1e-5f), "1E-05");
    // Unlike the general form, this one keeps the sign of zero, which the bit comparison below
    // relies on.
    EXPECT_EQ(FormatRoundTrip(-0.0f), "-0");
    EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
    std::mt19937 bits(5);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach subnormals and extreme exponents that random values would
        // hardly hit. The fixed seed repeats the same sequence on each run.
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        if (!std::isfinite(f)) continue;
        auto back = ParseFloat(FormatRoundTrip(f));
        ASSERT_TRUE(back.has_value()) << FormatRoundTrip(f);
        // Compared as bits because == would accept 0 for -0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(f)) << FormatRoundTrip(f);
    }
    // Includes the smallest subnormal and the largest finite double.
    for (double d : {0.1, 1.0 / 3.0, 6.02214076e23, 5e-324, DBL_MAX}) {
        EXPECT_EQ(ParseDouble(FormatRoundTrip(d)), d);
    }
}

TEST(NumberFormat, ParsingIsStrictAndCultureIndependent) {
    struct Good {
        const char* text;
        float value;
    };
    // Too small is not an error: 1e-50 becomes zero and 1e-40 a subnormal. Too large is one, so
    // 1e50 stands in the bad list.
    const Good good[] = {{"1.5", 1.5f},   {"-0.25", -0.25f}, {"+2", 2.0f},         {".5", 0.5f},
                         {"5.", 5.0f},    {"1e-5", 1e-5f},   {"2.5E+03", 2500.0f}, {"007", 7.0f},
                         {"1e-50", 0.0f}, {"1e-40", 1e-40f}};
    for (const Good& g : good) {
        auto v = ParseFloat(g.text);
        ASSERT_TRUE(v.has_value()) << g.text;
        EXPECT_EQ(*v, g.value) << g.text;
    }
    // A value that underflows to zero still keeps its minus.
    EXPECT_TRUE(std::signbit(*ParseFloat("-1e-60")));
    // Non-finite values are read only as the formatter spells them, so "inf" and "nan" fail while
    // "NaN" and "-Infinity" pass below.
    const char* bad[] = {"",  " 1", "1 ",  "1,5",  "1.5f", "abc",   "--1", "1e", "e5",
                         ".", "+",  "1e+", "0x10", "1e50", "1.2.3", "inf", "nan"};
    for (const char* b : bad) EXPECT_FALSE(ParseFloat(b).has_value()) << b;
    EXPECT_TRUE(std::isnan(*ParseFloat("NaN")));
    EXPECT_EQ(*ParseFloat("-Infinity"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(*ParseDouble("1e300"), 1e300);

    EXPECT_EQ(ParseInt("007"), 7);
    EXPECT_EQ(ParseInt("-12"), -12);
    EXPECT_EQ(ParseInt("+3"), 3);
    // 2147483648 is one more than a 32-bit int can hold, and overflow is refused like bad syntax.
    for (const char* b : {"", "1.0", "2147483648", "+-1", " 1", "1 ", "-"})
        EXPECT_FALSE(ParseInt(b).has_value()) << b;
    EXPECT_EQ(ParseInt64("639339264000000000"), 639339264000000000);
}
