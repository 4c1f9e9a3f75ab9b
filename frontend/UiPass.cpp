/*
 * Rebuilds the UI on every draw as one batch of quads and an ordered list of commands, then
 * replays the list with GL. All recording comes before the single upload, and the order of the
 * commands alone decides which quad covers which, since depth testing is off for them. Models are
 * kept in a list of their own that commands point into, and are drawn by the world pass, after
 * which the UI's GL state has to be set again. The world pass also supplies the pictures for raw
 * images, so it should have drawn its frame first.
 */
#include "frontend/UiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/ads/AdRuntime.h"
#include "engine/services/ads/BannerView.h"
#include "engine/services/ads/Mediation.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frontend/AdPanel.h"
#include "frontend/Shaders.h"

namespace frontend {

namespace {
using Corners = std::array<glm::vec2, 4>;
// Lower-left, upper-left, upper-right, lower-right: the same order as CornersOf, since corners and
// texture coordinates are paired by index.
constexpr Corners kUnitUvs = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
// The look of a control that cannot be used.
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

// The result is used directly as screen pixels; z is dropped and there is no perspective divide.
glm::vec2 ToWorld(const glm::mat4& m, glm::vec2 local) {
    return glm::vec2(m * glm::vec4(local, 0.0f, 1.0f));
}

// Each corner is transformed by itself, so a rotated rect stays a correct quad instead of becoming
// its bounding box.
Corners CornersOf(const glm::mat4& m, glm::vec2 min, glm::vec2 max) {
    return {ToWorld(m, min), ToWorld(m, {min.x, max.y}), ToWorld(m, max), ToWorld(m, {max.x, min.y})};
}

// Pixels per local unit along x and y.
glm::vec2 PixelScale(const glm::mat4& m) {
    // The lengths of the matrix's first two columns, so rotation does not change the result: a y
    // column of (-2, 0, 0) still gives 2.
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1]))};
}

// The result is passed on as the shader's uShape. Shapes without a case fall back to 0, which is
// also used for images with no sprite.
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
    // Green weighs most and blue least. Yellow (1, 1, 0) gives 0.886 and gets dark text; pure red
    // gives 0.299 and gets white.
    const float luminance = 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
    return luminance > 0.6f ? glm::vec4(0.1f, 0.1f, 0.1f, 1.0f) : glm::vec4(1.0f);
}
}  // namespace

namespace {
// MODE is defined ahead of the shared body so that one source compiles into four programs. GLSL
// wants #version before anything else, so the define follows it.
std::string UiFragment(int mode) {
    return "#version 330 core\n#define MODE " + std::to_string(mode) + "\n" + shaders::kUiFragmentBody;
}
}  // namespace

// The numbers given to UiFragment are the values of Command::mode that Draw uses to choose a
// program, so the two must change together. `world` and `font` are held by reference and must
// outlive this object.
UiPass::UiPass(Font& font, WorldPass& world)
    : shapes_("ui shapes", shaders::kUiVertex, UiFragment(0).c_str()),
      glyphs_("ui glyphs", shaders::kUiVertex, UiFragment(1).c_str()),
      placeholders_("ui placeholders", shaders::kUiVertex, UiFragment(2).c_str()),
      textures_("ui textures", shaders::kUiVertex, UiFragment(3).c_str()),
      world_(world),
      font_(font) {}

