// The dwarf, elf and orc definitions and the sample component that shows them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/time/SimulatedClock.h"
#include "game/names/DwarfDeepstoneNameGenerator.h"
#include "game/names/DwarfNames.h"
#include "game/names/ElfNameGenerator.h"
#include "game/names/ElfNames.h"
#include "game/names/EngineRandom.h"
#include "game/names/FantasyNameGenerator.h"
#include "game/names/HumanNameGenerator.h"
#include "game/names/OrcNameGenerator.h"
#include "game/names/OrcNames.h"
#include "tests/game/names/ScriptedRandom.h"
#include "tests/support/CallbackFailures.h"

namespace {

using game::RandomGenerator::Sample::Scripts::FantasyNameGenerator;
using game::RandomGenerator::Scripts::Definition;
using game::RandomGenerator::Scripts::EngineRandom;
using game::RandomGenerator::Scripts::MarkovMode;
using game::RandomGenerator::Scripts::Mode;
using game::RandomGenerator::Scripts::PartDefinition;
using namespace game::RandomGenerator::Scripts::FantasyNameGenerators;
using Strings = std::vector<std::string>;

// Compares the dwarf, elf and orc word lists with expected counts and settings, then generates
// names from them, first through the definitions and then through a component that writes to its
// text field. The parts are static and cache their generators along with the random source that
// built them, so the fixture resets the runtime before and after each test. The component tests
// add a simulated clock, because the component needs a frame before it can make a name.
class FurtherDefinitionsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Runtime::Get().Reset(); }
    void TearDown() override {
        ExpectCallbackFailures();
        engine::Runtime::Get().Reset();
    }
};

TEST_F(FurtherDefinitionsTest, PartsHoldTheirListsModesAndLimits) {
    struct Case {
        const char* what;
        PartDefinition& part;
        // Key and word count per list, in stored order. The order matters because a drawn type key
        // is an index: for the orc forename 0 is "Male" and 1 is "Female".
        std::vector<std::pair<std::string, std::size_t>> lists;
        Mode mode;
        int maxLength;
    };
    const Case cases[] = {
        {"dwarf forename",
         DwarfDeepstoneNameGenerator::s_forename(),
         {{"Neutral", 51}},
         Mode::MarkovOrItem,
         12},
        {"dwarf prefix adjective", DwarfNames::PrefixAdjective(), {{"Neutral", 45}}, Mode::Item, 10},
        {"dwarf suffix noun", DwarfNames::SuffixNoun(), {{"Neutral", 43}}, Mode::Item, 10},
        {"dwarf prefix noun", DwarfNames::PrefixNoun(), {{"Neutral", 33}}, Mode::Item, 10},
        {"dwarf suffix adjective", DwarfNames::SuffixAdjective(), {{"Neutral", 34}}, Mode::MarkovOrItem, 12},
        {"elf prefix consonant", ElfNames::ForenamePrefixConsonant(), {{"Neutral", 64}}, Mode::Item, 10},
        {"elf prefix vowel", ElfNames::ForenamePrefixVowel(), {{"Neutral", 36}}, Mode::Item, 10},
        {"elf suffix vowel", ElfNames::ForenameSuffixVowel(), {{"Neutral", 130}}, Mode::Item, 10},
        {"elf suffix consonant", ElfNames::ForenameSuffixConsonant(), {{"Neutral", 92}}, Mode::Item, 10},
        {"elf surname", ElfNames::Surname(), {{"Neutral", 47}}, Mode::MarkovOrItem, 12},
        {"orc forename", OrcNames::Forename(), {{"Male", 737}, {"Female", 539}}, Mode::MarkovOrItem, 10},
        {"orc surname prefix", OrcNames::SurnamePrefix(), {{"Male", 1}, {"Female", 1}}, Mode::Item, 10},
        {"orc surname", OrcNames::Surname(), {{"Neutral", 314}}, Mode::Item, 10},
    };
    // MatchesRegex must match the whole string, so this also rejects empty words, capitals, spaces
    // and hyphens.
    const char* const letters = "[a-z]+";
    for (const Case& c : cases) {
        // Fatal on a mismatch, because the loop below uses the expected lists' indexes on the
        // part's own source.
        ASSERT_EQ(c.part.source().Count(), c.lists.size()) << c.what;
        for (std::size_t i = 0; i < c.lists.size(); ++i) {
            const auto& [key, words] = c.part.source().At(i);
            EXPECT_EQ(key, c.lists[i].first) << c.what;
            EXPECT_EQ(words.size(), c.lists[i].second) << c.what;
            EXPECT_TRUE(std::is_sorted(words.begin(), words.end())) << c.what;
            // adjacent_find sees only equal neighbours, so it proves the list free of repeats only
            // together with the sort check above.
            EXPECT_EQ(std::adjacent_find(words.begin(), words.end()), words.end()) << c.what;
            for (const std::string& w : words)
                EXPECT_THAT(w, ::testing::MatchesRegex(letters)) << c.what << ": " << w;
        }
        EXPECT_EQ(c.part.mode(), c.mode) << c.what;
        EXPECT_EQ(c.part.maxLength(), c.maxLength) << c.what;
        EXPECT_EQ(c.part.markovOrder(), 2) << c.what;
        EXPECT_EQ(c.part.markovMode(), MarkovMode::Word) << c.what;
    }
    // The table only counts one word per key. These two lines fix the words themselves, which the
    // "gr[oa]" shape of orc names relies on.
    EXPECT_EQ(*OrcNames::SurnamePrefix().source().Find("Male"), Strings{"gro"});
    EXPECT_EQ(*OrcNames::SurnamePrefix().source().Find("Female"), Strings{"gra"});
}

