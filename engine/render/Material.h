#pragma once
// Material: how a surface (or a sky) is drawn: a shader name, named colour, float and texture
// properties ("_Color", "_Saturation", "_MainTex") and a render queue (lower queues draw first:
// 1000 background, 2000 geometry, 2450 alpha-tested, 3000 transparent, 4000 overlay).
//
// Materials loaded with Resources::Load<Material>("Materials/Platform") are shared assets and
// come back const: every renderer naming one draws the same object. A renderer's own copy
// (`Renderer::material()`) is the one to change; see Renderer.h.
//
// A material file (content/Materials/Platform.mat.json) holds, each member optional:
//   {"shader": "Standard", "renderQueue": 2000,
//    "colors": {"_Color": "#4A90D9"}, "floats": {"_Saturation": 1},
//    "textures": {"_MainTex": "Textures/Checker"}}
// A sky (content/Skies/Day.mat.json) is a material on the "Sky/Gradient" shader with the colours
// "_TopColor", "_HorizonColor" and "_BottomColor" and the float "_Exponent" (how sharply the top
// colour gives way to the horizon; 1 is linear).
#include <map>
#include <memory>
#include <string>

#include "engine/math/Types.h"

namespace engine {

class Texture;

class Material {
  public:
    static constexpr const char* kDefaultShader = "Standard";
    static constexpr const char* kSkyShader = "Sky/Gradient";
    static constexpr int kGeometryQueue = 2000;

    // A white "Standard" material on the geometry queue.
    Material();
    explicit Material(std::string shader);
    // A copy, named "<name> (Instance)", that shares nothing with `source` from then on.
    static std::shared_ptr<Material> InstanceOf(const Material& source);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The resource path it was loaded from ("" for instances and materials made in code).
    const std::string& assetPath() const { return assetPath_; }
    const std::string& shader() const { return shader_; }
    void setShader(std::string shader) { shader_ = std::move(shader); }
    int renderQueue() const { return renderQueue_; }
    void setRenderQueue(int queue);

    bool HasProperty(const std::string& name) const;
    // A property the material does not have reads as zero (a colour as transparent black, a
    // texture as none); setting one adds it.
    math::Vec4 GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const math::Vec4& color);
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    std::shared_ptr<const Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<const Texture> texture);

    // "_Color" and "_MainTex".
    math::Vec4 color() const { return GetColor("_Color"); }
    void setColor(const math::Vec4& c) { SetColor("_Color", c); }
    std::shared_ptr<const Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<const Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // Every property, by name (the renderer reads these).
    const std::map<std::string, math::Vec4>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, std::shared_ptr<const Texture>>& textures() const { return textures_; }

    // Reads a material file; throws std::runtime_error naming the file and the member at fault.
    static std::shared_ptr<const Material> Parse(const std::string& path, const std::string& file,
                                                 const std::string& content);

  private:
    std::string name_;
    std::string assetPath_;
    std::string shader_;
    int renderQueue_ = kGeometryQueue;
    std::map<std::string, math::Vec4> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<const Texture>> textures_;
};

}  // namespace engine
