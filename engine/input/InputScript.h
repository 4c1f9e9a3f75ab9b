#pragma once
// The input script: a text file of timed events that drives a run without a player.
//
//   # a comment (a '#' anywhere starts one; blank lines are ignored)
//   0.50 down 270 480      first finger (and mouse button 0) down at x y
//   0.55 move 280 500      ... move, and 'up X Y' to lift it
//   1.00 down2 100 100     second finger (mouse button 1): down2, move2, up2
//   2.00 tap Play Button   press and release on the centre of the active UI object so named
//   2.50 key space         a key down for one frame
//   3.00 pause             also: resume, focus-lost, focus, quit
//
// Times are non-negative decimal seconds ("." as the decimal point in every culture) on the
// unscaled clock since start and never decrease from one line to the next. Positions are decimal
// screen pixels, origin bottom-left, y up. Pauses pair up with resumes, and only focus and
// focus-lost lines may come between them (no frame runs there); a script may end paused. Any
// other line is an error naming the line.
#include "engine/input/ScriptError.h"
#include "engine/input/ScriptEvent.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
  public:
    // Throws ScriptError for the first bad line. sourceName is used in messages only.
    static std::vector<ScriptEvent> Parse(std::string_view text, const std::string& sourceName);
    // Reads and parses a file; throws ScriptError when it cannot be read or is malformed.
    static std::vector<ScriptEvent> Load(const std::string& path);
};

}  // namespace engine
