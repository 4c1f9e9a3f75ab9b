/*
 * Computes a rectangle from its parent's rect, two anchors, a pivot and a size delta, and converts
 * points between its own, world and screen space. The anchored position is not stored but derived
 * from the local position, so a change of anchor, pivot or size would shift it. The setters
 * therefore go through ChangeRect, which notes the anchored positions of this object and the
 * descendants affected, makes the change and puts them back.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <memory>

#include "engine/core/Registry.h"

namespace engine {

Ref<GameObject> RectTransform::CreateObject(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent, std::make_unique<RectTransform>());
}

// ---- the rect ----------------------------------------------------------------------------------

glm::vec2 RectTransform::ParentSize(const Transform* parent) {
    return RectOf(parent).size();
}

// A null or plain parent gives an empty rect at the origin, so anchors have no effect and the
// anchored position equals the local one.
Rect RectTransform::RectOf(const Transform* t) {
    auto* rt = dynamic_cast<const RectTransform*>(t);
    return rt ? rt->rect() : Rect{};
}

// The origin is the pivot. In a parent 400 wide, anchors 0.25 to 0.75 and sizeDelta 20 give a
// width of 400 * 0.5 + 20 = 220, and pivot 0.5 puts x at -110.
Rect RectTransform::rect() const {
    const glm::vec2 size = ParentSize(parent()) * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point in the parent's space from which the anchored position is measured. In a parent rect
// with x -200 and width 400, anchors 0.25 to 0.75 and pivot 0 give -200 + 400 * 0.25 = -100.
glm::vec2 RectTransform::AnchorReference(const Transform* p) const {
    const Rect r = RectOf(p);
    const glm::vec2 along = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return r.min() + r.size() * along;
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(localPosition()) - AnchorReference(parent());
}

void RectTransform::PlaceAnchored(const glm::vec2& anchored) {
    const glm::vec3 local(AnchorReference(parent()) + anchored, localPosition().z);
    if (local != localPosition()) setLocalPosition(local);
}

void RectTransform::setAnchoredPosition(const glm::vec2& a) {
    PlaceAnchored(a);
}

glm::vec3 RectTransform::anchoredPosition3D() const {
    return glm::vec3(anchoredPosition(), localPosition().z);
}

void RectTransform::setAnchoredPosition3D(const glm::vec3& a) {
    setLocalPosition(glm::vec3(AnchorReference(parent()) + glm::vec2(a), a.z));
}

// ---- layout ------------------------------------------------------------------------------------

std::vector<RectTransform::Saved> RectTransform::SaveChildren(const RectTransform& rt) {
    std::vector<Saved> out;
    for (Transform* c : rt.children()) {
        auto* child = dynamic_cast<RectTransform*>(c);
        if (!child) continue;  // a plain child keeps its local values
        // Only a stretching child changes size with its parent, and so moves its own children.
        out.push_back({child, child->anchoredPosition(),
                       child->Stretches() ? SaveChildren(*child) : std::vector<Saved>{}});
    }
    return out;
}

void RectTransform::Restore(const std::vector<Saved>& saved) {
    for (const Saved& s : saved) {
        s.rect->PlaceAnchored(s.anchored);
        Restore(s.children);
    }
}

// Both reads must come before change(), while the old rect still gives the old offsets. Take a
// child anchored to the right edge of a parent 400 wide with a centred pivot: local x 190 is
// anchored -10. When the parent grows to 600, the edge moves from 200 to 300 and the child to 290.
template <class F>
void RectTransform::ChangeRect(F&& change) {
    const glm::vec2 anchored = anchoredPosition();
    const std::vector<Saved> children = SaveChildren(*this);
    change();
    PlaceAnchored(anchored);
    Restore(children);
}

void RectTransform::setAnchorMin(const glm::vec2& a) {
    if (a != anchorMin_) ChangeRect([&] { anchorMin_ = a; });
}
void RectTransform::setAnchorMax(const glm::vec2& a) {
    if (a != anchorMax_) ChangeRect([&] { anchorMax_ = a; });
}
void RectTransform::setPivot(const glm::vec2& p) {
    if (p != pivot_) ChangeRect([&] { pivot_ = p; });
}
void RectTransform::setSizeDelta(const glm::vec2& d) {
    if (d != sizeDelta_) ChangeRect([&] { sizeDelta_ = d; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 d = sizeDelta_;
    // This is rect() solved for sizeDelta: a size of 300 in a parent 400 wide with anchors 0.5
    // apart needs 300 - 200 = 100.
    d[i] = size - ParentSize(parent())[i] * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(d);
}

// PlaceAnchored measures from parent(), so the new parent must already be in place when this runs.
void RectTransform::OnParentChanged(Transform* oldParent, bool worldPositionStays) {
    if (worldPositionStays) return;  // the world placement was kept; the anchored one follows from it
    // The local values were kept, measured from the old parent's rect: keep the anchored position.
    PlaceAnchored(glm::vec2(localPosition()) - AnchorReference(oldParent));
}

// Position is set after pivot and size, whose setters may rewrite it. A 1920 by 1080 screen at
// scale 2 gives a rect of 960 by 540 units centred on (960, 540).
void RectTransform::DriveAsScreen(const glm::vec2& screenSize, float scale) {
    // Written this way to turn away NaN as well as zero and negative scales.
    if (!(scale > 0.0f)) return;
    const glm::vec2 size = screenSize / scale;
    setPivot(glm::vec2(0.5f));
    const glm::vec2 parentSize = ParentSize(parent());
    setSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
    const glm::vec3 centre(screenSize * 0.5f, 0.0f);
    if (position() != centre) setPosition(centre);
    if (rotation() != glm::quat(1, 0, 0, 0)) setRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 parentScale = parent() ? parent()->lossyScale() : glm::vec3(1.0f);
    // Divides out the parent's scale: a wanted scale of 2 under a parent at 4 gives 0.5. An axis
    // whose parent scale is zero keeps the undivided value.
    glm::vec3 local(scale);
    for (int i = 0; i < 3; ++i)
        if (parentScale[i] != 0.0f) local[i] = scale / parentScale[i];
    if (local != localScale()) setLocalScale(local);
}

// ---- world and screen --------------------------------------------------------------------------

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint(glm::vec3(r.xMin(), r.yMin(), 0.0f)),
            TransformPoint(glm::vec3(r.xMin(), r.yMax(), 0.0f)),
            TransformPoint(glm::vec3(r.xMax(), r.yMax(), 0.0f)),
            TransformPoint(glm::vec3(r.xMax(), r.yMin(), 0.0f))};
}

glm::vec2 RectTransform::WorldToAnchored(const glm::vec3& worldPoint) const {
    const Transform* p = parent();
    const glm::vec3 local = p ? p->InverseTransformPoint(worldPoint) : worldPoint;
    return glm::vec2(local) - AnchorReference(p);
}

glm::vec3 RectTransform::AnchoredToWorld(const glm::vec2& anchored) const {
    const Transform* p = parent();
    const glm::vec3 local(AnchorReference(p) + anchored, localPosition().z);
    return p ? p->TransformPoint(local) : local;
}

// Reads world x and y as screen pixels. For a plane through the origin with normal (0.7, 0, 0.7),
// a point at x 10 meets it at z -10. local is written only on success.
bool RectTransform::ScreenPointToLocal(const glm::vec2& screenPoint, glm::vec2& local) const {
    const glm::vec3 origin = position();
    const glm::vec3 normal = rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // A rect seen edge-on runs along the line of sight, and the division by normal.z below would
    // break down.
    if (std::abs(normal.z) < 1e-6f) return false;
    // The point of the line through the screen point along z that lies on the rect's plane.
    const float z =
        origin.z - ((screenPoint.x - origin.x) * normal.x + (screenPoint.y - origin.y) * normal.y) / normal.z;
    const glm::vec3 p = InverseTransformPoint(glm::vec3(screenPoint, z));
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = glm::vec2(p);
    return true;
}

std::string RectTransform::DebugName() const {
    return gameObject().name + " (RectTransform)";
}

// The anchor, pivot and size setters keep the anchored position, so setting it before or after
// them gives the same placement.
void RectTransform::RegisterType() {
    Registry::Register<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
}

}  // namespace engine
