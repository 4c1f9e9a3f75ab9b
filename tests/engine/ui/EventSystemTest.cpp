// The event system: clicks to the topmost target, blockers and canvas groups, drags with their
// positions, and method bindings with constant arguments.
#include <optional>

#include "UIFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

using namespace engine;
using ui_test::Journal;
using ui_test::UITest;

namespace {

class EventSystemTest : public UITest {};

// Records the pointer events it hears, with the pointer's position and movement.
class PressProbe : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }

  protected:
    // Writes the object's name, the event, the position and the movement since the last pointer
    // update, in whole pixels, as in "List drag (320,490) d(30,10)". All probes share one journal,
    // so its order is the order of delivery across objects.
    void Note(const char* what, const PointerEventData& e) {
        Journal().push_back(fmt::format("{} {} ({:.0f},{:.0f}) d({:.0f},{:.0f})", name(), what, e.position.x,
                                        e.position.y, e.delta.x, e.delta.y));
    }
};

// Inherits the press handlers as well, so it would also log "down" and "up" if the press reached
// its own object.
class DragProbe : public PressProbe, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};

// The screen centre is (270, 480); two 200-unit (100-pixel) buttons overlap there.
struct Overlap {
    Ref<Canvas> canvas;
    // At the offsets used below, -50 and 50 units, the buttons cover x 195 to 295 and 245 to 345
    // pixels. A tap at x 270 is therefore inside both.
    Ref<Button> below, above;
};

