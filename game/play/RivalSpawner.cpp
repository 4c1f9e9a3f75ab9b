/*
 * Makes the rivals for one map from randomly drawn recordings and removes them again. Spawn checks
 * the map and the template first, then draws until it has enough rivals or no recordings are left,
 * appending to two lists that the caller owns. Clear takes the same two lists and leaves them
 * empty.
 */
#include "game/play/RivalSpawner.h"

#include <memory>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "game/play/BallBehaviourCustom.h"

namespace game {

void RivalSpawner::Spawn(const std::string& owner, const engine::TemplateRef& rivalTemplate,
                         const std::vector<ListMap>& listMaps, int indexMap, engine::Transform* trs,
                         std::vector<engine::Ref<engine::GameObject>>& instances,
                         std::vector<engine::Ref<BallBehaviourCustom>>& customs,
                         const std::function<void(BallBehaviourCustom&)>& made) {
    // Both early exits come before anything is created, so the caller's lists are unchanged.
    if (indexMap < 0 || static_cast<size_t>(indexMap) >= listMaps.size()) {
        engine::log::Error("{}: no rival recordings listed for map {}; no rivals", owner, indexMap);
        return;
    }
    const engine::TemplateHandle handle = rivalTemplate.Load();
    if (!handle) {
        engine::log::Error("{}: no rival template '{}'; no rivals", owner, rivalTemplate.path());
        return;
    }
    // A null trs becomes an empty reference, which is passed on to each rival's Init.
    const engine::Ref<engine::Transform> start =
        trs ? engine::Ref<engine::Transform>(*trs) : engine::Ref<engine::Transform>();
    // A copy, because the draw erases from it and the map's own list must stay complete for the
    // next race.
    std::vector<std::string> left = listMaps[static_cast<size_t>(indexMap)].data;
    int madeCount = 0;
    while (madeCount < kRivals && !left.empty()) {
        // The result indexes the list directly, so it must stay below left.size().
        const int i = engine::math::Random::Range(0, static_cast<int>(left.size()));
        const std::string path = left[static_cast<size_t>(i)];
        // Erased before loading, so an unreadable path is not drawn again and the loop must end.
        // With seven paths, two of them unreadable, five rivals can still be made.
        left.erase(left.begin() + i);
        std::string error;
        auto text = engine::Resources::TryLoad<engine::TextAsset>(path, &error);
        if (!text) {
            engine::log::Error("{}: rival recording '{}' cannot be read ({}); that rival is left out", owner,
                               path, error);
            continue;
        }
        auto rival = engine::Instantiate(handle);
        auto custom = rival->GetComponentInChildren<BallBehaviourCustom>();
        // All rivals come from the same template, so another try would fail too; this gives up
        // instead of moving on to the next recording.
        if (!custom) {
            engine::log::Error("{}: rival template '{}' has no BallBehaviourCustom; no rivals", owner,
                               rivalTemplate.path());
            engine::Object::Destroy(*rival);
            return;
        }
        // Has to run before the check below, which looks at the frames the component holds after
        // its set-up.
        custom->Init(start, text);
        // A rival with nothing to replay would stand at the finish at once and lead the race.
        if (custom->recordPosition.empty()) {
            engine::log::Error("{}: rival recording '{}' holds no frames; that rival is left out", owner,
                               path);
            // The skin goes back before the instance is destroyed, the same order as in Clear. The
            // rival is in neither list yet, so Clear would not reach it.
            custom->ClearPool();
            engine::Object::Destroy(*rival);
            continue;
        }
        // Both lists grow together, which keeps the instance and the component of a rival paired.
        // The callback runs last and so finds the rival already listed.
        instances.push_back(rival);
        customs.push_back(custom);
        ++madeCount;
        if (made) made(*custom);
    }
    if (madeCount < kRivals)
        engine::log::Warn("{}: map {} has {} usable rival recordings of {}: {} rivals", owner, indexMap,
                          madeCount, kRivals, madeCount);
}

void RivalSpawner::Clear(std::vector<engine::Ref<engine::GameObject>>& instances,
                         std::vector<engine::Ref<BallBehaviourCustom>>& customs) {
    // All skins are handed back before the first instance is destroyed. References that have gone
    // null are skipped in both loops, and a second call finds empty lists and does nothing.
    for (const auto& custom : customs)
        if (custom) custom->ClearPool();
    customs.clear();
    for (auto it = instances.rbegin(); it != instances.rend(); ++it)
        if (*it) engine::Object::Destroy(**it);
    instances.clear();
}

}  // namespace game