// The elf forename joins a prefix and a suffix at a consonant-vowel seam, one way or the other.
TEST_F(FurtherDefinitionsTest, ElfForenamePiecesMeetAtAConsonantAndAVowel) {
    // "y" counts as a vowel here, so a prefix ending in "y" belongs in the vowel list.
    const auto vowel = [](char c) { return std::string_view("aeiouy").find(c) != std::string_view::npos; };
    // The four loops form two pairs: a prefix ending in a consonant goes with a suffix starting
    // with a vowel, and the last two loops check the reverse. back() and front() need non-empty
    // words.
    for (const std::string& w : *ElfNames::ForenamePrefixConsonant().source().Find("Neutral"))
        EXPECT_FALSE(vowel(w.back())) << w;
    for (const std::string& w : *ElfNames::ForenameSuffixVowel().source().Find("Neutral"))
        EXPECT_TRUE(vowel(w.front())) << w;
    for (const std::string& w : *ElfNames::ForenamePrefixVowel().source().Find("Neutral"))
        EXPECT_TRUE(vowel(w.back())) << w;
    for (const std::string& w : *ElfNames::ForenameSuffixConsonant().source().Find("Neutral"))
        EXPECT_FALSE(vowel(w.front())) << w;
}

TEST_F(FurtherDefinitionsTest, NamesHaveTheirDefinitionsPatterns) {
    DwarfDeepstoneNameGenerator dwarf;
    ElfNameGenerator elf;
    OrcNameGenerator orc;
    struct Case {
        // A reference to the base type lets one table hold three different generator classes
        // without slicing them.
        const Definition& definition;
        const char* name;
        // Entries inside the single "Forename Surname" format. Dwarf and elf have two each, and
        // both entries must share the same pattern.
        std::size_t entries;
        const char* pattern;
        // "{1}{2}" has no separator, so two dwarf parts read as one surname; for the elf, "{0}{1}"
        // makes one forename. Each of those shapes therefore has exactly one space.
        const char* shape;
    };
    const Case cases[] = {
        {dwarf, "Dwarf (Deepstone)", 2, "{0} {1}{2}", "[a-z]+ [a-z]+"},
        {elf, "Elf", 2, "{0}{1} {2}", "[a-z]+ [a-z]+"},
        {orc, "Orc", 1, "{0} {1}-{2}", "[a-z]+ gr[oa]-[a-z]+"},
    };
    // One seeded source serves all three definitions in turn, so the names are repeatable but
    // depend on the order of the cases.
    auto random = std::make_shared<EngineRandom>(2024);
    for (const Case& c : cases) {
        EXPECT_EQ(c.definition.name(), c.name);
        EXPECT_EQ(c.definition.supportedTypes(), Strings{"Neutral"});
        ASSERT_EQ(c.definition.definitionFormats().size(), 1u);
        EXPECT_EQ(c.definition.definitionFormats()[0].name(), "Forename Surname");
        ASSERT_EQ(c.definition.definitionFormats()[0].formats().size(), c.entries);
        for (const auto& entry : c.definition.definitionFormats()[0].formats())
            EXPECT_EQ(entry.Item1(), c.pattern);
        for (int i = 0; i < 200; ++i) {
            const std::string name = c.definition.Generate(random);
            EXPECT_THAT(name, ::testing::MatchesRegex(c.shape)) << c.name << ": " << name;
        }
    }
}

