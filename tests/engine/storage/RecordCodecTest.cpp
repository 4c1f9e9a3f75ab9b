/*
 * Pins the exact JSON text that the record codec writes and the rules by which it reads text back.
 * Sample records list their members through a Reflect template, which the codec drives with its
 * own visitor for both directions. Most tests write a record, read the text into a fresh one and
 * write again, because the records have no equality operator. The failure tests fill the record
 * first and compare its text before and after, so a partly applied read shows up.
 */
#include "engine/storage/RecordCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/NumberText.h"

using engine::RecordCodec;
using engine::RecordReadResult;

namespace {

// The shapes of the game's progress record and random-level bags.
struct StructMapRnd {
    std::vector<int> IdMapsRnd;
    int IdMapBonus = -1;
    template <class V>
    void Reflect(V& v) {
        // The order of these calls is the order of members in the written text, and the strings
        // are the names stored there. Changing either changes the expected texts below.
        v("IdMapsRnd", IdMapsRnd);
        v("IdMapBonus", IdMapBonus);
    }
};

// Covers plain integers followed by three nested records, which are written inline as objects.
struct DataGame {
    int LevelUnlock = 0, LevelCurrent = 0, CountBall = 0, CountTicket = 0, CountKey = 0, Coin = 0,
        CountSkip = 0;
    StructMapRnd PreviousLevelRnd, CurrentLevelRnd, NextLevelRnd;
    template <class V>
    void Reflect(V& v) {
        v("LevelUnlock", LevelUnlock);
        v("LevelCurrent", LevelCurrent);
        v("CountBall", CountBall);
        v("CountTicket", CountTicket);
        v("CountKey", CountKey);
        v("Coin", Coin);
        v("CountSkip", CountSkip);
        v("PreviousLevelRnd", PreviousLevelRnd);
        v("CurrentLevelRnd", CurrentLevelRnd);
        v("NextLevelRnd", NextLevelRnd);
    }
};

struct DataRandomLevel {
    std::vector<int> IdStartMap, IdMiddleMap, IdEndleMap, IdBonusMap;
    template <class V>
    void Reflect(V& v) {
        v("IdStartMap", IdStartMap);
        v("IdMiddleMap", IdMiddleMap);
        v("IdEndleMap", IdEndleMap);
        v("IdBonusMap", IdBonusMap);
    }
};

// Everything else a record may hold: an int-keyed dictionary of nested records, floats,
// tick counts, an enum, text, a nullable nested record, and two names differing in case.
enum class Offer { None = 0, Coin = 1, Ads = 2 };

// Built by position as DataBall{Id, IsUnlock, Value}, so reordering the fields silently changes
// the test data.
struct DataBall {
    int Id = 0;
    bool IsUnlock = false;
    float Value = 0.0f;
    template <class V>
    void Reflect(V& v) {
        v("Id", Id);
        v("IsUnlock", IsUnlock);
        v("Value", Value);
    }
};

struct Mixed {
    // JSON member names are strings, so the int keys are written in quotes, such as "-3", and
    // parsed back as integers.
    std::map<int, DataBall> Data;
    std::int64_t TimeOffer = 0;
    float Ratio = 0.0f;
    double Precise = 0.0;
    Offer Kind = Offer::None;
    std::string Name;
    // Written as null when empty, unlike a plain nested record, for which null is an error.
    std::optional<StructMapRnd> Extra;
    int Value = 0;
    int value = 0;
    template <class V>
    void Reflect(V& v) {
        v("Data", Data);
        v("TimeOffer", TimeOffer);
        v("Ratio", Ratio);
        v("Precise", Precise);
        v("Kind", Kind);
        v("Name", Name);
        v("Extra", Extra);
        // Value has to come before value: a name such as "VALUE" matches neither exactly and goes
        // to the first listed.
        v("Value", Value);
        v("value", value);
    }
};

// Builds the expected array text: Range(3) gives "[0,1,2]" and Range(0) gives "[]".
std::string Range(int count) {
    std::string s = "[";
    for (int i = 0; i < count; ++i) s += (i ? "," : "") + std::to_string(i);
    return s + "]";
}

// Lets floats be compared by pattern, so a lost sign on zero counts as a difference.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

TEST(RecordCodec, ProgressRecordTextForDefaultsAndPlayedValues) {
    DataGame game;
    EXPECT_EQ(
        RecordCodec::Write(game),
        R"({"LevelUnlock":0,"LevelCurrent":0,"CountBall":0,"CountTicket":0,"CountKey":0,"Coin":0,)"
        R"("CountSkip":0,"PreviousLevelRnd":{"IdMapsRnd":[],"IdMapBonus":-1},)"
        R"("CurrentLevelRnd":{"IdMapsRnd":[],"IdMapBonus":-1},"NextLevelRnd":{"IdMapsRnd":[],"IdMapBonus":-1}})");

    game.LevelUnlock = game.LevelCurrent = 86;
    game.CountBall = 5;
    game.CountTicket = 12;
    game.CountKey = 3;
    game.Coin = -40;
    game.CountSkip = 2;
    game.PreviousLevelRnd.IdMapsRnd = {4, 17, 30};
    game.CurrentLevelRnd.IdMapBonus = 5;
    // The repeated 0 checks that a list keeps duplicates and order.
    game.NextLevelRnd.IdMapsRnd = {0, 0, 35};
    const std::string text =
        R"({"LevelUnlock":86,"LevelCurrent":86,"CountBall":5,"CountTicket":12,"CountKey":3,"Coin":-40,)"
        R"("CountSkip":2,"PreviousLevelRnd":{"IdMapsRnd":[4,17,30],"IdMapBonus":-1},)"
        R"("CurrentLevelRnd":{"IdMapsRnd":[],"IdMapBonus":5},"NextLevelRnd":{"IdMapsRnd":[0,0,35],"IdMapBonus":-1}})";
    EXPECT_EQ(RecordCodec::Write(game), text);

    DataGame back;
    ASSERT_TRUE(RecordCodec::Read(text, back));
    // Writing the copy again compares every reflected member at once.
    EXPECT_EQ(RecordCodec::Write(back), text);
}

TEST(RecordCodec, RandomLevelBagsText) {
    DataRandomLevel bags;
    EXPECT_EQ(RecordCodec::Write(bags),
              R"({"IdStartMap":[],"IdMiddleMap":[],"IdEndleMap":[],"IdBonusMap":[]})");
    for (int i = 0; i < 35; ++i) bags.IdStartMap.push_back(i);
    for (int i = 0; i < 18; ++i) bags.IdMiddleMap.push_back(i);
    for (int i = 0; i < 36; ++i) bags.IdEndleMap.push_back(i);
    bags.IdBonusMap = {6, 2};
    const std::string text = R"({"IdStartMap":)" + Range(35) + R"(,"IdMiddleMap":)" + Range(18) +
                             R"(,"IdEndleMap":)" + Range(36) + R"(,"IdBonusMap":[6,2]})";
    EXPECT_EQ(RecordCodec::Write(bags), text);

    DataRandomLevel back;
    back.IdBonusMap = {9, 9, 9};  // a vector takes exactly the text's items
    ASSERT_TRUE(RecordCodec::Read(text, back));
    EXPECT_EQ(RecordCodec::Write(back), text);
}

TEST(RecordCodec, DictionariesFloatsTicksEnumsAndText) {
    Mixed m;
    EXPECT_EQ(RecordCodec::Write(m),
              R"({"Data":{},"TimeOffer":0,"Ratio":0.0,"Precise":0.0,"Kind":0,"Name":"","Extra":null,)"
              R"("Value":0,"value":0})");

    // The keys go in as 7, 0, -3, but std::map sorts them, so the text lists -3, 0, 7.
    m.Data[7] = DataBall{7, false, 2.5f};
    m.Data[0] = DataBall{0, true, 10.0f};
    m.Data[-3] = DataBall{-3, false, 0.1f};
    m.TimeOffer = 638000000000000123;  // a local moment in the 2020s, in ticks
    m.Ratio = 1e-7f;
    m.Precise = 0.1;
    m.Kind = Offer::Ads;
    m.Name = "say \"hi\"\\\n\t\x01 ünï";
    m.Extra = StructMapRnd{{1, 2, 3}, -1};
    const std::string text =
        R"({"Data":{"-3":{"Id":-3,"IsUnlock":false,"Value":0.1},"0":{"Id":0,"IsUnlock":true,"Value":10.0},)"
        R"("7":{"Id":7,"IsUnlock":false,"Value":2.5}},"TimeOffer":638000000000000123,"Ratio":0.0000001,)"
        R"("Precise":0.1,"Kind":2,"Name":"say \"hi\"\\\n\t\u0001 ünï","Extra":{"IdMapsRnd":[1,2,3],"IdMapBonus":-1},)"
        R"("Value":0,"value":0})";
    EXPECT_EQ(RecordCodec::Write(m), text);

