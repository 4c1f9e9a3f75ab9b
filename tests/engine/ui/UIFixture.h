#pragma once
// The UI tests' fixture: the core fixture with the tween, asset and UI modules, the test content
// (its own Sprites.json), Input fed through the frame loop as the driver does, a 540 x 960 screen
// (a canvas scale of 0.5) and helpers to build UI objects and to press the first finger. Any error
// line or callback failure fails the test.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "../core/CoreFixture.h"
#include "engine/assets/AssetsModule.h"
#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UIModule.h"

namespace ui_test {

inline ::testing::AssertionResult Near(const glm::vec4& a, const glm::vec4& b, float tol = 1e-3f) {
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec4(tol)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") is not (" << b.x << ", " << b.y
           << ", " << b.z << ", " << b.w << ")";
}
inline ::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    return Near(glm::vec4(a, 0.0f), glm::vec4(b, 0.0f), tol);
}
inline ::testing::AssertionResult Near(const glm::vec2& a, const glm::vec2& b, float tol = 1e-3f) {
    return Near(glm::vec4(a, 0.0f, 0.0f), glm::vec4(b, 0.0f, 0.0f), tol);
}
#define EXPECT_VEC_NEAR(a, b) EXPECT_TRUE(ui_test::Near((a), (b)))

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// The target of button bindings: records each call with its argument and frame.
class Counter : public engine::Behaviour {
  public:
    int total = 0;
    void Hit() { Journal().push_back("Hit " + name() + " @" + std::to_string(engine::Time::frameCount())); }
    void Add(int n) {
        total += n;
        Journal().push_back("Add " + std::to_string(n));
    }
    void Say(const std::string& s) { Journal().push_back("Say " + s); }
    static void RegisterType() {
        engine::Registry::Register<Counter>("Counter")
            .Field("total", &Counter::total)
            .Method("Hit", &Counter::Hit)
            .Method("Add", &Counter::Add)
            .Method("Say", &Counter::Say);
    }
};

inline std::string Content() {
    return std::string(SKYROLL_SOURCE_DIR) + "/tests/engine/ui/content";
}

class UITest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::tween::RegisterComponents();
        engine::assets::RegisterComponents();
        engine::ui::RegisterComponents();
        Counter::RegisterType();
        engine::Resources::SetRoot(Content());
        engine::Sprites::Clear();
        engine::FrameLoop::AddHook(engine::Phase::Input, "test.input", [] { engine::Input::NewFrame(); });
        Journal().clear();
    }
    void TearDown() override {
        EXPECT_EQ(log_.CountAtLeast(spdlog::level::err), 0u);
        EXPECT_EQ(engine::Runtime::failures(), 0u);
        CoreTest::TearDown();
        engine::FrameLoop::RemoveHook(engine::Phase::Input, "test.input");
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Resources::SetRoot("content");
        engine::Sprites::Clear();
        Journal().clear();
    }

    // A root canvas.
    engine::Ref<engine::Canvas> MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto g = engine::RectTransform::CreateObject(name);
        auto c = g->AddComponent<engine::Canvas>();
        c->setSortingOrder(sortingOrder);
        engine::Canvas::ForceUpdateCanvases();
        return c;
    }
    // A rect centred at `pos` (anchored to the parent's centre) of `size` canvas units.
    static engine::Ref<engine::RectTransform> MakeRect(const std::string& name, engine::Transform& parent,
                                                       glm::vec2 pos = glm::vec2(0.0f),
                                                       glm::vec2 size = glm::vec2(100.0f)) {
        auto g = engine::RectTransform::CreateObject(name, &parent);
        auto rt = g->GetComponent<engine::RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        return rt;
    }
    // A button with an image whose click records "Hit <name>".
    static engine::Ref<engine::Button> MakeButton(const std::string& name, engine::Transform& parent,
                                                  glm::vec2 pos = glm::vec2(0.0f),
                                                  glm::vec2 size = glm::vec2(200.0f)) {
        auto rt = MakeRect(name, parent, pos, size);
        rt->gameObject().AddComponent<engine::Image>();
        auto counter = rt->gameObject().AddComponent<Counter>();
        auto b = rt->gameObject().AddComponent<engine::Button>();
        b->onClick.AddListener({counter, [c = counter.get()] { c->Hit(); }});
        return b;
    }

    // The first finger down on one frame and up on the next, at a screen point.
    void Tap(glm::vec2 at) {
        engine::Input::FingerDown(0, at);
        engine::Input::FingerUp(0, at);
        Frames(2);
    }
    // Down at the first point, a move (one frame each) through the others, up at the last.
    void Swipe(const std::vector<glm::vec2>& points) {
        engine::Input::FingerDown(0, points.front());
        Frame();
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            engine::Input::FingerMove(0, points[i]);
            Frame();
        }
        engine::Input::FingerUp(0, points.back());
        Frame();
    }

    engine::log::Capture log_;
};

}  // namespace ui_test
