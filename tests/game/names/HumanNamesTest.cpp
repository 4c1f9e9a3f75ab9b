// The human definition, its stored word lists and the facade the game asks for names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/device/Culture.h"
#include "engine/log/Log.h"
#include "game/names/EngineRandom.h"
#include "game/names/HumanNameGenerator.h"
#include "game/names/HumanNames.h"
#include "game/names/NameGenerator.h"
#include "tests/game/names/ScriptedRandom.h"
#include "tests/support/CallbackFailures.h"

namespace {

using game::NameGenerator;
using game::RandomGenerator::Scripts::DefinitionFormat;
using game::RandomGenerator::Scripts::EngineRandom;
using game::RandomGenerator::Scripts::Mode;
using game::RandomGenerator::Scripts::PartDefinition;
using game::RandomGenerator::Scripts::FantasyNameGenerators::HumanNameGenerator;
using game::RandomGenerator::Scripts::FantasyNameGenerators::HumanNames;
using Strings = std::vector<std::string>;

// The static parts keep their generators, and with them the random source that built them, until
// a runtime reset: every test starts from a reset so its scripted source builds them.
class HumanNamesTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Runtime::Get().Reset(); }
    void TearDown() override {
        // Checked ahead of the reset, which also drops the cached generators and the scripted
        // source they hold.
        ExpectCallbackFailures();
        engine::Runtime::Get().Reset();
    }

    // The key must exist in the part, since the result of Find is dereferenced at once. The
    // reference points into the part's own list, not a copy.
    static const Strings& List(PartDefinition& part, const char* key) { return *part.source().Find(key); }
    // Turns a word into the value a script needs to pick it, as a double because scripts hold
    // doubles. "aaron" gives 0 in the male list and "young" gives 214 among the prefixes. A
    // missing word gives the list size, one past the last valid pick.
    static double IndexOf(PartDefinition& part, const char* key, const char* word) {
        const Strings& list = List(part, key);
        return static_cast<double>(std::find(list.begin(), list.end(), word) - list.begin());
    }
    static double Male(const char* w) { return IndexOf(HumanNames::Forename(), "Male", w); }
    static double Female(const char* w) { return IndexOf(HumanNames::Forename(), "Female", w); }
    static double Prefix(const char* w) { return IndexOf(HumanNames::SurnamePrefix(), "Neutral", w); }
    static double Suffix(const char* w) { return IndexOf(HumanNames::SurnameSuffix(), "Neutral", w); }
};

TEST_F(HumanNamesTest, TheFourListsAreStoredSortedDistinctAndLowerCaseAToZ) {
    struct Case {
        PartDefinition& part;
        const char* key;
        std::size_t count;
        // Bounds on stored words, separate from the part's maxLength of 10: that limit steers
        // chain words only, so an 11-letter male forename is still allowed as an item.
        std::size_t shortest, longest;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {HumanNames::Forename(), "Male", 128, 3, 11, "aaron", "zak"},
        {HumanNames::Forename(), "Female", 137, 3, 9, "abbie", "zoe"},
        {HumanNames::SurnamePrefix(), "Neutral", 215, 3, 9, "alpen", "young"},
        {HumanNames::SurnameSuffix(), "Neutral", 216, 3, 8, "arm", "wound"},
    };
    const char* const letters = "[a-z]+";
    for (const Case& c : cases) {
        const Strings& list = List(c.part, c.key);
        // Fatal on a wrong count, which also guarantees that front() and back() have a word to
        // return.
        ASSERT_EQ(list.size(), c.count) << c.key;
        EXPECT_EQ(list.front(), c.first);
        EXPECT_EQ(list.back(), c.last);
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << c.key;
        EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end()) << c.key << " holds a word twice";
        for (const std::string& w : list) {
            EXPECT_THAT(w, ::testing::MatchesRegex(letters)) << w;
            EXPECT_GE(w.size(), c.shortest) << w;
            EXPECT_LE(w.size(), c.longest) << w;
        }
    }
    // Letter for letter, the odd ones included.
    for (const char* w : {"nickle", "whit", "saur"}) EXPECT_LT(Prefix(w), 215) << w;
    // The scripts below depend on this order: a type key draw of 0 means Male and 1 means Female.
    EXPECT_EQ(HumanNames::Forename().source().At(0).first, "Male");
    EXPECT_EQ(HumanNames::Forename().source().At(1).first, "Female");
}