// Looks for the control among the components of the graphic's own object. The factors multiply: an
// alpha of 0.8 in a group at 0.5 under a disabled control comes out as 0.8 * 0.5 * 0.5 = 0.2.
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
    models_.clear();
    // Records commands in painting order: canvases first, then ads, which therefore cover them.
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) Visit(canvas->gameObject());
    AddAds(width, height);
    if (commands_.empty()) return;
    batch_.Upload();

    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    // Uniforms belong to a program and last between uses, so those that hold for the whole frame
    // are set once here and not per command.
    for (GlProgram* p : {&shapes_, &glyphs_, &placeholders_, &textures_}) {
        p->Use();
        p->Set("uScreen", screen);
        p->Set("uTexture", 0);
    }
    // Kept as a lambda because it is needed again after each run of models, which changes depth,
    // culling and blending.
    auto uiState = [width, height] {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up properly: 0.5 drawn over an opaque 1
        // stays 0.5 + 0.5 = 1, where GL_SRC_ALPHA for both would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
    };
    uiState();
    GlProgram* current = nullptr;
    std::vector<WorldPass::MeshItem> run;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (c.mode == 4) {
            // A run of models, one depth clear for them all.
            run.push_back(models_[c.first]);
            // Models wait until the last of their run. Modes 0, 4, 4, 1 make one DrawUiModels call
            // with two models, while a quad between two models splits them into two calls, which
            // keeps the painting order.
            if (i + 1 < commands_.size() && commands_[i + 1].mode == 4) continue;
            world_.DrawUiModels(run, width, height);
            run.clear();
            uiState();
            // The world pass has bound its own program, so the next command must call Use again
            // even if its program was the last one used here.
            current = nullptr;
            continue;
        }
        GlProgram& p = c.mode == 1   ? glyphs_
                       : c.mode == 2 ? placeholders_
                       : c.mode == 3 ? textures_
                                     : shapes_;
        if (&p != current) {
            p.Use();
            current = &p;
        }
        // Only AddImage and AddBox make commands of this mode, and uniforms keep their last value,
        // so all five are set each time; otherwise a box would inherit the previous image's fill.
        if (c.mode == 0) {
            p.Set("uShape", c.shape);
            p.Set("uFillMethod", c.fillMethod);
            p.Set("uFillOrigin", c.fillOrigin);
            p.Set("uFillAmount", c.fillAmount);
            p.Set("uFillClockwise", c.fillClockwise);
        }
        p.Set("uSize", c.size);
        // Zero means the command needs no texture (plain shapes and placeholders), and the old
        // binding is left alone.
        if (c.texture) glBindTexture(GL_TEXTURE_2D, c.texture);
        batch_.Draw(c.first, c.count);
    }
    glDisable(GL_BLEND);
}

void UiPass::AddModel(const engine::GameObject& g) {
    WorldPass::MeshItem item;
    // The object's matrix is taken as it is, already in screen pixels. MakeItem returns false for
    // an object with no visible mesh, which is the normal case for UI objects.
    if (!world_.MakeItem(g, g.transform().localToWorldMatrix(), item)) return;
    // Canvas groups fade models too (a screen prepared at alpha 0 shows nothing of its models).
    const float alpha = engine::CanvasGroup::At(g).alpha;
    if (alpha <= 0.0f) return;
    if (alpha < 1.0f) {
        item.color.w *= alpha;
        // Opaque items are drawn with blending off, so a faded model must move to the transparent
        // queue for its alpha to count. The maximum keeps a material that already asks for a later
        // queue where it is.
        item.queue = std::max(item.queue, WorldPass::kTransparentQueue);
    }
    Command c;
    c.mode = 4;
    // Taken before the push, so it is the index of the model added on the next line.
    c.first = models_.size();
    models_.push_back(item);
    commands_.push_back(c);
}

void UiPass::Visit(const engine::GameObject& g) {
    // An inactive object hides everything below it as well, since its children are not reached.
    if (!g.activeSelf()) return;
    AddModel(g);
    auto* rt = dynamic_cast<const engine::RectTransform*>(&g.transform());
    if (rt) {
        // Negative means not asked yet; the lookup is then made at most once, and not at all for
        // objects without enabled graphics.
        float alpha = -1.0f;  // the groups' alpha, found when the object has something to draw
        for (const auto& component : g.components()) {
            const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
            if (!graphic || !graphic->IsAlive() || !graphic->enabled()) continue;
            if (alpha < 0.0f) alpha = engine::CanvasGroup::At(g).alpha;
            // The group's alpha is the same for all of the object's graphics, so none of the rest
            // can show. The children are still visited and look up their own alpha.
            if (alpha <= 0.0f) break;
            if (const auto* image = dynamic_cast<const engine::Image*>(graphic))
                AddImage(*image, *rt, alpha);
            else if (const auto* raw = dynamic_cast<const engine::RawImage*>(graphic))
                AddRawImage(*raw, *rt, alpha);
            else if (const auto* text = dynamic_cast<const engine::Text*>(graphic))
                AddText(*text, *rt, alpha);
        }
    }
    // Runs even when this object has no RectTransform or draws nothing, so plain grouping objects
    // do not cut off what is under them.
    for (engine::Transform* child : g.transform().children()) Visit(child->gameObject());
}

