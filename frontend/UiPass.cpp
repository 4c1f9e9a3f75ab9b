#include "frontend/UiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frontend/Shaders.h"

namespace frontend {

namespace {
using Corners = std::array<glm::vec2, 4>;
constexpr Corners kUnitUvs = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
// The look of a control that cannot be used.
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

glm::vec2 ToWorld(const glm::mat4& m, glm::vec2 local) {
    return glm::vec2(m * glm::vec4(local, 0.0f, 1.0f));
}

Corners CornersOf(const glm::mat4& m, glm::vec2 min, glm::vec2 max) {
    return {ToWorld(m, min), ToWorld(m, {min.x, max.y}), ToWorld(m, max), ToWorld(m, {max.x, min.y})};
}

// Pixels per local unit along x and y.
glm::vec2 PixelScale(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1]))};
}

int ShapeIndex(engine::SpriteShape s) {
    switch (s) {
        case engine::SpriteShape::Rounded:
            return 1;
        case engine::SpriteShape::Circle:
            return 2;
        case engine::SpriteShape::Triangle:
            return 3;
        default:
            return 0;
    }
}

// Black or white, whichever reads better on `c`.
glm::vec4 LabelColor(const glm::vec4& c) {
    const float luminance = 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
    return luminance > 0.6f ? glm::vec4(0.1f, 0.1f, 0.1f, 1.0f) : glm::vec4(1.0f);
}
}  // namespace

namespace {
std::string UiFragment(int mode) {
    return "#version 330 core\n#define MODE " + std::to_string(mode) + "\n" + shaders::kUiFragmentBody;
}
}  // namespace

UiPass::UiPass(Font& font)
    : shapes_("ui shapes", shaders::kUiVertex, UiFragment(0).c_str()),
      glyphs_("ui glyphs", shaders::kUiVertex, UiFragment(1).c_str()),
      placeholders_("ui placeholders", shaders::kUiVertex, UiFragment(2).c_str()),
      font_(font) {}

glm::vec4 UiPass::Tint(const engine::Graphic& g, float alpha) const {
    glm::vec4 c = g.color();
    c.w *= alpha;
    for (const auto& component : g.gameObject().components()) {
        const auto* control = dynamic_cast<const engine::Selectable*>(component.get());
        if (control && control->IsAlive() && control->targetGraphic().get() == &g &&
            !control->IsInteractable())
            c *= kDisabledTint;
    }
    return c;
}

void UiPass::Draw(int width, int height) {
    batch_.Clear();
    commands_.clear();
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) Visit(canvas->gameObject());
    if (commands_.empty()) return;
    batch_.Upload();

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    for (GlProgram* p : {&shapes_, &glyphs_, &placeholders_}) {
        p->Use();
        p->Set("uScreen", screen);
        p->Set("uTexture", 0);
    }
    glActiveTexture(GL_TEXTURE0);
    GlProgram* current = nullptr;
    for (const Command& c : commands_) {
        GlProgram& p = c.mode == 1 ? glyphs_ : c.mode == 2 ? placeholders_ : shapes_;
        if (&p != current) {
            p.Use();
            current = &p;
        }
        if (c.mode == 0) {
            p.Set("uShape", c.shape);
            p.Set("uFillMethod", c.fillMethod);
            p.Set("uFillOrigin", c.fillOrigin);
            p.Set("uFillAmount", c.fillAmount);
            p.Set("uFillClockwise", c.fillClockwise);
        }
        p.Set("uSize", c.size);
        if (c.texture) glBindTexture(GL_TEXTURE_2D, c.texture);
        batch_.Draw(c.first, c.count);
    }
    glDisable(GL_BLEND);
}

void UiPass::Visit(const engine::GameObject& g) {
    if (!g.activeSelf()) return;
    auto* rt = dynamic_cast<const engine::RectTransform*>(&g.transform());
    if (rt) {
        float alpha = -1.0f;  // the groups' alpha, found when the object has something to draw
        for (const auto& component : g.components()) {
            const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
            if (!graphic || !graphic->IsAlive() || !graphic->enabled()) continue;
            if (alpha < 0.0f) alpha = engine::CanvasGroup::At(g).alpha;
            if (alpha <= 0.0f) break;
            if (const auto* image = dynamic_cast<const engine::Image*>(graphic))
                AddImage(*image, *rt, alpha);
            else if (const auto* raw = dynamic_cast<const engine::RawImage*>(graphic))
                AddRawImage(*raw, *rt, alpha);
            else if (const auto* text = dynamic_cast<const engine::Text*>(graphic))
                AddText(*text, *rt, alpha);
        }
    }
    for (engine::Transform* child : g.transform().children()) Visit(child->gameObject());
}