    Mixed back;
    ASSERT_TRUE(RecordCodec::Read(text, back));
    EXPECT_EQ(RecordCodec::Write(back), text);
    EXPECT_EQ(back.TimeOffer, 638000000000000123);
    // If the key were missing, operator[] would add a default entry whose Value is 0, and the
    // comparison would fail.
    EXPECT_EQ(Bits(back.Data[-3].Value), Bits(0.1f));
    EXPECT_EQ(Bits(back.Ratio), Bits(1e-7f));
}

TEST(RecordCodec, FloatsUseTheShortestPlainDecimalForm) {
    // Floats near 123456792 are 8 apart, so the digits 12345679 already identify the value; the
    // last place is padded with 0, and 123456790.0 parses back to the same float. Exponents are
    // never used, which makes the smallest denormal a long run of zeros ending in 1.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {10.0f, "10.0"},
        {2.5f, "2.5"},
        {0.1f, "0.1"},
        {-1.75f, "-1.75"},
        {1e-7f, "0.0000001"},
        {123456792.0f, "123456790.0"},
        {1e30f, "1000000000000000000000000000000.0"},
        {std::numeric_limits<float>::denorm_min(), "0.000000000000000000000000000000000000000000001"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(engine::NumberText::Plain(value), text);
        EXPECT_EQ(Bits(*engine::NumberText::ParseFloat(text)), Bits(value)) << text;
    }
    // Non-finite values have no JSON number; they are written as strings and read back.
    Mixed m;
    m.Ratio = std::numeric_limits<float>::infinity();
    m.Precise = std::numeric_limits<double>::quiet_NaN();
    const std::string text = RecordCodec::Write(m);
    EXPECT_NE(text.find(R"("Ratio":"Infinity","Precise":"NaN")"), std::string::npos) << text;
    Mixed back;
    ASSERT_TRUE(RecordCodec::Read(text, back));
    EXPECT_EQ(back.Ratio, std::numeric_limits<float>::infinity());
    // Only NaN differs from itself, so this holds just when NaN was read back.
    EXPECT_NE(back.Precise, back.Precise);
}

