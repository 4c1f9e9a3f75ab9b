#pragma once
// StateMove: the stage of the timed move cycle that moving platforms and hammers share.
namespace game {

enum class StateMove {
    delay_start = 0,  // waiting before the first outward move
    move_start = 1,   // outward move, start to end
    delay_back = 2,   // pause before the return move
    move_back = 3,    // return move, end to start
    delay_loop = 4,   // pause before the next cycle
    stop = 5,         // finished for good
};

}  // namespace game
