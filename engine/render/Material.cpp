/*
 * Builds materials in code, by copying another, or from a JSON file. Properties sit in three maps
 * keyed by name, one for each kind of value, so a name can exist in more than one of them. Parse
 * starts from the same constructor as code does, so a file only overrides the shader's defaults,
 * and it writes the maps directly before handing the material out as const.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/AssetFile.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// "Materials/Platform" gives "Platform"; a path with no slash comes back whole.
std::string LastPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Material::Material() : Material(kDefaultShader) {}

// A sky starts on the background queue with no properties at all. Other shaders keep the geometry
// queue and get a white "_Color", so color() reads white, not the transparent black of a missing
// property.
Material::Material(std::string shader) : shader_(std::move(shader)) {
    if (shader_ == kSkyShader) {
        renderQueue_ = 1000;
    } else {
        colors_["_Color"] = math::Vec4(1.0f);
    }
}

// Copies the property maps by value, so setting a property on the copy leaves the source alone;
// the textures themselves are still the same objects. The asset path is cleared because the copy
// no longer stands for the file.
std::shared_ptr<Material> Material::InstanceOf(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    copy->name_ = source.name_ + " (Instance)";
    copy->assetPath_.clear();
    return copy;
}

void Material::setRenderQueue(int queue) {
    // -1 takes the shader's own queue, as content may write it.
    if (queue < 0) queue = shader_ == kSkyShader ? 1000 : kGeometryQueue;
    // Too large a queue is clamped here, not refused: 9000 becomes 5000. Parse checks the range
    // first, so a file gets an issue instead.
    renderQueue_ = std::min(queue, 5000);
}

// Tells a texture set to null, which counts as present, from one never set; GetTexture returns
// null for both.
bool Material::HasProperty(const std::string& name) const {
    return colors_.count(name) || floats_.count(name) || textures_.count(name);
}

math::Vec4 Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? math::Vec4(0.0f) : it->second;
}

void Material::SetColor(const std::string& name, const math::Vec4& color) {
    colors_[name] = color;
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
}

std::shared_ptr<const Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<const Texture> texture) {
    textures_[name] = std::move(texture);
}

std::shared_ptr<const Material> Material::Parse(const std::string& path, const std::string& file,
                                                const std::string& content) {
    render::AssetFile f(file, content);
    const auto& j = f.root();
    f.OnlyMembers(j, "", {"shader", "renderQueue", "colors", "floats", "textures"});
    std::string shader = kDefaultShader;
    if (auto it = j.find("shader"); it != j.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            shader = it->get<std::string>();
        else
            f.Issue("/shader", "expected a shader name");
    }
    // Made only once the shader is known, since the constructor picks the default queue and colour
    // from it.
    auto m = std::make_shared<Material>(shader);
    m->name_ = LastPart(path);
    m->assetPath_ = path;
    if (auto it = j.find("renderQueue"); it != j.end()) {
        int queue = 0;
        if (f.Read(*it, "/renderQueue", queue)) {
            if (queue < -1 || queue > 5000)
                f.Issue("/renderQueue", "expected -1 (the shader's) or a queue from 0 to 5000");
            else
                m->setRenderQueue(queue);
        }
    }
    auto section = [&](const char* key, auto&& read) {
        auto it = j.find(key);
        if (it == j.end()) return;
        const std::string at = std::string("/") + key;
        if (!it->is_object()) {
            f.Issue(at, "expected an object of properties by name");
            return;
        }
        // Keys that start with "//" are skipped, which lets a file carry notes among its
        // properties.
        for (auto& [name, value] : it->items())
            if (name.rfind("//", 0) != 0) read(name, value, at + render::AssetFile::Step(name));
    };
    section("colors", [&](const std::string& name, const auto& v, const std::string& at) {
        math::Vec4 c(0.0f);
        if (f.Read(v, at, c)) m->colors_[name] = c;
    });
    section("floats", [&](const std::string& name, const auto& v, const std::string& at) {
        float x = 0.0f;
        if (f.Read(v, at, x)) m->floats_[name] = x;
    });
    section("textures", [&](const std::string& name, const auto& v, const std::string& at) {
        if (v.is_null()) {
            // An explicit null is stored, so HasProperty finds the name although it has no
            // texture.
            m->textures_[name] = nullptr;
        } else if (v.is_string() && !v.template get<std::string>().empty()) {
            m->textures_[name] = Texture::Named(v.template get<std::string>());
        } else {
            f.Issue(at, "expected a texture name or null");
        }
    });
    f.Finish();
    return m;
}

}  // namespace engine
