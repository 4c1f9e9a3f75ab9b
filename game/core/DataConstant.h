#pragma once
// DataConstant: shared constant texts (preference keys and labels). It holds no behaviour; it is a
// component only so that scenes can carry it like the rest of the data objects.
#include "engine/core/Behaviour.h"

namespace game {

class DataConstant : public engine::Behaviour {
  public:
    // Registers the type with its reflected fields and methods.
    static void RegisterType();
    // Integer preference counting level ends toward the rating prompt.
    static constexpr const char* count_rate = "count_rate";
    // Integer preference set once the player has rated the game.
    static constexpr const char* isRated = "isRated";
    // Label of the shop button of the ball in use.
    static constexpr const char* selected = "SELECTED";
    // Default call-to-action text of a native advertisement.
    static constexpr const char* strcallToaction = "GET IT!";
    // Separator between a count and its target, as in 3/10.
    static constexpr const char* sourceString = "/";
};

}  // namespace game
