#pragma once
// Canvas: the overlay the UI is laid out on. A root canvas (one with no canvas above it) covers
// the screen in screen pixels, origin bottom-left, y up: its RectTransform is driven to the
// screen's centre with a scale of screen width / 1080, so its children are laid out in canvas
// units of a 1080-wide reference screen whatever the real size. Root canvases draw (and take the
// pointer) in sorting order, later created on top among equals; inside a canvas, children are
// over their parents and later siblings over earlier ones. A canvas below another canvas is part
// of it and drives nothing.
//
// The UI lays the root canvases out at the start of every frame's UI event phase; code that
// changes the screen size and reads positions before that calls ForceUpdateCanvases().
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour {
  public:
    static constexpr float kReferenceWidth = 1080.0f;

    Canvas() = default;

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit (screen width / 1080).
    static float scaleFactor();
    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // The root canvas this one belongs to (itself when it is one).
    Canvas* rootCanvas();

    // Lays out every root canvas for the current screen.
    static void ForceUpdateCanvases();
    // The enabled root canvases of active objects, in drawing order (bottom first).
    static std::vector<Canvas*> RootCanvases();

    static void RegisterType();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Layout();

    int sortingOrder_ = 0;
};

}  // namespace engine
