// Record fields: plain value types described by their own member list, in lists, nested, holding
// references, written by templates and the dump.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "AssetsFixture.h"
#include "engine/assets/DumpFields.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TemplateError.h"
#include "engine/core/GameObject.h"

using namespace engine;
using namespace assets_test;

namespace {

namespace fs = std::filesystem;

// Used inside Item and also directly by Shelf, so one member list serves both a nested record and
// a record field. The initial values stand for members a template leaves out: {"amount": 2.5}
// gives kind Idle.
struct Price {
    Mode kind = Mode::Idle;
    float amount = 0;
    static void Fields(StructFields<Price>& f) {
        f.Field("kind", &Price::kind).Field("amount", &Price::amount);
    }
};

struct Item {
    int id = -1;
    std::string label = "unnamed";
    std::string picture;
    Price price;
    Ref<GameObject> spot;
    // The order of these calls is the order of the dump and of the names in the unknown-member
    // message. picture is declared as a Sprite asset but stored as its plain path string.
    static void Fields(StructFields<Item>& f) {
        f.Field("id", &Item::id)
            .Field("label", &Item::label)
            .Asset("picture", &Item::picture, "Sprite")
            .Field("price", &Item::price)
            .Field("spot", &Item::spot);
    }
};

class Shelf : public Behaviour {
  public:
    std::vector<Item> items;
    Price single;
};

// Gives a test its own content root on disk and registers Shelf under the name that the templates
// use as "type".
class StructFieldTest : public AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        Registry::Register<Shelf>("Shelf").Field("items", &Shelf::items).Field("single", &Shelf::single);
        root_ = fs::temp_directory_path() / ("skyroll_struct_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier run with the same process id would mix old templates in.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Set after the base SetUp so that the temporary directory is the root in force when the
        // test body loads.
        Resources::SetRoot(root_.string());
    }
    void TearDown() override {
        fs::remove_all(root_);
        AssetsTest::TearDown();
    }
    // Creates no parent folder, so path must be a bare name such as "Shop". An existing file is
    // overwritten.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / (path + ".json")) << text;
    }
    fs::path root_;
};

// The second item has a key starting with "//", which is accepted as a note, whereas an unknown
// key such as "colour" is an error in the next test.
TEST_F(StructFieldTest, TemplatesFillListsOfRecordsWithDefaultsNestingAndReferences) {
    Write("Shop", R"({"name": "Shop", "components": [{"type": "Shelf", "fields": {
        "items": [
          {"id": 0, "label": "first", "picture": "Icons/Ball0", "price": {"kind": "Rolling", "amount": 250},
           "spot": "Spot"},
          {"// note": "a comment", "id": 7}
        ],
        "single": {"amount": 2.5}}}],
      "children": [{"name": "Spot"}]})");
    Ref<GameObject> shop = Instantiate(Resources::Load("Shop"));
    Shelf& s = *shop->GetComponent<Shelf>();
    // Stops the test on a wrong count, as the lines below index items 0 and 1.
    ASSERT_EQ(s.items.size(), 2u);
    EXPECT_EQ(s.items[0].id, 0);
    EXPECT_EQ(s.items[0].label, "first");
    EXPECT_EQ(s.items[0].picture, "Icons/Ball0");
    EXPECT_EQ(s.items[0].price.kind, Mode::Rolling);
    EXPECT_FLOAT_EQ(s.items[0].price.amount, 250);
    // The template says "Spot", a path from the object that holds the Shelf; the dump further down
    // writes the same object from the root, as "Shop/Spot".
    EXPECT_EQ(s.items[0].spot, Ref<GameObject>(shop->transform().Find("Spot")->gameObject()));
    // Absent members keep the type's defaults.
    EXPECT_EQ(s.items[1].id, 7);
    EXPECT_EQ(s.items[1].label, "unnamed");
    EXPECT_FALSE(s.items[1].spot);
    EXPECT_FLOAT_EQ(s.single.amount, 2.5f);

    // The dump writes every member in its declared order, in the form templates read.
    nlohmann::ordered_json d = DumpFields(s);
    // Comparing text rather than parsed JSON pins the number form too: the float 250 comes out as
    // 250.0, the int 0 as 0.
    EXPECT_EQ(d["items"][0].dump(),
              R"({"id":0,"label":"first","picture":"Icons/Ball0","price":{"kind":"Rolling","amount":250.0},)"
              R"("spot":"Shop/Spot"})");
    EXPECT_EQ(d["single"].dump(), R"({"kind":"Idle","amount":2.5})");
}

// Pointers start at the top of the file and count list entries from 0, so a bad key in the second
// item is expected under items/1.
TEST_F(StructFieldTest, AnUnknownOrMistypedMemberIsATemplateErrorAtItsPath) {
    struct Case {
        // JSON text pasted in as the value of the component's "fields".
        const char* fields;
        const char* pointer;
        const char* message;
    };
    for (const Case& c : {
             Case{R"({"items": [{"id": 1}, {"colour": 2}]})", "/components/0/fields/items/1/colour",
                  "unknown member 'colour' (members: id, label, picture, price, spot)"},
             Case{R"({"items": [{"price": {"amount": "lots"}}]})",
                  "/components/0/fields/items/0/price/amount", "expected number"},
             Case{R"({"single": 3})", "/components/0/fields/single", "expected an object of members"},
         }) {
        SCOPED_TRACE(c.fields);
        // The cases share the name "Bad", so a template kept from the previous case must be
        // dropped before the rewritten file is loaded.
        Resources::Clear();
        Write("Bad", std::string(R"({"components": [{"type": "Shelf", "fields": )") + c.fields + "}]}");
        try {
            Instantiate(Resources::Load("Bad"));
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& e) {
            ASSERT_FALSE(e.issues().empty());
            EXPECT_EQ(e.issues().front().pointer, c.pointer);
            EXPECT_THAT(e.issues().front().message, ::testing::StartsWith(c.message));
        }
    }
}

}  // namespace
