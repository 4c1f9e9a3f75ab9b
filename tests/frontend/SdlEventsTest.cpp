// SDL's events as the engine's input and app events: buttons as fingers, SDL's y flipped into
// screen pixels, touches, keys, and focus and minimise in the order the game expects.
#include "frontend/SdlEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

using engine::Input;
using engine::TouchPhase;
using frontend::SdlEvents;

namespace {

// Stands in for the game: each app callback appends one word to the log in call order, so a test
// can compare the whole sequence, repeats included.
struct Recorder final : engine::ScriptSink {
    std::vector<std::string> log;
    void OnScriptPause() override { log.push_back("pause"); }
    void OnScriptResume() override { log.push_back("resume"); }
    void OnScriptFocus(bool f) override { log.push_back(f ? "focus" : "focus-lost"); }
    void OnScriptQuit() override { log.push_back("quit"); }
};

// x and y are in window units with y counted down from the top, as SDL reports a mouse. `which` is
// 0 for an ordinary mouse; SDL_TOUCH_MOUSEID marks a mouse event SDL made from a touch.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// Unlike the mouse events, x and y here are fractions of the window from 0 to 1, still with y
// down. `id` is SDL's own number for the touch, not the engine's finger index.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}
SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

class SdlEventsTest : public ::testing::Test {
  protected:
    // Input is static and outlives a test, so it is reset on both sides. Window and drawable have
    // the same size here, which makes one window unit one pixel unless a test sets other sizes.
    void SetUp() override {
        Input::Reset();
        events_.SetSizes(540, 960, 540, 960);
    }
    void TearDown() override { Input::Reset(); }
    // The last argument true lets window input through; the scripted-run test passes false itself.
    void Take(const SDL_Event& e) { events_.Take(e, app_, true); }

    SdlEvents events_;
    Recorder app_;
};

}  // namespace

// Events show in Input's state after the next NewFrame, so each step takes its events, starts a
// frame and then reads. In a window 960 high a mouse y becomes 959 - y: 0 gives 959, 959 gives 0
// and 100 gives 859.
TEST_F(SdlEventsTest, ButtonsAreFingersAtFlippedScreenPixels) {
    Take(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0));
    Take(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 959));
    Input::NewFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 959));  // the top row is the highest y
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(30, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));

    Take(Motion(20, 100));  // both held: both move
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 859));
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(20, 859));

    Take(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 100));
    Take(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5));  // not a finger
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(2));
}

// The drawable is twice the window each way, so (10, 20) scales to (20, 40) before y is flipped
// against the last drawable row, 1919.
TEST_F(SdlEventsTest, AHighDensityWindowScalesToDrawablePixels) {
    events_.SetSizes(540, 960, 1080, 1920);
    Take(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 1919 - 40));
}

TEST_F(SdlEventsTest, TouchesTakeTheLowestFreeFingerAndTheirMouseCopiesAreIgnored) {
    // Fractions scale by the full size: 0.5 of 540 is 270, and 0.25 down from the top of 960
    // leaves 720.
    Take(Finger(SDL_FINGERDOWN, 700, 0.5f, 0.25f));
    Take(Finger(SDL_FINGERDOWN, 900, 0.0f, 1.0f));
    // If this copy were taken as a real click, finger 0 would be pressed again at another place.
    Take(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID));
    Input::NewFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 720));
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(0, 0));

    Take(Finger(SDL_FINGERUP, 700, 0.5f, 0.25f));
    // One frame takes the release and another passes before the finger is reused, so the Began
    // below belongs to touch 800.
    Input::NewFrame();
    Input::NewFrame();
    Take(Finger(SDL_FINGERDOWN, 800, 0.1f, 0.5f));  // finger 0 is free again
    // Touch 900 keeps finger 1 although finger 0 was freed in between.
    Take(Finger(SDL_FINGERMOTION, 900, 0.2f, 1.0f));
    Input::NewFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
}

TEST_F(SdlEventsTest, KeysAreHeldWhilePressedByTheEngineNames) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    // Each key is released before the next is pressed. The keypad's Enter shares the name "return"
    // with the main key.
    for (const Case c : {Case{SDLK_SPACE, "space"}, Case{SDLK_KP_ENTER, "return"}, Case{SDLK_q, "q"},
                         Case{SDLK_7, "7"}, Case{SDLK_F12, "f12"}, Case{SDLK_LEFT, "left"}}) {
        Take(Key(SDL_KEYDOWN, c.key));
        Input::NewFrame();
        EXPECT_TRUE(Input::GetKeyDown(c.name)) << c.name;
        Take(Key(SDL_KEYDOWN, c.key, 1));  // auto-repeat
        Input::NewFrame();
        EXPECT_TRUE(Input::GetKey(c.name)) << c.name;
        EXPECT_FALSE(Input::GetKeyDown(c.name)) << c.name;
        Take(Key(SDL_KEYUP, c.key));
        Input::NewFrame();
        EXPECT_TRUE(Input::GetKeyUp(c.name)) << c.name;
    }
    // A key can have no engine name; left shift gives an empty one.
    EXPECT_EQ(SdlEvents::KeyName(SDLK_LSHIFT), "");
}

// The first three events may leave just one focus-lost and one pause between them. The later focus
// loss comes without a minimise, so it adds no pause.
TEST_F(SdlEventsTest, MinimiseAndRestoreAreFocusAndPauseInOrder) {
    Take(Window(SDL_WINDOWEVENT_MINIMIZED));  // SDL may not say focus lost first
    Take(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Take(Window(SDL_WINDOWEVENT_MINIMIZED));
    Take(Window(SDL_WINDOWEVENT_RESTORED));
    Take(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Take(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Take(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Take(Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(app_.log, (std::vector<std::string>{"focus-lost", "pause", "resume", "focus", "focus-lost",
                                                  "focus", "quit"}));
}

// A held finger ends as Canceled, not as an ordinary release, while a held key reports a normal
// key up.
TEST_F(SdlEventsTest, LosingFocusLetsGoOfHeldFingersAndKeys) {
    Take(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    Take(Key(SDL_KEYDOWN, SDLK_a));
    Input::NewFrame();
    Take(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp("a"));
    Take(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));  // the late release changes nothing
    Take(Key(SDL_KEYUP, SDLK_a));
    Input::NewFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey("a"));
}

TEST_F(SdlEventsTest, AScriptedRunTakesNoInputFromTheWindow) {
    events_.Take(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), app_, false);
    events_.Take(Key(SDL_KEYDOWN, SDLK_a), app_, false);
    Input::NewFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey("a"));
}
