#pragma once
// GameType: the play mode of GameManager, which decides the course built and what a death costs.
namespace game {

enum class GameType {
    normal = 0,
    challenge = 1,
    portal = 2,
    racing = 3,
    rnd_level = 4,
    super_bonus = 5,
    banana = 6
};

}  // namespace game
