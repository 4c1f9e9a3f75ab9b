#pragma once
// What the player does, as the game reads it each frame: touches, mouse buttons and keys.
//
// Backends (the input script, the window) report raw events through the backend-facing calls at
// any time; they queue up and become state at the next NewFrame(), which the frame loop calls once
// per frame before any game code runs. Rules:
// - Finger 0 mirrors mouse button 0 and finger 1 mirrors mouse button 1; the mouse position
//   follows finger 0 (and keeps its last value while finger 0 is up).
// - With multi-touch off, only finger 0 is listed as a touch; finger 1 still drives its mouse button.
// - A finger or a key changes state (down or up) at most once per frame. A later change for the
//   same finger or key waits for the next frame, and so does everything queued after it for that
//   finger or key, so each one keeps its own order.
// - A held finger that did not move this frame is Stationary; an Ended or Canceled touch is listed
//   for one frame and gone the frame after. deltaPosition is the movement since the previous frame.
// - KeyPress(name) makes the key down for exactly one frame: down and held that frame, up the next.
// Touches are listed by finger id. Key names are the ones of KeyNames.
#include "engine/input/Touch.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {

class Input {
  public:
    // --- game-facing -------------------------------------------------------------------
    static int touchCount();
    // Throws std::out_of_range unless 0 <= index < touchCount().
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Buttons 0 (primary), 1 (secondary), 2 (middle); throws std::out_of_range for any other.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, z always 0.
    static glm::vec3 mousePosition();

    // Throw std::invalid_argument for a name KeyNames does not know.
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);

    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);
    // True by default: the game is played with fingers; scripts and the window act as touches.
    static bool touchSupported();
    static void setTouchSupported(bool supported);

    // --- backend-facing: queued, applied at the next NewFrame() ---------------------------
    // A down for a finger that is already down acts as a move; an up or a move for a finger that
    // is not down is ignored. Finger ids are non-negative (std::invalid_argument otherwise).
    static void FingerDown(int finger, glm::vec2 position);
    static void FingerMove(int finger, glm::vec2 position);
    static void FingerUp(int finger, glm::vec2 position);
    static void FingerCancel(int finger, glm::vec2 position);
    // Down for one frame, up the next.
    static void KeyPress(const std::string& name);
    // A key held until released (a real keyboard). Repeats while held are ignored.
    static void KeyHold(const std::string& name);
    static void KeyRelease(const std::string& name);

    // --- frame loop ------------------------------------------------------------------------
    // Ends the previous frame's one-frame states and applies the queued events.
    static void NewFrame();
    // Whether raw events are still waiting (for example an up held back by the one-change rule).
    static bool HasPendingEvents();

    // Clears everything (state, queue, settings) back to the start-up defaults.
    static void Reset();
};

}  // namespace engine
