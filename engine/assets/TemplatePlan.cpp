/*
 * Expands a template or scene document into a TemplatePlan, a tree of nodes with nested templates
 * inlined and overrides applied, without creating objects. Node does the main work for one object:
 * it inlines the template the object names, lays the object's own members over the result, then
 * applies the overrides. Field values are kept as pointers into the JSON documents, which the plan
 * holds to keep those pointers valid. Problems go into the plan's issue list and the walk
 * continues where it can, so one run can report many.
 */
#include "engine/assets/TemplatePlan.h"

#include <algorithm>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/LayerMask.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;
// Issues beyond this number are dropped, though the expansion itself goes on.
constexpr size_t kMaxIssues = 50;
// Counts templates nested in templates, the outermost included: with 32 paths on the stack, the
// next one is refused. Plain children don't count.
constexpr size_t kMaxDepth = 32;

std::string Step(const std::string& key) {
    return FieldCodec::PointerStep(key);
}
// The step for a list index: 2 gives "/2", so a third child sits at "/children/2".
std::string Step(size_t i) {
    return "/" + std::to_string(i);
}
bool IsComment(const std::string& key) {
    // Searching backwards from position 0 tests just the prefix: "//note" is a comment, "a//b" is
    // not.
    return key.rfind("//", 0) == 0;
}

// One expansion into one plan. The `ptr` and `at` arguments carry the JSON pointer of the value in
// hand within document `t`, so that an issue can name its exact place.
class Expander {
  public:
    explicit Expander(TemplatePlan& plan) : plan_(plan) {}

    void Root(const TemplateHandle& t) {
        Hold(t);
        // The outermost path goes on the stack too, so a template that nests itself is caught at
        // the first repeat.
        stack_.push_back(t->path());
        PlanNode node;
        // A default that must be set before Node runs, since a "name" found there replaces it.
        node.name = t->name();
        Node(*t, t->json(), "", node);
        stack_.pop_back();
        plan_.roots.push_back(std::move(node));
    }

    void Scene(const TemplateHandle& t) {
        Hold(t);
        stack_.push_back(t->path());
        const Json& doc = t->json();
        // Unlike a template, a scene document is not an object itself; its members are lists and
        // settings. A scene's objects have no default name.
        for (auto& [key, value] : doc.items()) {
            if (IsComment(key)) continue;
            if (key == "objects") {
                if (!value.is_array()) {
                    Issue(*t, "/objects", "expected a list of objects");
                    continue;
                }
                for (size_t i = 0; i < value.size(); ++i) {
                    PlanNode node;
                    Node(*t, value[i], "/objects" + Step(i), node);
                    plan_.roots.push_back(std::move(node));
                }
            } else if (key == "settings") {
                if (!value.is_object()) Issue(*t, "/settings", "expected an object");
                // Stored even when it is not an object. The issue recorded above then makes the
                // build fail.
                plan_.settings = value;
            } else {
                Issue(*t, Step(key), "unknown member '" + key + "' of a scene (objects, settings)");
            }
        }
        stack_.pop_back();
    }

  private:
    void Hold(const TemplateHandle& t) {
        // A template nested several times is held once. Values in the plan point into its JSON and
        // name it as their source, so it has to live as long as the plan.
        if (std::find(plan_.documents.begin(), plan_.documents.end(), t) == plan_.documents.end())
            plan_.documents.push_back(t);
    }

    void Issue(const Template& t, const std::string& ptr, std::string msg) {
        if (plan_.issues.size() < kMaxIssues) plan_.issues.push_back({t.file(), ptr, std::move(msg)});
    }

