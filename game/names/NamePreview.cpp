/*
 * Fills the reflected name lists once at start: first from the name facade, then from the sample
 * component. A missing facade is logged and the sample part still runs.
 */
#include "game/names/NamePreview.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/names/NameGenerator.h"

namespace game {

void NamePreview::RegisterType() {
    engine::Registry::Register<NamePreview>("NamePreview")
        .Field("count", &NamePreview::count)
        .Field("sample", &NamePreview::sample)
        .Field("labels", &NamePreview::labels)
        .Field("names", &NamePreview::names)
        .Field("sampleTexts", &NamePreview::sampleTexts);
}

void NamePreview::Start() {
    names.clear();
    if (engine::Ref<NameGenerator> facade = NameGenerator::Instance()) {
        facade->Init();
        for (int i = 0; i < count; ++i) names.push_back(facade->GenerateName());
    } else {
        engine::log::Error("NamePreview: the scene has no NameGenerator");
    }
    sampleTexts.clear();
    // The facade's names are already stored here, so a missing sample leaves just sampleTexts
    // empty.
    if (!sample) return;
    for (const std::string& label : labels) {
        sample->GenerateName(label);
        // The sample holds one text at a time; it is copied before the next label is generated.
        sampleTexts.push_back(sample->text);
    }
}

}  // namespace game
