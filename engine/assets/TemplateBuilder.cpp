/*
 * Turns a plan into objects in two passes. Build creates each root and Fill walks down its tree,
 * attaching components and writing fields, while Attach sets aside the component fields that hold
 * references. Once the roots and their subtrees exist, those fields go through WriteField, which
 * hands their paths to Resolve. Bad values and references are gathered in issues_ and the work
 * goes on, so that one TemplateError can carry them together with the plan's own issues.
 */
#include "engine/assets/TemplateBuilder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/assets/MethodBinding.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// The type name shown in messages. An unregistered type falls back to its demangled name without
// namespaces, so "engine::Body" reads as "Body". The demangler allocates its buffer with malloc,
// hence the copy into a string and the free, which accepts null.
std::string TypeLabel(std::type_index t) {
    if (const TypeInfo* info = Registry::Of(t)) return info->name;
    if (t == std::type_index(typeid(Component))) return "component";
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : t.name();
    std::free(d);
    auto pos = out.rfind("::");
    return pos == std::string::npos ? out : out.substr(pos + 2);
}

// Whether `c` is of the registered type `name` or derives from it.
bool IsType(const Component& c, const std::string& name) {
    // Walks from the component's own type up the base chain, so a reference naming a base type
    // also matches a derived component.
    for (const TypeInfo* t = Registry::Of(c); t; t = t->base)
        if (t->name == name) return true;
    return false;
}

}  // namespace

// The plan must outlive this call, as the builder holds a reference to it. One builder serves one
// Build: roots_, refFields_ and issues_ are not reset at the start.
std::vector<GameObject*> TemplateBuilder::Build(Transform* parent) {
    // A plan with issues is still built (without what it could not read), so that one report
    // lists the field and reference issues too.
    try {
        for (auto& root : plan_.roots) {
            GameObject& g = *GameObject::CreateDeferred(root.name, parent, MakeTransform(root));
            roots_.push_back(&g);  // first, so that a failure further down still destroys it
            Fill(g, root);
        }
        // Has to wait for the loop above: a path may name a later sibling or another root, such as
        // "../Gate" used by the first root when Gate is the third.
        for (auto& r : refFields_) WriteField(*r.holder, *r.component, *r.field, r.value);
    } catch (...) {
        // Covers exceptions that were not turned into issues, so no half-built tree stays behind.
        DestroyAll();
        throw;
    }
    if (!plan_.issues.empty() || !issues_.empty()) {
        DestroyAll();
        // The plan's issues come first in the report, followed by those found while building.
        std::vector<TemplateIssue> all = plan_.issues;
        all.insert(all.end(), issues_.begin(), issues_.end());
        throw TemplateError(std::move(all));
    }
    return roots_;
}

// Works parent first: the object's own state, then its transform, its components and last its
// children, which need this transform as their parent.
void TemplateBuilder::Fill(GameObject& g, const PlanNode& n) {
    g.tag = n.tag;
    g.layer = n.layer;
    if (!n.active) g.SetActive(false);
    Transform& t = g.transform();
    // A new transform starts where it belongs (a rect at its anchored origin): keep that unless the
    // template places it.
    if (n.positionSet) t.setLocalPosition(n.position);
    t.setLocalRotation(n.rotation);
    t.setLocalScale(n.scale);
    // Written after position, rotation and scale, so where a transform field touches the same
    // state the field has the last word.
    for (auto& [field, v] : n.transformFields) WriteField(g, t, *field, v);
    for (auto& pc : n.components) Attach(g, pc);
    for (auto& child : n.children)
        Fill(*GameObject::CreateDeferred(child.name, &t, MakeTransform(child)), child);
}

std::unique_ptr<Transform> TemplateBuilder::MakeTransform(const PlanNode& n) {
    if (!n.transformType) return nullptr;
    // The factory hands back a Component, so the cast checks that the type really is a transform.
    // A mismatch throws instead of becoming an issue, and Build cleans up and passes the exception
    // on.
    std::unique_ptr<Component> c = n.transformType->factory();
    auto* t = dynamic_cast<Transform*>(c.get());
    if (!t) throw std::logic_error("'" + n.transformType->name + "' is not a transform type");
    // Ownership is let go only after the cast has succeeded; on the throw above, c still frees the
    // object.
    c.release();
    return std::unique_ptr<Transform>(t);
}

