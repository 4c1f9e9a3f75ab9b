/*
 * Keeps each transform's local values as the source and derives its world placement from them on
 * demand. A write stores local values and marks the subtree stale; the next world read climbs to
 * the nearest up-to-date ancestor and recomputes on the way back down. World setters turn their
 * argument into local values through the parent, so they end in the same invalidation. Hierarchy
 * calls edit the ownership lists held by GameObject and Scene, and keep the cached parent link in
 * step with them. Destroyed objects stay in those lists until the destruction phase, so counting
 * and lookup skip them.
 */
#include "engine/core/Transform.h"

#include <cassert>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Rotation.h"

namespace engine {

using Vec3 = glm::vec3;
using Quat = glm::quat;

// ---- the cache -------------------------------------------------------------------------------

void Transform::Invalidate() {
    if (rotationStale_) return;  // then the position is stale too
    rotationStale_ = true;
    // A position-only change may already have made this stale. Then the change was counted, but
    // the walk must still go down, because the children's rotations are not yet marked.
    if (!stale_) {
        stale_ = true;
        NoteChange();
    }
    if (mayHaveChildren_)
        for (auto& c : gameObject().children_) c->transform().Invalidate();
}

// A move leaves the world rotation and scale of the transform and all below it as they were: only
// positions are made again.
void Transform::InvalidatePosition() {
    // Stopping here is sound because refreshing a transform refreshes its ancestors first: below a
    // stale transform nothing is up to date.
    if (stale_) return;
    stale_ = true;
    NoteChange();
    if (mayHaveChildren_)
        for (auto& c : gameObject().children_) c->transform().InvalidatePosition();
}

// Runs on the step from up to date to stale, not per write: three moves without a read between
// them count once. A channel's count also rises by one however many watchers the transform has
// there.
void Transform::NoteChange() {
    ++version_;
    for (int c = 0; c < kWatchChannels; ++c)
        if (watchers_[c]) ++watchedChanges_[c];
    OnPlacementChanged();
}

// The same products the parent walk would form, taken once: the parent's cached matrix, rotation
// and scale with our local values.
void Transform::Refresh() const {
    if (const Transform* p = parent()) {
        // World() must come first: it refreshes the parent, which makes the direct reads of its
        // rotation_ and lossyScale_ below current.
        const glm::mat4& pm = p->World();
        position_ = Vec3(pm * glm::vec4(localPosition_, 1.0f));
        if (rotationStale_) {
            rotation_ = glm::normalize(p->rotation_ * localRotation_);
            // Scales multiply per axis and ignore rotation: parent (2,1,1) with local (3,1,1)
            // gives (6,1,1).
            lossyScale_ = p->lossyScale_ * localScale_;
        }
    } else {
        position_ = localPosition_;
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    stale_ = rotationStale_ = false;
    matrixStale_ = inverseStale_ = true;
}

void Transform::RefreshMatrix() const {
    const glm::mat4 identity(1.0f);
    // Scale applies first, then rotation, then translation. With position (1,0,0), no rotation and
    // scale 2, the local point (1,0,0) lands at (3,0,0).
    glm::mat4 local = glm::translate(identity, localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(identity, localScale_);
    const Transform* p = parent();
    localToWorld_ = p ? p->World() * local : local;
    matrixStale_ = false;
}

// ---- local placement -------------------------------------------------------------------------

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    InvalidatePosition();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Invalidate();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    Invalidate();
}
Vec3 Transform::localEulerAngles() const {
    return math::EulerAngles(localRotation_);
}
void Transform::setLocalEulerAngles(const Vec3& e) {
    localRotation_ = math::Euler(e);
    Invalidate();
}

// ---- world placement -------------------------------------------------------------------------

glm::mat4 Transform::localToWorldMatrix() const {
    return World();
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return Inverse();
}

const glm::mat4& Transform::Inverse() const {
    // Called for its effect: a refresh inside it sets inverseStale_, so testing the flag before
    // this call could return the inverse of an old placement.
    World();
    if (inverseStale_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseStale_ = false;
    }
    return worldToLocal_;
}

// The parent's inverse matrix takes the world point into its space. Under an unrotated parent at
// (10,0,0) with scale 2, world (14,0,0) is stored as local (2,0,0).
void Transform::setPosition(const Vec3& p) {
    if (Transform* par = parent())
        localPosition_ = Vec3(par->Inverse() * glm::vec4(p, 1.0f));
    else
        localPosition_ = p;
    InvalidatePosition();
}

void Transform::setRotation(const Quat& q) {
    if (Transform* p = parent())
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * q);
    else
        localRotation_ = glm::normalize(q);
    Invalidate();
}

Vec3 Transform::eulerAngles() const {
    return math::EulerAngles(rotation());
}
void Transform::setEulerAngles(const Vec3& e) {
    setRotation(math::Euler(e));
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

// The w of 1 lets translation apply, so points get position, rotation and scale.
Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(World() * glm::vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(Inverse() * glm::vec4(p, 1.0f));
}
// Uses rotation alone, so the length of d is kept whatever the scale.
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}
// The w of 0 drops the translation but keeps rotation and scale, unlike TransformDirection.
Vec3 Transform::TransformVector(const Vec3& v) const {
    return Vec3(World() * glm::vec4(v, 0.0f));
}
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(Inverse() * glm::vec4(v, 0.0f));
}

