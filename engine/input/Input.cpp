/*
 * Turns raw finger and key reports into per-frame input state. The backend calls check their
 * arguments and append to one queue; NewFrame then ends the old frame's states, applies what it
 * can from the queue, puts the rest back, and derives touch phases, mouse buttons and the touch
 * list from the finger map. The game-facing queries just read that result, so their answers hold
 * steady between two NewFrame calls unless a setting is changed or Reset is called. Everything
 * lives in one shared state object without locking, so all calls must come from one thread or be
 * synchronised by the caller.
 */
#include "engine/input/Input.h"

#include "engine/input/KeyNames.h"

#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

constexpr int kMouseButtons = 3;
constexpr int kMirroredFingers = 2;  // fingers 0 and 1 drive mouse buttons 0 and 1

enum class RawKind { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, KeyUp };

struct RawEvent {
    RawKind kind;
    int finger = 0;
    glm::vec2 position{0.0f};
    std::string key;
};

struct FingerState {
    glm::vec2 position{0.0f};
    glm::vec2 previous{0.0f};  // position at the start of this frame
    TouchPhase phase = TouchPhase::Began;
};

struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
};

// The member defaults are also the start-up settings, because Reset assigns a fresh object.
struct InputState {
    std::map<int, FingerState> fingers;  // down, or lifted this frame
    std::map<std::string, KeyState> keys;
    std::vector<RawEvent> queue;
    std::vector<Touch> touches;
    std::array<bool, kMouseButtons> mouseHeld{};
    std::array<bool, kMouseButtons> mouseDown{};
    std::array<bool, kMouseButtons> mouseUp{};
    glm::vec2 mousePosition{0.0f};
    bool multiTouch = true;
    bool touchSupported = true;
};

// Built on first use, so it is ready even for a call made during static initialisation.
InputState& State() {
    static InputState state;
    return state;
}

bool IsLifted(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

void CheckButton(int button) {
    if (button < 0 || button >= kMouseButtons) {
        throw std::out_of_range("mouse button " + std::to_string(button) + " is not 0, 1 or 2");
    }
}

void CheckKey(const std::string& name) {
    if (!KeyNames::IsValid(name)) throw std::invalid_argument("unknown key name \"" + name + "\"");
}

void CheckFinger(int finger) {
    if (finger < 0)
        throw std::invalid_argument("finger id must be non-negative, got " + std::to_string(finger));
}

void QueueFinger(RawKind kind, int finger, glm::vec2 position) {
    CheckFinger(finger);
    State().queue.push_back(RawEvent{kind, finger, position, {}});
}

void QueueKey(RawKind kind, const std::string& name) {
    CheckKey(name);
    State().queue.push_back(RawEvent{kind, 0, glm::vec2(0.0f), name});
}

// Derives the touch list from the finger map, whose key order gives the listing by finger id. Must
// run after phases are final and whenever multiTouch changes.
void RebuildTouches() {
    InputState& s = State();
    s.touches.clear();
    for (const auto& [id, f] : s.fingers) {
        if (!s.multiTouch && id != 0) continue;
        // A new finger has no earlier frame to measure from, so its delta is zero even if it went
        // down at 10 and moved to 15 within the same frame.
        const glm::vec2 delta = f.phase == TouchPhase::Began ? glm::vec2(0.0f) : f.position - f.previous;
        s.touches.push_back(Touch{id, f.position, delta, f.phase});
    }
}

// Applies one finger event; false when it must wait for the next frame.
bool ApplyFinger(const RawEvent& e, std::set<int>& changed) {
    auto& fingers = State().fingers;
    auto it = fingers.find(e.finger);
    // A finger lifted this frame is still in the map so that it can be listed, but it counts as up
    // here.
    const bool down = it != fingers.end() && !IsLifted(it->second.phase);
    switch (e.kind) {
        case RawKind::FingerDown:
            if (down) {
                it->second.position = e.position;
                return true;
            }
            // The finger was lifted earlier in this frame; overwriting its entry now would hide
            // the Ended or Canceled touch from the game.
            if (changed.count(e.finger) != 0) return false;
            fingers[e.finger] = FingerState{e.position, e.position, TouchPhase::Began};
            changed.insert(e.finger);
            return true;
        case RawKind::FingerMove:
            // Moves are not recorded in changed, so several in one frame collapse into the last
            // position.
            if (down) it->second.position = e.position;
            return true;
        case RawKind::FingerUp:
        case RawKind::FingerCancel:
            if (!down) return true;
            // A down and an up queued together reach this point: the down shows this frame, the up
            // the next. Otherwise a quick tap would never be seen as Began.
            if (changed.count(e.finger) != 0) return false;
            it->second.position = e.position;
            it->second.phase = e.kind == RawKind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            changed.insert(e.finger);
            return true;
        default:
            return true;
    }
}

// Applies one key event; false when it must wait for the next frame.
bool ApplyKey(const RawEvent& e, std::set<std::string>& changed) {
    // Creates an entry even for a release of a key that is not held; NewFrame erases it again as
    // not held.
    KeyState& k = State().keys[e.key];
    const bool pressing = e.kind == RawKind::KeyDown;
    if (k.held == pressing) return true;  // a repeat, or a release of a key that is not held
    if (changed.count(e.key) != 0) return false;
    k.held = pressing;
    (pressing ? k.down : k.up) = true;
    changed.insert(e.key);
    return true;
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = State().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (touch count " +
                                std::to_string(t.size()) + ")");
    }
    return t[static_cast<size_t>(index)];
}

