#pragma once
// AssetFile: the shared reading of the render module's JSON asset files (materials, meshes,
// animator controllers): the document, checked members, and every problem collected with its
// JSON pointer, reported together as one TemplateError naming the file.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/TemplateError.h"

namespace engine::render {

class AssetFile {
  public:
    using Json = nlohmann::ordered_json;

    // Parses the text; malformed JSON or a document that is not an object throws at once.
    AssetFile(std::string file, const std::string& content);

    const Json& root() const { return root_; }
    const std::string& file() const { return file_; }

    void Issue(const std::string& pointer, std::string message);
    // Issues for members of `object` not in `known` ("//" members are comments).
    void OnlyMembers(const Json& object, const std::string& pointer,
                     std::initializer_list<const char*> known);
    // Reads a value with the field codec's forms (numbers, "#RRGGBB" colours, curves...).
    template <class M>
    bool Read(const Json& j, const std::string& pointer, M& out);
    // Throws the collected issues, if any.
    void Finish() const;

    static std::string Step(const std::string& key);

  private:
    bool ReadAny(const Json& j, const std::string& pointer, const void* type, void* out);
    std::string file_;
    Json root_;
    std::vector<TemplateIssue> issues_;
};

template <class M>
bool AssetFile::Read(const Json& j, const std::string& pointer, M& out) {
    static const FieldType type = FieldTraits<M>::Describe();
    return ReadAny(j, pointer, &type, &out);
}

}  // namespace engine::render
