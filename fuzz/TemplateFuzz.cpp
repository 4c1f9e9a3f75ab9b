// Templates and scenes: any text either builds its object tree or is refused with a
// TemplateError, and a refused one leaves no object behind. Nested templates resolve against
// the test content, with the asset tests' components that hold every field kind.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/app/EngineModules.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/assets/TemplatePlan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/GameModule.h"
#include "tests/engine/assets/TestComponents.h"

namespace {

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
    assets_test::RegisterTestTypes();
    const std::string content = assets_test::TestContent();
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
    assets_test::Journal().clear();
    return 0;
}
