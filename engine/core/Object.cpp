/*
 * Gives each object a control block that outlives it while a Ref still holds it, and numbers
 * objects in creation order from 1, which leaves 0 for a Ref that was never set.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
uint64_t g_nextId = 1;

std::string Demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : name;
    std::free(d);
    return out;
}
}  // namespace

Object::Object() : cb_(std::make_shared<ControlBlock>()) {
    cb_->object = this;
    cb_->id = g_nextId++;
}

Object::~Object() {
    // Also covers objects freed without a Destroy call, such as children going with their parent.
    cb_->alive = false;
    cb_->object = nullptr;
}

void Object::ResetIds() {
    g_nextId = 1;
}

// Null and already dead objects are ignored. A transform is refused because
// GameObject::transform() dereferences its pointer unchecked.
void Object::Destroy(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (dynamic_cast<Transform*>(obj)) {
        log::Warn("Destroying the transform component is not allowed; destroy its GameObject ({})",
                  obj->DebugName());
        return;
    }
    Runtime::Get().QueueDestroy(*obj);
}

void ThrowMissingReference(const char* typeName) {
    throw MissingReference("The object of type '" + Demangle(typeName) +
                           "' has been destroyed but you are still trying to access it.");
}

}  // namespace engine
