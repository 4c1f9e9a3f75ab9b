#pragma once
// Text: a string drawn in the rect, in a colour and a size, placed by its alignment. Its outline,
// when it has one, is the Outline component beside it (with its own colour).
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text() : Graphic(glm::vec4(0.196f, 0.196f, 0.196f, 1.0f)) {}

    const std::string& text() const { return text_; }
    void setText(const std::string& s) { text_ = s; }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);  // at least 0
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; }

    static void RegisterType();

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