TEST(RecordCodec, EveryFiniteFloatPatternRoundTripsExactly) {
    // A fixed start makes every run test the same patterns. The unsigned arithmetic wraps at 2^32,
    // and with this multiplier and increment the sequence visits all 2^32 values before repeating,
    // so no pattern is tested twice.
    std::uint32_t bits = 12345;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        // An exponent field of all ones means infinity or NaN; those are written as strings and
        // are tested above. The generator has already advanced, so skipping cannot stall the loop.
        if ((bits & 0x7F800000u) == 0x7F800000u) continue;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        DataBall ball;
        ball.Value = f;
        DataBall back;
        ASSERT_TRUE(RecordCodec::Read(RecordCodec::Write(ball), back));
        ASSERT_EQ(Bits(back.Value), bits) << RecordCodec::Write(ball);
    }
}

TEST(RecordCodec, ReadingMatchesNamesIgnoresUnknownsAndKeepsDefaults) {
    DataGame game;
    // Values unlike the defaults, so a member reset by the read can be told from one left alone.
    game.Coin = 77;
    game.NextLevelRnd.IdMapsRnd = {1, 2, 3};
    // Older text: no window members; other letter case; members the record lacks.
    ASSERT_TRUE(RecordCodec::Read(
        R"({"levelunlock":4,"LEVELCURRENT":5,"Gems":{"a":[1,{}]},"CountBall":2,"Unknown":null})", game));
    EXPECT_EQ(game.LevelUnlock, 4);
    EXPECT_EQ(game.LevelCurrent, 5);
    EXPECT_EQ(game.CountBall, 2);
    EXPECT_EQ(game.Coin, 77);
    EXPECT_EQ(game.NextLevelRnd.IdMapsRnd, (std::vector<int>{1, 2, 3}));

    // A nested record is filled in place: its absent members stay.
    ASSERT_TRUE(RecordCodec::Read(R"({"NextLevelRnd":{"IdMapBonus":6}})", game));
    EXPECT_EQ(game.NextLevelRnd.IdMapsRnd, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(game.NextLevelRnd.IdMapBonus, 6);

    // Exact names win over other case; otherwise the first member that matches ignoring case.
    Mixed m;
    m.Data[1] = DataBall{1, true, 0.5f};
    // "value" matches exactly; "VALUE" has no exact match and falls to Value, listed first; "data"
    // finds Data the same way. Kind takes the enum's number, and the integer 3 is accepted for a
    // double.
    ASSERT_TRUE(RecordCodec::Read(R"({"value":1,"VALUE":2,"data":{"7":{"Id":7}},"Kind":1,"Precise":3})", m));
    EXPECT_EQ(m.value, 1);
    EXPECT_EQ(m.Value, 2);
    EXPECT_EQ(m.Kind, Offer::Coin);
    EXPECT_EQ(m.Precise, 3.0);
    // The dictionary is filled in place too.
    ASSERT_EQ(m.Data.size(), 2u);
    EXPECT_TRUE(m.Data[1].IsUnlock);
    EXPECT_EQ(m.Data[7].Id, 7);

    // Integral numbers written with a point fill integer members; null clears optional records.
    m.Extra = StructMapRnd{};
    // 6.4e17 is 640000000000000000 and -12.50e1 is -125, both whole numbers despite the point and
    // exponent.
    ASSERT_TRUE(RecordCodec::Read(R"({"TimeOffer":6.4e17,"Extra":null,"Name":null,"Value":-12.50e1})", m));
    EXPECT_EQ(m.TimeOffer, 640000000000000000);
    EXPECT_EQ(m.Value, -125);
    // This number must not pass through a double: doubles of this size are 128 apart, and it would
    // become 638000000000000000.
    ASSERT_TRUE(RecordCodec::Read(R"({"TimeOffer":637999999999999999.000})", m));
    EXPECT_EQ(m.TimeOffer, 637999999999999999);
    EXPECT_FALSE(m.Extra.has_value());
    EXPECT_EQ(m.Name, "");
}

TEST(RecordCodec, BadTextFailsWithAMessageAndLeavesTheRecordAlone) {
    // Messages are matched as substrings. Paths join nested members with dots and count list items
    // from 0, so IdMapsRnd[1] is the "x". A number is quoted as written, 5e-1 and not 0.5. 3e9 is
    // whole but above the int maximum of 2147483647, so it is out of range rather than not an
    // integer.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "malformed record text"},
        {"not json", "malformed record text"},
        {R"({"LevelCurrent":3,"Coin":)", "malformed record text"},
        {R"({"LevelCurrent":3,"Coin":1,})", "malformed record text"},
        {R"({"Coin":1} trailing)", "malformed record text"},
        {"[1,2,3]", "the record: expected an object, found an array"},
        {"12", "the record: expected an object, found a number"},
        {R"({"Coin":"5"})", "member 'Coin': expected an integer, found a string"},
        {R"({"Coin":5.5})", "member 'Coin': expected an integer, found 5.5"},
        {R"({"Coin":5e-1})", "member 'Coin': expected an integer, found 5e-1"},
        {R"({"Coin":3e9})", "member 'Coin': the number 3e9 is out of range"},
        {R"({"Coin":3000000000})", "member 'Coin': the number 3000000000 is out of range"},
        {R"({"Coin":true})", "member 'Coin': expected an integer, found a boolean"},
        {R"({"CurrentLevelRnd":null})", "member 'CurrentLevelRnd': expected an object, found null"},
        {R"({"CurrentLevelRnd":{"IdMapsRnd":[1,"x"]}})",
         "member 'CurrentLevelRnd.IdMapsRnd[1]': expected an integer"},
        {R"({"NextLevelRnd":{"IdMapsRnd":{}}})",
         "member 'NextLevelRnd.IdMapsRnd': expected an array, found an object"},
    };
    for (const auto& c : cases) {
        DataGame game;
        // Several texts hold good values ahead of the bad part, such as the 1 before "x". The
        // preset list would reveal them if they were stored before the failure was found.
        game.Coin = 9;
        game.CurrentLevelRnd.IdMapsRnd = {1, 2, 3};
        const std::string before = RecordCodec::Write(game);
        const RecordReadResult r = RecordCodec::Read(c.text, game);
        EXPECT_EQ(r.status, RecordReadResult::Status::Failed) << c.text;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << " -> " << r.error;
        EXPECT_EQ(RecordCodec::Write(game), before) << c.text;
    }

    // A dictionary entry appears in the path by its key, as in Data[7].Value. 1e50 is valid JSON
    // and fits a double, but exceeds the float maximum of about 3.4e38.
    const struct {
        const char* text;
        const char* message;
    } mixedCases[] = {
        {R"({"Data":{"x":{}}})", "member 'Data': the member name 'x' is not an integer key"},
        {R"({"Data":{"7":{"Value":"a"}}})", "member 'Data[7].Value': expected a number, found a string"},
        {R"({"Ratio":1e50})", "member 'Ratio': the number 1e50 is out of range"},
        // Past 64 bits a tick count is out of range, never 0 or wrapped; exponents at the edge
        // of a 64-bit exponent are read without overflowing.
        {R"({"TimeOffer":1e19})", "member 'TimeOffer': the number 1e19 is out of range"},
        {R"({"TimeOffer":99999999999999999999})", "the number 99999999999999999999 is out of range"},
        {R"({"TimeOffer":-9223372036854775809})", "the number -9223372036854775809 is out of range"},
        {R"({"TimeOffer":1e40})", "the number 1e40 is out of range"},
        {R"({"TimeOffer":1e9223372036854775807})", "malformed record text: number overflow"},
        {R"({"TimeOffer":1.5e-9223372036854775808})", "expected an integer, found 1.5e-9223372036854775808"},
        {R"({"TimeOffer":5e-99999999999999999999999})",
         "expected an integer, found 5e-99999999999999999999999"},
        {R"({"Kind":"Ads"})", "member 'Kind': expected an integer, found a string"},
        {R"({"Name":5})", "member 'Name': expected a string, found a number"},
        {R"({"Data":{"1":{"IsUnlock":1}}})",
         "member 'Data[1].IsUnlock': expected true or false, found a number"},
    };
    for (const auto& c : mixedCases) {
        Mixed m;
        // Entry 1 is preset because one text targets it with a bad IsUnlock. The texts naming
        // other keys must not leave a new entry behind.
        m.Data[1] = DataBall{1, true, 0.5f};
        const std::string before = RecordCodec::Write(m);
        const RecordReadResult r = RecordCodec::Read(c.text, m);
        EXPECT_EQ(r.status, RecordReadResult::Status::Failed) << c.text;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << " -> " << r.error;
        EXPECT_EQ(RecordCodec::Write(m), before) << c.text;
    }
}

