#pragma once
// Transform: placement of an object and the face of its hierarchy. The hierarchy itself (who
// owns whom) lives in GameObject; Transform reads and changes it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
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
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& e);
    Vec3 lossyScale() const;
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
    Transform* parent() const;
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

    std::string DebugName() const override;

  private:
    friend class GameObject;
    Transform() = default;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
};

}  // namespace engine
