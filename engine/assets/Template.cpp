/*
 * Turns template text into a Template: Parse reads the JSON and refuses a document that is not an
 * object, then the constructor works out the name.
 */
#include "engine/assets/Template.h"

#include "engine/assets/TemplateError.h"
#include "engine/io/InputJson.h"

namespace engine {

namespace {
std::string LastPart(const std::string& path) {
    auto slash = path.rfind('/');
    // "Prefabs/Coin" gives "Coin"; a path without a slash comes back whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

Template::Template(std::string path, std::string file, nlohmann::ordered_json doc)
    : path_(std::move(path)), file_(std::move(file)), doc_(std::move(doc)) {
    // Reads the members, since the parameters have been moved from. A "name" that is not a string
    // counts as missing.
    auto it = doc_.find("name");
    name_ = (it != doc_.end() && it->is_string()) ? it->get<std::string>() : LastPart(path_);
}

std::shared_ptr<Template> Template::Parse(const std::string& path, const std::string& file,
                                          const std::string& text) {
    nlohmann::ordered_json doc;
    try {
        doc = io::ParseJson<nlohmann::ordered_json>(text);
    } catch (const io::JsonError& e) {
        throw TemplateError(file, "", e.what());
    }
    if (!doc.is_object()) throw TemplateError(file, "", "a template is a JSON object");
    return std::make_shared<Template>(path, file, std::move(doc));
}

}  // namespace engine