// Adds, from back to front, the four outline copies, the image and the label. The image is one
// quad; its shape and fill are left to the shader.
void UiPass::AddImage(const engine::Image& image, const engine::RectTransform& rt, float alpha) {
    const engine::Sprite* sprite = nullptr;
    // An image whose sprite cannot be read is still drawn, as a plain shape in its own colour.
    try {
        sprite = image.spriteInfo();
    } catch (const std::exception&) {
        sprite = nullptr;  // a malformed sprite list is reported where it is read
    }
    glm::vec4 color = Tint(image, alpha);
    if (sprite) color *= sprite->color;
    // Leaves before the outline and the label too, as both take their alpha from this colour.
    if (color.w <= 0.0f) return;
    const glm::mat4 m = rt.localToWorldMatrix();
    const engine::Rect r = rt.rect();
    glm::vec2 min = r.min(), max = r.max();
    // The checks for positive sizes guard the divisions below.
    if (sprite && image.preserveAspect() && sprite->size.x > 0 && sprite->size.y > 0 && r.width > 0 &&
        r.height > 0) {
        // The largest box of the sprite's proportions inside the rect, centred.
        const float aspect = sprite->size.x / sprite->size.y;
        glm::vec2 size = r.size();
        // A 200 x 100 rect with a square sprite has 2 > 1, so the width is cut to 100 * 1 = 100
        // and the box is 100 x 100.
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        min = r.center() - 0.5f * size;
        max = r.center() + 0.5f * size;
    }
    Command c;
    // In pixels, while `min` and `max` stay in local units until CornersOf transforms them.
    c.size = (max - min) * PixelScale(m);
    c.shape = sprite ? ShapeIndex(sprite->shape) : 0;
    // Other image types keep the command's defaults, with fillMethod at -1.
    if (image.type() == engine::Image::Type::Filled) {
        c.fillMethod = static_cast<int>(image.fillMethod());
        c.fillOrigin = image.fillOrigin();
        c.fillAmount = image.fillAmount();
        c.fillClockwise = image.fillClockwise() ? 1 : 0;
    }
    // The outline is the same quad drawn four times beneath the image, moved along the diagonals.
    // Its alpha is multiplied by the image's so that both fade together.
    if (const auto outline = image.GetComponent<engine::Outline>(); outline && outline->enabled()) {
        glm::vec4 oc = outline->effectColor();
        oc.w *= color.w;
        for (glm::vec2 d : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
            // Copying the command gives the outline the image's shape and fill, so a partly filled
            // image has a partly filled outline.
            Command o = c;
            // Moved in local units before the transform, so the outline scales and turns with the
            // rect.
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
        // In local units: a 200 x 100 box gives min(40, 50) = 40. The lower bound keeps tiny boxes
        // from asking for size 0.
        int fontSize = static_cast<int>(std::max(1.0f, std::min(size.y * 0.4f, size.x * 0.25f)));
        glm::vec4 lc = LabelColor(color);
        // LabelColor returns full alpha, so the image's own is put in for the label to fade with
        // it.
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
    c.size = r.size() * PixelScale(m);
    // A render texture a camera has drawn shows as it is; any other is a placeholder with its name.
    const auto texture = engine::RenderTexture::Find(image.texture());
    // TextureOf gives 0 until a camera has drawn the texture, so an existing render texture that
    // is still undrawn also falls back to the placeholder.
    c.texture = texture ? world_.TextureOf(texture.get()) : 0;
    c.mode = c.texture ? 3 : 2;
    c.first = batch_.Add(CornersOf(m, r.min(), r.max()), kUnitUvs, color);
    c.count = 6;
    commands_.push_back(c);
    if (!c.texture && !image.texture().empty()) {
        const glm::vec2 pixels = r.size() * PixelScale(m);
        const float scale = std::max(PixelScale(m).y, 1e-6f);
        // Chosen in pixels, so the label stays readable at any canvas scale, then divided by
        // `scale` because AddGlyphs multiplies by it again. For 400 x 300 pixels at scale 2:
        // min(60, 32) is clamped to 28, which gives font size 14.
        const float fontPixels = std::clamp(std::min(pixels.y * 0.2f, pixels.x * 0.08f), 6.0f, 28.0f);
        glm::vec4 lc = LabelColor(color);
        lc.w = color.w;
        AddGlyphs(image.texture(), std::max(1, static_cast<int>(fontPixels / scale)),
                  static_cast<int>(engine::TextAnchor::MiddleCenter), m, r.min(), r.size(), lc);
    }
}

void UiPass::AddText(const engine::Text& text, const engine::RectTransform& rt, float alpha) {
    if (text.text().empty() || text.fontSize() <= 0) return;
    const glm::vec4 color = Tint(text, alpha);
    if (color.w <= 0.0f) return;
    const glm::mat4 m = rt.localToWorldMatrix();
    const engine::Rect r = rt.rect();
    const int alignment = static_cast<int>(text.alignment());
    // All four outline copies are recorded before the text, so no glyph's outline can cover a
    // neighbouring glyph.
    if (const auto outline = text.GetComponent<engine::Outline>(); outline && outline->enabled()) {
        glm::vec4 oc = outline->effectColor();
        oc.w *= color.w;
        for (glm::vec2 d : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)})
            AddGlyphs(text.text(), text.fontSize(), alignment, m, r.min(), r.size(), oc,
                      d * outline->effectDistance());
    }
    AddGlyphs(text.text(), text.fontSize(), alignment, m, r.min(), r.size(), color);
}

