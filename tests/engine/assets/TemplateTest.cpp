/*
 * Instantiates well-formed templates and checks the resulting objects, their dump and the way back
 * from dump to fields. The path followed is Resources::Load to a handle, Instantiate to a live
 * tree, then DumpFields or FieldCodec::Write from a component to JSON. Several tests read content
 * files such as Level/Course and Prefabs/Coin, whose values the expectations repeat, so a change
 * there has to be matched here. The last test instead builds its templates from text and registers
 * its own component type.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "AssetsFixture.h"
#include "engine/assets/DumpFields.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"

using namespace engine;
using namespace assets_test;
using ::testing::ElementsAre;

namespace {

// Throws on a missing child instead of returning null, so a wrong name ends the test with that
// name in the message and the callers can use the reference unchecked.
GameObject& Child(GameObject& g, const std::string& path) {
    Transform* t = g.transform().Find(path);
    if (!t) throw std::runtime_error("no child " + path);
    return t->gameObject();
}

class TemplateTest : public AssetsTest {};

TEST_F(TemplateTest, CourseLoadsEveryFieldKindNestedTemplatesOverridesAndReferences) {
    TemplateHandle course = Resources::Load("Level/Course");
    ASSERT_TRUE(course);
    Ref<GameObject> root = Instantiate(course);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "Course");
    EXPECT_EQ(root->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(root->transform().localScale(), glm::vec3(2));
    EXPECT_TRUE(math::ApproxEqual(root->transform().rotation(), math::Euler(0, 90, 0)));

    Probe& p = *root->GetComponent<Probe>();
    EXPECT_EQ(p.count, 7);
    // Larger than 2147483647, so the value would not survive a pass through a 32-bit integer.
    EXPECT_EQ(p.big, 9000000000LL);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_DOUBLE_EQ(p.precise, 0.125);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "main");
    EXPECT_EQ(p.mode, Mode::Rolling);
    EXPECT_EQ(p.rawMode, Raw::C);
    EXPECT_EQ(p.v2, glm::vec2(1, 2));
    EXPECT_EQ(p.v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(p.v4, glm::vec4(1, 2, 3, 4));
    // Colour channels are bytes over 255: 128 / 255 is about 0.502 and 64 / 255 about 0.251, the
    // same numbers the dump test expects.
    EXPECT_EQ(p.tint, glm::vec4(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f));
    EXPECT_TRUE(math::ApproxEqual(p.rot, math::Euler(90, 0, 0)));
    ASSERT_EQ(p.curve.size(), 2u);
    EXPECT_EQ(p.curve.keys()[0], math::Keyframe(0, 0, 0, 2));
    // An infinite tangent has no JSON number, so it travels as the string "Infinity", the third
    // entry of the key in the dump.
    EXPECT_TRUE(std::isinf(p.curve.keys()[1].inTangent));
    EXPECT_EQ(p.prefab.path(), "Prefabs/Coin");
    EXPECT_EQ(p.sprite, "Icons/Star");
    EXPECT_THAT(p.numbers, ElementsAre(3, 1, 2));
    ASSERT_EQ(p.prefabs.size(), 1u);
    // Loading through the field gives the same template as loading by path, not a second copy.
    EXPECT_EQ(p.prefabs[0].Load(), Resources::Load("Prefabs/Coin"));

    GameObject& gate = Child(*root, "Gate");
    GameObject& coinA = Child(*root, "Coin A");
    EXPECT_EQ(p.target, Ref<GameObject>(gate));
    EXPECT_EQ(p.anchor, Ref<Transform>(Child(gate, "Post").transform()));
    EXPECT_EQ(p.marker->id, 200);
    EXPECT_EQ(p.marker, Child(coinA, "Body").GetComponent<Marker>());
    EXPECT_THAT(p.targets, ElementsAre(root, Ref<GameObject>(gate), Ref<GameObject>(coinA)));
    Marker& gateMarker = *gate.GetComponent<Marker>();
    EXPECT_FALSE(gateMarker.enabled());
    // Runs the bound method at once on the gate's Marker, here SetId with 42. That Marker is
    // disabled, as checked just above, and still receives the call.
    EXPECT_TRUE(p.onHit.Invoke());
    EXPECT_EQ(gateMarker.id, 42);

    // The overridden nested template: its own members, replaced fields and lists, added children.
    EXPECT_EQ(coinA.tag, "Collectable");
    EXPECT_EQ(coinA.layer, 8);
    EXPECT_EQ(coinA.transform().localPosition(), glm::vec3(0, 0, 5));
    EXPECT_EQ(coinA.GetComponent<Marker>()->id, 100);
    Probe& coinProbe = *coinA.GetComponent<Probe>();
    EXPECT_EQ(coinProbe.label, "overridden");
    EXPECT_EQ(coinProbe.target, Ref<GameObject>(gate));
    // An override replaces the whole list; the nested template's own numbers are not kept in front
    // of the 9.
    EXPECT_THAT(coinProbe.numbers, ElementsAre(9));
    GameObject& body = Child(coinA, "Body");
    EXPECT_FALSE(body.activeSelf());
    EXPECT_EQ(body.transform().localPosition(), glm::vec3(0, 0.5f, 0));
    // Sparkle is found although Body is inactive, so the lookup does not depend on the active
    // state.
    EXPECT_NE(body.transform().Find("Sparkle"), nullptr);
    ASSERT_EQ(coinA.transform().childCount(), 2);
    // Children added by the override come after those of the nested template, so Body is at 0 and
    // Extra at 1.
    EXPECT_EQ(coinA.transform().GetChild(1).gameObject().name, "Extra");

    // The plain nested template keeps its own values and its reference to its own child.
    GameObject& coin = Child(*root, "Coin");
    EXPECT_EQ(coin.GetComponent<Marker>()->id, 1);
    EXPECT_EQ(coin.GetComponent<Probe>()->target, Ref<GameObject>(Child(coin, "Body")));

    // Every reference was in place before the first Awake, which ran depth-first; the inactive
    // Body of "Coin A" did not wake (the other coin's Body did).
    for (auto& probe : root->GetComponentsInChildren<Probe>(true)) EXPECT_TRUE(probe->refsReadyAtAwake);
    EXPECT_THAT(Journal(), ElementsAre("Awake Probe Course", "Awake Marker Gate", "Awake Marker Coin A",
                                       "Awake Probe Coin A", "Awake Marker Coin", "Awake Probe Coin",
                                       "Awake Marker Body"));
    EXPECT_EQ(Runtime::failures(), 0u);
}

TEST_F(TemplateTest, InstancesKeepTheRootNameAndTakeParentOrPlacement) {
    TemplateHandle coin = Resources::Load("Prefabs/Coin");
    Ref<GameObject> holder = GameObject::Create("Holder");
    // Moved off the origin so that the parent's effect shows: the coin has no offset of its own
    // and lands at x = 10.
    holder->transform().setPosition({10, 0, 0});
    Ref<GameObject> a = Instantiate(coin, &holder->transform());
    EXPECT_EQ(a->name, "Coin");
    EXPECT_EQ(a->transform().parent(), &holder->transform());
    EXPECT_EQ(a->transform().position(), glm::vec3(10, 0, 0));

    // This overload takes a position and rotation in place of a parent, and they become the world
    // placement of the new root.
    Ref<GameObject> b = Instantiate(coin, glm::vec3(0, 1, 2), math::Euler(0, 180, 0));
    EXPECT_EQ(b->name, "Coin");
    EXPECT_EQ(b->transform().position(), glm::vec3(0, 1, 2));
    EXPECT_TRUE(math::ApproxEqual(b->transform().rotation(), math::Euler(0, 180, 0)));
    EXPECT_NE(a, b);
    // Both instances carry the tag from the template, one under the holder and one at the scene
    // root.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Collectable").size(), 2u);
}

TEST_F(TemplateTest, DumpFieldsShowsReflectedFieldsInTemplateForms) {
    Ref<GameObject> root = Instantiate(Resources::Load("Level/Course"));
    nlohmann::ordered_json d = DumpFields(*root->GetComponent<Probe>());
    EXPECT_EQ(d["count"], 7);
    EXPECT_EQ(d["speed"], 2.5);
    EXPECT_EQ(d["mode"], "Rolling");
    // Raw has no registered names, unlike Mode, so its value is written as a number.
    EXPECT_EQ(d["rawMode"], 2);
    // JSON numbers compare exactly here, so the dump has to give the short decimal 0.5019608 and
    // not the float widened to a double with more digits.
    EXPECT_EQ(d["tint"], nlohmann::ordered_json::parse("[1, 0.5019608, 0, 0.2509804]"));
    EXPECT_EQ(d["curve"],
              nlohmann::ordered_json::parse(R"({"keys": [[0, 0, 0, 2], [1, 1, "Infinity", 0]]})"));
    EXPECT_EQ(d["target"], "Course/Gate");
    EXPECT_EQ(d["anchor"], "Course/Gate/Post");
    EXPECT_EQ(d["marker"], "Course/Coin A/Body");
    EXPECT_EQ(d["prefab"], "Prefabs/Coin");
    EXPECT_EQ(d["sprite"], "Icons/Star");
    EXPECT_EQ(d["targets"], nlohmann::ordered_json::parse(R"(["Course", "Course/Gate", "Course/Coin A"])"));
    EXPECT_EQ(d["onHit"],
              nlohmann::ordered_json::parse(R"({"target": "Course/Gate", "method": "SetId", "arg": 42})"));
    // Registration order is dump order, the Behaviour base's switch first.
    EXPECT_EQ(d.begin().key(), "enabled");
    EXPECT_EQ(std::next(d.begin()).key(), "count");

    // A destroyed target dumps as null; an unregistered component dumps nothing.
    Object::Destroy(root->transform().Find("Gate")->gameObject());
    d = DumpFields(*root->GetComponent<Probe>());
    EXPECT_TRUE(d["target"].is_null());
    // A local type that is not registered, so the dump has no field list to follow.
    struct Plain : Component {};
    EXPECT_TRUE(DumpFields(*root->AddComponent<Plain>()).empty());
}

TEST_F(TemplateTest, FieldsReadBackFromTheirDump) {
    // What the dump writes for plain values is a template form: dumping, reading and dumping again
    // gives the same document.
    Ref<GameObject> root = Instantiate(Resources::Load("Level/Course"));
    Probe& p = *root->GetComponent<Probe>();
    const TypeInfo& info = *Registry::Find("Probe");
    // A bare Probe outside the tree. It starts from the type's defaults, so matching values must
    // have come through the read.
    Probe copy;
    // Fields that refer to objects or components of the tree, such as target and onHit, are left
    // out: their dumped paths need a tree to resolve in, and copy has none.
    for (const char* name : {"count", "big", "speed", "precise", "flag", "label", "mode", "rawMode", "v2",
                             "v3", "v4", "tint", "rot", "curve", "prefab", "sprite", "numbers", "prefabs"}) {
        const FieldInfo& f = *info.FindField(name);
        nlohmann::ordered_json value = FieldCodec::Write(f, p);
        std::vector<FieldCodec::Deferred> deferred;
        FieldCodec::Error e;
        // f.Write hands the lambda the storage to fill, and the lambda's result tells whether the
        // JSON fitted the field's type; on failure e holds the reason.
        ASSERT_TRUE(
            f.Write(copy, [&](void* at) { return FieldCodec::Read(value, f.type, at, "", deferred, e); }))
            << name << ": " << e.message;
        EXPECT_EQ(FieldCodec::Write(f, copy), value) << name;
    }
}

TEST_F(TemplateTest, TemplateFieldsWriteThroughPropertySetters) {
    // "level" 14 reaches the setter (which keeps 10); the marker reference is resolved before its
    // setter runs, after the marker's own fields; "enabled" in the fields and the component's own
    // switch are the same property.
    Ref<GameObject> g = Instantiate(Resources::Load("Prefabs/Gauge"));
    auto gauges = g->GetComponents<Gauge>();
    ASSERT_EQ(gauges.size(), 2u);
    Gauge& a = *gauges[0];
    EXPECT_EQ(a.level(), 10);
    EXPECT_EQ(a.marker(), Child(*g, "Body").GetComponent<Marker>());
    // The setter noted the marker's id when it ran; 3 shows that the marker's own fields had been
    // written by then.
    EXPECT_EQ(a.markerIdWhenSet, 3);
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(gauges[1]->enabled());
    EXPECT_EQ(DumpFields(a),
              nlohmann::ordered_json::parse(R"({"enabled": false, "level": 10, "marker": "Gauge/Body"})"));
}

TEST_F(TemplateTest, MissingTemplateIsReportedToTheCaller) {
    EXPECT_EQ(Resources::Load("Prefabs/Nothing"), nullptr);
    std::string error;
    EXPECT_EQ(Resources::TryLoad<Template>("Prefabs/Nothing", &error), nullptr);
    EXPECT_EQ(error, "no asset at " + TestContent() + "/Prefabs/Nothing");
    // A path that climbs out with ".." is refused as malformed, with a different message from that
    // of a missing file.
    EXPECT_EQ(Resources::TryLoad<Template>("../escape", &error), nullptr);
    EXPECT_EQ(error, "bad resource path '../escape'");
    // An empty handle is a caller's mistake and gives invalid_argument; a reference that names a
    // missing template is a content error and gives TemplateError.
    EXPECT_THROW(Instantiate(TemplateHandle()), std::invalid_argument);
    EXPECT_THROW(Instantiate(TemplateRef("Prefabs/Nothing")), TemplateError);
}

// A list that can be absent keeps absent apart from empty through templates and the dump.
class Roster : public Behaviour {
  public:
    // No value means absent, which is different from a present vector of size 0.
    std::optional<std::vector<Ref<Marker>>> markers;
};

TEST_F(TemplateTest, AnAbsentListIsNotAnEmptyOne) {
    Registry::Register<Roster>("Roster").Field("markers", &Roster::markers);
    // Builds a Team with a Roster and one child A that has a Marker. An empty string leaves out
    // "fields" altogether, while "null" writes the field with an explicit null; both must end up
    // absent.
    auto build = [](const std::string& markers) {
        const std::string members = markers.empty() ? "" : R"(, "fields": {"markers": )" + markers + "}";
        // Parsing from text avoids a content file; the second argument is just a file name for the
        // template.
        auto t =
            Template::Parse("Roster", "Roster.json",
                            R"({"name": "Team", "components": [{"type": "Roster")" + members +
                                R"(}], "children": [{"name": "A", "components": [{"type": "Marker"}]}]})");
        return Instantiate(TemplateHandle(t))->GetComponent<Roster>();
    };
    struct Case {
        const char* markers;  // the template's value; "" leaves the field unset
        bool present;
        size_t size;
        const char* dump;
    };
    for (const Case& c : {Case{"", false, 0, "null"}, Case{"null", false, 0, "null"},
                          Case{"[]", true, 0, "[]"}, Case{R"(["A"])", true, 1, R"(["Team/A"])"}}) {
        Ref<Roster> r = build(c.markers);
        EXPECT_EQ(r->markers.has_value(), c.present) << c.markers;
        if (r->markers) {
            EXPECT_EQ(r->markers->size(), c.size) << c.markers;
        }
        EXPECT_EQ(DumpFields(*r)["markers"], nlohmann::ordered_json::parse(c.dump)) << c.markers;
    }
    // Read back from its dump, null stays absent.
    const FieldInfo& f = *Registry::Find("Roster")->FindField("markers");
    Roster copy;
    // Starts as a present, empty list, so the check at the end proves that reading null cleared it
    // rather than left it untouched.
    copy.markers.emplace();
    std::vector<FieldCodec::Deferred> deferred;
    FieldCodec::Error e;
    ASSERT_TRUE(f.Write(copy, [&](void* at) {
        return FieldCodec::Read(nlohmann::ordered_json(nullptr), f.type, at, "", deferred, e);
    }));
    EXPECT_FALSE(copy.markers.has_value());
}

}  // namespace