void UiPass::AddImage(const engine::Image& image, const engine::RectTransform& rt, float alpha) {
    const engine::Sprite* sprite = nullptr;
    try {
        sprite = image.spriteInfo();
    } catch (const std::exception&) {
        sprite = nullptr;  // a malformed sprite list is reported where it is read
    }
    glm::vec4 color = Tint(image, alpha);
    if (sprite) color *= sprite->color;
    if (color.w <= 0.0f) return;
    const glm::mat4 m = rt.localToWorldMatrix();
    const engine::Rect r = rt.rect();
    glm::vec2 min = r.min(), max = r.max();
    if (sprite && image.preserveAspect() && sprite->size.x > 0 && sprite->size.y > 0 && r.width > 0 &&
        r.height > 0) {
        // The largest box of the sprite's proportions inside the rect, centred.
        const float aspect = sprite->size.x / sprite->size.y;
        glm::vec2 size = r.size();
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        min = r.center() - 0.5f * size;
        max = r.center() + 0.5f * size;
    }
    Command c;
    c.size = (max - min) * PixelScale(m);
    c.shape = sprite ? ShapeIndex(sprite->shape) : 0;
    if (image.type() == engine::Image::Type::Filled) {
        c.fillMethod = static_cast<int>(image.fillMethod());
        c.fillOrigin = image.fillOrigin();
        c.fillAmount = image.fillAmount();
        c.fillClockwise = image.fillClockwise() ? 1 : 0;
    }
    if (const auto outline = image.GetComponent<engine::Outline>(); outline && outline->enabled()) {
        glm::vec4 oc = outline->effectColor();
        oc.w *= color.w;
        for (glm::vec2 d : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
            Command o = c;
            const glm::vec2 shift = d * outline->effectDistance();
            o.first = batch_.Add(CornersOf(m, min + shift, max + shift), kUnitUvs, oc);
            o.count = 6;
            commands_.push_back(o);
        }
    }
    c.first = batch_.Add(CornersOf(m, min, max), kUnitUvs, color);
    c.count = 6;
    commands_.push_back(c);
    if (sprite && !sprite->label.empty()) {
        // The placeholder's label, sized to the shape and centred on it.
        const glm::vec2 size = max - min;
        int fontSize = static_cast<int>(std::max(1.0f, std::min(size.y * 0.4f, size.x * 0.25f)));
        glm::vec4 lc = LabelColor(color);
        lc.w = color.w;
        AddGlyphs(sprite->label, fontSize, static_cast<int>(engine::TextAnchor::MiddleCenter), m, min, size,
                  lc);
    }
}

void UiPass::AddRawImage(const engine::RawImage& image, const engine::RectTransform& rt, float alpha) {
    const glm::vec4 color = Tint(image, alpha);
    if (color.w <= 0.0f) return;
    const glm::mat4 m = rt.localToWorldMatrix();
    const engine::Rect r = rt.rect();
    Command c;
    c.mode = 2;
    c.size = r.size() * PixelScale(m);
    c.first = batch_.Add(CornersOf(m, r.min(), r.max()), kUnitUvs, color);
    c.count = 6;
    commands_.push_back(c);
}

void UiPass::AddText(const engine::Text& text, const engine::RectTransform& rt, float alpha) {
    if (text.text().empty() || text.fontSize() <= 0) return;
    const glm::vec4 color = Tint(text, alpha);
    if (color.w <= 0.0f) return;
    const glm::mat4 m = rt.localToWorldMatrix();
    const engine::Rect r = rt.rect();
    const int alignment = static_cast<int>(text.alignment());
    if (const auto outline = text.GetComponent<engine::Outline>(); outline && outline->enabled()) {
        glm::vec4 oc = outline->effectColor();
        oc.w *= color.w;
        for (glm::vec2 d : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)})
            AddGlyphs(text.text(), text.fontSize(), alignment, m, r.min(), r.size(), oc,
                      d * outline->effectDistance());
    }
    AddGlyphs(text.text(), text.fontSize(), alignment, m, r.min(), r.size(), color);
}

void UiPass::AddGlyphs(const std::string& text, int fontSize, int alignment, const glm::mat4& toWorld,
                       glm::vec2 origin, glm::vec2 size, const glm::vec4& color, glm::vec2 offset) {
    // Baked at the size it shows on screen; laid out in the rect's own units.
    const float scale = std::max(PixelScale(toWorld).y, 1e-6f);
    FontAtlas& atlas = font_.AtSize(static_cast<float>(fontSize) * scale);
    struct Scaled final : FontMetrics {
        const FontAtlas& a;
        float k;
        Scaled(const FontAtlas& atlas, float factor) : a(atlas), k(factor) {}
        float Advance(char32_t c) const override { return a.Advance(c) * k; }
        float Kerning(char32_t x, char32_t y) const override { return a.Kerning(x, y) * k; }
        float ascent() const override { return a.ascent() * k; }
        float descent() const override { return a.descent() * k; }
        float lineGap() const override { return a.lineGap() * k; }
    } metrics(atlas, static_cast<float>(fontSize) / static_cast<float>(atlas.pixels()));
    const int column = alignment % 3, row = alignment / 3;
    const HAlign h = column == 0 ? HAlign::Left : column == 1 ? HAlign::Center : HAlign::Right;
    const VAlign v = row == 0 ? VAlign::Top : row == 1 ? VAlign::Middle : VAlign::Bottom;
    const auto placed = LayoutText(text, metrics, size.x, size.y, h, v);
    Command c;
    c.mode = 1;
    c.texture = atlas.texture();
    c.first = batch_.size();
    const float k = metrics.k;
    for (const PlacedGlyph& g : placed) {
        FontAtlas::Quad q;
        if (!atlas.GlyphQuad(g.c, q)) continue;
        const glm::vec2 pen = origin + offset + glm::vec2(g.x, g.baseline);
        const glm::vec2 lo = pen + glm::vec2(q.x0, q.y0) * k, hi = pen + glm::vec2(q.x1, q.y1) * k;
        batch_.Add(
            CornersOf(toWorld, lo, hi),
            {glm::vec2(q.u0, q.v0), glm::vec2(q.u0, q.v1), glm::vec2(q.u1, q.v1), glm::vec2(q.u1, q.v0)},
            color);
    }
    c.count = batch_.size() - c.first;
    if (c.count) commands_.push_back(c);
}

}  // namespace frontend
