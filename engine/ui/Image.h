#pragma once
// Image: a sprite of the placeholder list (by name) tinted by the colour. Filled images show only
// `fillAmount` of themselves, cut by the fill method from the fill origin.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;

    const std::string& sprite() const { return sprite_; }
    // A name of content/Sprites.json, or "" for none (an unknown name is an error in the log).
    void setSprite(const std::string& name);
    // The sprite's entry, or nullptr.
    const Sprite* spriteInfo() const;

    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    // Which edge or corner the fill starts from: 0 left/bottom, 1 right/top (radial: 0..3 corners).
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);  // clamped to 0..1
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on) { fillClockwise_ = on; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

    // Sizes the rect to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

    static void RegisterType();

  private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
