/*
 * Translates SDL events into engine finger, key and app calls. Take splits them: quit and window
 * events are always handled, pointer and key events only when input is wanted. The held buttons,
 * touches and keys are remembered so that ReleaseAll can end them when the window loses focus or
 * is minimised. SetSizes must follow each change of window size, since both mouse and touch
 * positions are scaled by it.
 */
#include "frontend/SdlEvents.h"

#include "engine/input/Input.h"

namespace frontend {

void SdlEvents::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // At least 1, since ToScreen divides by the window size.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
}

glm::vec2 SdlEvents::ToScreen(float x, float y) const {
    // With an 800 x 600 window on a 1600 x 1200 drawable both scales are 2, and the point (100,
    // 50) becomes (200, 1099).
    const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    // A pointer on window row y (from the top) is on pixel row height - 1 - y from the bottom.
    return {x * sx, static_cast<float>(pixelHeight_) - 1.0f - y * sy};
}

std::string SdlEvents::KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
            return "space";
        case SDLK_ESCAPE:
            return "escape";
        // Both enter keys give one name, so heldKeys_ treats them as the same key.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        default:
            break;
    }
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    // SDL numbers F1 to F12 in a row, so SDLK_F1 + 4 gives "f5".
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(1 + (key - SDLK_F1));
    return "";
}

void SdlEvents::Take(const SDL_Event& e, engine::ScriptSink& app, bool takeInput) {
    switch (e.type) {
        case SDL_QUIT:
            app.OnScriptQuit();
            return;
        case SDL_WINDOWEVENT:
            TakeWindowEvent(e.window, app);
            return;
        default:
            if (takeInput) TakeInput(e);
    }
}

void SdlEvents::TakeWindowEvent(const SDL_WindowEvent& w, engine::ScriptSink& app) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Done before the app hears of the lost focus, so no finger or key is still held when
            // it reacts.
            ReleaseAll();
            if (focused_) {
                focused_ = false;
                app.OnScriptFocus(false);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // A repeated minimise event must not pause the app twice.
            if (minimised_) break;
            ReleaseAll();
            // SDL may report the lost focus before or after the minimise. The flag makes the app
            // hear it once, and before the pause in either case.
            if (focused_) {
                focused_ = false;
                app.OnScriptFocus(false);
            }
            minimised_ = true;
            app.OnScriptPause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Whichever of these events comes first resumes the app. If that is the focus event,
            // the resume still goes out before the focus call below.
            if (minimised_) {
                minimised_ = false;
                app.OnScriptResume();
            }
            if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused_) {
                focused_ = true;
                app.OnScriptFocus(true);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            app.OnScriptQuit();
            break;
        default:
            break;
    }
}

void SdlEvents::ReleaseAll() {
    // The window will not see the releases that happen while it is away.
    using engine::Input;
    if (left_) Input::FingerCancel(0, lastPointer_);
    if (right_) Input::FingerCancel(1, lastPointer_);
    left_ = right_ = false;
    for (const auto& entry : touches_) Input::FingerCancel(entry.second, lastPointer_);
    // With the map empty, later motion or release events of these touches find no finger and are
    // ignored.
    touches_.clear();
    for (const std::string& key : heldKeys_) Input::KeyRelease(key);
    heldKeys_.clear();
}

// Gives the engine finger of an SDL touch, or -1 for an unknown touch when `allocate` is false. A
// new touch takes the lowest number no other touch holds: with fingers 0 and 1 down, lifting 0
// makes the next touch 0 again.
int SdlEvents::FingerOf(SDL_FingerID id, bool allocate) {
    if (auto it = touches_.find(id); it != touches_.end()) return it->second;
    if (!allocate) return -1;
    auto taken = [this](int finger) {
        for (const auto& entry : touches_)
            if (entry.second == finger) return true;
        return false;
    };
    int finger = 0;
    while (taken(finger)) ++finger;
    touches_[id] = finger;
    return finger;
}

void SdlEvents::TakeInput(const SDL_Event& e) {
    using engine::Input;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as touches; SDL's mouse copies of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            int finger = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                               : -1;
            // Other buttons, such as the middle one, have no finger and leave lastPointer_ as it
            // was.
            if (finger < 0) return;
            (finger == 0 ? left_ : right_) = down;
            lastPointer_ = p;
            if (down)
                Input::FingerDown(finger, p);
            else
                Input::FingerUp(finger, p);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            const glm::vec2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Kept even with no button down, because ReleaseAll cancels fingers at this position.
            lastPointer_ = p;
            // Plain hovering sends no move; with both buttons held, both fingers follow the
            // pointer.
            if (left_) Input::FingerMove(0, p);
            if (right_) Input::FingerMove(1, p);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touches as fractions of the window, so they scale straight to pixels: y
            // 0.25 from the top of a 1200-pixel drawable becomes 900 from the bottom.
            const glm::vec2 p{e.tfinger.x * static_cast<float>(pixelWidth_),
                              (1.0f - e.tfinger.y) * static_cast<float>(pixelHeight_)};
            // Only a touch going down may claim a number. Motion or release of a touch whose start
            // was not taken gives -1.
            const int finger = FingerOf(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (finger < 0) return;
            if (e.type == SDL_FINGERDOWN) {
                Input::FingerDown(finger, p);
            } else if (e.type == SDL_FINGERMOTION) {
                Input::FingerMove(finger, p);
            } else {
                Input::FingerUp(finger, p);
                // Erased after the release is sent, which frees the number for the next touch.
                touches_.erase(e.tfinger.fingerId);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::string name = KeyName(e.key.keysym.sym);
            if (name.empty()) return;
            if (e.type == SDL_KEYDOWN) {
                // Auto-repeat and a second press of a held name are dropped, so the engine gets
                // one hold per press.
                if (!e.key.repeat && heldKeys_.insert(name).second) Input::KeyHold(name);
            } else if (heldKeys_.erase(name)) {
                Input::KeyRelease(name);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace frontend
