// A part's word: the type key and mode draws, the per-part cache, the chain's retries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/names/Definition.h"
#include "game/names/PartDefinition.h"
#include "tests/game/names/ScriptedRandom.h"

namespace {

using game::RandomGenerator::Scripts::Definition;
using game::RandomGenerator::Scripts::DefinitionFormat;
using game::RandomGenerator::Scripts::MarkovMode;
using game::RandomGenerator::Scripts::Mode;
using game::RandomGenerator::Scripts::PartDefinition;
using Strings = std::vector<std::string>;

PartDefinition MaleFemale(Mode mode) {
    return PartDefinition({{"Male", {"ben", "tom"}}, {"Female", {"amy", "eva", "zoe"}}}, mode, 10,
                          MarkovMode::Word, 2);
}

TEST(PartDefinition, DrawsTheTypeKeyUnlessAKnownOneIsGivenThenTheModeThenTheWord) {
    struct Case {
        const char* what;
        Mode mode;
        std::optional<std::string_view> type;
        std::vector<double> script;
        std::string word;
        Strings draws;
    };
    const Case cases[] = {
        {"no type: drawn", Mode::Item, std::nullopt, {1, 2}, "zoe", {"Next(2)", "Next(3)"}},
        {"a known type: not drawn", Mode::Item, "Male", {1}, "tom", {"Next(2)"}},
        {"a type the part lacks: drawn", Mode::Item, "Neutral", {0, 0}, "ben", {"Next(2)", "Next(2)"}},
        {"MarkovOrItem, 1 is Item", Mode::MarkovOrItem, "Female", {1, 0}, "amy", {"Next(0, 2)", "Next(3)"}},
        {"MarkovOrItem, 0 is Markov",
         Mode::MarkovOrItem,
         "Female",
         {0, 0.0, 0.0, 0.0},
         "amy",
         {"Next(0, 2)", "NextDouble()", "NextDouble()", "NextDouble()"}},
    };
    for (const Case& c : cases) {
        PartDefinition part = MaleFemale(c.mode);
        auto random = ScriptedRandom::Make(c.script);
        EXPECT_EQ(part.GeneratePart(random, c.type), c.word) << c.what;
        EXPECT_EQ(random->draws, c.draws) << c.what;
    }
}

TEST(PartDefinition, ASingleTypeKeyIsStillDrawn) {
    PartDefinition part({{"Neutral", {"oak"}}}, Mode::Item);
    auto random = ScriptedRandom::Make({0, 0});
    EXPECT_EQ(part.GeneratePart(random, std::nullopt), "oak");
    EXPECT_EQ(random->draws, (Strings{"Next(1)", "Next(1)"}));
}

// Each (mode, type key) generator is built once, by the first call that needs it, and keeps the
// random source of that call: later calls draw the type and mode from their own source and the
// word from the first one.
TEST(PartDefinition, BuildsEachGeneratorOnceAndKeepsItsFirstSource) {
    PartDefinition part = MaleFemale(Mode::MarkovOrItem);
    auto first = ScriptedRandom::Make({0, 1, 1, 0});
    EXPECT_EQ(part.GeneratePart(first, std::nullopt), "tom");
    EXPECT_TRUE(part.HasGenerator("ItemMale"));
    EXPECT_EQ(part.GeneratorCount(), 1u);

    auto second = ScriptedRandom::Make({0, 1});
    EXPECT_EQ(part.GeneratePart(second, std::nullopt), "ben");
    EXPECT_EQ(second->draws, (Strings{"Next(2)", "Next(0, 2)"}));
    EXPECT_EQ(first->draws, (Strings{"Next(2)", "Next(0, 2)", "Next(2)", "Next(2)"}));
    EXPECT_EQ(part.GeneratorCount(), 1u);

    auto third = ScriptedRandom::Make({1, 0, 0.0, 0.0, 0.0});
    EXPECT_EQ(part.GeneratePart(third, std::nullopt), "amy");
    EXPECT_TRUE(part.HasGenerator("MarkovFemale"));
    EXPECT_EQ(part.GeneratorCount(), 2u);

    part.ClearGenerators();
    EXPECT_EQ(part.GeneratorCount(), 0u);
}

// The chain below learns four words with one start each (weight 1/4: r 0.1 "ab", 0.3 "cd",
// 0.6 "lm", 0.9 "xy") and one production per run, so every attempt consumes a known script: a start
// pick and one pick per run. Running out of script, or script left over, fails the case.
TEST(PartDefinition, AChainWordIsTheFirstOf3To9LettersInTenAttemptsElseTheTenth) {
    const std::vector<double> ab = {0.1, 0.0};                                           // 2 letters
    const std::vector<double> xyz = {0.9, 0.0, 0.0};                                     // 3 letters
    const std::vector<double> nine = {0.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};      // "cdefghijk"
    const std::vector<double> ten = {0.6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};  // "lmnopqrstu"
    const auto attempts = [](std::initializer_list<std::vector<double>> words) {
        std::vector<double> out = {0};  // the type key
        for (const auto& w : words) out.insert(out.end(), w.begin(), w.end());
        return out;
    };
    struct Case {
        const char* what;
        std::vector<double> script;
        std::string word;
    };
    const Case cases[] = {
        {"9 letters qualify", attempts({nine}), "cdefghijk"},
        {"3 letters qualify", attempts({xyz}), "xyz"},
        {"too short, too long, then one that qualifies", attempts({ab, ten, ab, xyz}), "xyz"},
        {"none of ten: the tenth as it came", attempts({ab, ab, ab, ab, ab, ab, ab, ab, ab, ten}),
         "lmnopqrstu"},
        {"none of ten, the tenth too short", attempts({ten, ab, ab, ab, ab, ab, ab, ab, ab, ab}), "ab"},
    };
    for (const Case& c : cases) {
        PartDefinition part({{"Neutral", {"ab", "cdefghijk", "lmnopqrstu", "xyz"}}}, Mode::Markov, 10);
        auto random = ScriptedRandom::Make(c.script);
        EXPECT_EQ(part.GeneratePart(random, std::nullopt), c.word) << c.what;
        EXPECT_EQ(random->Left(), 0u) << c.what;
    }
}

// Lengths count 16-bit units, not bytes or code points: "éa" is 2 units (3 bytes) and never
// qualifies; "😀a" is 3 units (2 code points, 5 bytes) and does under a limit of 4.
TEST(PartDefinition, ChainLengthsCount16BitUnits) {
    PartDefinition shortWord({{"Neutral", {"éa"}}}, Mode::Markov, 10);
    auto random = ScriptedRandom::Make(std::vector<double>(1 + 10 * 2, 0.0));
    EXPECT_EQ(shortWord.GeneratePart(random, std::nullopt), "éa");
    EXPECT_EQ(random->Left(), 0u);  // all ten attempts

    PartDefinition pair({{"Neutral", {"😀a"}}}, Mode::Markov, 4);
    random = ScriptedRandom::Make(std::vector<double>(1 + 3, 0.0));
    EXPECT_EQ(pair.GeneratePart(random, std::nullopt), "😀a");  // 3 units: within 3 to limit - 1
    EXPECT_EQ(random->Left(), 0u);
}

}  // namespace
