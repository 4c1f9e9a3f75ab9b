/*
 * Converts one field between JSON and raw memory, steered by a FieldType: the kind picks the C++
 * type the pointer is cast to, and lists and structs recurse through the type's own accessors.
 * Read stores values as it goes and stops at the first failure, leaving the JSON pointer of the
 * bad value and a message in Error. References and method bindings are not resolved here but
 * handed back in the deferred list. Write goes the other way and has no error result. The asset
 * checks are process-wide state that Read consults.
 */
#include "engine/assets/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "engine/assets/MethodBinding.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Rotation.h"

namespace engine {

namespace {

using Json = FieldCodec::Json;

// Checks by asset kind. A check returns why a name is refused, or an empty string to accept it.
std::map<std::string, std::function<std::string(const std::string&)>>& AssetChecks() {
    static std::map<std::string, std::function<std::string(const std::string&)>> checks;
    return checks;
}

// Nothing verifies the cast: T must be the type that the field's kind stands for, or the access is
// undefined behaviour.
template <class T>
T& At(void* p) {
    return *static_cast<T*>(p);
}
template <class T>
const T& At(const void* p) {
    return *static_cast<const T*>(p);
}

bool Fail(FieldCodec::Error& e, const std::string& pointer, std::string message) {
    e.pointer = pointer;
    e.message = std::move(message);
    return false;
}

// Accepts whole numbers however they are written: 3 and 3.0 both give 3, while 3.5 is refused.
bool ReadInt64(const Json& j, int64_t& out) {
    // The library also reports unsigned values as integers, so this test has to come first;
    // otherwise a value above the int64 maximum would be converted below instead of refused.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(j.get<uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The limit lies just below 2^53 (about 9.007e15), past which a double can no longer hold
        // every whole number. NaN fails the first comparison, infinity the second.
        if (std::trunc(d) != d || std::fabs(d) > 9.0e15) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

// n floats from [a, b, ...] or {"x", "y", ...} (colours also {"r", "g", "b", "a"}, alpha 1 when absent).
bool ReadFloats(const Json& j, int n, float* out, bool colour) {
    static const char* xyzw[] = {"x", "y", "z", "w"};
    static const char* rgba[] = {"r", "g", "b", "a"};
    if (j.is_array()) {
        bool alphaDefault = colour && n == 4 && j.size() == 3;
        if (j.size() != static_cast<size_t>(n) && !alphaDefault) return false;
        for (int i = 0; i < n; ++i) {
            if (alphaDefault && i == 3) {
                out[i] = 1.0f;
                continue;
            }
            // Earlier elements are already stored when this fails: [1, "a"] leaves 1 in out[0].
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        // The presence of "r" picks the colour names, so the two sets cannot be mixed: {"r", "y",
        // "z"} fails at "g".
        const char** names = (colour && j.contains("r")) ? rgba : xyzw;
        size_t seen = 0;
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) {
                if (names == rgba && i == 3) {
                    out[i] = 1.0f;
                    continue;
                }
                return false;
            }
            if (!it->is_number()) return false;
            out[i] = it->get<float>();
            ++seen;
        }
        // Refuses stray members. In {"r", "g", "b", "alpha"} the alpha falls back to 1 and seen is
        // 3, but the object has 4 members, so the misspelt name is caught.
        return seen == j.size();
    }
    return false;
}

// Takes #RRGGBB or #RRGGBBAA and writes four floats from 0 to 1. "#FF8000" gives 1, 128/255 (about
// 0.502), 0 and the preset alpha 1.
bool ReadHexColour(const std::string& s, float* out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    out[3] = 1.0f;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(s.data() + 1 + i, s.data() + 3 + i, v, 16);
        // A pair such as "1G" parses as 1 without an error, so the end position has to be checked
        // too.
        if (ec != std::errc() || p != s.data() + 3 + i) return false;
        out[i / 2] = static_cast<float>(v) / 255.0f;
    }
    return true;
}

// JSON has no infinite numbers, so infinite tangents travel as the strings "Infinity" and
// "-Infinity", which TangentJson writes.
bool ReadTangent(const Json& j, float& out) {
    if (j.is_number()) {
        out = j.get<float>();
        return true;
    }
    if (j == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (j == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

Json TangentJson(float f) {
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return FieldCodec::FloatJson(f);
}

// Reads either a bare list of keys or an object whose only member is "keys". The keys are gathered
// in a local list first, so one bad key leaves the curve as it was.
bool ReadCurve(const Json& j, math::AnimationCurve& curve, const std::string& pointer, FieldCodec::Error& e) {
    const Json* keys = &j;
    std::string base = pointer;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end() || j.size() != 1) return Fail(e, pointer, "expected a curve {\"keys\": [...]}");
        keys = &*it;
        // Keeps the error pointer true to the document: key 2 of a curve at /c is /c/keys/2 in
        // this form and /c/2 as a bare list.
        base += "/keys";
    }
    if (!keys->is_array()) return Fail(e, base, "expected a list of curve keys");
    std::vector<math::Keyframe> out;
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        std::string at = base + "/" + std::to_string(i);
        math::Keyframe key;
        bool ok = false;
        if (k.is_array() && (k.size() == 2 || k.size() == 4) && k[0].is_number() && k[1].is_number()) {
            key.time = k[0].get<float>();
            key.value = k[1].get<float>();
            // A key of two numbers keeps the tangents a new Keyframe starts with. A key of three
            // elements is refused, so the tangents come as a pair or not at all.
            ok = k.size() == 2 || (ReadTangent(k[2], key.inTangent) && ReadTangent(k[3], key.outTangent));
        } else if (k.is_object() && k.contains("time") && k.contains("value") && k["time"].is_number() &&
                   k["value"].is_number()) {
            key.time = k["time"].get<float>();
            key.value = k["value"].get<float>();
            ok = true;
            for (auto& [name, v] : k.items()) {
                if (name == "inTangent")
                    ok = ok && ReadTangent(v, key.inTangent);
                else if (name == "outTangent")
                    ok = ok && ReadTangent(v, key.outTangent);
                else if (name != "time" && name != "value")
                    ok = false;
            }
        }
        if (!ok) return Fail(e, at, "expected a curve key [time, value(, inTangent, outTangent)]");
        out.push_back(key);
    }
    curve.SetKeys(std::move(out));
    return true;
}

std::string EnumNames(const EnumInfo& info) {
    std::string out;
    for (auto& [n, v] : info.values) out += (out.empty() ? "" : ", ") + n;
    return out;
}

Json ArgJson(const MethodArg& a) {
    // Floats and references need their own form; the remaining argument types convert to JSON
    // directly. decay_t strips the reference and const from the visited type, without which no
    // comparison would match.
    return std::visit(
        [](auto&& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, float>) {
                return FieldCodec::FloatJson(v);
            } else if constexpr (std::is_same_v<V, Ref<Object>>) {
                Object* o = v.get();
                if (!o) return nullptr;
                if (auto* g = dynamic_cast<GameObject*>(o)) return FieldCodec::ScenePath(*g);
                if (auto* c = dynamic_cast<Component*>(o)) return FieldCodec::ScenePath(c->gameObject());
                return nullptr;
            } else {
                return v;
            }
        },
        a);
}

