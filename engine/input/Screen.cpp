/*
 * Holds the screen size and dpi in one shared state that the getters read and the setters replace
 * after checking their arguments.
 */
#include "engine/input/Screen.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = 0.0f;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}

void Screen::SetSize(int width, int height) {
    // Checked before either field is written, so a refused call leaves the old size whole.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("screen size must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    State().width = width;
    State().height = height;
}

void Screen::SetDpi(float dpi) {
    // The isfinite test is needed for NaN, which would pass the comparison with zero.
    if (!std::isfinite(dpi) || dpi < 0.0f) {
        throw std::invalid_argument("screen dpi must be a non-negative number, got " + std::to_string(dpi));
    }
    State().dpi = dpi;
}

void Screen::Reset() {
    // A fresh object brings back the member defaults, including a dpi of 0.
    State() = ScreenState{};
}

}  // namespace engine
