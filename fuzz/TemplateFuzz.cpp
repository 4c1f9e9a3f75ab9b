// Templates and scenes: any text either builds its object tree or is refused with a
// TemplateError, and a refused one leaves no object behind. Nested templates resolve against
// the test content, with components like the tests' own that hold every field kind.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/app/EngineModules.h"
#include "engine/assets/MethodBinding.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/assets/TemplatePlan.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/math/AnimationCurve.h"
#include "game/GameModule.h"

namespace {

enum class Mode { Idle = 0, Rolling = 1, Flying = 2 };

class Marker : public engine::Behaviour {
  public:
    int id = 0;
    void SetId(int v) { id = v; }
    void Ping() {}
    static void RegisterType() {
        engine::Registry::Register<Marker>("Marker")
            .Field("id", &Marker::id)
            .Method("SetId", &Marker::SetId)
            .Method("Ping", &Marker::Ping);
    }
};

class Probe : public engine::Behaviour {
  public:
    int count = 0;
    int64_t big = 0;
    float speed = 1.0f;
    double precise = 0.0;
    bool flag = false;
    std::string label;
    Mode mode = Mode::Idle;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    glm::vec4 tint{1.0f};
    glm::quat rot{1, 0, 0, 0};
    engine::math::AnimationCurve curve;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Marker> marker;
    engine::TemplateRef prefab;
    std::string sprite;
    std::vector<int> numbers;
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<engine::TemplateRef> prefabs;
    engine::MethodBinding onHit;

    static void RegisterType() {
        engine::Registry::Enum<Mode>(
            "Mode", {{"Idle", Mode::Idle}, {"Rolling", Mode::Rolling}, {"Flying", Mode::Flying}});
        engine::Registry::Register<Probe>("Probe")
            .Field("count", &Probe::count)
            .Field("big", &Probe::big)
            .Field("speed", &Probe::speed)
            .Field("precise", &Probe::precise)
            .Field("flag", &Probe::flag)
            .Field("label", &Probe::label)
            .Field("mode", &Probe::mode)
            .Field("v2", &Probe::v2)
            .Field("v3", &Probe::v3)
            .Field("v4", &Probe::v4)
            .Field("tint", &Probe::tint)
            .Field("rot", &Probe::rot)
            .Field("curve", &Probe::curve)
            .Field("target", &Probe::target)
            .Field("anchor", &Probe::anchor)
            .Field("marker", &Probe::marker)
            .Field("prefab", &Probe::prefab)
            .Asset("sprite", &Probe::sprite, "Sprite")
            .Field("numbers", &Probe::numbers)
            .Field("targets", &Probe::targets)
            .Field("prefabs", &Probe::prefabs)
            .Field("onHit", &Probe::onHit);
    }
};

size_t ObjectCount() {
    size_t n = 0;
    for (const auto& scene : engine::Runtime::Get().scenes()) n += scene->GetRootGameObjects().size();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::SetLevel(spdlog::level::off);
    engine::app::RegisterEngineModules();
    game::RegisterComponents();
    Marker::RegisterType();
    Probe::RegisterType();
    const std::string content = std::string(SKYROLL_SOURCE_DIR) + "/tests/engine/assets/content";
    engine::Resources::SetRoot(content);
    engine::ProjectSettings::Load(content + "/ProjectSettings.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    const size_t before = ObjectCount();
    try {
        engine::TemplateHandle t = engine::Template::Parse("Fuzz/Input", "fuzz.json", text);
        const bool scene = t->json().contains("objects");
        engine::TemplatePlan plan =
            scene ? engine::TemplatePlan::ForScene(t) : engine::TemplatePlan::ForTemplate(t);
        if (scene && !plan.issues.empty()) throw engine::TemplateError(plan.issues);
        engine::TemplateBuilder(plan).Build(nullptr);
    } catch (const engine::TemplateError&) {
        FUZZ_CHECK(ObjectCount() == before);
    }
    engine::Runtime::Get().Reset();
    return 0;
}
