/*
 * Checks which behaviour callbacks the engine runs, in which order and on which frame, by
 * comparing a log of strings with the expected one. Probe behaviours append "id.Callback" to the
 * shared log; a test steps the engine with Frame() and then takes the log, which empties it for
 * the next comparison. A behaviour copies its id from a global while it is constructed, so that
 * global must be set before the component is made. A hook on a probe lets a test destroy, create,
 * switch or reparent objects from inside a callback.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;
// Stands in for a constructor argument, since AddComponent and the factory take none here. It
// keeps its value until the next assignment, so two behaviours made without setting it in between
// share an id.
std::string g_nextId;

struct Probe : Behaviour {
    std::string id = g_nextId;
    // A hook that captures a test's locals by reference must be cleared before those locals go, if
    // the probe can still be called.
    std::function<void(Probe&, const std::string&)> hook;
    void Note(const std::string& what) {
        g_log.push_back(id + "." + what);
        // The entry is already in the log, so whatever the hook causes is noted after the callback
        // that caused it.
        if (hook) hook(*this, what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Classes with some of the per-step and per-frame callbacks, noting into the same log.
struct FixedOnly : Behaviour {
    std::string id = g_nextId;
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
};
struct LateOnly : Behaviour {
    std::string id = g_nextId;
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
};
struct Mover : Behaviour {
    std::string id = g_nextId;
    void Update() override { g_log.push_back(id + ".Update"); }
};
struct Carrier : Mover {};  // its Update is its base's

template <class T>
Ref<T> Make(const std::string& id) {
    auto go = GameObject::Create(id);
    g_nextId = id;
    return go->AddComponent<T>();
}

// On an object active in its hierarchy, Awake and OnEnable are logged before this returns; under
// an inactive parent they wait for the activation.
Ref<Probe> MakeProbe(const std::string& id, Transform* parent = nullptr) {
    auto go = GameObject::Create(id, parent);
    g_nextId = id;
    return go->AddComponent<Probe>();
}

std::vector<std::string> Take() {
    auto out = g_log;
    g_log.clear();
    return out;
}
}  // namespace

class Lifecycle : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The log is a global and outlives a test, so entries left by an earlier test would show
        // up in this one.
        g_log.clear();
        Time::setFixedDeltaTime(0);  // tests that want fixed steps set their own
    }
};

TEST_F(Lifecycle, StartPrecedesEveryPerFrameCallAndOrderIsCreationOrder) {
    auto a = MakeProbe("a");
    auto b = MakeProbe("b");
    // Drops the Awake and OnEnable entries that MakeProbe caused.
    g_log.clear();
    // 1/80 s is 12.5 ms, the length of one test frame, so each frame after frame 0 holds one fixed
    // step.
    Time::setFixedDeltaTime(1.0f / 80.0f);
    Frame();  // frame 0: no time has passed, so no fixed step
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                "b.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                                "a.LateUpdate", "b.LateUpdate"}));
}

// Creation order is a, f, c, l, o, b, and each pass keeps that order among the classes with its
// callback: a, f, o, b for FixedUpdate, a, c, b for Update and a, l, b for LateUpdate. Carrier
// shows that an inherited override counts too.
TEST_F(Lifecycle, EachPassCallsEveryClassThatHasItsCallbackInCreationOrder) {
    auto a = MakeProbe("a");
    Make<FixedOnly>("f");
    Make<Carrier>("c");
    // Made by a registered type's factory, and made where the engine cannot see the class.
    Registry::Register<LateOnly>("LateOnly");
    // The behaviour is built before Attach receives it, so its id has to be set here.
    g_nextId = "l";
    GameObject::Create("l")->Attach(Registry::Find("LateOnly")->factory());
    g_nextId = "o";
    GameObject::Create("o")->Attach(std::make_unique<FixedOnly>());
    auto b = MakeProbe("b");
    Time::setFixedDeltaTime(1.0f / 80.0f);
    // Start runs in this frame and no fixed step does; the next frame is the one compared.
    Frame();
    g_log.clear();
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "f.FixedUpdate", "o.FixedUpdate",
                                                "b.FixedUpdate", "a.Update", "c.Update", "b.Update",
                                                "a.LateUpdate", "l.LateUpdate", "b.LateUpdate"}));
}

// In the compared frame a's FixedUpdate destroys f and disables m, so f misses the rest of that
// very pass and m misses Update. Its Update enables l in time for LateUpdate. Its LateUpdate
// enables m too late for this frame, so m.Update first shows up in the next one.
TEST_F(Lifecycle, SwitchesMadeInOnePassHoldForTheFramesLaterPasses) {
    auto a = MakeProbe("a");
    auto f = Make<FixedOnly>("f");
    auto m = Make<Mover>("m");
    auto l = Make<LateOnly>("l");
    Time::setFixedDeltaTime(1.0f / 80.0f);
    Frame();
    // f, m and l override no enable or disable callback, so switching them leaves no entry of its
    // own.
    l->setEnabled(false);
    a->hook = [&](Probe&, const std::string& what) {
        if (what == "FixedUpdate") {
            Object::Destroy(f->gameObject());
            m->setEnabled(false);
        } else if (what == "Update") {
            l->setEnabled(true);
        } else if (what == "LateUpdate") {
            m->setEnabled(true);
        }
    };
    g_log.clear();
    Frame();
    // Left in place, the hook would go through f again in the next FixedUpdate, when f is already
    // destroyed.
    a->hook = nullptr;
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "l.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "m.Update", "a.LateUpdate",
                                                "l.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectsCreatedDuringEachPhaseStartBeforeTheirFirstCall) {
    auto spawner = MakeProbe("s");
    Time::setFixedDeltaTime(1.0f / 80.0f);
    Frame();
    int made = 0;
    spawner->hook = [&](Probe&, const std::string& what) {
        // The spawner gets each of the three callbacks once in the compared frame, so this makes
        // one object per phase and none in later frames.
        if (made < 3 && (what == "FixedUpdate" || what == "Update" || what == "LateUpdate")) {
            ++made;
            MakeProbe("n" + what);
        }
    };
    g_log.clear();
    Frame();
    // Created in FixedUpdate: Awake/OnEnable at once, Start at the next flush (before Update).
    // Created in Update or LateUpdate: no per-frame call until Start in the next frame's first flush.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"s.FixedUpdate", "nFixedUpdate.Awake", "nFixedUpdate.OnEnable",
                                        "nFixedUpdate.Start", "s.Update", "nUpdate.Awake", "nUpdate.OnEnable",
                                        "nFixedUpdate.Update", "s.LateUpdate", "nLateUpdate.Awake",
                                        "nLateUpdate.OnEnable", "nFixedUpdate.LateUpdate"}));
    Frame();
    spawner->hook = nullptr;  // it counts on this test's locals
    auto next = Take();
    // Fatal on failure, because the lines below index into the vector. Only the first entries
    // matter: both waiting Starts must come before the frame's other calls.
    ASSERT_GE(next.size(), 3u);
    EXPECT_EQ(next[0], "nUpdate.Start");
    EXPECT_EQ(next[1], "nLateUpdate.Start");
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationAndDisabledBehaviourSkipsFrames) {
    auto go = GameObject::CreateInactive("late");
    g_nextId = "late";
    auto p = go->AddComponent<Probe>();
    // The component is attached, but nothing runs on it while its object is inactive, not even
    // Awake.
    Frame();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
    p->setEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.OnDisable"}));
    // p is already disabled, so deactivating the object logs nothing, and enabling p under an
    // inactive object logs nothing either. OnEnable comes once both switches are on, and Awake is
    // not repeated.
    go->SetActive(false);
    p->setEnabled(true);
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.OnEnable"}));
}

TEST_F(Lifecycle, ChildActivationFollowsParent) {
    auto parent = MakeProbe("p");
    auto child = MakeProbe("c", &parent->transform());
    Frame();
    g_log.clear();
    // The child's own switch stays on, which is why it comes back with the parent below without a
    // SetActive of its own. Disabling runs child first, enabling parent first.
    parent->gameObject().SetActive(false);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable", "p.OnDisable"}));
    parent->gameObject().SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(Lifecycle, DestroyIsAbsentAtOnceAndCallbacksRunAtEndOfFrame) {
    auto a = MakeProbe("a");
    auto b = MakeProbe("b");
    Frame();
    g_log.clear();
    // Refers to the object rather than the component, to check that both kinds of reference go
    // absent.
    Ref<GameObject> aObj(a->gameObject());
    a->hook = [&](Probe& self, const std::string& what) {
        if (what == "Update") {
            Object::Destroy(self.gameObject());
            // The rest of the callback still runs on a live this-pointer.
            g_log.push_back(std::string("after destroy alive=") + (self.IsAlive() ? "1" : "0"));
        }
    };
    Frame();
    // Destroying a in its Update costs it the LateUpdate of the same frame, while b goes on as
    // usual; a's last two callbacks follow the LateUpdate pass.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "after destroy alive=0", "b.Update",
                                                "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(a);
    EXPECT_FALSE(aObj);
    EXPECT_TRUE(a == nullptr);
    EXPECT_FALSE(GameObject::Find("a"));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Update", "b.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedRefIsAbsentImmediatelyAndSkipsCallbacks) {
    auto a = MakeProbe("a");
    Frame();
    g_log.clear();
    Object::Destroy(a->gameObject());
    EXPECT_FALSE(a);
    // A reference to a destroyed target tests false and gives null, yet it is not empty, so the
    // two states can be told apart.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_THROW((void)a->id, MissingReference);
    // Destroyed between frames, a gets no Update in this one, only its closing callbacks.
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, DeadRefInCallbackBecomesOneLoggedMissingReference) {
    auto a = MakeProbe("a");
    auto victim = MakeProbe("victim");
    Ref<Probe> held = victim;
    Object::Destroy(victim->gameObject());
    a->hook = [&](Probe&, const std::string& what) {
        // The victim is already destroyed, so the arrow throws out of a's Update and the engine
        // has to catch it.
        if (what == "Update") held->id = "boom";
    };
    log::Capture cap;
    Frame();
    // Each captured text adds 0 or 1. The message must name the object, its class and the callback
    // that failed.
    size_t missing = 0;
    for (auto& t : cap.Texts())
        missing += t.find("MissingReference in a (Probe) Update") != std::string::npos;
    EXPECT_EQ(missing, 1u);
    expectedFailures_ = 1;
    auto log = Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "a.LateUpdate"), log.end());  // the loop went on
}

TEST_F(Lifecycle, DestroyComponentOnlyAndParentWithChildren) {
    auto a = MakeProbe("a");
    auto child = MakeProbe("c", &a->transform());
    Frame();
    g_log.clear();
    Object::Destroy(child.get());  // the component, not its object
    // c gets no Update, since its component was destroyed before the frame. Its object lives on,
    // so the parent still counts one child.
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(a->transform().childCount(), 1);
    // Taken before the destroy, since going through a would throw afterwards. The transform itself
    // is freed only when destruction runs, so it can still be read.
    Transform& t = a->transform();
    Object::Destroy(a->gameObject());
    EXPECT_EQ(t.childCount(), 0);  // children are absent with their parent
}

TEST_F(Lifecycle, FindSeesActiveObjectsOnlyAndKeptObjects) {
    auto a = GameObject::Create("Target");
    a->tag = "Finish";
    EXPECT_TRUE(GameObject::Find("Target"));
    EXPECT_TRUE(GameObject::FindWithTag("Finish"));
    a->SetActive(false);
    EXPECT_FALSE(GameObject::Find("Target"));
    a->SetActive(true);
    // Moves the object to the kept scene, where Find must still see it, by name and as the first
    // part of a path.
    DontDestroyOnLoad(a);
    EXPECT_EQ(a->scene(), &Runtime::Get().keptScene());
    EXPECT_TRUE(GameObject::Find("Target"));
    auto child = GameObject::Create("Kid", &a->transform());
    EXPECT_TRUE(GameObject::Find("Target/Kid"));
}

TEST_F(Lifecycle, EachDestroyCallbackRunsOnceWhateverOrderThingsAreDestroyedIn) {
    // A coin and its level piece, both destroyed in one frame, in either order and either form.
    struct Case {
        const char* name;
        std::function<void(Probe& piece, Probe& coin)> destroy;
    };
    const Case cases[] = {
        {"child then parent",
         [](Probe& piece, Probe& coin) {
             Object::Destroy(coin.gameObject());
             Object::Destroy(piece.gameObject());
         }},
        {"parent then child",
         [](Probe& piece, Probe& coin) {
             Object::Destroy(piece.gameObject());
             Object::Destroy(coin.gameObject());
         }},
        {"component then its object",
         [](Probe& piece, Probe& coin) {
             // The component is destroyed by itself and then again as part of its object, and must
             // still get one OnDisable and one OnDestroy.
             Object::Destroy(coin);
             Object::Destroy(coin.gameObject());
             Object::Destroy(piece.gameObject());
         }},
        {"child's component then parent",
         [](Probe& piece, Probe& coin) {
             Object::Destroy(coin);
             Object::Destroy(piece.gameObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Get().Reset();
        auto piece = MakeProbe("piece");
        auto coin = MakeProbe("coin", &piece->transform());
        Frame();
        g_log.clear();
        // Passed as plain references, because going through a Ref would throw as soon as the first
        // Destroy had made its target absent.
        c.destroy(*piece, *coin);
        // Runs the waiting destruction without a frame, so no update callbacks mix into the log.
        Runtime::Get().RunDestruction();
        // Only the number of calls is checked below; their order is left free.
        std::vector<std::string> log = Take();
        for (const char* id : {"piece", "coin"})
            for (const char* cb : {"OnDisable", "OnDestroy"})
                EXPECT_EQ(std::count(log.begin(), log.end(), std::string(id) + "." + cb), 1)
                    << id << "." << cb;
    }
}

// A plain walk by index would fail here. With children a, b, c, once a leaves, b slides to index 0
// and the walk goes on to index 1, which is c, so b is never woken. If a moves last, the order is
// b, c, a: b is missed and a is met twice.
TEST_F(Lifecycle, ActivationWakesEverySiblingWhenOneMovesItselfDuringItsCallbacks) {
    struct Case {
        const char* name;
        const char* when;  // the callback of child "a" that moves it
        std::function<void(Probe& a, Transform& elsewhere)> move;
    };
    const Case cases[] = {
        {"Awake reparents to another object", "Awake",
         [](Probe& a, Transform& elsewhere) { a.transform().SetParent(&elsewhere); }},
        {"OnEnable reparents to the scene root", "OnEnable",
         [](Probe& a, Transform&) { a.transform().SetParent(nullptr); }},
        {"Awake moves itself last among its siblings", "Awake",
         [](Probe& a, Transform&) { a.transform().SetAsLastSibling(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Get().Reset();
        auto elsewhere = GameObject::Create("elsewhere");
        auto parent = GameObject::CreateInactive("parent");
        std::vector<Ref<Probe>> kids;
        // The parent is inactive, so the three probes are not woken until SetActive below.
        for (const char* id : {"a", "b", "c"}) kids.push_back(MakeProbe(id, &parent->transform()));
        kids[0]->hook = [&](Probe& self, const std::string& what) {
            if (what == c.when) c.move(self, elsewhere->transform());
        };
        g_log.clear();
        parent->SetActive(true);
        // The hook refers to this iteration's case and objects, so it must not outlast them.
        kids[0]->hook = nullptr;
        std::vector<std::string> log = Take();
        for (const char* id : {"a", "b", "c"})
            for (const char* cb : {"Awake", "OnEnable"})
                EXPECT_EQ(std::count(log.begin(), log.end(), std::string(id) + "." + cb), 1)
                    << id << "." << cb;
    }
}