    // One object (and its subtree) from `j`.
    void Node(const Template& t, const Json& j, const std::string& ptr, PlanNode& out) {
        if (!j.is_object()) {
            // The caller still adds the empty node to its list. That does no harm, as a plan with
            // an issue never yields finished objects.
            Issue(t, ptr, "expected an object");
            return;
        }
        // The nested template goes in first, whatever the order of the keys, so that this object's
        // members win. If the template says layer 3 and the object says layer 5, the node ends
        // with 5.
        if (auto it = j.find("template"); it != j.end()) {
            if (!it->is_string()) {
                Issue(t, ptr + "/template", "expected a template path");
                return;
            }
            // If the template can't be used, the rest of the object is skipped; its overrides
            // would only add issues about objects that were never inlined.
            if (!Nested(t, it->get<std::string>(), ptr + "/template", out)) return;
        } else if (j.contains("overrides")) {
            Issue(t, ptr + "/overrides", "overrides belong to a nested template (\"template\")");
        }
        for (auto& [key, value] : j.items()) {
            std::string at = ptr + Step(key);
            if (IsComment(key) || key == "template" || key == "overrides") continue;
            // Property replaces single values, while components and children are added after those
            // the nested template brought.
            if (!Property(t, key, value, at, out)) {
                if (key == "components")
                    Components(t, value, at, out);
                else if (key == "children")
                    Children(t, value, at, out);
                else
                    Issue(t, at,
                          "unknown member '" + key +
                              "' (name, tag, layer, active, transform, components, children, template, "
                              "overrides)");
            }
        }
        // Overrides come last. They can therefore reach children this object has just added, and
        // an override for "." beats the object's own members.
        if (auto it = j.find("overrides"); it != j.end() && j.contains("template"))
            Overrides(t, *it, ptr + "/overrides", out);
    }

    // Inlines a nested template into `out`; false when it cannot be used.
    bool Nested(const Template& t, const std::string& path, const std::string& at, PlanNode& out) {
        // Only templates still being expanded count as a cycle. If A nests B and B nests A, the
        // message shows "A -> B -> A".
        if (std::find(stack_.begin(), stack_.end(), path) != stack_.end()) {
            std::string chain;
            for (auto& p : stack_) chain += p + " -> ";
            Issue(t, at, "template cycle: " + chain + path);
            return false;
        }
        if (stack_.size() >= kMaxDepth) {
            Issue(t, at, "templates nested too deeply");
            return false;
        }
        TemplateHandle nested;
        try {
            nested = Resources::Load(path);
        } catch (const TemplateError& e) {
            // These issues already name their own file and pointer, so they are added as they are.
            // Going through Issue would put them under the outer file.
            for (auto& i : e.issues())
                if (plan_.issues.size() < kMaxIssues) plan_.issues.push_back(i);
            return false;
        } catch (const std::exception& e) {
            Issue(t, at, e.what());
            return false;
        }
        if (!nested) {
            Issue(t, at, "no template '" + path + "'");
            return false;
        }
        Hold(nested);
        stack_.push_back(path);
        // The nested name is the default for the object; a "name" member of the outer object
        // replaces it later.
        out.name = nested->name();
        // The pointer starts again at "", because issues found inside are reported against the
        // nested file.
        Node(*nested, nested->json(), "", out);
        // Removing the path lets a sibling use the same template again without being taken for a
        // cycle.
        stack_.pop_back();
        return true;
    }

    // name, tag, layer, active, transform; false when `key` is none of them.
    bool Property(const Template& t, const std::string& key, const Json& v, const std::string& at,
                  PlanNode& n) {
        if (key == "name") {
            if (v.is_string())
                n.name = v.get<std::string>();
            else
                Issue(t, at, "expected string");
        } else if (key == "tag") {
            if (!v.is_string())
                Issue(t, at, "expected string");
            else if (!ProjectSettings::IsTag(v.get<std::string>()))
                Issue(t, at, "unknown tag '" + v.get<std::string>() + "'");
            else
                n.tag = v.get<std::string>();
        } else if (key == "layer") {
            // A number outside the range is not a string either, so it falls through to the last
            // branch and its message.
            if (v.is_number_integer() && v.get<int64_t>() >= 0 &&
                v.get<int64_t>() < ProjectSettings::kLayerCount) {
                n.layer = v.get<int>();
            } else if (v.is_string()) {
                int layer = LayerMask::NameToLayer(v.get<std::string>());
                // A negative result means that no layer has this name.
                if (layer < 0)
                    Issue(t, at, "unknown layer '" + v.get<std::string>() + "'");
                else
                    n.layer = layer;
            } else {
                Issue(t, at, "expected a layer name or a number 0..31");
            }
        } else if (key == "active") {
            if (v.is_boolean())
                n.active = v.get<bool>();
            else
                Issue(t, at, "expected boolean");
        } else if (key == "transform") {
            TransformMembers(t, v, at, n);
        } else if (key == TemplatePlan::kRectMember) {
            RectMembers(t, v, at, n);
        } else {
            // Tells the caller to try its own keys. A known key with a bad value still returns
            // true, since its issue is already recorded and it must not be reported as unknown
            // too.
            return false;
        }
        return true;
    }