TEST_F(HumanNamesTest, PartsAreSetAsTheTableGives) {
    for (PartDefinition* part :
         {&HumanNames::Forename(), &HumanNames::SurnamePrefix(), &HumanNames::SurnameSuffix()}) {
        // The limit is exclusive for chain words: 10 accepts 3 to 9 letters, and after ten failed
        // attempts the tenth word is used anyway.
        EXPECT_EQ(part->maxLength(), 10);
        EXPECT_EQ(part->markovOrder(), 2);
        EXPECT_EQ(part->markovMode(), game::RandomGenerator::Scripts::MarkovMode::Word);
    }
    EXPECT_EQ(HumanNames::Forename().mode(), Mode::MarkovOrItem);
    // Surnames are two stored words, never chain words, which gives 215 * 216 = 46440 possible
    // pairs.
    EXPECT_EQ(HumanNames::SurnamePrefix().mode(), Mode::Item);
    EXPECT_EQ(HumanNames::SurnameSuffix().mode(), Mode::Item);

    HumanNameGenerator human;
    EXPECT_EQ(human.name(), "Human");
    EXPECT_EQ(human.supportedTypes(), Strings{"Neutral"});
    ASSERT_EQ(human.definitionFormats().size(), 1u);
    EXPECT_EQ(human.definitionFormats()[0].name(), "Forename Surname");
    ASSERT_EQ(human.definitionFormats()[0].formats().size(), 1u);
    EXPECT_EQ(human.definitionFormats()[0].formats()[0].Item1(), "{0} {1}{2}");
}