// Each orc part draws its own type key: a male forename can carry "gra".
TEST_F(FurtherDefinitionsTest, OrcForenameAndSurnamePrefixDrawTheirTypesApart) {
    OrcNameGenerator orc;
    // The values in order: format 0, entry 0, forename key 0 (Male), mode 1 (Item), word 0, prefix
    // key 1 (Female, so "gra"), its only word, surname key 0, word 0.
    auto random = ScriptedRandom::Make({0, 0, 0, 1, 0, 1, 0, 0, 0});
    const std::string name = orc.Generate(random);
    const Strings& male = *OrcNames::Forename().source().Find("Male");
    const Strings& surnames = *OrcNames::Surname().source().Find("Neutral");
    EXPECT_EQ(name, male.front() + " gra-" + surnames.front());
    // "Next(0, 2)" appears once because only the forename is MarkovOrItem; the two Item parts go
    // straight from key to word.
    EXPECT_EQ(random->draws, (Strings{"Next(1)", "Next(1)", "Next(2)", "Next(0, 2)", "Next(737)", "Next(2)",
                                      "Next(1)", "Next(1)", "Next(314)"}));
}

class SampleTest : public FurtherDefinitionsTest {
  protected:
    // The component has not started when this returns. A test must run a clock frame before it
    // expects a name.
    engine::Ref<FantasyNameGenerator> MakeSample() {
        return engine::GameObject::Create("Sample")->AddComponent<FantasyNameGenerator>();
    }
    // As a member it is built before SetUp runs and destroyed after TearDown, so it spans both
    // resets.
    engine::SimulatedClock clock_;
};

TEST_F(SampleTest, ShowsTheLabelAndANameInStoredCase) {
    // Seeded before the frame that runs Start, so whatever is drawn from the engine's random
    // repeats between runs.
    engine::math::Random::Seed(11);
    auto sample = MakeSample();
    clock_.Frame();  // Start: the random source
    // The label is both the argument and the start of the text. Its parentheses are escaped in the
    // shape, where they would otherwise form a regex group.
    const std::pair<const char*, const char*> cases[] = {
        {"Dwarf (Deepstone)", "Dwarf \\(Deepstone\\): [a-z]+ [a-z]+"},
        {"Elf", "Elf: [a-z]+ [a-z]+"},
        {"Human", "Human: [a-z]+ [a-z]+"},
        {"Orc", "Orc: [a-z]+ gr[oa]-[a-z]+"},
    };
    for (const auto& [label, shape] : cases) {
        sample->GenerateName(label);
        EXPECT_THAT(sample->text, ::testing::MatchesRegex(shape)) << sample->text;
    }
}

TEST_F(SampleTest, AnUnknownLabelOrACallBeforeTheFirstFrameChangesNothing) {
    auto sample = MakeSample();
    sample->text = "before";
    engine::log::Capture log;
    // "Orc" is a valid label, so only the missing frame can be the reason that nothing changes.
    sample->GenerateName("Orc");
    EXPECT_EQ(sample->text, "before");
    EXPECT_TRUE(log.ContainsSubstring("before its first frame"));
    clock_.Frame();
    sample->GenerateName("Goblin");
    // Labels are matched with case: "orc" is as unknown as "Goblin", although "Orc" exists.
    sample->GenerateName("orc");
    EXPECT_EQ(sample->text, "before");
}

// The sample's human definition shares the facade's parts: a name from a destroyed sample leaves
// generators that draw from its source, which they keep alive.
TEST_F(SampleTest, GeneratorsOutliveTheSampleThatBuiltThem) {
    auto sample = MakeSample();
    clock_.Frame();
    sample->GenerateName("Human");
    engine::Object::Destroy(sample->gameObject());
    clock_.Frame();
    HumanNameGenerator human;
    // Only non-emptiness is checked. Seed 3 supplies the format, entry, keys and mode, but words
    // from generators already built come from the sample's source, so the exact name is not fixed
    // by this seed.
    EXPECT_FALSE(human.Generate(std::make_shared<EngineRandom>(3)).empty());
}

}  // namespace