void TemplateBuilder::Attach(GameObject& g, const PlanComponent& pc) {
    Component& c = g.AttachDeferred(pc.type->factory());
    if (pc.enabled) {
        // The component's switch, written like any field (a collider's as much as a behaviour's).
        const FieldInfo* sw = pc.type->FindField("enabled");
        // A component without a bool "enabled" field can't be switched. Asking for true is then
        // accepted, as it changes nothing, while false is reported.
        if (sw && sw->valueType == std::type_index(typeid(bool)))
            WriteField(g, c, *sw, *pc.enabled);
        else if (!pc.enabled->value->get<bool>())
            Issue(pc.enabled->source, pc.enabled->pointer,
                  "component '" + pc.type->name + "' has no enabled switch");
    }
    for (auto& [field, v] : pc.fields) {
        // Plain values are written now. Fields with references are queued with their holder,
        // because their paths start at that object.
        if (FieldCodec::HoldsReferences(field->type))
            refFields_.push_back({&g, &c, field, v});
        else
            WriteField(g, c, *field, v);
    }
}

// The registry calls the lambda with the address to fill. Read decodes the plain parts there and
// lists the reference parts in `deferred`, which are resolved before the lambda returns.
void TemplateBuilder::WriteField(GameObject& g, Component& c, const FieldInfo& f, const PlanValue& v) {
    try {
        f.Write(c, [&](void* address) {
            std::vector<FieldCodec::Deferred> deferred;
            FieldCodec::Error e;
            if (!FieldCodec::Read(*v.value, f.type, address, v.pointer, deferred, e)) {
                Issue(v.source, e.pointer, e.message);
                return false;
            }
            // Resolve returns nothing, so a grown issue list is the sign that a reference failed.
            size_t before = issues_.size();
            for (auto& d : deferred) Resolve({&g, d, v.source});
            return issues_.size() == before;
        });
    } catch (const std::logic_error& e) {
        // Standard errors such as std::invalid_argument and std::out_of_range derive from
        // std::logic_error and end here too. Other exceptions travel on to Build.
        Issue(v.source, v.pointer, e.what());
    }
}

GameObject* TemplateBuilder::Find(GameObject* from, const std::string& path, std::string& why) const {
    if (path.empty()) {
        why = "an empty reference path";
        return nullptr;
    }
    // Walks the path one part at a time. For "../Gate" from a root, ".." sets `top` and leaves
    // `cur` alone, then "Gate" is looked up among roots_ and `top` is cleared.
    GameObject* cur = from;
    bool top = false;  // at the level of the built roots
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // After the last part, start is one past the size, which ends the loop.
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (part == "." || (part.empty() && slash != std::string::npos)) continue;
        if (part == "..") {
            if (top) {
                why = "'" + path + "' leaves the template";
                return nullptr;
            }
            // The root test comes before the climb. Without it, a tree built under an existing
            // parent could reach objects outside the template.
            if (std::find(roots_.begin(), roots_.end(), cur) != roots_.end())
                top = true;
            else
                cur = cur->parentObject();
            continue;
        }
        GameObject* next = nullptr;
        if (top) {
            for (GameObject* r : roots_)
                if (r->name == part) {
                    next = r;
                    break;
                }
        } else {
            // Dead children are skipped, and the first live one with the name wins.
            for (auto& ch : cur->childObjects())
                if (ch->IsAlive() && ch->name == part) {
                    next = ch.get();
                    break;
                }
        }
        if (!next) {
            why = "no object '" + path + "'";
            return nullptr;
        }
        cur = next;
        top = false;
    }
    // A path such as ".." from a root stops at the level of the roots, where there is no single
    // object to return.
    if (top) {
        why = "'" + path + "' names no object";
        return nullptr;
    }
    return cur;
}