// A component is written as the path of its object, so its own type is not recorded. An object
// that is neither kind gives null.
Json RefJson(Object* o) {
    if (!o) return nullptr;
    if (auto* g = dynamic_cast<GameObject*>(o)) return FieldCodec::ScenePath(*g);
    if (auto* c = dynamic_cast<Component*>(o)) return FieldCodec::ScenePath(c->gameObject());
    return nullptr;
}

}  // namespace

std::string FieldCodec::KindName(const FieldType& t) {
    switch (t.kind) {
        case FieldKind::Int:
            return "int";
        case FieldKind::Int64:
            return "int64";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vec2:
            return "vector2";
        case FieldKind::Vec3:
            return "vector3";
        case FieldKind::Vec4:
            return "vector4";
        case FieldKind::Quat:
            return "rotation";
        case FieldKind::Curve:
            return "curve";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::Template:
            return "template";
        case FieldKind::AssetName:
            return "asset name";
        case FieldKind::Binding:
            return "method binding";
        case FieldKind::List:
            return "list";
        case FieldKind::Struct:
            return "record";
    }
    return "value";
}

// Replaces the check for the kind. Passing an empty function removes it, after which Read accepts
// any string for that kind.
void FieldCodec::SetAssetCheck(const std::string& kind,
                               std::function<std::string(const std::string&)> check) {
    if (check)
        AssetChecks()[kind] = std::move(check);
    else
        AssetChecks().erase(kind);
}