// The draws of one human name in their order: format, entry, then per part the type key (unless a
// known one is given), the mode (the forename only) and the word.
TEST_F(HumanNamesTest, DrawsComeInTheDefinitionsOrder) {
    struct Case {
        const char* what;
        // A flag and not a pointer, because the generator that owns the format is only created
        // inside the loop, after this table is built.
        bool ownFormat;
        std::optional<std::string_view> type;
        std::vector<double> script;
        std::string name;
        Strings draws;
    };
    // The surname's draws: a key and a word for the prefix, then the same for the suffix. A single
    // key is still drawn, hence the two "Next(1)".
    const Strings itemTail = {"Next(1)", "Next(215)", "Next(1)", "Next(216)"};
    // The head is taken by value, so appending to it leaves the shared tail unchanged for the next
    // case.
    const auto with = [](Strings head, const Strings& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // In the chain case "aaron" uses five picks at order 2: one for the start "aa", then one each
    // for the runs "aa", "ar", "ro" and "on", the last giving the end marker. Five letters
    // qualify, so there is no second attempt. In the last case "Male" saves the forename's key
    // draw, but the surname parts have only "Neutral" and still draw theirs.
    const Case cases[] = {
        {"an item forename is one draw",
         false,
         std::nullopt,
         {0, 0, 0, 1, Male("aaron"), 0, Prefix("amber"), 0, Suffix("arrow")},
         "aaron amberarrow",
         with({"Next(1)", "Next(1)", "Next(2)", "Next(0, 2)", "Next(128)"}, itemTail)},
        {"a stored forename may have 11 letters",
         false,
         std::nullopt,
         {0, 0, 0, 1, Male("christopher"), 0, Prefix("amber"), 0, Suffix("wood")},
         "christopher amberwood",
         with({"Next(1)", "Next(1)", "Next(2)", "Next(0, 2)", "Next(128)"}, itemTail)},
        {"a female forename, any surname",
         false,
         std::nullopt,
         {0, 0, 1, 1, Female("zoe"), 0, Prefix("iron"), 0, Suffix("wood")},
         "zoe ironwood",
         with({"Next(1)", "Next(1)", "Next(2)", "Next(0, 2)", "Next(137)"}, itemTail)},
        // With r = 0 every pick takes the first entry, which "aaron", the first word taught, put there.
        {"a chain forename: picks until its end marker",
         false,
         std::nullopt,
         {0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0, Prefix("amber"), 0, Suffix("arrow")},
         "aaron amberarrow",
         with({"Next(1)", "Next(1)", "Next(2)", "Next(0, 2)", "NextDouble()", "NextDouble()", "NextDouble()",
               "NextDouble()", "NextDouble()"},
              itemTail)},
        {"a given format is not drawn; a given type only where the part has it",
         true,
         "Male",
         {0, 1, Male("aaron"), 0, Prefix("amber"), 0, Suffix("arrow")},
         "aaron amberarrow",
         with({"Next(1)", "Next(0, 2)", "Next(128)"}, itemTail)},
    };
    for (const Case& c : cases) {
        // Without this, a later case would find the item generators built by an earlier one and
        // take its words from that case's used-up script. The indexes in the table are plain
        // numbers and survive the reset.
        engine::Runtime::Get().Reset();
        HumanNameGenerator human;
        auto random = ScriptedRandom::Make(c.script);
        const DefinitionFormat* format = c.ownFormat ? &human.definitionFormats()[0] : nullptr;
        EXPECT_EQ(human.Generate(random, format, c.type), c.name) << c.what;
        EXPECT_EQ(random->draws, c.draws) << c.what;
    }
}

TEST_F(HumanNamesTest, AForeignFormatIsReplacedByADrawnOne) {
    // Both objects have a format with the same name and pattern, so what counts is which
    // definition owns it.
    HumanNameGenerator human, other;
    auto random = ScriptedRandom::Make({0, 0, 0, 1, Male("adam"), 0, Prefix("ash"), 0, Suffix("arm")});
    EXPECT_EQ(human.Generate(random, &other.definitionFormats()[0]), "adam asharm");
    EXPECT_EQ(random->draws.front(), "Next(1)");
    // The format and the entry both draw "Next(1)", so the first draw alone cannot tell them
    // apart. Using up all nine values does: an accepted format would need only eight.
    EXPECT_EQ(random->Left(), 0u);
}

TEST_F(HumanNamesTest, DefinitionsShareThePartsAndSoTheirGenerators) {
    HumanNameGenerator a, b;
    // The first source builds the three item generators; its last three values are left for them.
    auto first =
        ScriptedRandom::Make({0, 0, 0, 1, 0, 0, 0, 0, 0, Male("jack"), Prefix("oat"), Suffix("keep")});
    // Nine values are used: format, entry, Male, Item, word 0, then key and word 0 for each
    // surname part. The indexes of "jack", "oat" and "keep" stay in the source.
    EXPECT_EQ(a.Generate(first), "aaron alpenarm");
    // The second definition finds them built: its own source gets format, entry, type keys and mode.
    auto second = ScriptedRandom::Make({0, 0, 0, 1, 0, 0});
    // The second source must also choose Male and Item to reach the same cached generator; another
    // key or mode would build a new one that draws from the second source.
    EXPECT_EQ(b.Generate(second), "jack oatkeep");
    EXPECT_EQ(second->Left(), 0u);
    EXPECT_EQ(first->Left(), 0u);
}

class NameFacadeTest : public HumanNamesTest {
  protected:
    void SetUp() override {
        // The override replaces the base SetUp, so the reset has to be called here, and before the
        // component is created so that it belongs to the new run.
        HumanNamesTest::SetUp();
        // Left without Init on purpose: the test for a missing Init uses it as it is, and the
        // others supply their own source.
        facade_ = engine::GameObject::Create("NameGenerator")->AddComponent<NameGenerator>();
    }
    // A name from a fresh run: the generators of an earlier name would keep drawing from its source.
    std::string Name(std::vector<double> script) {
        engine::Runtime::Get().Reset();
        // The reset ended the run that the previous component belonged to, so the member is
        // pointed at a new one.
        facade_ = engine::GameObject::Create("NameGenerator")->AddComponent<NameGenerator>();
        facade_->Init(ScriptedRandom::Make(std::move(script)));
        return facade_->GenerateName();
    }
    engine::Ref<NameGenerator> facade_;
};

TEST_F(NameFacadeTest, TitleCasesForenameAndSurnameOnce) {
    EXPECT_EQ(Name({0, 0, 0, 1, Male("aaron"), 0, Prefix("amber"), 0, Suffix("arrow")}), "Aaron Amberarrow");
    // The surname is cased as one joined word: "amber" and "wood" become "Amberwood", with no
    // capital at the seam.
    EXPECT_EQ(Name({0, 0, 1, 1, Female("amber"), 0, Prefix("amber"), 0, Suffix("wood")}), "Amber Amberwood");
    // The instance is the component from the latest Name call, which is also the one the member
    // holds.
    EXPECT_EQ(NameGenerator::Instance(), facade_);
}

TEST_F(NameFacadeTest, TitleCasingFollowsTheCurrentCulture) {
    const std::vector<double> isaacIronwood = {
        0, 0, 0, 1, Male("isaac"), 0, Prefix("iron"), 0, Suffix("wood")};
    {
        // The inner block ends the English scope before the Turkish one starts, so the two never
        // nest.
        engine::device::Culture::Scope english(engine::device::Culture::FromName("en-US"));
        EXPECT_EQ(Name(isaacIronwood), "Isaac Ironwood");
    }
    engine::device::Culture::Scope turkish(engine::device::Culture::FromName("tr-TR"));
    // Turkish upper-cases "i" to a dotted capital, U+0130, so the same draws give a name with
    // different first letters.
    EXPECT_EQ(Name(isaacIronwood), "\u0130saac \u0130ronwood");
}

TEST_F(NameFacadeTest, NamesHaveOneSpaceAndTwoCapitals) {
    NameGenerator::Instance()->Init(std::make_shared<EngineRandom>(42));
    // The forename has no minimum length here, because a chain word that fails all ten attempts is
    // used as it came. The surname joins two words of at least three letters.
    const char* const shape = "[A-Z][a-z]* [A-Z][a-z]+";
    for (int i = 0; i < 300; ++i) {
        const std::string name = NameGenerator::Instance()->GenerateName();
        EXPECT_THAT(name, ::testing::MatchesRegex(shape)) << name;
    }
}

TEST_F(NameFacadeTest, OneSeedGivesOneSequence) {
    const auto five = [] {
        // Each run needs its own reset; otherwise the second would reuse generators that draw from
        // the first run's source, which has already moved on.
        engine::Runtime::Get().Reset();
        auto facade = engine::GameObject::Create("NameGenerator")->AddComponent<NameGenerator>();
        facade->Init(std::make_shared<EngineRandom>(7));
        Strings names;
        for (int i = 0; i < 5; ++i) names.push_back(facade->GenerateName());
        return names;
    };
    // The two calls may be evaluated in either order, which is harmless since each starts from its
    // own reset and its own source with seed 7.
    EXPECT_EQ(five(), five());
}

TEST_F(NameFacadeTest, BeforeInitThereIsNoNameAndAnError) {
    engine::log::Capture log;
    // A missing source gives an empty string and a logged error, so a caller has to be ready for
    // an empty name.
    EXPECT_EQ(facade_->GenerateName(), "");
    EXPECT_TRUE(log.Contains("NameGenerator.GenerateName before Init: no name"));
}

}  // namespace
