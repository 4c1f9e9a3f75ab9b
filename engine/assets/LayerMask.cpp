/*
 * Looks layer names up in the current project settings by linear search and folds the indices
 * found into a bit mask.
 */
#include "engine/assets/LayerMask.h"

#include "engine/assets/ProjectSettings.h"

namespace engine {

int LayerMask::NameToLayer(const std::string& name) {
    // Unused layers are stored as "", so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& layers = ProjectSettings::layers();
    for (int i = 0; i < ProjectSettings::kLayerCount; ++i)
        if (layers[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= ProjectSettings::kLayerCount) return "";
    return ProjectSettings::layers()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    unsigned mask = 0;
    for (auto& n : names) {
        int layer = NameToLayer(n);
        // Layers 0 and 3 give 1 | 8 = 9; the shift is unsigned because layer 31 takes the top bit.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