bool TemplateBuilder::ParseRef(const Pending& p, const Json& v, const std::string& ptr, GameObject*& obj,
                               std::string& component) {
    std::string path;
    // A plain string is only a path and leaves `component` empty; the object form may name a
    // component as well. When this returns false the issue is already recorded, so callers just
    // return.
    if (v.is_string()) {
        path = v.get<std::string>();
    } else if (v.is_object()) {
        for (auto& [key, value] : v.items()) {
            if (key == "path" && value.is_string())
                path = value.get<std::string>();
            else if (key == "component" && value.is_string())
                component = value.get<std::string>();
            else {
                Issue(p.source, ptr + FieldCodec::PointerStep(key),
                      key == "path" || key == "component" ? "expected string"
                                                          : "unknown member '" + key + "' of a reference");
                return false;
            }
        }
        // Checked before the path is followed, so a misspelt type is reported as such and not as a
        // component missing from the object.
        if (!component.empty() && !Registry::Find(component)) {
            Issue(p.source, ptr + "/component", "unknown component '" + component + "'");
            return false;
        }
    } else {
        Issue(p.source, ptr, "expected a reference path or {\"path\", \"component\"}");
        return false;
    }
    std::string why;
    obj = Find(p.holder, path, why);
    if (!obj) {
        Issue(p.source, ptr, "missing reference: " + why);
        return false;
    }
    return true;
}

void TemplateBuilder::Resolve(const Pending& p) {
    const FieldType& t = *p.value.type;
    if (t.kind == FieldKind::Binding) {
        Binding(p);
        return;
    }
    const Json& v = *p.value.value;
    const std::string& ptr = p.value.pointer;
    // An explicit null clears the reference and is not an error.
    if (v.is_null()) {
        t.setRef(p.value.address, nullptr);
        return;
    }
    GameObject* obj = nullptr;
    std::string component;
    if (!ParseRef(p, v, ptr, obj, component)) return;
    if (t.kind == FieldKind::ObjectRef) {
        if (!component.empty())
            Issue(p.source, ptr + "/component", "an object reference names no component");
        else
            t.setRef(p.value.address, obj);
        return;
    }
    std::string label = TypeLabel(t.type);
    // Without a component name, the components are offered in order until setRef accepts one. With
    // a name, the first live component of that type decides: if setRef refuses it, the mismatch is
    // reported and later ones are not tried.
    for (auto& c : obj->components()) {
        if (!c->IsAlive() || (!component.empty() && !IsType(*c, component))) continue;
        if (t.setRef(p.value.address, c.get())) return;
        if (!component.empty()) {
            Issue(p.source, ptr, "component '" + component + "' is not a " + label);
            return;
        }
    }
    std::string what = component.empty() ? label : "component '" + component + "'";
    Issue(p.source, ptr, "missing reference: no " + what + " on '" + obj->name + "'");
}