    void TransformMembers(const Template& t, const Json& v, const std::string& at, PlanNode& n) {
        if (!v.is_object()) {
            Issue(t, at, "expected an object {position, rotation, scale}");
            return;
        }
        // Read needs a list for reference parts. Vectors and rotations have none, so it is not
        // looked at afterwards.
        std::vector<FieldCodec::Deferred> none;
        FieldCodec::Error e;
        for (auto& [key, value] : v.items()) {
            std::string p = at + Step(key);
            bool ok = true;
            if (key == "position") {
                // Members that are absent here keep what a nested template has set: an outer
                // object giving only "position" leaves the inner rotation and scale alone.
                ok = FieldCodec::Read(value, FieldTraits<glm::vec3>::Describe(), &n.position, p, none, e);
                // Once set, the flag stays set. The builder uses it to tell a placed object from
                // one that should stay where a new transform starts.
                n.positionSet = n.positionSet || ok;
            } else if (key == "rotation") {
                ok = FieldCodec::Read(value, FieldTraits<glm::quat>::Describe(), &n.rotation, p, none, e);
            } else if (key == "scale") {
                // A single number scales evenly: 2 becomes (2, 2, 2).
                if (value.is_number())
                    n.scale = glm::vec3(value.get<float>());
                else
                    ok = FieldCodec::Read(value, FieldTraits<glm::vec3>::Describe(), &n.scale, p, none, e);
            } else if (!IsComment(key)) {
                Issue(t, p, "unknown member '" + key + "' of a transform (position, rotation, scale)");
            }
            if (!ok) Issue(t, e.pointer, e.message);
        }
    }

    // The rect of a UI object: fields of the registered rect transform type.
    void RectMembers(const Template& t, const Json& v, const std::string& at, PlanNode& n) {
        const TypeInfo* rect = Registry::Find(TemplatePlan::kRectType);
        // The rect type is looked up by name in the registry and needs a factory, since the
        // builder creates the transform through it.
        if (!rect || !rect->factory) {
            Issue(t, at, std::string("no '") + TemplatePlan::kRectType + "' type is registered for a rect");
            return;
        }
        if (!v.is_object()) {
            Issue(t, at, "expected an object of rect fields");
            return;
        }
        // Comes before the fields, so even an empty rect object gives the node a rect transform.
        UseTransform(t, rect, at, n);
        for (auto& [key, value] : v.items()) {
            if (IsComment(key)) continue;
            const std::string p = at + Step(key);
            const FieldInfo* f = rect->FindField(key);
            if (!f) {
                Issue(t, p, "unknown field '" + key + "' of " + rect->name);
                continue;
            }
            // A field set by the nested template is replaced and not written twice. If both
            // documents give the same field, the outer value stays, with its own file and pointer
            // for later issues.
            auto same = std::find_if(n.transformFields.begin(), n.transformFields.end(),
                                     [&](const auto& e) { return e.first == f; });
            if (same != n.transformFields.end())
                same->second = {&value, &t, p};
            else
                n.transformFields.emplace_back(f, PlanValue{&value, &t, p});
        }
    }