// The reference is to the live list: NewFrame, setMultiTouchEnabled and Reset change its contents,
// so copy it to keep a frame's touches.
const std::vector<Touch>& Input::touches() {
    return State().touches;
}

bool Input::GetMouseButton(int button) {
    CheckButton(button);
    return State().mouseHeld[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
    CheckButton(button);
    return State().mouseDown[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    CheckButton(button);
    return State().mouseUp[static_cast<size_t>(button)];
}

glm::vec3 Input::mousePosition() {
    return glm::vec3(State().mousePosition, 0.0f);
}

bool Input::GetKey(const std::string& name) {
    CheckKey(name);
    auto it = State().keys.find(name);
    return it != State().keys.end() && it->second.held;
}

bool Input::GetKeyDown(const std::string& name) {
    CheckKey(name);
    auto it = State().keys.find(name);
    return it != State().keys.end() && it->second.down;
}

bool Input::GetKeyUp(const std::string& name) {
    CheckKey(name);
    auto it = State().keys.find(name);
    return it != State().keys.end() && it->second.up;
}

bool Input::multiTouchEnabled() {
    return State().multiTouch;
}

void Input::setMultiTouchEnabled(bool enabled) {
    State().multiTouch = enabled;
    // Rebuilt at once, so the list matches the setting within the current frame. Mouse buttons are
    // unaffected, as they read the finger map directly.
    RebuildTouches();
}

bool Input::touchSupported() {
    return State().touchSupported;
}
void Input::setTouchSupported(bool supported) {
    State().touchSupported = supported;
}

void Input::FingerDown(int finger, glm::vec2 position) {
    QueueFinger(RawKind::FingerDown, finger, position);
}
void Input::FingerMove(int finger, glm::vec2 position) {
    QueueFinger(RawKind::FingerMove, finger, position);
}
void Input::FingerUp(int finger, glm::vec2 position) {
    QueueFinger(RawKind::FingerUp, finger, position);
}
void Input::FingerCancel(int finger, glm::vec2 position) {
    QueueFinger(RawKind::FingerCancel, finger, position);
}

// Both events go in together, and the one-change rule in ApplyKey pushes the up to the next frame.
// If the key is already held, the down is dropped as a repeat and the up releases it.
void Input::KeyPress(const std::string& name) {
    QueueKey(RawKind::KeyDown, name);
    QueueKey(RawKind::KeyUp, name);
}
void Input::KeyHold(const std::string& name) {
    QueueKey(RawKind::KeyDown, name);
}
void Input::KeyRelease(const std::string& name) {
    QueueKey(RawKind::KeyUp, name);
}

void Input::NewFrame() {
    InputState& s = State();

    // The previous frame's lifted fingers and one-frame key states end here.
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        if (IsLifted(it->second.phase)) {
            it = s.fingers.erase(it);
        } else {
            // Must happen before the queue is applied, so that the delta covers this frame's
            // movement only.
            it->second.previous = it->second.position;
            ++it;
        }
    }
    for (auto it = s.keys.begin(); it != s.keys.end();) {
        if (!it->second.held) {
            it = s.keys.erase(it);
        } else {
            it->second.down = it->second.up = false;
            ++it;
        }
    }

    // One change per finger or key per frame; once one event waits, the rest for it wait too.
    std::vector<RawEvent> queue = std::move(s.queue);
    // A moved-from vector has no guaranteed contents; it must be empty before held-back events are
    // pushed onto it.
    s.queue.clear();
    // The changed sets hold what already went down or up this frame; the waiting sets hold what
    // has an event held back. For down, up, move on one finger, the up waits, and the move must
    // wait behind it or it would shift the touch ahead of its turn.
    std::set<int> changedFingers, waitingFingers;
    std::set<std::string> changedKeys, waitingKeys;
    for (RawEvent& e : queue) {
        const bool isKey = e.kind == RawKind::KeyDown || e.kind == RawKind::KeyUp;
        const bool waiting = isKey ? waitingKeys.count(e.key) != 0 : waitingFingers.count(e.finger) != 0;
        if (!waiting && (isKey ? ApplyKey(e, changedKeys) : ApplyFinger(e, changedFingers))) continue;
        if (isKey) {
            waitingKeys.insert(e.key);
        } else {
            waitingFingers.insert(e.finger);
        }
        s.queue.push_back(std::move(e));
    }

    // Fingers that went down or up keep the phase ApplyFinger gave them. The rest are judged by
    // net movement, so one that moved away and back within the frame is Stationary, and last
    // frame's Began ends here.
    for (auto& [id, f] : s.fingers) {
        if (changedFingers.count(id) != 0) continue;
        f.phase = f.position == f.previous ? TouchPhase::Stationary : TouchPhase::Moved;
    }

    for (int b = 0; b < kMirroredFingers; ++b) {
        auto it = s.fingers.find(b);
        const bool present = it != s.fingers.end();
        const size_t i = static_cast<size_t>(b);
        s.mouseHeld[i] = present && !IsLifted(it->second.phase);
        s.mouseDown[i] = present && it->second.phase == TouchPhase::Began;
        s.mouseUp[i] = present && IsLifted(it->second.phase);
    }
    // Includes a finger lifted this frame, so the mouse position takes the release point before it
    // freezes.
    if (auto it = s.fingers.find(0); it != s.fingers.end()) s.mousePosition = it->second.position;

    RebuildTouches();
}

bool Input::HasPendingEvents() {
    return !State().queue.empty();
}

// Also invalidates nothing but contents: the state object itself stays, so references from
// touches() then see an empty list.
void Input::Reset() {
    State() = InputState{};
}

}  // namespace engine
