#pragma once
// Transform: placement of an object and the face of its hierarchy. The hierarchy itself (who
// owns whom) lives in GameObject; Transform reads and changes it. World values are cached: a change
// of local values or of the parent marks the transform and its subtree stale, and the next world
// read recomputes them from the parent's (already cached) values, so reads cost nothing while
// nothing moves.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
  public:
    using Vec3 = glm::vec3;
    using Quat = glm::quat;

    // Local placement (relative to the parent).
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& e);

    // World placement.
    Vec3 position() const {
        if (stale_) Refresh();
        return position_;
    }
    void setPosition(const Vec3& p);
    Quat rotation() const {
        if (stale_) Refresh();
        return rotation_;
    }
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& e);
    Vec3 lossyScale() const {
        if (stale_) Refresh();
        return lossyScale_;
    }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    // forward = LookRotation(v); right and up rotate by FromToRotation(current axis, v).
    void setForward(const Vec3& v);
    void setRight(const Vec3& v);
    void setUp(const Vec3& v);

    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0));
    void Rotate(const Vec3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float angle);
    void Translate(const Vec3& v, Space relativeTo = Space::Self);

    // Hierarchy.
    Transform* parent() const {
#ifndef NDEBUG
        CheckParentLink();
#endif
        return parent_;
    }
    void SetParent(Transform* p, bool worldPositionStays = true);
    void SetParent(const Ref<Transform>& p, bool worldPositionStays = true) {
        SetParent(p.get(), worldPositionStays);
    }
    Transform& root();
    int childCount() const;
    Transform& GetChild(int index) const;  // throws std::out_of_range
    // Direct child by name, or a path "a/b/c" of children; nullptr when absent.
    Transform* Find(const std::string& nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    void DetachChildren();
    std::vector<Transform*> children() const;

    // Counts the times the world placement (position, rotation or scale) went stale, through this
    // transform's own writes, an ancestor's or a new parent. Reading it brings the cache up to date,
    // so a later change always moves it: a reader that keeps the value knows whether anything
    // moved since without comparing placements.
    uint32_t placementVersion() const {
        if (stale_) Refresh();
        return version_;
    }

    // Watching: a system that keeps its own copy of some transforms' placements (physics, for its
    // colliders and bodies) counts itself on each of them, on a channel of its own so that one
    // system's moves do not make another compare. watchedChanges(channel) moves whenever a
    // transform watched on that channel goes stale; once the system has read every placement it
    // watches, it can skip comparing its copies until the count moves again.
    static constexpr int kWatchChannels = 2;
    void AddWatcher(int channel = 0) {
        ++watchers_[channel];
    }
    void RemoveWatcher(int channel = 0) {
        --watchers_[channel];
    }
    static uint64_t watchedChanges(int channel = 0) {
        return watchedChanges_[channel];
    }

    std::string DebugName() const override;

  protected:
    Transform() = default;
    // Called when the world placement goes from up to date to stale: the transform's own local
    // values changed, an ancestor's did, or it moved to another parent. It runs during that write,
    // once per such change of state (further writes before the next world read do not call it
    // again); it must not change any transform. A derived transform that caches values of its own
    // from the world placement drops them here.
    virtual void OnPlacementChanged() {}
    // Called at the end of SetParent, once the new parent is set and the world placement kept
    // (worldPositionStays) or the local values kept (not). It may change this transform: a derived
    // transform that places itself relative to its parent (the UI's RectTransform, which keeps its
    // anchored position) adjusts its local values here. `oldParent` is nullptr for a root.
    virtual void OnParentChanged(Transform* /*oldParent*/, bool /*worldPositionStays*/) {}

  private:
    friend class GameObject;
    // Marks this transform and its subtree stale (a stale transform's subtree is stale already).
    void Invalidate();
    void InvalidatePosition();
    void NoteChange();
    // Takes its new parent (the object's own link is set by the caller).
    void Attach(Transform* p);
    void Refresh() const;
    void CheckParentLink() const;  // the cached link agrees with the object's (debug builds)
    void RefreshMatrix() const;
    const glm::mat4& World() const {
        if (stale_) Refresh();
        if (matrixStale_) RefreshMatrix();
        return localToWorld_;
    }
    const glm::mat4& Inverse() const;

    // What every write and every cached read touches comes first, together.
    mutable bool stale_ = true;          // the world position (at least) must be made again
    mutable bool rotationStale_ = true;  // and the world rotation and scale too (implies stale_)
    mutable bool matrixStale_ = true;
    mutable bool inverseStale_ = true;
    // Set once a child joined (never cleared: a stale true costs a look at an empty list).
    bool mayHaveChildren_ = false;
    uint16_t watchers_[kWatchChannels] = {0, 0};
    uint32_t version_ = 0;
    Transform* parent_ = nullptr;  // the parent object's transform, kept with GameObject's link
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};

    // The cache, valid while !stale_. The matrices are made on demand: a root's placement is its
    // local values, and most transforms that move every step (bodies) are roots nobody asks a
    // matrix of.
    mutable Vec3 position_{0.0f};
    mutable Quat rotation_{1, 0, 0, 0};
    mutable Vec3 lossyScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    static inline uint64_t watchedChanges_[kWatchChannels] = {0, 0};
};

}  // namespace engine