    // Builds the node with `type` as its transform; two different kinds on one object are an issue.
    void UseTransform(const Template& t, const TypeInfo* type, const std::string& at, PlanNode& n) {
        // Asking for the same type again is fine, for example by a rect member and by a component
        // that needs a rect.
        if (n.transformType && n.transformType != type) {
            Issue(t, at, "the object already has a " + n.transformType->name + ", not a " + type->name);
            return;
        }
        n.transformType = type;
    }

    void Children(const Template& t, const Json& v, const std::string& at, PlanNode& n) {
        if (!v.is_array()) {
            Issue(t, at, "expected a list of objects");
            return;
        }
        for (size_t i = 0; i < v.size(); ++i) {
            PlanNode child;
            Node(t, v[i], at + Step(i), child);
            // Moved in only when complete, after the child's whole subtree has been expanded.
            n.children.push_back(std::move(child));
        }
    }

    void Components(const Template& t, const Json& v, const std::string& at, PlanNode& n) {
        if (!v.is_array()) {
            Issue(t, at, "expected a list of components");
            return;
        }
        for (size_t i = 0; i < v.size(); ++i) Component(t, v[i], at + Step(i), n);
    }

    void Component(const Template& t, const Json& c, const std::string& at, PlanNode& n) {
        if (!c.is_object()) {
            Issue(t, at, "expected a component {type, enabled, fields}");
            return;
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            Issue(t, at + "/type", "expected the component's type name");
            return;
        }
        const TypeInfo* info = Registry::Find(type->get<std::string>());
        if (!info) {
            Issue(t, at + "/type", "unknown component '" + type->get<std::string>() + "'");
            return;
        }
        // The type is known but has no factory, so the builder could not create it.
        if (!info->factory) {
            Issue(t, at + "/type", "component '" + info->name + "' cannot be created (abstract)");
            return;
        }
        // Some component types call for a particular transform. The node has to learn this here,
        // because the builder makes the transform along with the object, before it attaches
        // components.
        if (const TypeInfo* tt = info->TransformType()) UseTransform(t, tt, at, n);
        PlanComponent pc;
        pc.type = info;
        pc.origin = {&c, &t, at};
        for (auto& [key, value] : c.items()) {
            std::string p = at + Step(key);
            if (key == "type" || IsComment(key)) continue;
            if (key == "enabled") {
                // Keeps the place of the value and not just the bool, so that the builder can
                // report a component without a switch at the right spot.
                if (value.is_boolean())
                    pc.enabled = PlanValue{&value, &t, p};
                else
                    Issue(t, p, "expected boolean");
            } else if (key == "fields") {
                if (!value.is_object()) {
                    Issue(t, p, "expected an object of field values");
                    continue;
                }
                for (auto& [fname, fvalue] : value.items()) Field(t, pc, fname, fvalue, p + Step(fname));
            } else {
                Issue(t, p, "unknown member '" + key + "' of a component (type, enabled, fields)");
            }
        }
        // Appended even when the node already has a component of this type. Changing an inherited
        // one is what overrides are for.
        n.components.push_back(std::move(pc));
    }

    void Field(const Template& t, PlanComponent& pc, const std::string& name, const Json& value,
               const std::string& at) {
        if (IsComment(name)) return;
        // Only the field's existence is checked here. Whether the value fits its type comes out
        // when the builder reads it.
        const FieldInfo* f = pc.type->FindField(name);
        if (!f) {
            Issue(t, at, "unknown field '" + name + "' of " + pc.type->name);
            return;
        }
        pc.SetField(f, {&value, &t, at});
    }

