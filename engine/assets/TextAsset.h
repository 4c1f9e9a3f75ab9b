#pragma once
// TextAsset: a packaged text file (.txt, .xml or .json) loaded by path, e.g. a rival recording.
#include <string>

namespace engine {

class TextAsset {
  public:
    TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
    const std::string& name() const { return name_; }  // the last part of the resource path
    const std::string& text() const { return text_; }

  private:
    std::string name_, text_;
};

}  // namespace engine
