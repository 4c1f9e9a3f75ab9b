/*
 * Describes the text label to the registry, its two enums by name and its fields directly, and
 * works out the height of one line from those fields.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Registry.h"

namespace engine {

void TextMesh::RegisterType() {
    // The names are listed by hand, so a value added to the enum needs an entry here too before it
    // can be used by name.
    Registry::Enum<TextMeshAnchor>("TextMeshAnchor", {{"UpperLeft", TextMeshAnchor::UpperLeft},
                                                      {"UpperCenter", TextMeshAnchor::UpperCenter},
                                                      {"UpperRight", TextMeshAnchor::UpperRight},
                                                      {"MiddleLeft", TextMeshAnchor::MiddleLeft},
                                                      {"MiddleCenter", TextMeshAnchor::MiddleCenter},
                                                      {"MiddleRight", TextMeshAnchor::MiddleRight},
                                                      {"LowerLeft", TextMeshAnchor::LowerLeft},
                                                      {"LowerCenter", TextMeshAnchor::LowerCenter},
                                                      {"LowerRight", TextMeshAnchor::LowerRight}});
    Registry::Enum<TextMeshAlignment>("TextMeshAlignment", {{"Left", TextMeshAlignment::Left},
                                                            {"Center", TextMeshAlignment::Center},
                                                            {"Right", TextMeshAlignment::Right}});
    // Plain state: the renderer reads it each frame.
    Registry::Register<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment);
}

float TextMesh::lineHeight() const {
    // A font size of zero or less counts as 13 here; the field itself is left unchanged.
    const int size = fontSize > 0 ? fontSize : 13;
    // A tenth of the font size, scaled by characterSize and lineSpacing. Size 20 with
    // characterSize 0.5 and lineSpacing 1.5 gives 0.5 * 20 / 10 * 1.5 = 1.5; size 0 with both
    // factors at 1 gives 1.3.
    return characterSize * static_cast<float>(size) / 10.0f * lineSpacing;
}

}  // namespace engine
