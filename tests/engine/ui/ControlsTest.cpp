// The controls that take more than a click: a scroll view dragged by the finger, a slider set by
// the pointer, a text field typed into.
#include "UIFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using ui_test::Journal;
using ui_test::UITest;

namespace {

class ControlsTest : public UITest {};

// Hears the drag beside the scroll view, as a paged list does.
class Pager : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
  public:
    void OnBeginDrag(PointerEventData& e) override {
        Journal().push_back(fmt::format("begin {:.0f}", e.position.x));
    }
    void OnEndDrag(PointerEventData& e) override {
        Journal().push_back(fmt::format("end {:.0f}", e.position.x));
    }
};

TEST_F(ControlsTest, AScrollViewsContentFollowsTheDragWithinItsBounds) {
    auto canvas = MakeCanvas();
    auto view = MakeRect("Shop", canvas->transform(), {0, 0}, {1000, 600});  // 500 x 300 pixels
    view->gameObject().AddComponent<Image>();
    auto content = MakeRect("Content", *view, {500, 0}, {2000, 600});  // its left edge on the view's
    auto scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->setContent(content);
    scroll->setVertical(false);
    view->gameObject().AddComponent<Pager>();
    Frame();

    // The drag begins 10 pixels out, and the content follows from there: 100 pixels left (200
    // units) and 20 up, of which only the horizontal part moves it.
    Swipe({{300, 480}, {290, 480}, {190, 500}});
    EXPECT_VEC_NEAR(content->anchoredPosition(), glm::vec2(300, 0));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"begin 290", "end 190"}));
    // Dragged right past its start, it stops with its left edge on the view's.
    Swipe({{200, 480}, {400, 480}, {500, 480}});
    EXPECT_VEC_NEAR(content->anchoredPosition(), glm::vec2(500, 0));
    // Far left: its right edge stops on the view's.
    Swipe({{520, 480}, {510, 480}, {0, 480}});
    EXPECT_VEC_NEAR(content->anchoredPosition(), glm::vec2(-500, 0));
    // Switched off (a paged list does so while it tweens), the scroll view hears nothing.
    scroll->setEnabled(false);
    Swipe({{100, 480}, {200, 480}, {300, 480}});
    EXPECT_VEC_NEAR(content->anchoredPosition(), glm::vec2(-500, 0));
    scroll->setMovementType(ScrollRect::MovementType::Unrestricted);
    scroll->setEnabled(true);
    Swipe({{300, 480}, {200, 480}, {100, 480}});
    EXPECT_VEC_NEAR(content->anchoredPosition(), glm::vec2(-700, 0));
}

TEST_F(ControlsTest, ASliderTakesItsValueFromThePointerWhileInteractable) {
    auto canvas = MakeCanvas();
    auto area = MakeRect("Volume", canvas->transform(), {0, 0}, {800, 80});  // x 70..470 pixels
    area->gameObject().AddComponent<Image>();
    auto fill = MakeRect("Fill", *area);
    fill->setAnchorMin({0, 0});
    fill->setAnchorMax({0, 1});
    fill->setSizeDelta({0, 0});
    auto slider = area->gameObject().AddComponent<Slider>();
    slider->setFillRect(fill);
    slider->setMaxValue(10);
    slider->setWholeNumbers(true);
    Frame();

    Swipe({{170, 480}, {375, 480}});  // a quarter in, then three quarters (rounded from 7.6)
    EXPECT_EQ(slider->value(), 8.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.8f);
    EXPECT_FLOAT_EQ(fill->rect().width, 640.0f);
    slider->setInteractable(false);
    Tap({100, 480});
    EXPECT_EQ(slider->value(), 8.0f);
}

TEST_F(ControlsTest, ATextFieldTakesKeysUntilReturnEndsTheEdit) {
    auto canvas = MakeCanvas();
    auto box = MakeRect("Level", canvas->transform(), {0, 0}, {600, 120});
    box->gameObject().AddComponent<Image>();
    auto shown = MakeRect("Text", *box)->gameObject().AddComponent<Text>();
    auto field = box->gameObject().AddComponent<InputField>();
    field->setTextComponent(shown);
    field->setCharacterLimit(3);
    field->onEndEdit.AddListener(Action::Unbound([&] { Journal().push_back("end " + field->text()); }));
    Frame();

    Input::KeyPress("a");  // before the edit: ignored
    Tap({270, 480});
    EXPECT_TRUE(field->isFocused());
    for (const char* k : {"1", "2", "backspace", "4", "space", "9"}) {
        Input::KeyPress(k);
        Frame();
    }
    EXPECT_EQ(field->text(), "14 ") << "three characters at most";
    EXPECT_EQ(shown->text(), "14 ");
    Input::KeyPress("return");
    Frame();
    EXPECT_FALSE(field->isFocused());
    Input::KeyPress("5");
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"end 14 "}));

    // Pressing elsewhere ends an edit too.
    Tap({270, 480});
    Tap({20, 20});
    EXPECT_EQ(Journal().back(), "end 14 ");
    EXPECT_EQ(Journal().size(), 2u);
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
