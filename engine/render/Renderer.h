#pragma once
// Renderer: what draws an object (MeshRenderer is the one kind so far): a switch, material slots
// and shadow flags.
//
// Materials: each slot holds a shared material (an asset, the same object for every renderer that
// names it, never changed through a renderer) and, once asked for, the renderer's own copy.
//   renderer.sharedMaterial()            // the asset, read-only
//   renderer.material().SetFloat(...)    // its own copy, made from the asset on first access
// A slot draws its own copy when it has one, else its shared material. Setting a slot's shared
// material drops that slot's copy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
  public:
    ~Renderer() override;
    // Registers "Renderer" with its reflected fields.
    static void RegisterType();

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Drawn: alive, enabled and on an active object.
    bool isVisible() const { return live_; }

    std::shared_ptr<const Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<const Material> m);
    std::vector<std::shared_ptr<const Material>> sharedMaterials() const;
    void setSharedMaterials(std::vector<std::shared_ptr<const Material>> list);
    // The shared materials by asset path, as templates write them ("materials": ["Materials/Platform"]);
    // "" is an empty slot. An unknown path throws std::logic_error.
    std::vector<std::string> materialNames() const;
    void setMaterialNames(const std::vector<std::string>& paths);

    // The renderer's own copy of the first slot (a slot with a plain white material is added when
    // it has none).
    Material& material();
    // Its own copies of every slot, made where missing.
    std::vector<std::shared_ptr<Material>> materials();
    // Makes `m` the first slot's own material as it is (not copied; the caller may keep it).
    void setMaterial(std::shared_ptr<Material> m);

    size_t materialCount() const { return slots_.size(); }
    // What a slot draws: its own copy, else its shared material (null for an empty slot).
    const Material* drawnMaterial(size_t slot) const;
    bool hasOwnMaterial(size_t slot) const { return slot < slots_.size() && slots_[slot].own; }

    // The first slot's "_Color" as drawn; setting it writes the renderer's own copy (for
    // templates, tweens and the animator).
    math::Vec4 color() const;
    void setColor(const math::Vec4& c);

    bool castShadows = true;
    bool receiveShadows = true;

  protected:
    Renderer() = default;
    bool SelfEnabled() const override { return enabled_; }
    void OnLiveChanged(bool live) override { live_ = live; }

  private:
    struct Slot {
        std::shared_ptr<const Material> shared;
        std::shared_ptr<Material> own;
    };
    Material& Own(size_t slot);
    std::vector<Slot> slots_;
    bool enabled_ = true;
    bool live_ = false;
};

// MeshRenderer: draws the mesh of the MeshFilter beside it with its materials (one per submesh;
// our meshes have one, so the first slot is the one drawn).
class MeshRenderer final : public Renderer {
  public:
    MeshRenderer() = default;
    static void RegisterType();
};

}  // namespace engine