Vec3 Transform::forward() const {
    return rotation() * Vec3(0, 0, 1);
}
Vec3 Transform::right() const {
    return rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::up() const {
    return rotation() * Vec3(0, 1, 0);
}
void Transform::setForward(const Vec3& v) {
    setRotation(math::LookRotation(v, Vec3(0, 1, 0)));
}
// The turn is multiplied on the left, in world space, onto the current rotation, whereas
// setForward builds a new one from v and world up.
void Transform::setRight(const Vec3& v) {
    setRotation(math::FromToRotation(right(), v) * rotation());
}
void Transform::setUp(const Vec3& v) {
    setRotation(math::FromToRotation(up(), v) * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    // A target at practically the same position gives no direction to face, so the rotation stays
    // as it was.
    if (glm::length(dir) <= 1e-5f) return;
    setRotation(math::LookRotation(dir, worldUp));
}
void Transform::LookAt(const Transform& target, const Vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(const Vec3& eulers, Space relativeTo) {
    Quat q = math::Euler(eulers);
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float angle, Space relativeTo) {
    Quat q = math::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

// Swings the offset from the point, then turns the transform by the same amount. A half turn about
// Y around (1,0,0) takes (3,0,0) to (-1,0,0).
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float angle) {
    Quat q = math::AngleAxis(angle, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::Translate(const Vec3& v, Space relativeTo) {
    if (relativeTo == Space::Self)
        setPosition(position() + TransformDirection(v));
    else
        setPosition(position() + v);
}

// Runs on each parent() call in debug builds, so code that changes one of the two links must
// change the other before parent() is next called.
void Transform::CheckParentLink() const {
    assert(parent_ == (gameObject().parent_ ? &gameObject().parent_->transform() : nullptr));
}

void Transform::Attach(Transform* p) {
    parent_ = p;
    // Without this flag the invalidation walks would skip the new child and leave it with an
    // outdated placement.
    if (p) p->mayHaveChildren_ = true;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    GameObject& self = gameObject();
    if (p == parent()) return;
    // IsChildOf is true for the transform itself, so this also refuses parenting to itself.
    if (p && p->IsChildOf(*this)) throw std::invalid_argument("SetParent would create a cycle: " + self.name);
    Transform* oldParent = parent();
    // World values have to be read while the old parent is still linked. The read also brings the
    // cache up to date, so the Invalidate below registers a change.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = self.activeInHierarchy();
    Runtime& rt = Runtime::Get();
    Scene* scene = self.scene();
    // From here until the push or Adopt, this local pointer is the object's only owner.
    std::unique_ptr<GameObject> owned = rt.Release(self);
    if (p) {
        self.parent_ = &p->gameObject();
        p->gameObject().children_.push_back(std::move(owned));
    } else {
        self.parent_ = nullptr;
        rt.Adopt(std::move(owned), scene ? *scene : rt.activeScene());
    }
    Attach(p);
    Invalidate();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = p ? p->lossyScale() : Vec3(1.0f);
        // Divides out the parent's scale per axis: world 6 under parent 2 stores 3. Where the
        // parent's scale is 0, the world value is stored undivided.
        setLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    OnParentChanged(oldParent, worldPositionStays);
    bool nowActive = self.activeInHierarchy();
    // Activation is compared only after the move is complete, so callbacks see the new parent and
    // final placement.
    if (wasActive != nowActive) {
        if (nowActive)
            rt.Activate(self);
        else
            rt.Deactivate(self);
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

int Transform::childCount() const {
    int n = 0;
    for (auto& c : gameObject().children_) n += c->IsAlive();
    return n;
}

// The index counts live children: in A, destroyed B, C, index 1 is C. A negative index matches
// nothing and throws as well.
Transform& Transform::GetChild(int index) const {
    int i = 0;
    for (auto& c : gameObject().children_) {
        if (!c->IsAlive()) continue;
        if (i++ == index) return c->transform();
    }
    throw std::out_of_range("Transform child out of bounds: " + std::to_string(index) + " of " +
                            gameObject().name);
}

// Takes the first live child matching each part and never backtracks: with two children named "a",
// "a/b" searches only under the first.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Transform* next = nullptr;
        for (auto& c : cur->gameObject().children_)
            if (c->IsAlive() && c->name == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        if (slash == std::string::npos) return next;
        cur = next;
        start = slash + 1;
    }
}

int Transform::GetSiblingIndex() const {
    GameObject& self = gameObject();
    const auto& list = self.parent_ ? self.parent_->children_ : self.scene()->roots_;
    int i = 0;
    for (auto& c : list) {
        if (c.get() == &self) return i;
        i += c->IsAlive();
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = gameObject();
    auto& list = self.parent_ ? self.parent_->children_ : self.scene()->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &self; });
    // Ownership moves out before the erase, which would otherwise delete the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    // The index counts live siblings, as GetSiblingIndex and GetChild do: a destroyed sibling
    // waiting for the end of the frame takes no place.
    auto pos = list.begin();
    // The object is already out of the list, so index is its final place. Moving D to 1 in A,
    // destroyed B, C gives A, B, D, C.
    for (int live = 0; pos != list.end(); ++pos) {
        if (!(*pos)->IsAlive()) continue;
        if (live++ == index) break;
    }
    // Puts it ahead of destroyed siblings too, and catches negative indices, which the loop would
    // have sent to the end.
    if (index <= 0) pos = list.begin();
    list.insert(pos, std::move(owned));
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    // An index beyond the live count runs the loop to the end, which appends.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::DetachChildren() {
    // children() returns a separate list, so SetParent can remove entries from children_ during
    // the loop.
    for (Transform* c : children()) c->SetParent(nullptr, true);
}

std::vector<Transform*> Transform::children() const {
    std::vector<Transform*> out;
    for (auto& c : gameObject().children_)
        if (c->IsAlive()) out.push_back(&c->transform());
    return out;
}

std::string Transform::DebugName() const {
    return gameObject().name + " (Transform)";
}

}  // namespace engine
