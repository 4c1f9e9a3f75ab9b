// UI fields are properties: a template, a registry write (what tweens, the animator and the dump
// use) and a setter call all take effect alike; sprite names are checked when a template loads.
#include <filesystem>
#include <fstream>

#include "UIFixture.h"
#include "engine/assets/DumpFields.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TemplateError.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using ui_test::UITest;

namespace {

class WidgetPropertyTest : public UITest {
  protected:
    // Looks the field up by name in the registry entry for the component's own type, so a test
    // writes through the same description that templates and tweens use.
    static const FieldInfo& F(const Component& c, const char* name) {
        const FieldInfo* f = Registry::Of(c)->FindField(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    // Finds a component by its path below root and its registered type name. Callers cast the
    // result to the class of that name, so the name given here and the type in the cast must
    // agree.
    static Component& At(GameObject& root, const char* path, const char* type) {
        Transform* t = root.transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        for (auto& c : t->gameObject().components())
            if (c->TypeName() == type) return *c;
        ADD_FAILURE() << "no " << type << " on " << path;
        return *t;
    }
};

TEST_F(WidgetPropertyTest, TemplateValuesTakeEffectAsSetterCallsWould) {
    auto menu = Instantiate(Resources::Load("Prefabs/Menu"));
    // Built with RectTransforms where they have rects or UI components; plain where they have neither.
    EXPECT_NE(dynamic_cast<RectTransform*>(&menu->transform().Find("Play")->gameObject().transform()),
              nullptr);
    // Find hands back a plain Transform pointer either way, so the dynamic_cast is what tells the
    // two kinds of object apart.
    EXPECT_EQ(dynamic_cast<RectTransform*>(&menu->transform().Find("Counter")->gameObject().transform()),
              nullptr);

    auto& play = static_cast<RectTransform&>(*menu->transform().Find("Play"));
    // World positions are screen pixels: at the canvas scale of 0.5, 100 units up is 50 pixels,
    // and the middle of a 540-pixel screen is 270.
    EXPECT_VEC_NEAR(glm::vec2(play.position()), glm::vec2(270, 50));  // bottom centre, 100 units up
    auto& slider = static_cast<Slider&>(At(*menu, "Progress", "Slider"));
    EXPECT_EQ(slider.value(), 7.5f);
    auto& fill = static_cast<RectTransform&>(*menu->transform().Find("Progress/Fill"));
    // The fill's right anchor is the value's fraction of the slider's range, so loading the
    // template must move the fill as well as store the value.
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.25f) << "the fill follows the value";
    EXPECT_EQ(static_cast<Image&>(At(*menu, "Bar", "Image")).fillAmount(), 1.0f) << "1.5 clamped";

    // The dump reads the same values: a rect's fields and a widget's.
    auto dumped = DumpFields(play);
    // The dump gives the anchored position in canvas units, as a template would write it, and not
    // the world position of (270, 50) checked above.
    EXPECT_EQ(dumped["anchoredPosition"], nlohmann::ordered_json::parse("[0.0, 100.0]"));
    EXPECT_EQ(DumpFields(slider)["value"], 7.5);
    // An enum field is dumped by its name, not its number.
    EXPECT_EQ(DumpFields(At(*menu, "Bar", "Image"))["type"], "Filled");
}

TEST_F(WidgetPropertyTest, RegistryWritesActAsTheSetters) {
    auto canvas = MakeCanvas();
    auto panel = MakeRect("Panel", canvas->transform(), {0, 0}, {400, 200});
    auto corner = MakeRect("Corner", *panel);
    // Both anchors on the parent's top-right corner with a zero offset put this child's local
    // position at half the panel's size, which makes it a probe for the panel's layout: (200, 100)
    // while the panel is 400 x 200.
    corner->setAnchorMin({1, 1});
    corner->setAnchorMax({1, 1});
    corner->setAnchoredPosition({0, 0});
    auto group = panel->gameObject().AddComponent<CanvasGroup>();
    auto image = panel->gameObject().AddComponent<Image>();
    auto sliderObj = MakeRect("Slider", *panel);
    auto fill = MakeRect("Fill", *sliderObj);
    auto slider = sliderObj->gameObject().AddComponent<Slider>();
    slider->setFillRect(fill);
    auto label = MakeRect("Label", *panel)->gameObject().AddComponent<Text>();
    auto field = MakeRect("Field", *panel)->gameObject().AddComponent<InputField>();
    field->setTextComponent(label);

    // The panel is anchored to the canvas's centre, so its local position equals its anchored one
    // once the write has reached the layout.
    F(*panel, "anchoredPosition").Set(*panel, glm::vec2(100, 50));
    EXPECT_VEC_NEAR(panel->localPosition(), glm::vec3(100, 50, 0));
    F(*panel, "sizeDelta").Set(*panel, glm::vec2(600, 200));
    // Half of the new 600 x 200 size. A write that only stored sizeDelta would leave the child at
    // x 200.
    EXPECT_VEC_NEAR(corner->localPosition(), glm::vec3(300, 100, 0)) << "the child keeps to the corner";
    // From here several values are out of range on purpose: the registry write must clamp as the
    // setter does, 3 to 1 for alpha, -2 to 0 for the fill and -4 to 0 for the font size.
    F(*group, "alpha").Set(*group, 3.0f);
    EXPECT_EQ(group->alpha(), 1.0f);
    F(*image, "fillAmount").Set(*image, -2.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    F(*slider, "value").Set(*slider, 0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.75f);
    // The value stays 0.75 while the range grows to 3, so the fill must be worked out again: 0.75
    // / 3 = 0.25.
    F(*slider, "maxValue").Set(*slider, 3.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    F(*field, "text").Set(*field, std::string("level 12"));
    // The field shows its text through the label it was given above, so the write has to reach a
    // second component.
    EXPECT_EQ(label->text(), "level 12");
    F(*label, "fontSize").Set(*label, -4);
    EXPECT_EQ(label->fontSize(), 0);
    F(*slider, "enabled").Set(*slider, false);
    EXPECT_FALSE(slider->enabled());
}

TEST_F(WidgetPropertyTest, AnUnknownSpriteIsRejectedWhenTheTemplateLoads) {
    try {
        Instantiate(Resources::Load("Prefabs/BadSprite"));
        FAIL() << "expected a TemplateError";
    } catch (const TemplateError& e) {
        // An ASSERT, since the lines below index the first issue.
        ASSERT_EQ(e.issues().size(), 1u);
        EXPECT_NE(e.issues()[0].file.find("BadSprite.json"), std::string::npos);
        // A JSON pointer into the template: the sprite field of the root's first component.
        EXPECT_EQ(e.issues()[0].pointer, "/components/0/fields/sprite");
        EXPECT_EQ(e.issues()[0].message, "no sprite 'Nope' in Sprites.json");
    }
    // This must come before MakeCanvas below, which adds a root object of its own to the scene.
    EXPECT_TRUE(Runtime::Get().activeScene().GetRootGameObjects().empty()) << "nothing is left behind";

    // A known one gives its native size.
    auto canvas = MakeCanvas();
    auto dot = MakeRect("Dot", canvas->transform())->gameObject().AddComponent<Image>();
    dot->setSprite("Dot");
    dot->SetNativeSize();
    // MakeRect made the rect 100 x 100, so 48 x 32 can only come from the sprite's entry.
    EXPECT_VEC_NEAR(dot->rectTransform()->rect().size(), glm::vec2(48, 32));
    EXPECT_EQ(dot->spriteInfo()->shape, SpriteShape::Circle);
    EXPECT_EQ(dot->spriteInfo()->label, "o");
}

TEST_F(WidgetPropertyTest, AMalformedSpriteListIsAnErrorNamingTheMember) {
    const auto file = std::filesystem::temp_directory_path() / "skyroll-ui-sprites.json";
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text has a single flaw, so the error can be tied to one member. The last one is cut off
    // and fails as JSON before any member is looked at.
    for (const Case& c : {
             Case{R"({"A": {"color": "#FFF", "size": [1, 1]}})", "/A/color: expected"},
             Case{R"({"A": {"size": [0, 4]}})", "/A/size: both sides must be positive"},
             Case{R"({"A": {"shape": "star", "size": [4, 4]}})", "/A/shape: expected a shape"},
             Case{R"({"A": {"color": "#FFFFFF"}})", "/A: a sprite needs its pixel size"},
             Case{R"({"A": {"size": [4, 4], "glow": 1}})", "/A/glow: unknown member 'glow'"},
             Case{R"({"A": )", "malformed JSON"},
         }) {
        SCOPED_TRACE(c.text);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before Load opens the file.
        std::ofstream(file) << c.text;
        try {
            Sprites::Load(file.string());
            ADD_FAILURE() << "expected a SpriteListError";
        } catch (const SpriteListError& e) {
            const std::string what = e.what();
            // rfind with position 0 tests for a prefix: the message must begin with the file's
            // path.
            EXPECT_EQ(what.rfind(file.string(), 0), 0u) << what;
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
        }
    }
    std::filesystem::remove(file);
    // None of the texts above names Panel, so it can't have come from one of them.
    EXPECT_TRUE(Sprites::Exists("Panel")) << "a failed load keeps the list";
}

}  // namespace
