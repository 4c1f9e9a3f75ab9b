#pragma once
// SdlEvents: turns SDL's events into the engine's input and app events. The left mouse button is
// the first finger and the right one the second; touches (where the device has them) are fingers
// by the order they came down; keys are held while pressed. Focus and minimise become the app's
// focus and pause events, in the order the game expects (focus lost before pause, resume before
// focus). SDL's window y runs down; this is the one place it is flipped into the engine's screen
// pixels (origin bottom-left, y up), scaled to the drawable on high-density screens.
#include <SDL2/SDL.h>

#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>

#include "engine/input/ScriptSink.h"

namespace frontend {

class SdlEvents {
  public:
    // The window's size in SDL's units and its drawable's in pixels.
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Takes one event: input goes to engine::Input when `takeInput`, app events to `app`.
    void Take(const SDL_Event& e, engine::ScriptSink& app, bool takeInput);

    // A window point (SDL's units, y down) in screen pixels (y up).
    glm::vec2 ToScreen(float x, float y) const;
    // The engine's name of a key ("" for keys the engine does not know).
    static std::string KeyName(SDL_Keycode key);

  private:
    void TakeWindowEvent(const SDL_WindowEvent& w, engine::ScriptSink& app);
    void TakeInput(const SDL_Event& e);
    int FingerOf(SDL_FingerID id, bool allocate);
    // Cancels held fingers and releases held keys (the window lost the pointer and keyboard).
    void ReleaseAll();

    int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
    bool left_ = false, right_ = false;
    glm::vec2 lastPointer_{0.0f};
    std::map<SDL_FingerID, int> touches_;  // SDL's finger id -> the engine's finger
    std::set<std::string> heldKeys_;
    bool focused_ = true;
    bool minimised_ = false;
};

}  // namespace frontend
