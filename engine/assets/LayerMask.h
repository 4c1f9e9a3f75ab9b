#pragma once
// LayerMask: layer names from the project settings, and masks built from them.
#include <initializer_list>
#include <string>

namespace engine {

struct LayerMask {
    int value = 0;

    // The layer's index, or -1 when no layer has that name ("" included).
    static int NameToLayer(const std::string& name);
    // The layer's name; "" for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    // The mask with the bit of every named layer set; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
    template <class... N>
    static int GetMask(const N&... names) {
        return GetMask({std::string(names)...});
    }
};

}  // namespace engine