TEST(RecordCodec, IntegralNumbersAtTheEdgesReadExactly) {
    // Each value has to be worked out from its digits. As a double, 9.223372036854775807e18 rounds
    // up to 2^63 and no longer fits. 6400000000000000000000 is too large for 64 bits until e-4
    // brings it to 640000000000000000. Zero stays zero whatever its exponent.
    const struct {
        const char* text;
        std::int64_t ticks;
    } cases[] = {
        {R"({"TimeOffer":9223372036854775807})", INT64_MAX},
        {R"({"TimeOffer":-9223372036854775808})", INT64_MIN},
        {R"({"TimeOffer":9.223372036854775807e18})", INT64_MAX},
        {R"({"TimeOffer":-92233720368547758.08e2})", INT64_MIN},
        {R"({"TimeOffer":0e99999999999999999999})", 0},
        {R"({"TimeOffer":0.000e-9223372036854775808})", 0},
        {R"({"TimeOffer":6400000000000000000000e-4})", 640000000000000000},
    };
    for (const auto& c : cases) {
        Mixed m;
        // Starts at 7 so that the cases expecting 0 prove the member was written.
        m.TimeOffer = 7;
        const RecordReadResult r = RecordCodec::Read(c.text, m);
        EXPECT_TRUE(r.Ok()) << c.text << " -> " << r.error;
        EXPECT_EQ(m.TimeOffer, c.ticks) << c.text;
    }
}