void TemplateBuilder::Binding(const Pending& p) {
    const Json& v = *p.value.value;
    const std::string& ptr = p.value.pointer;
    auto& b = *static_cast<MethodBinding*>(p.value.address);
    // As with references, null resets the field, here to an empty binding.
    if (v.is_null()) {
        b = MethodBinding();
        return;
    }
    if (!v.is_object() || !v.contains("target") || !v.contains("method") || !v["method"].is_string()) {
        Issue(p.source, ptr, "expected a binding {\"target\", \"method\", \"arg\"}");
        return;
    }
    // An unknown member doesn't stop the work here, so a wrong target or method in the same
    // binding is reported too.
    for (auto& [key, value] : v.items())
        if (key != "target" && key != "method" && key != "arg")
            Issue(p.source, ptr + FieldCodec::PointerStep(key), "unknown member '" + key + "' of a binding");
    std::string method = v["method"].get<std::string>();
    GameObject* obj = nullptr;
    std::string component;
    if (!ParseRef(p, v["target"], ptr + "/target", obj, component)) return;
    Component* target = nullptr;
    const MethodInfo* mi = nullptr;
    for (auto& c : obj->components()) {
        if (!c->IsAlive() || (!component.empty() && !IsType(*c, component))) continue;
        const TypeInfo* info = Registry::Of(*c);
        const MethodInfo* found = info ? info->FindMethod(method) : nullptr;
        // With a component name, the first match is taken even if it lacks the method, which gives
        // the more exact message further down. Without one, the search goes on to the first
        // component that has the method.
        if (found || !component.empty()) {
            target = c.get();
            mi = found;
            break;
        }
    }
    if (!target) {
        Issue(p.source, ptr + "/method",
              component.empty()
                  ? "unknown method '" + method + "': no component on '" + obj->name + "' has it"
                  : "missing reference: no component '" + component + "' on '" + obj->name + "'");
        return;
    }
    if (!mi) {
        Issue(p.source, ptr + "/method", "unknown method '" + method + "' of " + target->TypeName());
        return;
    }
    const Json* arg = v.contains("arg") ? &v["arg"] : nullptr;
    std::string argPtr = ptr + "/arg";
    MethodArg value;
    // Reports a mismatch at the "arg" member and passes the test result through, so each case can
    // return at once.
    auto expect = [&](bool ok, const char* what) {
        if (!ok) Issue(p.source, argPtr, std::string("expected ") + what + " for " + method);
        return ok;
    };
    switch (mi->kind) {
        case MethodKind::Void:
        case MethodKind::Routine:
            // A method without a parameter accepts a missing "arg" or an explicit null.
            if (!expect(!arg || arg->is_null(), "no argument")) return;
            break;
        case MethodKind::Int:
            // The range is tested in 64 bits before narrowing: 3000000000 is above the int maximum
            // of 2147483647, so it is reported instead of being cut down.
            if (!expect(arg && arg->is_number_integer() &&
                            arg->get<int64_t>() >= std::numeric_limits<int>::min() &&
                            arg->get<int64_t>() <= std::numeric_limits<int>::max(),
                        "an integer argument"))
                return;
            value = arg->get<int>();
            break;
        case MethodKind::Float:
            // Whole numbers pass as well, so 2 becomes 2.0.
            if (!expect(arg && arg->is_number(), "a number argument")) return;
            value = arg->get<float>();
            break;
        case MethodKind::Bool:
            if (!expect(arg && arg->is_boolean(), "a boolean argument")) return;
            value = arg->get<bool>();
            break;
        case MethodKind::String:
            if (!expect(arg && arg->is_string(), "a string argument")) return;
            value = arg->get<std::string>();
            break;
        case MethodKind::ObjectRef: {
            // Here a missing argument is allowed and means the same as null: an empty reference.
            if (!arg || arg->is_null()) {
                value = Ref<Object>();
                break;
            }
            GameObject* argObj = nullptr;
            std::string argComp;
            if (!ParseRef(p, *arg, argPtr, argObj, argComp)) return;
            // The object itself is the argument unless the reference names a component, in which
            // case the first live one of that type replaces it.
            Object* o = argObj;
            if (!argComp.empty()) {
                o = nullptr;
                for (auto& c : argObj->components())
                    if (c->IsAlive() && IsType(*c, argComp)) {
                        o = c.get();
                        break;
                    }
                if (!o) {
                    Issue(p.source, argPtr,
                          "missing reference: no component '" + argComp + "' on '" + argObj->name + "'");
                    return;
                }
            }
            value = Ref<Object>(o);
            break;
        }
    }
    // Assigned only after all checks that can return early, so a binding that fails them leaves
    // the field untouched.
    b.target = Ref<Component>(target);
    b.method = method;
    b.arg = std::move(value);
}

void TemplateBuilder::Issue(const Template* source, const std::string& pointer, std::string message) {
    issues_.push_back({source ? source->file() : "", pointer, std::move(message)});
}

void TemplateBuilder::DestroyAll() {
    // Nothing of the tree has run a callback yet, so it can go at once: marked dead first (so
    // the runtime's lists skip it), then freed.
    Runtime& rt = Runtime::Get();
    for (GameObject* root : roots_) {
        Object::Destroy(root);
        rt.Release(*root).reset();
    }
    // The pointers are dangling after the loop, so the list must not keep them.
    roots_.clear();
}

}  // namespace engine
