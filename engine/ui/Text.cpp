/*
 * Limits the font size of a text and registers its properties on top of those of Graphic, with
 * each alignment paired with the name it goes by.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Registry.h"

namespace engine {

void Text::setFontSize(int size) {
    // A negative size is stored as 0, so -3 reads back as 0 and fontSize() does not go below it.
    fontSize_ = std::max(size, 0);
}

void Text::RegisterType() {
    // A value added to TextAnchor needs its name added here as well.
    Registry::Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                              {"UpperCenter", TextAnchor::UpperCenter},
                                              {"UpperRight", TextAnchor::UpperRight},
                                              {"MiddleLeft", TextAnchor::MiddleLeft},
                                              {"MiddleCenter", TextAnchor::MiddleCenter},
                                              {"MiddleRight", TextAnchor::MiddleRight},
                                              {"LowerLeft", TextAnchor::LowerLeft},
                                              {"LowerCenter", TextAnchor::LowerCenter},
                                              {"LowerRight", TextAnchor::LowerRight}});
    Registry::Register<Text>("Text")
        .Base<Graphic>()
        .Property("text", &Text::text, &Text::setText)
        .Property("fontSize", &Text::fontSize, &Text::setFontSize)
        .Property("alignment", &Text::alignment, &Text::setAlignment);
}

}  // namespace engine
