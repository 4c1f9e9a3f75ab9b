#pragma once
// Object: the base of everything in a scene. Each object has a separately allocated control
// block shared by its Refs, so a Ref can tell that its object was destroyed although the Ref
// itself is never cleared.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Object;

struct ControlBlock {
    Object* object = nullptr;  // cleared when the memory goes (end of frame)
    bool alive = true;         // cleared the moment Destroy is called
    uint64_t id = 0;           // creation id: orders iteration, contacts and dumps
};

// Thrown when a dead Ref is dereferenced. The frame loop catches it per callback and logs it.
class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return cb_->id; }
    bool IsAlive() const { return cb_->alive; }
    const std::shared_ptr<ControlBlock>& controlBlock() const { return cb_; }

    // A short description for logs: "Ball (BallBehaviour)".
    virtual std::string DebugName() const = 0;

    // Destroys an object or a component: absent at once, callbacks and memory at the end of the frame.
    static void Destroy(Object* obj);
    static void Destroy(Object& obj) { Destroy(&obj); }
    template <class R>
    static auto Destroy(const R& ref) -> decltype(ref.get(), void()) {
        Destroy(ref.get());
    }

    // Next creation id (reset with the runtime so runs in one process start alike).
    static void ResetIds();

  protected:
    void MarkDead() { cb_->alive = false; }

  private:
    friend class Runtime;
    std::shared_ptr<ControlBlock> cb_;
};

}  // namespace engine
