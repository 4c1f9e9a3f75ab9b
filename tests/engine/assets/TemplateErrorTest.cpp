/*
 * Loads broken templates and checks what the resulting TemplateError says and what is left behind.
 * Cases() is a table of small JSON files with the expected file, JSON pointer and message start;
 * one test writes a row's files to a temporary content root, instantiates "Bad" and compares the
 * first issue. Two further tests cover the collecting of several issues in one error and the full
 * undo of a tree whose last reference fails. The content root, the loaded resources and the
 * journal outlive a single row, so the table test clears them between rows.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "AssetsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"

using namespace engine;
using namespace assets_test;

namespace {

namespace fs = std::filesystem;

// Each case writes its files into a fresh content root and loads "Bad".
struct ErrorCase {
    // Shown through SCOPED_TRACE, so a failing check tells which row it came from.
    const char* name;
    // "Bad" is the entry point; other keys are templates it reaches by name, such as "Inner".
    std::map<std::string, std::string> files;  // resource path -> JSON text
    std::string file;                          // the file the first issue names
    // JSON pointer from the top of that file, empty when the document as a whole is at fault. A
    // slash inside a key is escaped as ~1, so the override key "Nope/Deeper" is expected as
    // /overrides/Nope~1Deeper.
    std::string pointer;
    std::string message;  // the start of the message
};

// The nested template for the override rows. Its root has a Marker and its Body has no component,
// so an override of "." and Marker gets as far as checking the field, while one of Body and Probe
// fails on the component.
const char* kCoin = R"({"name": "Coin", "components": [{"type": "Marker"}], "children": [{"name": "Body"}]})";

// A count of zero or less gives an empty string. In the depth row, 300 openings followed by 300
// closings make valid JSON; one part opens an object and a list, so the text reaches 600 levels,
// well past the limit of 256.
std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// Rows with more than one file show where the blame falls: a fault inside a nested template is
// reported against that template, a wrong override against the file that overrides. In the cycle
// row Bad uses Loop and Loop uses Bad again, so the error sits at the reference in Loop that
// closes the ring.
std::vector<ErrorCase> Cases() {
    // The two oversized numbers are caught at different stages. 1e400 exceeds the largest double,
    // near 1.8e308, so the parser refuses it and the pointer is empty; 3000000000 is good JSON but
    // passes the int limit of 2147483647, so it fails at its own field.
    return {
        {"malformed JSON", {{"Bad", R"({"name": "X",)"}}, "Bad", "", "malformed JSON"},
        {"not an object", {{"Bad", "[1, 2]"}}, "Bad", "", "a template is a JSON object"},
        {"number too large for a double",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"speed": 1e400}}]})"}},
         "Bad",
         "",
         "malformed JSON: number overflow parsing '1e400'"},
        {"children nested too deeply",
         {{"Bad", Repeat(R"({"children": [)", 300) + Repeat("]}", 300)}},
         "Bad",
         "",
         "JSON nested deeper than 256 levels"},
        {"unknown member", {{"Bad", R"({"colour": 1})"}}, "Bad", "/colour", "unknown member 'colour'"},
        {"unknown component",
         {{"Bad", R"({"components": [{"type": "Nope"}]})"}},
         "Bad",
         "/components/0/type",
         "unknown component 'Nope'"},
        {"unknown field",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"nope": 1}}]})"}},
         "Bad",
         "/components/0/fields/nope",
         "unknown field 'nope' of Probe"},
        {"wrong type deep in the tree",
         {{"Bad",
           R"({"children": [{}, {}, {"components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})"}},
         "Bad",
         "/children/2/components/0/fields/speed",
         "expected number"},
        {"wrong list element",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"numbers": [1, "x"]}}]})"}},
         "Bad",
         "/components/0/fields/numbers/1",
         "expected integer"},
        {"integer out of range",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"count": 3000000000}}]})"}},
         "Bad",
         "/components/0/fields/count",
         "integer out of range"},
        {"unknown enum member",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"mode": "Swimming"}}]})"}},
         "Bad",
         "/components/0/fields/mode",
         "'Swimming' is not a member of Mode (Idle, Rolling, Flying)"},
        {"enum without names given a name",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"rawMode": "B"}}]})"}},
         "Bad",
         "/components/0/fields/rawMode",
         "this enum has no registered names"},
        {"bad colour",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"tint": "#12"}}]})"}},
         "Bad",
         "/components/0/fields/tint",
         "expected [x, y, z, w]"},
        {"bad curve key",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"curve": [[0, 0], [1]]}}]})"}},
         "Bad",
         "/components/0/fields/curve/1",
         "expected a curve key"},
        {"value refused by a property's setter",
         {{"Bad", R"({"components": [{"type": "Gauge", "fields": {"level": -1}}]})"}},
         "Bad",
         "/components/0/fields/level",
         "a level cannot be negative"},
        {"unknown tag", {{"Bad", R"({"tag": "Nope"})"}}, "Bad", "/tag", "unknown tag 'Nope'"},
        {"unknown layer", {{"Bad", R"({"layer": "Nope"})"}}, "Bad", "/layer", "unknown layer 'Nope'"},
        {"missing object reference",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"target": "Nowhere"}}]})"}},
         "Bad",
         "/components/0/fields/target",
         "missing reference: no object 'Nowhere'"},
        {"missing component reference",
         {{"Bad", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"marker": "."}}]})"}},
         "Bad",
         "/components/0/fields/marker",
         "missing reference: no Marker on 'Bad'"},
        {"reference naming a component of another type",
         {{"Bad",
           R"({"components": [{"type": "Probe", "fields": {"marker": {"path": ".", "component": "Probe"}}}]})"}},
         "Bad",
         "/components/0/fields/marker",
         "component 'Probe' is not a Marker"},
        {"reference leaving the template",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"target": "../.."}}]})"}},
         "Bad",
         "/components/0/fields/target",
         "missing reference: '../..' leaves the template"},
        {"unknown method",
         {{"Bad", R"({"components": [{"type": "Marker"}, {"type": "Probe", "fields":
                     {"onHit": {"target": {"path": ".", "component": "Marker"}, "method": "Nope"}}}]})"}},
         "Bad",
         "/components/1/fields/onHit/method",
         "unknown method 'Nope' of Marker"},
        {"wrong method argument",
         {{"Bad", R"({"components": [{"type": "Marker"}, {"type": "Probe", "fields":
                     {"onHit": {"target": ".", "method": "SetId", "arg": "x"}}}]})"}},
         "Bad",
         "/components/1/fields/onHit/arg",
         "expected an integer argument for SetId"},
        {"template field naming no template",
         {{"Bad", R"({"components": [{"type": "Probe", "fields": {"prefab": "Prefabs/Missing"}}]})"}},
         "Bad",
         "/components/0/fields/prefab",
         "no template 'Prefabs/Missing'"},
        {"missing nested template",
         {{"Bad", R"({"children": [{"template": "Prefabs/Missing"}]})"}},
         "Bad",
         "/children/0/template",
         "no template 'Prefabs/Missing'"},
        {"template cycle",
         {{"Bad", R"({"template": "Loop"})"}, {"Loop", R"({"children": [{"template": "Bad"}]})"}},
         "Loop",
         "/children/0/template",
         "template cycle: Bad -> Loop -> Bad"},
        {"issue inside a nested template names its own file",
         {{"Bad", R"({"children": [{"template": "Inner"}]})"},
          {"Inner", R"({"components": [{"type": "Probe", "fields": {"speed": true}}]})"}},
         "Inner",
         "/components/0/fields/speed",
         "expected number"},
        {"malformed nested template",
         {{"Bad", R"({"children": [{"template": "Inner"}]})"}, {"Inner", "{"}},
         "Inner",
         "",
         "malformed JSON"},
        {"override of a missing object",
         {{"Bad", R"({"template": "Coin", "overrides": {"Nope/Deeper": {"active": false}}})"},
          {"Coin", kCoin}},
         "Bad",
         "/overrides/Nope~1Deeper",
         "no object 'Nope/Deeper' in the nested template"},
        {"override of a missing component",
         {{"Bad", R"({"template": "Coin", "overrides": {"Body": {"Probe": {"label": "x"}}}})"},
          {"Coin", kCoin}},
         "Bad",
         "/overrides/Body/Probe",
         "no component 'Probe' on 'Body'"},
        {"override of an unknown field",
         {{"Bad", R"({"template": "Coin", "overrides": {".": {"Marker": {"nope": 1}}}})"}, {"Coin", kCoin}},
         "Bad",
         "/overrides/./Marker/nope",
         "unknown field 'nope' of Marker"},
        {"override with a wrong type names the overriding file",
         {{"Bad", R"({"template": "Coin", "overrides": {".": {"Marker": {"id": "one"}}}})"}, {"Coin", kCoin}},
         "Bad",
         "/overrides/./Marker/id",
         "expected integer"},
        {"overrides without a nested template",
         {{"Bad", R"({"overrides": {}})"}},
         "Bad",
         "/overrides",
         "overrides belong to a nested template"},
    };
}

// Gives a test its own empty content root, so template names resolve against the files that the
// test wrote.
class TemplateErrorTest : public AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        // Process id plus test name keeps test processes running side by side from sharing a
        // directory.
        root_ = fs::temp_directory_path() / ("skyroll_assets_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left under the same name.
        fs::remove_all(root_);
        fs::create_directories(root_);
        Resources::SetRoot(root_.string());
    }
    void TearDown() override {
        fs::remove_all(root_);
        AssetsTest::TearDown();
    }
    // Creates missing parent folders, which "Level/X" needs and which also brings back root_
    // itself after the table test has deleted it.
    void Write(const std::string& path, const std::string& text) {
        fs::path file = root_ / (path + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The path as issues spell it: under the root, with .json added and with forward slashes on
    // Windows too.
    std::string File(const std::string& path) const { return (root_ / (path + ".json")).generic_string(); }
    fs::path root_;
};

TEST_F(TemplateErrorTest, EachKindOfErrorNamesItsFileAndJsonPath) {
    for (const ErrorCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Removes the root directory along with its files, so a row cannot pick up a template such
        // as Inner from the row before.
        fs::remove_all(root_);
        // Deleting the files is not enough: a template already loaded as "Bad" could be served
        // again in place of the new text.
        Resources::Clear();
        for (auto& [path, text] : c.files) Write(path, text);
        Journal().clear();
        try {
            Instantiate(Resources::Load("Bad"));
            // Records the miss and lets the loop go on to the next row, where FAIL would end the
            // test.
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& e) {
            // front() on an empty list is undefined, so this check has to stop the test.
            ASSERT_FALSE(e.issues().empty());
            const TemplateIssue& first = e.issues().front();
            EXPECT_EQ(first.file, File(c.file));
            EXPECT_EQ(first.pointer, c.pointer);
            EXPECT_THAT(first.message, ::testing::StartsWith(c.message));
            // The exception text opens with the first issue in its "file: pointer: message" form.
            EXPECT_THAT(e.what(), ::testing::StartsWith(first.Text()));
        }
        // Nothing was woken and nothing of the tree is left.
        EXPECT_TRUE(Journal().empty());
        // The test creates no objects itself, so a root found here would belong to the abandoned
        // tree.
        EXPECT_EQ(Runtime::Get().activeScene().rootCount(), 0u);
    }
}

// Issues come in the order of building, not of the text. Ghost is the second component yet is
// reported first, ahead of the two bad fields of the first component, because component types are
// settled before fields are written. The fields then follow as written, speed before count, and
// 1.5 is refused for an integer instead of being rounded.
TEST_F(TemplateErrorTest, ErrorFormatAndEveryIssueCollected) {
    Write("Level/X",
          R"({"children": [{}, {}, {"components": [{"type": "Probe", "fields": {"speed": "x", "count": 1.5}},
                                                         {"type": "Ghost"}]}]})");
    try {
        Instantiate(Resources::Load("Level/X"));
        FAIL() << "no error";
    } catch (const TemplateError& e) {
        // Guards the three index accesses below.
        ASSERT_EQ(e.issues().size(), 3u);
        EXPECT_EQ(e.issues()[0].Text(),
                  File("Level/X") + ": /children/2/components/1/type: unknown component 'Ghost'");
        EXPECT_EQ(e.issues()[1].Text(),
                  File("Level/X") + ": /children/2/components/0/fields/speed: expected number");
        EXPECT_EQ(e.issues()[2].Text(),
                  File("Level/X") + ": /children/2/components/0/fields/count: expected integer");
    }
}

TEST_F(TemplateErrorTest, NoAwakeAndNoPartialTreeWhenALateReferenceFails) {
    // Everything is built and every field written before the bad reference is found.
    Write("Bad", R"({"name": "Bad", "components": [{"type": "Marker"}],
                     "children": [{"name": "A", "components": [{"type": "Probe", "fields": {"label": "a"}}]},
                                  {"name": "B", "components": [{"type": "Probe", "fields": {"target": "../Missing"}}]}]})");
    // An explicit parent gives a second place to look for leftovers besides the scene.
    Ref<GameObject> parent = GameObject::Create("Parent");
    Journal().clear();
    EXPECT_THROW(Instantiate(Resources::Load("Bad"), &parent->transform()), TemplateError);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_TRUE(parent->childObjects().empty());  // freed at once, not only marked
    EXPECT_FALSE(GameObject::Find("Bad"));
    EXPECT_FALSE(GameObject::FindObjectOfType<Probe>());
    // Delayed destruction would run in these frames and could log to the journal, so the journal
    // is checked again after them.
    Frames(2);
    EXPECT_TRUE(Journal().empty());  // no OnDestroy either: nothing had woken
    EXPECT_EQ(Runtime::failures(), 0u);

    // A good template still instantiates afterwards.
    Write("Good", R"({"components": [{"type": "Marker"}]})");
    // Shows that the failed call left no state that blocks the next load from the same root.
    EXPECT_TRUE(Instantiate(Resources::Load("Good")));
}

}  // namespace