// Lays the text out once and records a single command for all its glyphs, which share one atlas
// texture.
void UiPass::AddGlyphs(const std::string& text, int fontSize, int alignment, const glm::mat4& toWorld,
                       glm::vec2 origin, glm::vec2 size, const glm::vec4& color, glm::vec2 offset) {
    // Baked at the size it shows on screen; laid out in the rect's own units.
    const float scale = std::max(PixelScale(toWorld).y, 1e-6f);
    FontAtlas& atlas = font_.AtSize(static_cast<float>(fontSize) * scale);
    struct Scaled final : FontMetrics {
        const FontAtlas& a;
        // Local units per atlas pixel. Font size 20 at scale 1.5 asks for a 30 pixel atlas, and 20
        // / 30 brings its metrics back to local units; the atlas's own pixels() is used, so the
        // division holds whatever size was supplied.
        float k;
        Scaled(const FontAtlas& atlas, float factor) : a(atlas), k(factor) {}
        float Advance(char32_t c) const override { return a.Advance(c) * k; }
        float Kerning(char32_t x, char32_t y) const override { return a.Kerning(x, y) * k; }
        float ascent() const override { return a.ascent() * k; }
        float descent() const override { return a.descent() * k; }
        float lineGap() const override { return a.lineGap() * k; }
    } metrics(atlas, static_cast<float>(fontSize) / static_cast<float>(atlas.pixels()));
    // Anchors count along rows of three, from the top left: 5 gives column 2 and row 1, which is
    // right and middle.
    const int column = alignment % 3, row = alignment / 3;
    const HAlign h = column == 0 ? HAlign::Left : column == 1 ? HAlign::Center : HAlign::Right;
    const VAlign v = row == 0 ? VAlign::Top : row == 1 ? VAlign::Middle : VAlign::Bottom;
    const auto placed = LayoutText(text, metrics, size.x, size.y, h, v);
    Command c;
    c.mode = 1;
    c.texture = atlas.texture();
    // The batch's size before and after the loop bounds this command's vertices, so nothing else
    // may be added to the batch in between.
    c.first = batch_.size();
    const float k = metrics.k;
    for (const PlacedGlyph& g : placed) {
        FontAtlas::Quad q;
        // A character without a quad draws nothing, but LayoutText has already moved the pen past
        // it, so its space remains.
        if (!atlas.GlyphQuad(g.c, q)) continue;
        const glm::vec2 pen = origin + offset + glm::vec2(g.x, g.baseline);
        const glm::vec2 lo = pen + glm::vec2(q.x0, q.y0) * k, hi = pen + glm::vec2(q.x1, q.y1) * k;
        batch_.Add(
            CornersOf(toWorld, lo, hi),
            {glm::vec2(q.u0, q.v0), glm::vec2(q.u0, q.v1), glm::vec2(q.u1, q.v1), glm::vec2(q.u1, q.v0)},
            color);
    }
    c.count = batch_.size() - c.first;
    // Text that produced no quads leaves no command behind.
    if (c.count) commands_.push_back(c);
}

}  // namespace frontend