TEST_F(EventSystemTest, AClickGoesToTheTopmostTargetUnlessABlockerOrAGroupStopsIt) {
    struct Case {
        const char* name;
        // Changes the two-button scene before its first frame. A plain function pointer is enough
        // because the lambdas capture nothing and get the scene as an argument.
        void (*arrange)(Overlap&);
        std::vector<std::string> hits;
    };
    // An empty list means that the topmost target took the tap without clicking and that the
    // button below did not get it either. The number after "@" is the frame: the layout runs on
    // frame 0, the press on 1 and the release on 2.
    const Case cases[] = {
        {"later sibling on top", [](Overlap&) {}, {"Hit Above @2"}},
        {"reordered siblings",
         [](Overlap& o) { o.above->transform().SetAsFirstSibling(); },
         {"Hit Below @2"}},
        {"not interactable (still hit)", [](Overlap& o) { o.above->setInteractable(false); }, {}},
        {"group not interactable",
         [](Overlap& o) { o.above->gameObject().AddComponent<CanvasGroup>()->setInteractable(false); },
         {}},
        {"group lets raycasts through",
         [](Overlap& o) { o.above->gameObject().AddComponent<CanvasGroup>()->setBlocksRaycasts(false); },
         {"Hit Below @2"}},
        {"image not a raycast target",
         [](Overlap& o) { o.above->GetComponent<Image>()->setRaycastTarget(false); },
         {"Hit Below @2"}},
        {"blocker over both",
         [](Overlap& o) {
             auto block = MakeRect("Blocker", o.canvas->transform(), {0, 0}, {1080, 1920});
             block->gameObject().AddComponent<Image>()->setColor({0, 0, 0, 0});  // invisible, still blocks
         },
         {}},
        {"inactive blocker",
         [](Overlap& o) {
             auto block = MakeRect("Blocker", o.canvas->transform(), {0, 0}, {1080, 1920});
             block->gameObject().AddComponent<Image>();
             block->gameObject().SetActive(false);
         },
         {"Hit Above @2"}},
        {"a canvas sorted on top",
         [](Overlap&) {
             // Sorting order decides between canvases before creation order does: this one wins
             // with 1, while the one made after it loses with -1.
             auto top = RectTransform::CreateObject("Top");
             top->AddComponent<Canvas>()->setSortingOrder(1);
             MakeButton("OnTop", top->transform());
             // A canvas created later but sorted lower stays below.
             auto low = RectTransform::CreateObject("Low");
             low->AddComponent<Canvas>()->setSortingOrder(-1);
             MakeButton("Under", low->transform());
         },
         {"Hit OnTop @2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runtime, input, clock and journal all outlive a case, so each is cleared. The expected
        // "@2" also depends on every case starting from frame 0.
        Runtime::Get().Reset();
        Input::Reset();
        clock_ = SimulatedClock();
        Journal().clear();
        Overlap o;
        o.canvas = MakeCanvas();
        o.below = MakeButton("Below", o.canvas->transform(), {-50, 0});
        o.above = MakeButton("Above", o.canvas->transform(), {50, 0});
        c.arrange(o);
        Frame();  // frame 0
        Tap({270, 480});
        EXPECT_EQ(Journal(), c.hits);
    }
}

TEST_F(EventSystemTest, ABindingCallsItsMethodWithItsConstantArgumentOnTheReleaseFrame) {
    auto menu = Instantiate(Resources::Load("Prefabs/Menu"));
    // The lines below dereference these lookups, so a missing prefab or child has to stop the test
    // here.
    ASSERT_TRUE(menu);
    auto play = menu->transform().Find("Play");
    ASSERT_NE(play, nullptr);
    auto button = play->gameObject().GetComponent<Button>();
    // Added in code to a button whose prefab already carries bindings. The expected journal has
    // those bindings first, in order, and this listener last.
    button->onClick.AddListener(Action::Unbound([] { Journal().push_back("listener"); }));
    Frame();
    // The button sits 100 units (50 pixels) above the bottom centre, 150 units (75 pixels) high.
    const glm::vec2 centre(270, 50 + 37.5f);
    Input::FingerDown(0, centre);
    Frame();
    EXPECT_TRUE(Journal().empty()) << "a press alone clicks nothing";
    Input::FingerUp(0, centre);
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Add 5", "Say play", "Hit Counter @2", "listener"}));
    // The total shows that the bound method received its constant 5 and ran once for the click.
    EXPECT_EQ(menu->transform().Find("Counter")->gameObject().GetComponent<ui_test::Counter>()->total, 5);

    // Released outside the button: no click.
    Journal().clear();
    Input::FingerDown(0, centre);
    Frame();
    // The press was on the button but the release is far away from it, and a click needs both on
    // the same target.
    Input::FingerUp(0, {10, 900});
    Frame();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(EventSystemTest, DragsDeliverPointerPositionsAndTakeThePressFromAButtonInside) {
    auto canvas = MakeCanvas();
    auto list = MakeRect("List", canvas->transform(), {0, 0}, {1000, 600});
    list->gameObject().AddComponent<Image>();
    list->gameObject().AddComponent<DragProbe>();
    auto item = MakeButton("Item", *list);  // it takes the press; the drag goes to the list
    item->gameObject().AddComponent<PressProbe>();
    Frame();

    // The first point is the press and the last is the release, with a frame for each. The drag
    // begins at 290, where the pointer is 30 pixels from the press. Its first movement is 25,
    // counted from the previous point and not from the press. The item gets its "up" at that
    // moment, before the first "drag", and so loses its click.
    Swipe({{260, 480}, {265, 480}, {290, 480}, {320, 490}, {330, 490}});
    EXPECT_EQ(Journal(), (std::vector<std::string>{
                             "Item down (260,480) d(0,0)",
                             // 5 pixels is within the threshold: nothing until 30 pixels away.
                             "List begin (290,480) d(25,0)",
                             "Item up (290,480) d(25,0)",
                             "List drag (290,480) d(25,0)",
                             "List drag (320,490) d(30,10)",
                             // The release frame moves first, then ends the drag; no click.
                             "List drag (330,490) d(10,0)",
                             "List end (330,490) d(0,0)",
                         }));

    // Without moving beyond the threshold, the same press is a click.
    Journal().clear();
    // The farthest point is about 5.4 pixels from the press, so no drag begins and the button
    // keeps its press.
    Swipe({{260, 480}, {265, 482}, {262, 480}});
    ASSERT_EQ(Journal().size(), 3u);
    EXPECT_EQ(Journal()[0], "Item down (260,480) d(0,0)");
    // The release reports no movement although the pointer moved on that frame; the move is
    // handled before the release.
    EXPECT_EQ(Journal()[1], "Item up (262,480) d(0,0)");
    // Finding the text at position 0 makes this a test for the beginning of the entry, leaving the
    // frame number open.
    EXPECT_EQ(Journal()[2].rfind("Hit Item @", 0), 0u);
}

TEST_F(EventSystemTest, AScriptedTapPressesTheTopmostVisibleObjectOfItsName) {
    auto canvas = MakeCanvas();
    auto first = MakeButton("Ok", canvas->transform(), {-300, 0});
    auto second = MakeButton("Ok", canvas->transform(), {300, 0});  // drawn later: on top
    auto hidden = MakeButton("Ok", canvas->transform(), {0, 500});
    // Made last and so drawn above the others, but with alpha 0 it does not count as visible, and
    // the tap must pass it over.
    hidden->gameObject().AddComponent<CanvasGroup>()->setAlpha(0.0f);
    auto off = MakeButton("Gone", canvas->transform());
    off->gameObject().SetActive(false);
    // The three buttons share one name, so the "Hit Ok" entry cannot tell them apart. The labels
    // show which one was pressed.
    for (auto [button, label] : {std::pair{first, "first"}, {second, "second"}, {hidden, "hidden"}})
        button->onClick.AddListener(Action::Unbound([l = std::string(label)] { Journal().push_back(l); }));
    Frame();

    std::vector<ScriptEvent> events;
    for (const char* name : {"Ok", "Gone"}) {
        ScriptEvent e;
        // Both events are stamped with the current time, so they are due in the single Pump below.
        e.timeNs = Time::realtimeNs();
        e.verb = ScriptVerb::Tap;
        e.name = name;
        events.push_back(e);
    }
    ScriptedInput script(events);
    // Pump needs a sink for pause, resume, focus and quit. This script holds only taps, so the
    // handlers are empty.
    struct : ScriptSink {
        void OnScriptPause() override {}
        void OnScriptResume() override {}
        void OnScriptFocus(bool) override {}
        void OnScriptQuit() override {}
    } sink;
    script.Pump(Time::realtimeNs(), sink);
    // The pumped tap needs two frames, one for the press and one for the release, which is why the
    // click is logged on frame 2.
    Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Hit Ok @2", "second"}));
    EXPECT_TRUE(log_.Contains("tap: no active object named Gone")) << "and the run goes on";
}

}  // namespace
