// The two generators and their builders: what the chain learns, what it makes, the weighted pick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/names/ItemGeneratorBuilder.h"
#include "game/names/MarkovGeneratorBuilder.h"
#include "game/names/TextUnits.h"
#include "tests/game/names/ScriptedRandom.h"

namespace {

using game::RandomGenerator::Scripts::ToUtf16;
using game::RandomGenerator::Scripts::Utf16Length;
using game::RandomGenerator::Scripts::Generators::ItemGeneratorBuilder;
using game::RandomGenerator::Scripts::Generators::MarkovGeneratorBuilder;
using Row = MarkovGeneratorBuilder::Row;

std::vector<std::pair<char16_t, std::int32_t>> Entries(const Row& row) {
    return {row.begin(), row.end()};
}

TEST(MarkovGeneratorBuilder, AnnaLearnsOneStartAndThreeProductionsAndAlwaysComesBack) {
    auto random = ScriptedRandom::Make(std::vector<double>(4 * 20, 0.999));
    MarkovGeneratorBuilder builder(2, random);
    builder.Teach("anna");

    ASSERT_EQ(builder.StartingStrings().Count(), 1u);
    EXPECT_EQ(builder.StartingStrings().At(0).first, u"an");
    EXPECT_EQ(builder.StartingSum(), 1);
    ASSERT_EQ(builder.Productions().Count(), 3u);
    EXPECT_EQ(builder.Productions().At(0).first, u"an");
    EXPECT_EQ(Entries(builder.Productions().At(0).second),
              (std::vector<std::pair<char16_t, std::int32_t>>{{u'n', 1}}));
    EXPECT_EQ(builder.Productions().At(1).first, u"nn");
    EXPECT_EQ(Entries(builder.Productions().At(1).second),
              (std::vector<std::pair<char16_t, std::int32_t>>{{u'a', 1}}));
    EXPECT_EQ(builder.Productions().At(2).first, u"na");
    EXPECT_EQ(Entries(builder.Productions().At(2).second),
              (std::vector<std::pair<char16_t, std::int32_t>>{{MarkovGeneratorBuilder::kEndMarker, 1}}));

    auto generator = builder.ToGenerator();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(generator->Generate(), "anna");
    // One pick for the start and one per row: an, nn, na.
    EXPECT_EQ(random->Left(), 0u);
}

TEST(MarkovGeneratorBuilder, AWordOfAtMostOrderCharactersIsItsOwnStartAndEnds) {
    auto random = ScriptedRandom::Make({0.1, 0.9, 0.0});
    MarkovGeneratorBuilder builder(2, random, std::vector<std::string>{"a", "Ab"});
    EXPECT_EQ(builder.StartingStrings().At(0).first, u"a");
    EXPECT_EQ(builder.StartingStrings().At(1).first, u"ab");  // lower-cased by invariant rules
    EXPECT_EQ(Entries(*builder.Productions().Find(u"ab")),
              (std::vector<std::pair<char16_t, std::int32_t>>{{MarkovGeneratorBuilder::kEndMarker, 1}}));

    auto generator = builder.ToGenerator();
    // "a" is shorter than the order: the word stops at its start, after one draw.
    EXPECT_EQ(generator->Generate(), "a");
    EXPECT_EQ(generator->Generate(), "ab");
    EXPECT_EQ(random->Left(), 0u);
}

TEST(MarkovGeneratorBuilder, CountsEveryCopyAndWeighsAs32BitFloats) {
    MarkovGeneratorBuilder builder(2, ScriptedRandom::Make(),
                                   std::vector<std::string>{"abc", "abd", "abd", "xy"});
    EXPECT_EQ(builder.StartingSum(), 4);
    EXPECT_EQ(*builder.StartingStrings().Find(u"ab"), 3);
    EXPECT_EQ(Entries(*builder.Productions().Find(u"ab")),
              (std::vector<std::pair<char16_t, std::int32_t>>{{u'c', 1}, {u'd', 2}}));

    const auto starts = builder.NormalizeStartingString();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], (std::pair<std::u16string, float>{u"ab", 0.75f}));
    EXPECT_EQ(starts[1], (std::pair<std::u16string, float>{u"xy", 0.25f}));
    const auto row = MarkovGeneratorBuilder::Normalize(*builder.Productions().Find(u"ab"));
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0].second, 1.0f / 3.0f);
    EXPECT_EQ(row[1].second, 2.0f / 3.0f);
}

