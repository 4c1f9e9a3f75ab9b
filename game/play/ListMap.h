#pragma once
// ListMap: the packaged rival recordings of one race or banana map, set with the scene (text
// resources in the run-recording format, by path).
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace game {

struct ListMap {
    std::vector<std::string> data;

    const std::vector<std::string>& Data() const { return data; }

    static void Fields(engine::StructFields<ListMap>& f);
};

}  // namespace game