TEST(RecordCodec, OversizedOrDeeplyNestedTextFailsBeforeItIsBuilt) {
    DataGame game;
    game.Coin = 9;
    const std::string before = RecordCodec::Write(game);
    // Valid JSON just over the limit: a long name list in an ignored member.
    std::string big = R"({"Coin":1,"Pad":")" + std::string(RecordCodec::kMaxTextBytes, 'x') + R"("})";
    // The padding alone fills the limit, so the braces and names around it push the text over. The
    // Coin before it must not be applied.
    RecordReadResult r = RecordCodec::Read(big, game);
    EXPECT_EQ(r.status, RecordReadResult::Status::Failed);
    EXPECT_NE(r.error.find("above the limit"), std::string::npos) << r.error;

    // The brackets balance and Pad is not a member of the record, so depth is the only ground for
    // refusal: unknown members are ignored but still count towards nesting.
    const std::string deep = R"({"Pad":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    r = RecordCodec::Read(deep, game);
    EXPECT_EQ(r.status, RecordReadResult::Status::Failed);
    EXPECT_NE(r.error.find("nested too deeply"), std::string::npos) << r.error;
    // One comparison covers both refused reads, since neither may change the record.
    EXPECT_EQ(RecordCodec::Write(game), before);
}

TEST(RecordCodec, TheTextNullIsReportedApart) {
    DataGame game;
    game.Coin = 3;
    // Blanks around the word are allowed. Null has its own status, so a caller can tell it from
    // broken text, yet the result still converts to false as a failure does.
    const RecordReadResult r = RecordCodec::Read(" null ", game);
    EXPECT_EQ(r.status, RecordReadResult::Status::Null);
    EXPECT_FALSE(r);
    EXPECT_EQ(game.Coin, 3);
}