TEST(MarkovGeneratorBuilder, TheGeneratorIsASnapshot) {
    auto random = ScriptedRandom::Make({0.5, 0.5, 0.5, 0.5});
    MarkovGeneratorBuilder builder(2, random, std::vector<std::string>{"anna"});
    auto generator = builder.ToGenerator();
    builder.Teach("bob");
    EXPECT_EQ(generator->Generate(), "anna");
}

TEST(MarkovGeneratorBuilder, RunsCount16BitUnits) {
    // "😀" is two units: with order 2 it is one whole run, so "😀a" learns the start "😀" and the
    // production "😀" -> 'a'.
    MarkovGeneratorBuilder builder(2, ScriptedRandom::Make({0.0, 0.0, 0.0}), std::vector<std::string>{"😀a"});
    EXPECT_EQ(builder.StartingStrings().At(0).first, ToUtf16("😀"));
    EXPECT_EQ(Entries(*builder.Productions().Find(ToUtf16("😀"))),
              (std::vector<std::pair<char16_t, std::int32_t>>{{u'a', 1}}));
    EXPECT_EQ(builder.ToGenerator()->Generate(), "😀a");
    EXPECT_EQ(Utf16Length("😀a"), 3u);
    EXPECT_EQ(Utf16Length("éa"), 2u);
}

// The pick walks the 32-bit weights in order, subtracting in 64 bits, and returns the first item
// at which r reaches 0 or below; past the end it returns the last item.
TEST(MarkovGenerator, WeightedPickAtItsBoundaries) {
    const MarkovGeneratorBuilder::Weights<char16_t> items = {{u'a', 0.1f}, {u'b', 0.2f}, {u'c', 0.25f}};
    const double afterA = static_cast<double>(0.1f);
    const double afterB = afterA + static_cast<double>(0.2f);
    const double afterC = afterB + static_cast<double>(0.25f);
    struct Case {
        double r;
        char16_t key;
    };
    const Case cases[] = {
        {0.0, u'a'},
        {afterA, u'a'},  // exactly used up: r == 0
        {std::nextafter(afterA, 1.0), u'b'},
        {afterB, u'b'},
        {std::nextafter(afterB, 1.0), u'c'},
        {afterC, u'c'},
        {0.9, u'c'},  // the weights sum to less than the draw: the last item
    };
    for (const Case& c : cases) {
        auto random = ScriptedRandom::Make({c.r});
        MarkovGeneratorBuilder::MarkovGenerator generator(random, 2, {}, {});
        EXPECT_EQ(generator.WeightedRandom(items), c.key) << "r = " << c.r;
        EXPECT_EQ(random->draws, std::vector<std::string>{"NextDouble()"});
    }
}

TEST(ItemGenerator, PicksAmongDistinctWordsInFirstTaughtOrder) {
    auto random = ScriptedRandom::Make({0, 1, 2});
    ItemGeneratorBuilder builder(random, std::vector<std::string>{"oak", "ash", "oak"});
    builder.Teach("elm");
    builder.Teach("ash");
    auto generator = builder.ToGenerator();
    EXPECT_EQ(generator->Generate(), "oak");
    EXPECT_EQ(generator->Generate(), "ash");
    EXPECT_EQ(generator->Generate(), "elm");
    // Three distinct words: a word listed twice has the same chance as any other.
    EXPECT_EQ(random->draws, (std::vector<std::string>{"Next(3)", "Next(3)", "Next(3)"}));
}

TEST(ItemGenerator, WithoutWordsGivesNothingAndDrawsNothing) {
    auto random = ScriptedRandom::Make();
    EXPECT_EQ(ItemGeneratorBuilder::ItemGenerator(random, std::nullopt).Generate(), std::nullopt);
    EXPECT_EQ(ItemGeneratorBuilder(random).ToGenerator()->Generate(), std::nullopt);
    EXPECT_TRUE(random->draws.empty());
}

}  // namespace
