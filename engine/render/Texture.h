#pragma once
// Texture: a picture a material or a camera refers to. Headless there are no pixels: a texture is
// its name and its size, which the windowed renderer resolves (a named placeholder, or the
// pixels a camera drew into a render texture).
#include <memory>
#include <string>

namespace engine {

class Texture {
  public:
    Texture(std::string name, int width, int height)
        : name_(std::move(name)), width_(width), height_(height) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // A named placeholder picture (a material file's texture), without a size of its own.
    static std::shared_ptr<const Texture> Named(const std::string& name);

  protected:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