    // {"<relative path>": {"<property>": ..., "<Component>": {"<field>": ...}, "children": [...],
    //  "components": [...]}}; paths are relative to the nested template's root ("." for it).
    void Overrides(const Template& t, const Json& v, const std::string& at, PlanNode& root) {
        if (!v.is_object()) {
            Issue(t, at, "expected an object keyed by relative object path");
            return;
        }
        for (auto& [path, entry] : v.items()) {
            if (IsComment(path)) continue;
            std::string p = at + Step(path);
            // Looks at the names as they are now. If one entry renames "Body" to "Hull", a later
            // entry must say "Hull/Core" to reach its child.
            PlanNode* node = Find(root, path);
            if (!node) {
                Issue(t, p, "no object '" + path + "' in the nested template");
                continue;
            }
            if (!entry.is_object()) {
                Issue(t, p, "expected an object of overrides");
                continue;
            }
            for (auto& [key, value] : entry.items()) {
                std::string kp = p + Step(key);
                // Property names are tried first, then "children" and "components"; what is left
                // is taken as a component's type name.
                if (IsComment(key) || Property(t, key, value, kp, *node)) continue;
                if (key == "children") {
                    Children(t, value, kp, *node);
                } else if (key == "components") {
                    Components(t, value, kp, *node);
                } else {
                    ComponentOverride(t, key, value, kp, path, *node);
                }
            }
        }
    }

    void ComponentOverride(const Template& t, const std::string& type, const Json& v, const std::string& at,
                           const std::string& path, PlanNode& node) {
        if (!Registry::Find(type)) {
            Issue(t, at, "unknown component '" + type + "'");
            return;
        }
        // Matches the exact type name, not a base type, and takes the first such component on the
        // node.
        auto it = std::find_if(node.components.begin(), node.components.end(),
                               [&](const PlanComponent& c) { return c.type->name == type; });
        if (it == node.components.end()) {
            Issue(t, at, "no component '" + type + "' on '" + path + "'");
            return;
        }
        if (!v.is_object()) {
            Issue(t, at, "expected an object of field values");
            return;
        }
        for (auto& [name, value] : v.items()) {
            std::string p = at + Step(name);
            // Fields sit directly in this object, without a "fields" member, so "enabled" is
            // picked out here as the component's switch. Comment keys are left to Field, which
            // skips them.
            if (name == "enabled") {
                if (value.is_boolean())
                    it->enabled = PlanValue{&value, &t, p};
                else
                    Issue(t, p, "expected boolean");
            } else {
                Field(t, *it, name, value, p);
            }
        }
    }

    // Follows children by name, the first match at each level. An empty path or "." gives the
    // root. There is no way up: ".." is looked up like any other name.
    static PlanNode* Find(PlanNode& root, const std::string& path) {
        PlanNode* cur = &root;
        size_t start = 0;
        while (start < path.size()) {
            size_t slash = path.find('/', start);
            std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            start = slash == std::string::npos ? path.size() : slash + 1;
            // Empty parts are skipped, so "Body//Core" and "Body/Core/" both lead to Core.
            if (part == "." || part.empty()) continue;
            auto it = std::find_if(cur->children.begin(), cur->children.end(),
                                   [&](const PlanNode& c) { return c.name == part; });
            if (it == cur->children.end()) return nullptr;
            // Points into the parent's child list, so the result is valid only until that list
            // grows.
            cur = &*it;
        }
        return cur;
    }

    // Belongs to the caller and must outlive the Expander, which writes its results straight into
    // it.
    TemplatePlan& plan_;
    std::vector<std::string> stack_;  // template paths being expanded (cycle detection)
};

}  // namespace

// Keeps one value per field: the last one given wins but stays in the place of the first, so the
// order in which fields are written doesn't change.
void PlanComponent::SetField(const FieldInfo* f, PlanValue v) {
    for (auto& [field, value] : fields)
        if (field == f) {
            value = std::move(v);
            return;
        }
    fields.emplace_back(f, std::move(v));
}

TemplatePlan TemplatePlan::ForTemplate(const TemplateHandle& t) {
    TemplatePlan plan;
    // The Expander lives for this one statement; nodes, issues and held documents are all left in
    // the plan.
    Expander(plan).Root(t);
    return plan;
}

TemplatePlan TemplatePlan::ForScene(const TemplateHandle& t) {
    TemplatePlan plan;
    // Differs from a template in its top level: the document may yield many roots, or none.
    Expander(plan).Scene(t);
    return plan;
}

}  // namespace engine
