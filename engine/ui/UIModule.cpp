#include "engine/ui/UIModule.h"

#include "engine/assets/FieldCodec.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRaycaster.h"

namespace engine::ui {

namespace {

// Where a scripted `tap NAME` presses: the centre of the topmost visible UI object so named.
std::optional<glm::vec2> TapPoint(const std::string& name) {
    Canvas::ForceUpdateCanvases();
    GameObject* g = UIRaycaster::FindVisible(name);
    if (!g) return std::nullopt;
    return UIRaycaster::ScreenCenter(static_cast<const RectTransform&>(g->transform()));
}

}  // namespace

void RegisterComponents() {
    // Transforms and bases before the types built on them.
    RectTransform::RegisterType();
    Canvas::RegisterType();
    CanvasGroup::RegisterType();
    Graphic::RegisterType();
    Image::RegisterType();
    RawImage::RegisterType();
    Text::RegisterType();
    Outline::RegisterType();
    Selectable::RegisterType();
    Button::RegisterType();
    Slider::RegisterType();
    ScrollRect::RegisterType();
    InputField::RegisterType();

    FieldCodec::SetAssetCheck("Sprite", [](const std::string& name) -> std::string {
        return Sprites::Exists(name) ? "" : "no sprite '" + name + "' in Sprites.json";
    });
    // Hooks are keyed by name: registering again replaces them.
    FrameLoop::AddHook(Phase::UIEvents, "ui.events", [] { EventSystem::Process(); });
    ScriptedInput::SetTapResolver(TapPoint);
    static bool resetHook = false;
    if (!resetHook) {
        resetHook = true;
        Runtime::AddResetHook([] { EventSystem::Reset(); });
    }
}

}  // namespace engine::ui