namespace frontend {

// The identity matrix makes the box's coordinates screen pixels, so its size needs no scaling
// either.
void UiPass::AddBox(glm::vec2 min, glm::vec2 max, const glm::vec4& color, int shape) {
    Command c;
    c.shape = shape;
    c.size = max - min;
    c.first = batch_.Add(CornersOf(glm::mat4(1.0f), min, max), kUnitUvs, color);
    c.count = 6;
    commands_.push_back(c);
}

// Under the identity matrix the scale is 1, so the font size is the size in pixels.
void UiPass::AddLabel(const std::string& text, int pixels, glm::vec2 min, glm::vec2 max,
                      const glm::vec4& color) {
    AddGlyphs(text, std::max(pixels, 1), static_cast<int>(engine::TextAnchor::MiddleCenter), glm::mat4(1.0f),
              min, max - min, color);
}

void UiPass::AddAds(int width, int height) {
    namespace ads = engine::services::ads;
    // The panel's text sizes are given for a screen 1080 wide: on one 720 wide, px(120) is 80.
    const float w = static_cast<float>(width), h = static_cast<float>(height), s = w / 1080.0f;
    const auto px = [s](float units) { return static_cast<int>(std::lround(units * s)); };
    // Banners in their slots: their size in density-independent pixels, centred at the top or bottom.
    const float dp = engine::Screen::dpi() > 0.0f ? engine::Screen::dpi() / 160.0f : 1.0f;
    auto slot = [&](ads::AdPosition position, int widthDp, int heightDp) {
        // Fixed widths are capped at the screen's, so a banner cannot stick out at the sides.
        const float bw =
            widthDp == ads::AdSize::kFullWidth ? w : std::min(w, static_cast<float>(widthDp) * dp);
        const float bh = static_cast<float>(heightDp) * dp;
        // y runs up, so the top slot starts at h - bh and the bottom one at 0.
        const float y0 = position == ads::AdPosition::Top ? h - bh : 0.0f;
        const glm::vec2 min(0.5f * (w - bw), y0), max(0.5f * (w + bw), y0 + bh);
        AddBox(min, max, glm::vec4(0.86f, 0.86f, 0.80f, 1.0f), 0);
        AddLabel("Sandbox banner", static_cast<int>(std::max(8.0f, bh * 0.4f)), min, max,
                 glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
    };
    for (const auto& banner : ads::BannerView::Visible())
        slot(banner->position(), banner->size().width, banner->size().height);
    for (ads::AdPosition position : ads::Mediation::banners().Visible()) slot(position, 320, 50);

    // A full-screen ad covers everything: what it is, how long it has left, and its close button.
    const auto& open = ads::AdRuntime::Get().openAd();
    if (!open) return;
    const glm::vec4 white(1.0f), grey(0.75f, 0.78f, 0.85f, 1.0f);
    AddBox(glm::vec2(0.0f), glm::vec2(w, h), glm::vec4(0.07f, 0.08f, 0.12f, 0.97f), 0);
    AddLabel("Sandbox ad", px(120), glm::vec2(0.0f, 0.62f * h), glm::vec2(w, 0.72f * h), white);
    const char* kind = open->format == ads::AdFormat::Rewarded  ? "Rewarded"
                       : open->format == ads::AdFormat::AppOpen ? "App open"
                                                                : "Interstitial";
    AddLabel(kind, px(70), glm::vec2(0.0f, 0.55f * h), glm::vec2(w, 0.61f * h), grey);
    const double left =
        static_cast<double>(std::max<engine::Nanos>(open->closes - engine::Time::realtimeNs(), 0));
    // Rounded up, so 2.1 s left reads 3 and 0 appears only once the time is over.
    const int seconds = static_cast<int>(std::ceil(left / 1e9));
    AddLabel("Ends in " + std::to_string(seconds) + " s", px(80), glm::vec2(0.0f, 0.44f * h),
             glm::vec2(w, 0.50f * h), white);
    if (open->format == ads::AdFormat::Rewarded)
        AddLabel(open->reward ? "Reward when it ends, in " + std::to_string(seconds) + " s"
                              : "Closes early: no reward",
                 px(60), glm::vec2(0.0f, 0.37f * h), glm::vec2(w, 0.42f * h),
                 glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
    // Recorded last, so the button lies over the panel.
    const PixelBox close = AdPanelCloseButton(width, height);
    AddBox(close.min, close.max, glm::vec4(0.85f, 0.2f, 0.25f, 1.0f), 1);
    AddLabel("CLOSE", px(60), close.min, close.max, white);
}

}  // namespace frontend
