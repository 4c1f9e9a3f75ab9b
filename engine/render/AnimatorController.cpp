/*
 * Builds an AnimatorController from JSON text and checks it against the type registry on the way.
 * Parse reads the states first, then triggers, transitions and defaultState, because the later
 * sections are checked against the states already stored. Each state's clip goes through ReadClip,
 * which hands its curves to ReadCurve and its events to ReadEvent. All of them share one
 * AssetFile: a problem is recorded there with its JSON pointer and reading goes on with a default
 * value, so a single run gathers many problems. Finish then throws before the controller is
 * returned if anything was recorded.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>
#include <cstring>

#include "engine/render/AssetFile.h"

namespace engine {

namespace {

using Json = render::AssetFile::Json;

// The transform is matched by these names instead of through the registry. Same order as the
// builtin numbers in Animator::Target, though here only membership counts.
const char* const kTransformFields[] = {"localPosition", "localEulerAngles", "localScale"};

// The table holds two spellings of the same four slots, and i % 4 folds them together: "g" sits at
// 5 and gives 1, as "y" does. An unknown suffix gives -2, distinct from the -1 that stands for the
// whole value in AnimationBinding::element.
int ElementIndex(const std::string& suffix) {
    static const char* names[] = {"x", "y", "z", "w", "r", "g", "b", "a"};
    for (int i = 0; i < 8; ++i)
        if (suffix == names[i]) return i % 4;
    return -2;
}

// Kinds without elements give 0, so CheckTarget refuses every element index on them.
int VectorSize(FieldKind k) {
    switch (k) {
        case FieldKind::Vec2:
            return 2;
        case FieldKind::Vec3:
            return 3;
        case FieldKind::Vec4:
            return 4;
        default:
            return 0;
    }
}

// The kinds one curve value can drive whole; other kinds need an element named.
bool ScalarKind(FieldKind k) {
    return k == FieldKind::Float || k == FieldKind::Double || k == FieldKind::Int || k == FieldKind::Int64 ||
           k == FieldKind::Bool || k == FieldKind::Enum;
}

// Returns "" on every failure and for an absent optional key, so callers test for empty before
// looking a name up.
std::string String(render::AssetFile& f, const Json& obj, const char* key, const std::string& at,
                   bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) f.Issue(at + "/" + key, std::string("missing '") + key + "'");
        return "";
    }
    // Applies to optional keys as well: leaving "next" out is fine, but "next": "" is an issue.
    if (!it->is_string() || it->get<std::string>().empty()) {
        f.Issue(at + "/" + key, "expected a non-empty string");
        return "";
    }
    return it->get<std::string>();
}

// Checks that `b` names something an animator can write, as far as the registry tells.
void CheckTarget(render::AssetFile& f, const AnimationBinding& b, const std::string& at) {
    // Settled before the registry is asked. A curve yields one number, so "localScale" (element
    // -1) is refused, "localScale.x" (0) passes and "localScale.w" (3) is past the end.
    if (b.component == "Transform") {
        bool known = std::any_of(std::begin(kTransformFields), std::end(kTransformFields),
                                 [&](const char* n) { return b.field == n; });
        if (!known)
            f.Issue(
                at + "/field",
                "a transform animates localPosition, localEulerAngles or localScale, not '" + b.field + "'");
        else if (b.element < 0 || b.element > 2)
            f.Issue(at + "/field",
                    "name one element of the transform's vector (\"" + b.field + ".x\", y or z)");
        return;
    }
    const TypeInfo* type = Registry::Find(b.component);
    if (!type) {
        f.Issue(at + "/component", "unknown component type '" + b.component + "'");
        return;
    }
    const FieldInfo* field = type->FindField(b.field);
    if (!field) {
        f.Issue(at + "/field", "unknown field '" + b.field + "' of " + b.component);
        return;
    }
    if (field->readOnly) {
        f.Issue(at + "/field", "'" + b.field + "' of " + b.component + " is read-only");
        return;
    }
    const FieldKind kind = field->type.kind;
    if (b.element >= 0) {
        // Indices count from 0: a Vec3 takes 0 to 2, so ".w" (3) is refused on it but fits a Vec4.
        if (b.element >= VectorSize(kind))
            f.Issue(at + "/field", "'" + b.field + "' of " + b.component + " has no such element");
    } else if (!ScalarKind(kind)) {
        f.Issue(at + "/field", "'" + b.field + "' of " + b.component +
                                   " cannot be animated whole; name one element (\"" + b.field + ".x\")");
    }
}

AnimationBinding ReadCurve(render::AssetFile& f, const Json& j, const std::string& at) {
    AnimationBinding b;
    if (!j.is_object()) {
        f.Issue(at, "expected a curve object");
        return b;
    }
    f.OnlyMembers(j, at, {"path", "component", "field", "keys"});
    // Not read through String, because "" is a valid path: it means the animator's own object, as
    // leaving the member out does.
    if (auto p = j.find("path"); p != j.end()) {
        if (p->is_string())
            b.path = p->get<std::string>();
        else
            f.Issue(at + "/path", "expected a relative object path");
    }
    b.component = String(f, j, "component", at, true);
    std::string field = String(f, j, "field", at, true);
    // Splits at the first dot: "color.a" becomes field "color" with element 3, while "a.b.c"
    // leaves the suffix "b.c", which matches no element.
    if (auto dot = field.find('.'); dot != std::string::npos) {
        b.element = ElementIndex(field.substr(dot + 1));
        if (b.element < 0) f.Issue(at + "/field", "unknown element '" + field.substr(dot + 1) + "'");
        field = field.substr(0, dot);
    }
    b.field = field;
    auto keys = j.find("keys");
    if (keys == j.end())
        f.Issue(at + "/keys", "missing 'keys'");
    else
        f.Read(*keys, at + "/keys", b.curve);
    // An element of -2 has its issue already; CheckTarget would take it for a whole-value curve
    // and could blame the same mistake twice.
    if (!b.component.empty() && !b.field.empty() && b.element != -2) CheckTarget(f, b, at);
    return b;
}

AnimationEvent ReadEvent(render::AssetFile& f, const Json& j, const std::string& at) {
    AnimationEvent e;
    if (!j.is_object()) {
        f.Issue(at, "expected an event object");
        return e;
    }
    f.OnlyMembers(j, at, {"time", "method", "arg"});
    // Stays 0 when the member is missing, so the event can still be filled in and its other
    // members checked.
    float time = 0.0f;
    if (auto t = j.find("time"); t == j.end())
        f.Issue(at + "/time", "missing 'time'");
    else if (f.Read(*t, at + "/time", time) && time < 0.0f)
        f.Issue(at + "/time", "expected a time of 0 or more");
    e.time = SecondsToNanos(time);
    e.method = String(f, j, "method", at, true);
    if (auto a = j.find("arg"); a != j.end()) {
        // The integer test must come before is_number, which is true for integers too: 2 is kept
        // as an int and 2.0 as a float.
        if (a->is_boolean())
            e.arg = a->get<bool>();
        else if (a->is_number_integer())
            e.arg = a->get<int>();
        else if (a->is_number())
            e.arg = a->get<float>();
        else if (a->is_string())
            e.arg = a->get<std::string>();
        else
            f.Issue(at + "/arg", "expected a number, a bool or a string");
    }
    return e;
}

// Curves and events are read before "length", since the default length is derived from them; the
// check of events against the end needs the final length and so comes last.
AnimationClip ReadClip(render::AssetFile& f, const Json& j, const std::string& at) {
    AnimationClip clip;
    if (!j.is_object()) {
        f.Issue(at, "expected a clip object");
        return clip;
    }
    f.OnlyMembers(j, at, {"length", "loop", "curves", "events"});
    if (auto l = j.find("loop"); l != j.end()) f.Read(*l, at + "/loop", clip.loop);
    // Runs `read` on each element of an optional array, passing a pointer such as
    // "/states/0/clip/curves/2". A missing array is no issue and leaves the clip's vector empty.
    auto list = [&](const char* key, auto&& read) {
        auto it = j.find(key);
        if (it == j.end()) return;
        const std::string p = at + "/" + key;
        if (!it->is_array()) {
            f.Issue(p, "expected an array");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) read((*it)[i], p + "/" + std::to_string(i));
    };
    list("curves", [&](const Json& c, const std::string& p) { clip.curves.push_back(ReadCurve(f, c, p)); });
    list("events", [&](const Json& e, const std::string& p) { clip.events.push_back(ReadEvent(f, e, p)); });
    // Must be stable to keep file order among equal times: events at 0.5, 0.2 and 0.5 become 0.2
    // followed by the two at 0.5 as written.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // The length given, else the last key or event.
    Nanos last = 0;
    // Counts on the curve holding its keys in time order. Curves without keys are skipped, as
    // back() needs at least one.
    for (auto& c : clip.curves)
        if (!c.curve.keys().empty()) last = std::max(last, SecondsToNanos(c.curve.keys().back().time));
    for (auto& e : clip.events) last = std::max(last, e.time);
    // A curve ending at 0.5 s and an event at 0.8 s give 0.8 s. An explicit "length" replaces
    // this, even with a shorter one; with no keys or events it is 0.
    clip.length = last;
    if (auto l = j.find("length"); l != j.end()) {
        float length = 0.0f;
        if (f.Read(*l, at + "/length", length)) {
            if (length < 0.0f)
                f.Issue(at + "/length", "expected a length of 0 or more");
            else
                clip.length = SecondsToNanos(length);
        }
    }
    // An event exactly at the end is allowed. The events are sorted by now, so an index may no
    // longer match the file; the issue points at the array and tells the event by its time.
    for (size_t i = 0; i < clip.events.size(); ++i)
        if (clip.events[i].time > clip.length)
            f.Issue(at + "/events", "an event at " + std::to_string(NanosToSeconds(clip.events[i].time)) +
                                        " s is after the clip's end");
    return clip;
}

}  // namespace

// The pointer leads into states_, so whoever keeps it must keep the controller alive too.
const AnimatorState* AnimatorController::Find(const std::string& state) const {
    for (auto& s : states_)
        if (s.name == state) return &s;
    return nullptr;
}

bool AnimatorController::HasTrigger(const std::string& trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

// `path` is stored in the result, while `file` only names the source in the issues.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& path,
                                                                    const std::string& file,
                                                                    const std::string& content) {
    render::AssetFile f(file, content);
    const Json& j = f.root();
    f.OnlyMembers(j, "", {"defaultState", "triggers", "states", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->path_ = path;

    auto states = j.find("states");
    if (states == j.end() || !states->is_array() || states->empty()) {
        f.Issue("/states", "a controller needs an array of at least one state");
    } else {
        for (size_t i = 0; i < states->size(); ++i) {
            const Json& s = (*states)[i];
            const std::string at = "/states/" + std::to_string(i);
            if (!s.is_object()) {
                f.Issue(at, "expected a state object");
                continue;
            }
            f.OnlyMembers(s, at, {"name", "speed", "next", "clip"});
            AnimatorState st;
            st.name = String(f, s, "name", at, true);
            // Runs before the state is added, so it can only match an earlier one.
            if (!st.name.empty() && c->Find(st.name))
                f.Issue(at + "/name", "a second state '" + st.name + "'");
            if (auto sp = s.find("speed"); sp != s.end()) f.Read(*sp, at + "/speed", st.speed);
            st.next = String(f, s, "next", at, false);
            if (auto clip = s.find("clip"); clip != s.end()) st.clip = ReadClip(f, *clip, at + "/clip");
            c->states_.push_back(std::move(st));
        }
        // A second pass, because "next" may name a state further down the file.
        for (size_t i = 0; i < c->states_.size(); ++i) {
            const auto& next = c->states_[i].next;
            if (!next.empty() && !c->Find(next))
                f.Issue("/states/" + std::to_string(i) + "/next", "no state '" + next + "'");
        }
    }

    // Must come before the transitions: the assignment replaces the whole list and would drop the
    // names they add.
    if (auto t = j.find("triggers"); t != j.end()) {
        std::vector<std::string> names;
        if (f.Read(*t, "/triggers", names)) c->triggers_ = names;
    }
    if (auto tr = j.find("transitions"); tr != j.end()) {
        if (!tr->is_array()) f.Issue("/transitions", "expected an array");
        // The array test is repeated in the loop condition because size() also counts an object's
        // members, and indexing an object by number would throw.
        for (size_t i = 0; tr->is_array() && i < tr->size(); ++i) {
            const Json& t = (*tr)[i];
            const std::string at = "/transitions/" + std::to_string(i);
            if (!t.is_object()) {
                f.Issue(at, "expected a transition object");
                continue;
            }
            f.OnlyMembers(t, at, {"from", "trigger", "to"});
            AnimatorTransition tx{String(f, t, "from", at, true), String(f, t, "trigger", at, true),
                                  String(f, t, "to", at, true)};
            if (!tx.from.empty() && tx.from != "*" && !c->Find(tx.from))
                f.Issue(at + "/from", "no state '" + tx.from + "'");
            if (!tx.to.empty() && !c->Find(tx.to)) f.Issue(at + "/to", "no state '" + tx.to + "'");
            // A trigger used here but not listed under "triggers" is added instead of reported, so
            // HasTrigger knows the trigger of each transition.
            if (!tx.trigger.empty() && !c->HasTrigger(tx.trigger)) c->triggers_.push_back(tx.trigger);
            c->transitions_.push_back(std::move(tx));
        }
    }

    // The first state in the file is the fallback, so "defaultState" may be left out.
    c->defaultState_ = c->states_.empty() ? "" : c->states_.front().name;
    if (auto d = j.find("defaultState"); d != j.end()) {
        std::string name = String(f, j, "defaultState", "", true);
        if (!name.empty() && !c->Find(name))
            f.Issue("/defaultState", "no state '" + name + "'");
        else if (!name.empty())
            c->defaultState_ = name;
    }
    // The last gate: a binding with element -2, a second state of the same name or a link to an
    // unknown state has recorded an issue and stops here.
    f.Finish();
    return c;
}

}  // namespace engine
