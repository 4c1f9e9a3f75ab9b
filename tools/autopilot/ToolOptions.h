#pragma once
// What the content tools share in reading their command lines.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/app/Options.h"

namespace autopilot {

// The value of a whole-number option, or an error naming the option and its range.
inline uint64_t WholeOption(const std::string& option, const std::string& value, uint64_t max) {
    const auto n = engine::app::ParseWholeNumber(value, max);
    if (!n) throw std::runtime_error(option + " takes a whole number up to " + std::to_string(max));
    return *n;
}

}  // namespace autopilot