TEST(RecordCodec, TruncatedTextNeverReadsAsARecord) {
    DataGame game;
    game.PreviousLevelRnd.IdMapsRnd = {4, 17, 30};
    game.Coin = 1234;
    const std::string text = RecordCodec::Write(game);
    // Runs through every proper prefix, from the empty text to the one lacking only the final
    // brace. None closes the outer object, so none may be accepted.
    for (size_t cut = 0; cut < text.size(); ++cut) {
        DataGame target;
        // The longest prefixes contain the complete "Coin":1234, so a value stored too early would
        // replace the -1.
        target.Coin = -1;
        EXPECT_EQ(RecordCodec::Read(text.substr(0, cut), target).status, RecordReadResult::Status::Failed)
            << cut;
        EXPECT_EQ(target.Coin, -1);
    }
}

TEST(RecordCodec, InvalidUtf8IsWrittenAsReplacementSoTheTextStaysReadable) {
    Mixed m;
    // The literal is split because \xffb would be taken as one hex escape. The byte ff never
    // occurs in UTF-8, and c3 opens a two-byte sequence that the string's end cuts short.
    m.Name = std::string("a\xff") + "b\xc3";
    const std::string text = RecordCodec::Write(m);
    Mixed back;
    ASSERT_TRUE(RecordCodec::Read(text, back));
    EXPECT_EQ(back.Name,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}
