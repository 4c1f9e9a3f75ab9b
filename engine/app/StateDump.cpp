/*
 * Builds the dump by walking from the runtime's scenes down through each object's components and
 * children, as ordered JSON so that keys keep the order they are set in. Two function-local
 * statics hold what other modules plug in, the field writer and the extra sections. Both must be
 * registered before Take runs to show up in its result.
 */
#include "engine/app/StateDump.h"

#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/assets/TemplatePlan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine::app {

namespace {
std::function<Json(const Component&)>& FieldWriter() {
    static std::function<Json(const Component&)> w;
    return w;
}
// Kept as a vector, so new sections appear in the document in the order they were first added.
std::vector<std::pair<std::string, std::function<Json()>>>& Sections() {
    static std::vector<std::pair<std::string, std::function<Json()>>> s;
    return s;
}
// The floats widen to double on the way into JSON, so 0.1f prints as 0.10000000149011612.
Json Vec(const glm::vec3& v) {
    return Json::array({v.x, v.y, v.z});
}
Json SceneJson(const Scene& s) {
    Json j;
    j["name"] = s.name();
    j["buildIndex"] = s.buildIndex();
    Json roots = Json::array();
    for (GameObject* g : s.GetRootGameObjects()) roots.push_back(StateDump::ObjectTree(*g));
    j["objects"] = std::move(roots);
    return j;
}
}  // namespace

void StateDump::SetFieldWriter(std::function<Json(const Component&)> writer) {
    FieldWriter() = std::move(writer);
}

void StateDump::AddSection(const std::string& name, std::function<Json()> fn) {
    for (auto& s : Sections())
        if (s.first == name) {
            // Replacing in place keeps the section's position and avoids a second entry of the
            // same name.
            s.second = std::move(fn);
            return;
        }
    Sections().emplace_back(name, std::move(fn));
}

Json StateDump::ObjectTree(const GameObject& g) {
    Json j;
    j["name"] = g.name;
    j["tag"] = g.tag;
    j["layer"] = static_cast<int>(g.layer);
    j["activeSelf"] = g.activeSelf();
    j["activeInHierarchy"] = g.activeInHierarchy();
    const Transform& t = g.transform();
    j["position"] = Vec(t.position());
    glm::quat q = t.rotation();
    j["rotation"] = Json::array({q.x, q.y, q.z, q.w});
    j["eulerAngles"] = Vec(t.eulerAngles());
    j["scale"] = Vec(t.localScale());
    // A derived transform (a UI object's rect) shows its own fields, named as templates name them.
    if (typeid(t) != typeid(Transform) && FieldWriter()) {
        // Only subclasses of Transform get here, and an empty result leaves the key out.
        Json fields = FieldWriter()(t);
        if (!fields.empty()) j[TemplatePlan::kRectMember] = std::move(fields);
    }
    Json comps = Json::array();
    for (auto& c : g.components()) {
        // The transform is already written above as placement, and dead components are left out.
        if (!c->IsAlive() || dynamic_cast<const Transform*>(c.get())) continue;
        Json cj;
        cj["type"] = c->TypeName();
        if (FieldWriter()) {
            Json fields = FieldWriter()(*c);
            if (!fields.empty()) cj["fields"] = std::move(fields);
        }
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    // A dead child is dropped with everything below it.
    for (auto& ch : g.childObjects())
        if (ch->IsAlive()) children.push_back(ObjectTree(*ch));
    j["children"] = std::move(children);
    return j;
}

Json StateDump::Take() {
    Json doc;
    doc["clock"] = {{"frame", Time::frameCount()},
                    {"time", Time::time()},
                    {"unscaledTime", Time::unscaledTime()},
                    {"realtime", Time::realtimeSinceStartup()},
                    {"timeScale", Time::timeScale()}};
    Runtime& rt = Runtime::Get();
    Json scenes = Json::array();
    for (auto& s : rt.scenes()) scenes.push_back(SceneJson(*s));
    doc["activeScene"] = rt.activeScene().name();
    doc["scenes"] = std::move(scenes);
    doc["kept"] = SceneJson(rt.keptScene());
    // Sections run last, so one named like a built-in key, such as "clock", replaces it. A section
    // function must not add a new section: growing the vector would invalidate this loop.
    for (auto& [name, fn] : Sections()) doc[name] = fn();
    return doc;
}

void StateDump::Write(const std::string& path) {
    // Binary mode keeps the line ends as written on Windows. The file is emptied before Take runs.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write the dump file " + path);
    out << Take().dump(2) << "\n";
    if (!out) throw std::runtime_error("cannot write the dump file " + path);
}

}  // namespace engine::app
