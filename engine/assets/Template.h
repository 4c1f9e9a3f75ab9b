#pragma once
// Template: a parsed JSON template file, shared and cached by Resources. It holds the document
// only; Instantiate expands nested templates and overrides and builds the objects.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Template {
  public:
    Template(std::string path, std::string file, nlohmann::ordered_json doc);

    // Parses a template's text; a malformed document is a TemplateError naming the file.
    static std::shared_ptr<Template> Parse(const std::string& path, const std::string& file,
                                           const std::string& text);

    const std::string& path() const { return path_; }  // resource path: "Prefabs/Coin"
    const std::string& file() const { return file_; }  // as opened: "content/Prefabs/Coin.json"
    // The root object's name ("name" of the document, else the last part of the path); instances
    // keep it.
    const std::string& name() const { return name_; }
    const nlohmann::ordered_json& json() const { return doc_; }

  private:
    std::string path_, file_, name_;
    nlohmann::ordered_json doc_;
};

using TemplateHandle = std::shared_ptr<const Template>;

}  // namespace engine
