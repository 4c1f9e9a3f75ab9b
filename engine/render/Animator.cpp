/*
 * Plays animation states on game objects. UpdateAll walks the live animators; for each, Evaluate
 * measures the elapsed time, takes at most one triggered transition, advances the state while
 * firing its events, then samples the curves into their targets. Enter is the one way into a
 * state: it resets the time, clock and curve groups and raises entries_. Event handlers may play
 * another state or switch the animator off, so the code that fires them checks entries_ and live_
 * afterwards. States and bindings are held as pointers into controller_, so they are dropped when
 * it is replaced.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/math/Types.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// The animators that are on (alive, enabled, object active), in creation order.
std::vector<Animator*>& LiveAnimators() {
    static std::vector<Animator*> list;
    return list;
}

// Does nothing when the animator is not in the list, so it can be called at any time.
void Forget(Animator* a) {
    auto& list = LiveAnimators();
    list.erase(std::remove(list.begin(), list.end(), a), list.end());
}

// The order matters: Resolve stores the index, and Write takes 0 as position, 1 as Euler angles
// and the rest as scale.
const char* const kBuiltins[] = {"localPosition", "localEulerAngles", "localScale"};

// Whether `type` is `name` or derives from it.
bool IsType(const TypeInfo* type, const std::string& name) {
    for (; type; type = type->base)
        if (type->name == name) return true;
    return false;
}

// Converts an event's argument to the kind the method takes. Numbers and bools convert among each
// other, with 2.5 becoming 3 for an int; text given for a number counts as 0, and a number given
// for text becomes an empty string. An object parameter gets an empty reference.
MethodArg ArgFor(MethodKind kind, const MethodArg& given) {
    auto number = [&]() -> double {
        if (auto i = std::get_if<int>(&given)) return *i;
        if (auto f = std::get_if<float>(&given)) return *f;
        if (auto b = std::get_if<bool>(&given)) return *b ? 1.0 : 0.0;
        return 0.0;
    };
    switch (kind) {
        case MethodKind::Int:
            return static_cast<int>(std::lround(number()));
        case MethodKind::Float:
            return static_cast<float>(number());
        case MethodKind::Bool:
            return number() != 0.0;
        case MethodKind::String:
            if (auto s = std::get_if<std::string>(&given)) return *s;
            return std::string();
        case MethodKind::ObjectRef:
            return Ref<Object>();
        case MethodKind::Void:
        case MethodKind::Routine:
            break;
    }
    return std::monostate{};
}

}  // namespace

void Animator::RegisterType() {
    Registry::Enum<AnimatorUpdateMode>(
        "AnimatorUpdateMode",
        {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    Registry::Register<Animator>("Animator")
        .Asset("controller", &Animator::controllerName, &Animator::setControllerName, "AnimatorController")
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .ReadOnly("state", &Animator::currentState)
        .ReadOnly("stateTime", &Animator::stateTime)
        .Method("Play", &Animator::PlayByName)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
}

// The list holds plain pointers, so the animator has to leave it before it is gone.
Animator::~Animator() {
    Forget(this);
}

const std::string& Animator::Empty() {
    static const std::string empty;
    return empty;
}

std::string Animator::controllerName() const {
    return controller_ ? controller_->path() : std::string();
}

void Animator::setControllerName(const std::string& path) {
    if (path.empty()) {
        setController(nullptr);
        return;
    }
    auto c = Resources::Load<AnimatorController>(path);
    // Thrown before anything changes, so the current controller keeps playing.
    if (!c) throw std::logic_error("no animator controller '" + path + "'");
    setController(std::move(c));
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The state and the groups point into the previous controller, and its triggers mean nothing
    // to the new one.
    state_ = nullptr;
    groups_.clear();
    triggers_.clear();
    // The default state must exist in the controller, as the result of Find is used directly.
    if (live_ && controller_) Enter(*controller_->Find(controller_->defaultState()), 0);
}

void Animator::OnLiveChanged(bool live) {
    live_ = live;
    // Removing first keeps the animator from being listed twice.
    Forget(this);
    triggers_.clear();
    if (!live) {
        state_ = nullptr;
        groups_.clear();
        return;
    }
    auto& list = LiveAnimators();
    // Inserting before the first higher ID keeps the list sorted, so an animator switched on again
    // returns to its old place: 5 goes between 3 and 9.
    auto at = std::find_if(list.begin(), list.end(),
                           [this](const Animator* a) { return a->GetInstanceID() > GetInstanceID(); });
    list.insert(at, this);
    if (controller_) Enter(*controller_->Find(controller_->defaultState()), 0);
}

Nanos Animator::Now() const {
    return updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledTimeNs() : Time::frameTimeNs();
}

bool Animator::HasState(const std::string& state) const {
    return controller_ && controller_->Find(state);
}

// Goes past 1 once a state has played through, since time_ is not wrapped: 2.5 means halfway
// through the third round of a loop.
float Animator::normalizedTime() const {
    if (!state_ || state_->clip.length <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(time_) / static_cast<double>(state_->clip.length));
}

float Animator::currentClipLength() const {
    return state_ ? NanosToSeconds(state_->clip.length) : 0.0f;
}

float Animator::ClipLength(const std::string& state) const {
    const AnimatorState* s = controller_ ? controller_->Find(state) : nullptr;
    return s ? NanosToSeconds(s->clip.length) : 0.0f;
}

void Animator::PlayByName(const std::string& state) {
    Play(state);
}

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
    if (!live_) {
        log::Warn("Animator on '{}' is not active; Play(\"{}\") does nothing", gameObject().name, state);
        return;
    }
    const AnimatorState* s = controller_ ? controller_->Find(state) : nullptr;
    if (!s) {
        log::Warn("Animator on '{}': no state '{}'", gameObject().name, state);
        return;
    }
    // Starting at 0.25 of a 2 s clip enters the state at 0.5 s; values outside 0..1 are clamped.
    double start =
        std::clamp(static_cast<double>(normalizedTime), 0.0, 1.0) * static_cast<double>(s->clip.length);
    Enter(*s, static_cast<Nanos>(std::llround(start)));
}

// A trigger stays set until a transition uses it, it is reset, the controller is replaced or the
// animator goes on or off. Setting it twice counts once.
void Animator::SetTrigger(const std::string& trigger) {
    if (!controller_ || !controller_->HasTrigger(trigger)) {
        log::Warn("Animator on '{}': no trigger '{}'", gameObject().name, trigger);
        return;
    }
    triggers_.insert(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) {
    triggers_.erase(trigger);
}

void Animator::Enter(const AnimatorState& state, Nanos at) {
    state_ = &state;
    time_ = at;
    // Makes the next Advance include events exactly at the starting time, which would otherwise be
    // skipped.
    fresh_ = true;
    // Time that passed before the entry must not count towards the new state.
    lastClock_ = Now();
    ++entries_;
    groups_.clear();
    // Curves for the same field form one group, so that curves for x and y of localPosition end up
    // in a single write.
    for (const AnimationBinding& b : state.clip.curves) {
        auto same = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
            return g.first->path == b.path && g.first->component == b.component && g.first->field == b.field;
        });
        if (same == groups_.end()) {
            groups_.push_back(Group{&b, {}, {}});
            // push_back may move the vector's storage, so the iterator is taken anew.
            same = groups_.end() - 1;
        }
        same->curves.push_back(&b);
    }
}

// The first matching transition in the controller's order wins and uses up its trigger; other
// triggers stay set for later frames. A from of "*" matches every state, the target itself
// included, which then restarts.
void Animator::TakeTransition() {
    for (const AnimatorTransition& t : controller_->transitions()) {
        if (t.from != "*" && t.from != state_->name) continue;
        if (!triggers_.count(t.trigger)) continue;
        triggers_.erase(t.trigger);
        Enter(*controller_->Find(t.to), 0);
        return;
    }
}

void Animator::Evaluate() {
    Nanos now = Now();
    // A clock that went back counts as no time, so a state never runs backwards.
    Nanos d = std::max<Nanos>(now - lastClock_, 0);
    lastClock_ = now;
    if (!state_) return;
    // Comparing the counter also notices a transition back into the same state, which comparing
    // state pointers would miss.
    uint64_t before = entries_;
    TakeTransition();
    if (entries_ != before) d = 0;  // the new state begins now
    Advance(d);
    if (live_ && state_) Sample();
}

// Moves the state on by d scaled with both speeds; a negative product holds it still. The limit of
// 16 hops ends the chain when states of length 0 lead to each other, since no time is used up
// between them.
void Animator::Advance(Nanos d) {
    double rate = std::max(0.0, static_cast<double>(speed) * static_cast<double>(state_->speed));
    Nanos from = time_;
    Nanos to = from + static_cast<Nanos>(std::llround(static_cast<double>(d) * rate));
    // A state's end may lead to the next, and that one's too within the same frame.
    for (int hops = 0; hops < 16; ++hops) {
        const AnimationClip& clip = state_->clip;
        const uint64_t entry = entries_;
        const bool inclusive = fresh_;
        // Cleared before the events fire, because a handler that plays a state sets it again for
        // that state.
        fresh_ = false;
        if (clip.loop && clip.length > 0) {
            time_ = to;
            FireEvents(from, to, inclusive);
            return;
        }
        Nanos end = std::min(to, clip.length);
        // Set before the events fire: a handler may enter another state, and a later write would
        // overwrite its starting time. It may pass the clip's end, while events are only looked
        // for up to the end.
        time_ = to;
        FireEvents(from, end, inclusive);
        // An event that played a state, or switched the animator off, ends this one.
        if (entries_ != entry || !live_ || !state_) return;
        // A state without a next one stays, and Sample holds its last pose.
        if (to < clip.length || state_->next.empty()) return;
        // The surplus carries over: reaching 1030 in a clip of 1000 starts the next state with 30
        // to cover.
        Nanos overflow = to - clip.length;
        const AnimatorState* next = controller_->Find(state_->next);
        Enter(*next, 0);
        from = 0;
        to = overflow;
    }
}

void Animator::FireEvents(Nanos from, Nanos to, bool inclusive) {
    const AnimationClip& clip = state_->clip;
    if (clip.events.empty()) return;
    const uint64_t entry = entries_;
    // The start is normally left out because the previous call already covered it; otherwise an
    // event on the boundary would fire twice.
    auto due = [&](Nanos at) { return (inclusive ? at >= from : at > from) && at <= to; };
    auto fire = [&](const AnimationEvent& e) {
        CallEvent(e);
        // False once the handler has entered a state or the animator is off or destroyed, which
        // ends the remaining events.
        return entries_ == entry && live_ && IsAlive();
    };
    if (!(clip.loop && clip.length > 0)) {
        for (const AnimationEvent& e : clip.events)
            if (due(e.time) && !fire(e)) return;
        return;
    }
    // Times are unwrapped here, so each round k shifts the events by k * L. With L = 1000, going
    // from 900 to 2100 fires an event at 50 twice, at 1050 and 2050. At most 1001 rounds are
    // scanned, so a huge jump drops the later ones.
    const Nanos L = clip.length;
    Nanos first = from / L, last = std::min(to / L, first + 1000);
    for (Nanos k = first; k <= last; ++k)
        for (const AnimationEvent& e : clip.events)
            if (due(k * L + e.time) && !fire(e)) return;
}

void Animator::CallEvent(const AnimationEvent& e) {
    bool found = false;
    // A snapshot of the receivers: a handler may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (auto& c : gameObject().components())
        if (c->IsAlive()) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        // An earlier handler may have destroyed this component.
        if (!r) continue;
        const TypeInfo* type = Registry::Of(*r);
        const MethodInfo* m = type ? type->FindMethod(e.method) : nullptr;
        if (!m) continue;
        // The search goes on after a hit, so every component with the method receives the event.
        found = true;
        MethodArg arg = ArgFor(m->kind, e.arg);
        Component& target = *r;
        Runtime::Guard(target, "animation event", [m, &target, &arg] { m->call(target, arg); });
    }
    // The set limits the warning to one for each method name; it is filled only when no receiver
    // was found.
    if (!found && warnedMethods_.insert(e.method).second)
        log::Warn("Animator on '{}': no component has the method '{}' of an animation event of state '{}'",
                  gameObject().name, e.method, state_ ? state_->name : std::string());
}

void Animator::Sample() {
    const AnimationClip& clip = state_->clip;
    // At 5 s a clip of 2 s is sampled at 1 s when it loops and at its end, 2 s, when it does not.
    Nanos t = time_;
    if (clip.loop && clip.length > 0)
        t %= clip.length;
    else
        t = std::min(t, clip.length);
    const float seconds = NanosToSeconds(t);
    for (Group& g : groups_)
        if (Resolve(g)) Write(g, seconds);
}

// Finds what a group writes to and keeps it in the group, so the search by name runs again only
// while the kept object or component is missing or gone.
bool Animator::Resolve(Group& g) {
    Target& tg = g.target;
    if (tg.builtin >= 0 ? static_cast<bool>(tg.object) : static_cast<bool>(tg.component)) return true;
    const AnimationBinding& b = *g.first;
    GameObject* obj = &gameObject();
    if (!b.path.empty()) {
        Transform* t = gameObject().transform().Find(b.path);
        obj = t ? &t->gameObject() : nullptr;
    }
    std::string why;
    if (!obj) {
        why = "no object '" + b.path + "'";
    } else if (b.component == "Transform") {
        for (int i = 0; i < 3; ++i)
            if (b.field == kBuiltins[i]) tg.builtin = i;
        tg.object = Ref<GameObject>(obj);
        return true;
    } else {
        for (auto& c : obj->components()) {
            if (!c->IsAlive()) continue;
            const TypeInfo* type = Registry::Of(*c);
            if (!IsType(type, b.component)) continue;
            tg.field = type->FindField(b.field);
            // Another component of a matching type may still have the field, so the search goes
            // on.
            if (!tg.field) continue;
            tg.component = Ref<Component>(c.get());
            return true;
        }
        why = "no " + b.component + " on '" + obj->name + "'";
    }
    // One warning per group, although the search repeats each frame. Enter builds new groups, so
    // entering the state again can warn again.
    if (!tg.missing) {
        tg.missing = true;
        log::Warn("Animator on '{}', state '{}': {} for the curve of {}.{}", gameObject().name, state_->name,
                  why, b.component, b.field);
    }
    return false;
}

void Animator::Write(Group& g, float t) {
    Target& tg = g.target;
    if (tg.builtin >= 0) {
        Transform& tr = tg.object->transform();
        // Starts from the current value, so elements without a curve keep it: a curve for y alone
        // leaves x and z as they are.
        math::Vec3 v = tg.builtin == 0   ? tr.localPosition()
                       : tg.builtin == 1 ? tr.localEulerAngles()
                                         : tr.localScale();
        for (const AnimationBinding* b : g.curves) v[b->element] = b->curve.Evaluate(t);
        if (tg.builtin == 0)
            tr.setLocalPosition(v);
        else if (tg.builtin == 1)
            tr.setLocalEulerAngles(v);
        else
            tr.setLocalScale(v);
        return;
    }
    const FieldInfo& f = *tg.field;
    Component& c = *tg.component;
    Runtime::Guard(c, "animation curve", [&] {
        f.Write(c, [&](void* p) {
            for (const AnimationBinding* b : g.curves) {
                const float v = b->curve.Evaluate(t);
                // Curves give floats, so whole-number kinds round to the nearest, with 2.5
                // becoming 3, and a bool turns true from 0.5 up. Kinds not listed are left
                // unchanged.
                switch (f.type.kind) {
                    case FieldKind::Float:
                        *static_cast<float*>(p) = v;
                        break;
                    case FieldKind::Double:
                        *static_cast<double*>(p) = v;
                        break;
                    case FieldKind::Int:
                        *static_cast<int*>(p) = static_cast<int>(std::lround(v));
                        break;
                    case FieldKind::Int64:
                        *static_cast<int64_t*>(p) = std::llround(v);
                        break;
                    case FieldKind::Bool:
                        *static_cast<bool*>(p) = v >= 0.5f;
                        break;
                    case FieldKind::Enum:
                        f.type.setEnum(p, std::llround(v));
                        break;
                    case FieldKind::Vec2:
                    case FieldKind::Vec3:
                    case FieldKind::Vec4:
                        static_cast<float*>(p)[b->element] = v;
                        break;
                    default:
                        break;
                }
            }
            return true;
        });
    });
}

void Animator::UpdateAll() {
    // A snapshot: events and curves may switch animators on or off.
    std::vector<Ref<Animator>> list;
    for (Animator* a : LiveAnimators()) list.emplace_back(a);
    for (auto& r : list) {
        // An animator earlier in the list may have destroyed this one or switched it off. One
        // switched on during the pass is not in the snapshot and waits for the next.
        if (!r || !r->live_) continue;
        Runtime::Guard(*r, "animator update", [&r] { r->Evaluate(); });
    }
}

}  // namespace engine
