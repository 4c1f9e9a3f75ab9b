#pragma once
// RunRecording: the one reader of the run recording format that GameRecorder writes. Under the
// root (whatever its name) every "BallData" element adds its children as steps and every
// "TouchData" element its children as flicks, by position and whatever their names; other
// elements are skipped. Numbers are read culture-independently.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace game {

struct RunRecording {
    // The step lists all have one entry per step; the flick lists one per flick.
    std::vector<engine::math::Vec3> positions;
    std::vector<engine::math::Quat> rotations;
    std::vector<engine::math::Vec3> velocities;
    std::vector<engine::math::Vec3> angularVelocities;
    std::vector<engine::math::Vec3> headings;  // only when read with headings
    std::vector<int> touchFrames;
    std::vector<engine::math::Vec3> touchStarts;
    std::vector<engine::math::Vec3> touchEnds;
    std::vector<float> touchDurations;

    // Fills `into` from the document text. Text that is not well-formed XML throws
    // engine::StorageError; a step or flick lacking an attribute, or a number that does not
    // parse, throws std::invalid_argument naming it, and `into` keeps what was read before.
    static void Read(std::string_view text, RunRecording& into, bool withHeadings = false);
};

}  // namespace game
