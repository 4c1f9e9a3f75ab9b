#pragma once
// RectTransform: the transform of a UI object, a Transform with a rectangle. Every Transform
// operation works on it (position, scale, rotation, parenting, TransformPoint ...), and its local
// position stays the one truth of where it is; the rect values describe that position relative to
// the parent's rect:
// - anchorMin, anchorMax: fractions of the parent's rect (0,0 its lower-left corner, 1,1 its
//   upper-right) that the rect's corners hang from; equal anchors pin a point, apart they stretch;
// - pivot: the point of the rect (as fractions of its size) that the position names;
// - anchoredPosition: the pivot's offset from the anchor reference point (the point between the
//   anchors chosen by the pivot), in the parent's local units (canvas units under a canvas);
// - sizeDelta: the size beyond the span between the anchors (the whole size when they are equal).
// A parent that is a plain Transform counts as a rect of zero size at its origin.
//
// Layout follows the parent: when a rect changes size, anchors or pivot (a slider's fill, the
// screen under a root canvas), its children keep their anchored positions (and sizes between their
// anchors), and so do theirs where they stretch. Moving to another parent without keeping the world
// placement keeps the anchored position too; a new object under a parent starts at anchored 0.
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    // Creates an object with a RectTransform (an active one, under `parent` or as a root).
    static Ref<GameObject> CreateObject(const std::string& name, Transform* parent = nullptr);

    const glm::vec2& anchorMin() const { return anchorMin_; }
    void setAnchorMin(const glm::vec2& a);
    const glm::vec2& anchorMax() const { return anchorMax_; }
    void setAnchorMax(const glm::vec2& a);
    const glm::vec2& pivot() const { return pivot_; }
    void setPivot(const glm::vec2& p);
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(const glm::vec2& d);

    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(const glm::vec2& a);
    // With the local z.
    glm::vec3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const glm::vec3& a);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Sets the size along one axis, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The anchored position that puts the pivot at a world point (its z is ignored), and the
    // world point of an anchored position (at the local z): a rect can take another's place.
    glm::vec2 WorldToAnchored(const glm::vec3& worldPoint) const;
    glm::vec3 AnchoredToWorld(const glm::vec2& anchored) const;
    // A screen point seen on this rect's plane (looking along the screen's normal), in local
    // space; false when the plane is edge-on or the transform is degenerate.
    bool ScreenPointToLocal(const glm::vec2& screenPoint, glm::vec2& local) const;

    // A root canvas's placement: centred on the screen, rotated not at all, scaled by `scale`, and
    // sized to cover the screen in canvas units.
    void DriveAsScreen(const glm::vec2& screenSize, float scale);

    std::string DebugName() const override;

    static void RegisterType();

  protected:
    void OnParentChanged(Transform* oldParent, bool worldPositionStays) override;

  private:
    struct Saved {
        RectTransform* rect;
        glm::vec2 anchored;
        std::vector<Saved> children;
    };
    // The size of `parent`'s rect (zero for a plain transform or none).
    static glm::vec2 ParentSize(const Transform* parent);
    static Rect RectOf(const Transform* t);
    // The point between the anchors chosen by the pivot, in the parent's local space, for `parent`.
    glm::vec2 AnchorReference(const Transform* parent) const;
    bool Stretches() const { return anchorMin_ != anchorMax_; }
    void PlaceAnchored(const glm::vec2& anchored);
    static std::vector<Saved> SaveChildren(const RectTransform& rt);
    static void Restore(const std::vector<Saved>& saved);
    // Applies a change of this rect's anchors, pivot or size; it and its children keep their
    // anchored positions.
    template <class F>
    void ChangeRect(F&& change);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
};

}  // namespace engine
