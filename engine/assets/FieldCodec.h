#pragma once
// FieldCodec: reflected field values to and from JSON. Plain values are read at once; references
// and method bindings need the built object tree, so reading hands them back as deferred parts.
//
// Forms read (the dump writes the first form of each):
//   numbers, booleans, strings as themselves; an enum as its integer or its member name;
//   vectors as [x, y(, z, w)] or {"x", "y", ...}; a Vec4 (colour) also as "#RRGGBB(AA)" or
//   {"r", "g", "b"(, "a")}; a rotation as Euler degrees [x, y, z], as [x, y, z, w] or as
//   {"x", "y", "z", "w"}; a curve as {"keys": [[time, value(, inTangent, outTangent)], ...]}
//   (a tangent may be "Infinity" or "-Infinity": a step) or the bare key list; a template as its
//   asset path; a list as an array; a record (Struct) as an object of its members, absent ones
//   keeping their values and unknown ones an error; null empties a reference, a template or a list
//   (a list that can be absent, std::optional, becomes absent, and an absent one is written as null).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace engine {

class GameObject;

class FieldCodec {
  public:
    using Json = nlohmann::ordered_json;

    // A reference or binding part of a value, to be resolved while the value is being written
    // (inside FieldInfo::Write): `address` points into that value.
    struct Deferred {
        void* address;
        const FieldType* type;  // ObjectRef, ComponentRef or Binding
        const Json* value;
        std::string pointer;
    };
    struct Error {
        std::string pointer;
        std::string message;
    };

    // Reads `j` into the value at `address`; false with `error` when the value does not fit.
    static bool Read(const Json& j, const FieldType& type, void* address, const std::string& pointer,
                     std::vector<Deferred>& deferred, Error& error);
    static Json Write(const FieldType& type, const void* address);
    // A component's field through the registry (a property's getter runs).
    static Json Write(const FieldInfo& field, const Component& c);
    // Whether reading a value of `type` leaves deferred parts (references, bindings, lists of them).
    static bool HoldsReferences(const FieldType& type);

    // Asset names of one kind can be checked as they are read: `check` returns "" for a name that
    // exists, else why it does not ("no sprite 'X' in Sprites.json"), and the read fails with that
    // message. Kinds without a check take any name; an empty name (no asset) always passes. An
    // empty function removes the check.
    static void SetAssetCheck(const std::string& kind, std::function<std::string(const std::string&)> check);

    // A float as the shortest decimal that reads back to the same float (0.1f dumps as 0.1).
    static Json FloatJson(float f);
    // "Root/Child/Leaf": the names from the scene root down to `g`.
    static std::string ScenePath(const GameObject& g);
    // A JSON pointer step: "a/b" becomes "/a~1b".
    static std::string PointerStep(const std::string& key);
    static std::string KindName(const FieldType& type);
};

}  // namespace engine
