#pragma once
// UIRaycaster: the UI's objects in drawing order, what lies under a screen point, and which object
// a scripted tap names. Drawing order: root canvases bottom first (Canvas::RootCanvases), and in
// each one its tree depth-first, a parent before its children, siblings in order; what comes later
// is on top. Only active objects take part.
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectTransform;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
};

class UIRaycaster {
  public:
    // The raycast targets under a screen point, topmost first: enabled graphics with raycastTarget
    // on whose rect holds the point, unless a canvas group above them lets raycasts through.
    static std::vector<RaycastResult> RaycastAll(const glm::vec2& screenPoint);
    // The topmost raycast target's object under the point, or nullptr.
    static GameObject* RaycastTop(const glm::vec2& screenPoint);

    // The topmost UI object of that name that is visible: active, its canvas groups' alpha above
    // 0 and its rect not empty. nullptr when there is none.
    static GameObject* FindVisible(const std::string& name);
    // The centre of a rect, in screen pixels.
    static glm::vec2 ScreenCenter(const RectTransform& rt);

    // Visits every active UI object in drawing order, with the effect of the canvas groups on it.
    static void ForEachInDrawOrder(const std::function<void(GameObject&, const CanvasGroup::Effect&)>& fn);
};

}  // namespace engine
