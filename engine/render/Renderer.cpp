/*
 * Manages a renderer's material slots, each pairing a shared asset with an optional private copy.
 * Reads such as color() and drawnMaterial() take the copy if there is one, else the asset, and
 * create nothing. Access through material(), materials() or setColor() goes to Own, which makes
 * the missing copy on demand. Replacing a slot's shared material is what discards its copy.
 */
#include "engine/render/Renderer.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"

namespace engine {

void Renderer::RegisterType() {
    // The colour lives in the first slot's own copy, so setting "materials" after "color" loses
    // the colour if that slot's shared material changes.
    Registry::Register<Renderer>("Renderer")
        .Property("enabled", &Renderer::enabled, &Renderer::setEnabled)
        .Asset("materials", &Renderer::materialNames, &Renderer::setMaterialNames, "Material")
        .Property("color", &Renderer::color, &Renderer::setColor)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows);
}

void MeshRenderer::RegisterType() {
    Registry::Register<MeshRenderer>("MeshRenderer").Base<Renderer>();
}

Renderer::~Renderer() = default;

void Renderer::setEnabled(bool on) {
    if (on == enabled_) return;
    // Stored before RefreshLive, since SelfEnabled() reports this flag.
    enabled_ = on;
    RefreshLive();
}

std::shared_ptr<const Material> Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_.front().shared;
}

void Renderer::setSharedMaterial(std::shared_ptr<const Material> m) {
    if (slots_.empty()) slots_.emplace_back();
    // The copy is dropped even when the same material is set again, unlike in setSharedMaterials.
    slots_.front() = Slot{std::move(m), nullptr};
}

std::vector<std::shared_ptr<const Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<const Material>> out;
    for (auto& s : slots_) out.push_back(s.shared);
    return out;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<const Material>> list) {
    std::vector<Slot> slots;
    for (size_t i = 0; i < list.size(); ++i) {
        // A slot that keeps its material keeps its own copy too.
        bool same = i < slots_.size() && slots_[i].shared == list[i];
        slots.push_back(Slot{std::move(list[i]), same ? slots_[i].own : nullptr});
    }
    slots_ = std::move(slots);
}

std::vector<std::string> Renderer::materialNames() const {
    std::vector<std::string> out;
    for (auto& s : slots_)
        out.push_back(!s.shared                       ? std::string()
                      : s.shared->assetPath().empty() ? s.shared->name()
                                                      : s.shared->assetPath());
    return out;
}

void Renderer::setMaterialNames(const std::vector<std::string>& paths) {
    // The whole list is loaded before any slot changes, so a throw on a bad path leaves the
    // renderer as it was.
    std::vector<std::shared_ptr<const Material>> list;
    for (auto& p : paths) {
        if (p.empty()) {
            list.push_back(nullptr);
            continue;
        }
        auto m = Resources::Load<Material>(p);
        if (!m) throw std::logic_error("no material '" + p + "'");
        list.push_back(std::move(m));
    }
    setSharedMaterials(std::move(list));
}

Material& Renderer::Own(size_t slot) {
    // The slot must exist: callers add one or stay within slots_.size() first. An empty slot gets
    // a default material, and later calls return the same copy.
    Slot& s = slots_[slot];
    if (!s.own) s.own = s.shared ? Material::InstanceOf(*s.shared) : std::make_shared<Material>();
    return *s.own;
}

Material& Renderer::material() {
    if (slots_.empty()) slots_.emplace_back();
    return Own(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Own(i);
        out.push_back(slots_[i].own);
    }
    return out;
}

void Renderer::setMaterial(std::shared_ptr<Material> m) {
    if (slots_.empty()) slots_.emplace_back();
    // The shared material stays in place, so passing null makes the slot draw the asset again.
    slots_.front().own = std::move(m);
}

const Material* Renderer::drawnMaterial(size_t slot) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.own ? s.own.get() : s.shared.get();
}

math::Vec4 Renderer::color() const {
    // With no slot, or an empty first one, the result is all zeros. Reading through drawnMaterial
    // avoids making a copy, which material() would do.
    const Material* m = drawnMaterial(0);
    return m ? m->color() : math::Vec4(0.0f);
}

void Renderer::setColor(const math::Vec4& c) {
    material().setColor(c);
}

}  // namespace engine