// Reads j into the storage at p, which must already hold a live object of the type t describes.
// ptr is the place of j in the document and grows by one step at each level of recursion. On
// failure, list items and members read earlier keep their new values, so p can be left half
// updated.
bool FieldCodec::Read(const Json& j, const FieldType& t, void* p, const std::string& ptr,
                      std::vector<Deferred>& deferred, Error& e) {
    switch (t.kind) {
        case FieldKind::Int: {
            int64_t v = 0;
            if (!ReadInt64(j, v)) return Fail(e, ptr, "expected integer");
            // The value is read as 64 bits first, so 3000000000 is reported as out of range rather
            // than cut down to an int.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return Fail(e, ptr, "integer out of range");
            At<int>(p) = static_cast<int>(v);
            return true;
        }
        case FieldKind::Int64: {
            int64_t v = 0;
            if (!ReadInt64(j, v)) return Fail(e, ptr, "expected integer");
            At<int64_t>(p) = v;
            return true;
        }
        case FieldKind::Float:
            if (!j.is_number()) return Fail(e, ptr, "expected number");
            // 1e39 is a valid JSON number but becomes infinite as a float.
            if (!std::isfinite(j.get<float>())) return Fail(e, ptr, "number out of range");
            At<float>(p) = j.get<float>();
            return true;
        case FieldKind::Double:
            if (!j.is_number()) return Fail(e, ptr, "expected number");
            At<double>(p) = j.get<double>();
            return true;
        case FieldKind::Bool:
            if (!j.is_boolean()) return Fail(e, ptr, "expected boolean");
            At<bool>(p) = j.get<bool>();
            return true;
        case FieldKind::String:
            if (!j.is_string()) return Fail(e, ptr, "expected string");
            At<std::string>(p) = j.get<std::string>();
            return true;
        case FieldKind::AssetName: {
            if (!j.is_string()) return Fail(e, ptr, "expected string");
            const std::string name = j.get<std::string>();
            auto check = AssetChecks().find(t.assetKind);
            // An empty name is accepted unchecked, as is any name of a kind with no check.
            if (!name.empty() && check != AssetChecks().end())
                if (std::string why = check->second(name); !why.empty()) return Fail(e, ptr, why);
            At<std::string>(p) = name;
            return true;
        }
        case FieldKind::Enum: {
            const EnumInfo* info = Registry::FindEnum(t.type);
            int64_t v = 0;
            if (j.is_string()) {
                if (!info) return Fail(e, ptr, "this enum has no registered names; use its integer");
                const int64_t* found = info->ValueOf(j.get<std::string>());
                if (!found)
                    return Fail(e, ptr,
                                "'" + j.get<std::string>() + "' is not a member of " + info->name + " (" +
                                    EnumNames(*info) + ")");
                v = *found;
            } else if (!ReadInt64(j, v)) {
                return Fail(e, ptr, "expected enum name or integer");
            }
            // Integers are not matched against the registered values; Write gives a value without
            // a name back as a number.
            t.setEnum(p, v);
            return true;
        }
        case FieldKind::Vec2:
            // Takes the address of x and writes on through y, relying on glm keeping the
            // components as adjacent floats.
            if (!ReadFloats(j, 2, &At<glm::vec2>(p).x, false)) return Fail(e, ptr, "expected [x, y]");
            return true;
        case FieldKind::Vec3:
            if (!ReadFloats(j, 3, &At<glm::vec3>(p).x, false)) return Fail(e, ptr, "expected [x, y, z]");
            return true;
        case FieldKind::Vec4: {
            // Colours and plain vectors share this kind, so the colour forms apply to both: [1, 2,
            // 3] gives w = 1. The temporary keeps the field unchanged on failure.
            float v[4];
            bool ok = j.is_string() ? ReadHexColour(j.get<std::string>(), v) : ReadFloats(j, 4, v, true);
            if (!ok) return Fail(e, ptr, "expected [x, y, z, w], [r, g, b(, a)] or \"#RRGGBB(AA)\"");
            At<glm::vec4>(p) = glm::vec4(v[0], v[1], v[2], v[3]);
            return true;
        }
        case FieldKind::Quat: {
            glm::quat q;
            float v[4];
            // A list of three is Euler degrees. If one of them is not a number, the next branch
            // fails on the length and the common error is reported.
            if (j.is_array() && j.size() == 3 && ReadFloats(j, 3, v, false)) {
                q = math::Euler(v[0], v[1], v[2]);
            } else if (ReadFloats(j, 4, v, false)) {
                // glm's constructor takes w first, while the JSON order is x, y, z, w.
                q = glm::quat(v[3], v[0], v[1], v[2]);
                float len = glm::length(q);
                // The negated comparison refuses a NaN length too. Past it, [0, 0, 0, 2] has
                // length 2 and is stored as [0, 0, 0, 1].
                if (!(len > 1e-6f)) return Fail(e, ptr, "a rotation quaternion cannot be zero");
                if (std::fabs(len - 1.0f) > 1e-4f) q = q / len;  // keeps written unit quaternions exact
            } else {
                return Fail(e, ptr,
                            "expected Euler degrees [x, y, z] or a quaternion {\"x\", \"y\", \"z\", \"w\"}");
            }
            At<glm::quat>(p) = q;
            return true;
        }
        case FieldKind::Curve:
            return ReadCurve(j, At<math::AnimationCurve>(p), ptr, e);
        case FieldKind::Template: {
            if (j.is_null()) {
                At<TemplateRef>(p) = TemplateRef();
                return true;
            }
            if (!j.is_string()) return Fail(e, ptr, "expected a template path");
            std::string path = j.get<std::string>();
            if (!Resources::Exists(path)) return Fail(e, ptr, "no template '" + path + "'");
            At<TemplateRef>(p) = TemplateRef(path);
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::Binding:
            // Only addresses are passed on for the field, its type and the JSON value, so all
            // three must stay in place until the entry is resolved. The form of the JSON has not
            // been checked at this point.
            deferred.push_back({p, &t, &j, ptr});
            return true;
        case FieldKind::List: {
            if (j.is_null()) {
                // Types that can tell absent from empty get the absent state, which Write turns
                // back into null; the others become an empty list.
                if (t.setAbsent)
                    t.setAbsent(p);
                else
                    t.resize(p, 0);
                return true;
            }
            if (!j.is_array()) return Fail(e, ptr, "expected a list");
            // The list gets its final size before any item is read, because deferred entries hold
            // the addresses of items and growing the list later could move them.
            t.resize(p, j.size());
            for (size_t i = 0; i < j.size(); ++i)
                if (!Read(j[i], *t.element, t.at(p, i), ptr + "/" + std::to_string(i), deferred, e))
                    return false;
            return true;
        }
        case FieldKind::Struct: {
            if (!j.is_object()) return Fail(e, ptr, "expected an object of members");
            // Members that the JSON does not name keep their current values.
            for (auto& [key, value] : j.items()) {
                if (key.rfind("//", 0) == 0) continue;  // a comment
                const StructMember* member = nullptr;
                for (const StructMember& m : *t.members)
                    if (m.name == key) member = &m;
                std::string at = ptr + PointerStep(key);
                if (!member) {
                    std::string names;
                    for (const StructMember& m : *t.members) names += (names.empty() ? "" : ", ") + m.name;
                    return Fail(e, at, "unknown member '" + key + "' (members: " + names + ")");
                }
                if (!Read(value, member->type, member->at(p), at, deferred, e)) return false;
            }
            return true;
        }
    }
    return Fail(e, ptr, "unsupported field kind");
}

Json FieldCodec::Write(const FieldType& t, const void* p) {
    switch (t.kind) {
        case FieldKind::Int:
            return At<int>(p);
        case FieldKind::Int64:
            return At<int64_t>(p);
        case FieldKind::Float:
            return FloatJson(At<float>(p));
        case FieldKind::Double:
            return At<double>(p);
        case FieldKind::Bool:
            return At<bool>(p);
        case FieldKind::String:
        case FieldKind::AssetName:
            return At<std::string>(p);
        case FieldKind::Enum: {
            int64_t v = t.getEnum(p);
            if (const EnumInfo* info = Registry::FindEnum(t.type))
                if (const std::string* n = info->NameOf(v)) return *n;
            return v;
        }
        case FieldKind::Vec2: {
            auto& v = At<glm::vec2>(p);
            return Json::array({FloatJson(v.x), FloatJson(v.y)});
        }
        case FieldKind::Vec3: {
            auto& v = At<glm::vec3>(p);
            return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
        }
        case FieldKind::Vec4: {
            auto& v = At<glm::vec4>(p);
            return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
        }
        case FieldKind::Quat: {
            auto& q = At<glm::quat>(p);
            return Json::array({FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)});
        }
        case FieldKind::Curve: {
            Json keys = Json::array();
            for (auto& k : At<math::AnimationCurve>(p).keys())
                keys.push_back(Json::array({FloatJson(k.time), FloatJson(k.value), TangentJson(k.inTangent),
                                            TangentJson(k.outTangent)}));
            return Json{{"keys", std::move(keys)}};
        }
        case FieldKind::Template: {
            auto& r = At<TemplateRef>(p);
            return r.empty() ? Json(nullptr) : Json(r.path());
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return RefJson(t.getRef(p));
        case FieldKind::Binding: {
            auto& b = At<MethodBinding>(p);
            Json out;
            out["target"] = RefJson(b.target.get());
            out["method"] = b.method;
            // The key is left out when no argument is stored, which keeps that case apart from a
            // null reference argument, written as null.
            if (!std::holds_alternative<std::monostate>(b.arg)) out["arg"] = ArgJson(b.arg);
            return out;
        }
        case FieldKind::List: {
            if (t.isAbsent && t.isAbsent(p)) return nullptr;
            Json out = Json::array();
            size_t n = t.size(p);
            void* mp = const_cast<void*>(p);
            for (size_t i = 0; i < n; ++i) out.push_back(Write(*t.element, t.at(mp, i)));
            return out;
        }
        case FieldKind::Struct: {
            Json out = Json::object();
            void* mp = const_cast<void*>(p);
            for (const StructMember& m : *t.members) out[m.name] = Write(m.type, m.at(mp));
            return out;
        }
    }
    return nullptr;
}

Json FieldCodec::Write(const FieldInfo& field, const Component& c) {
    Json out;
    // The value is converted inside the callback, while the pointer handed to it is in use; out
    // stays null if the callback is not called.
    field.Read(c, [&](const void* p) { out = Write(field.type, p); });
    return out;
}

// Tells whether a type contains, at any depth, something Read would defer. A list of structs with
// one object reference gives true; a template gives false, since Read settles it at once.
bool FieldCodec::HoldsReferences(const FieldType& t) {
    switch (t.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::Binding:
            return true;
        case FieldKind::List:
            return HoldsReferences(*t.element);
        case FieldKind::Struct:
            for (const StructMember& m : *t.members)
                if (HoldsReferences(m.type)) return true;
            return false;
        default:
            return false;
    }
}

// Finds the shortest decimal text that reads back as the same float and stores that as a double:
// 0.1f becomes 0.1, where plain widening would give 0.10000000149011612. Non-finite values become
// null, as JSON has no number for them.
Json FieldCodec::FloatJson(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return static_cast<double>(f);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

// Climbs to the root, putting each parent's name in front: Button under Panel under Canvas gives
// Canvas/Panel/Button.
std::string FieldCodec::ScenePath(const GameObject& g) {
    std::string path = g.name;
    for (const GameObject* p = g.parentObject(); p; p = p->parentObject()) path = p->name + "/" + path;
    return path;
}

// Makes one step of a JSON Pointer, with its two reserved characters escaped: the key a/b~c gives
// /a~1b~0c. Going character by character keeps the ~ of an inserted ~1 from being escaped again.
std::string FieldCodec::PointerStep(const std::string& key) {
    std::string out = "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace engine
