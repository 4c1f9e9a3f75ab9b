/*
 * Pins how a Culture steers letter casing and the decimal separator. The casing functions work on
 * UTF-8 strings and take the culture as an argument, while the Invariant variants leave it out.
 * Culture::Current() is shared state that a Culture::Scope replaces for its lifetime, so the last
 * test checks it before, inside and after a scope.
 */
#include "engine/device/Culture.h"

#include <gtest/gtest.h>

using namespace engine::device;

namespace {
// Built from its parts, so the casing tests do not depend on FromName. The last argument switches
// on Turkish casing.
const Culture kTurkish("tr-TR", ",", true);
}

TEST(Culture, TurkishCasingHasDottedAndDotlessI) {
    EXPECT_EQ(ToUpper("istanbul ırmak", kTurkish), "İSTANBUL IRMAK");
    EXPECT_EQ(ToLower("ISPARTA İZMİR", kTurkish), "ısparta izmir");
    EXPECT_EQ(ToUpper("istanbul ırmak", Culture::Invariant()), "ISTANBUL IRMAK");
    EXPECT_EQ(ToLower("ISPARTA İZMİR", Culture::Invariant()), "isparta izmir");
    EXPECT_EQ(ToLowerInvariant("TITLE"), "title");
    EXPECT_EQ(ToTitleCase("istanbul izmir", kTurkish), "İstanbul İzmir");
}

TEST(Culture, CasingCoversLatinLettersAndKeepsEverythingElse) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    const Case pairs[] = {
        {"àéîõüýþ", "ÀÉÎÕÜÝÞ"},                // Latin-1 Supplement
        {"ÿ", "Ÿ"},                            // the pair that crosses into Extended-A
        {"łódź ğüş čžő ĳ", "ŁÓDŹ ĞÜŞ ČŽŐ Ĳ"},  // Latin Extended-A, both pairing directions
        {"ωμέγα привет", "ΩΜΈΓΑ ПРИВЕТ"},
        {"x×y÷z 123 !?", "X×Y÷Z 123 !?"},  // signs, digits and punctuation unchanged
    };
    // Each row runs in both directions, so a row must be reversible. Letters that map one way
    // only, such as ſ, need their own line below.
    for (const Case& c : pairs) {
        EXPECT_EQ(ToUpperInvariant(c.lower), c.upper);
        EXPECT_EQ(ToLowerInvariant(c.upper), c.lower);
    }
    EXPECT_EQ(ToUpperInvariant("straße"), "STRAßE");  // no single upper-case ß
    EXPECT_EQ(ToUpperInvariant("ſ"), "S");
    // The literals are split because a hex escape swallows following hex digits: "\xFFb" would
    // read as a single escape.
    EXPECT_EQ(ToUpperInvariant("a\xFF"
                               "b\xC3"),
              "A\xFF"
              "B\xC3");  // bytes that are not UTF-8 pass through, nothing is lost
    EXPECT_EQ(ToUpperInvariant(""), "");
}

TEST(Culture, TitleCaseRaisesTheFirstLetterOfEachWordOnly) {
    const Culture& inv = Culture::Invariant();
    // A hyphen starts a new word but an apostrophe does not, and in "3d" the digit already takes
    // the first place.
    EXPECT_EQ(ToTitleCase("hello wide-world, don't 3d éclair", inv), "Hello Wide-World, Don't 3d Éclair");
    EXPECT_EQ(ToTitleCase("mIxEd  case", inv), "MIxEd  Case");  // the rest is left as it is
    EXPECT_EQ(ToTitleCase(ToLowerInvariant("SUPER BALL"), inv), "Super Ball");
}

TEST(Culture, NamesCurrentCultureAndScope) {
    EXPECT_EQ(Culture::Current(), Culture::Invariant());
    Culture tr = Culture::FromName("tr-TR");
    EXPECT_TRUE(tr.turkishCasing());
    EXPECT_EQ(tr.decimalSeparator(), ",");
    EXPECT_EQ(Culture::FromName("de_DE").decimalSeparator(), ",");
    EXPECT_EQ(Culture::FromName("en-US").decimalSeparator(), ".");
    EXPECT_FALSE(Culture::FromName("en-US").turkishCasing());
    // An unknown name falls back to the point instead of failing.
    EXPECT_EQ(Culture::FromName("xx").decimalSeparator(), ".");
    {
        Culture::Scope scope(tr);
        EXPECT_EQ(Culture::Current().name(), "tr-TR");
        EXPECT_EQ(ToUpper("i", Culture::Current()), "İ");
    }
    EXPECT_EQ(Culture::Current(), Culture::Invariant());
}
