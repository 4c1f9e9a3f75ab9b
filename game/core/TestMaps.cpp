/*
 * Turns the typed text into a level index and hands it to the game's managers. SetTest refuses
 * unusable text before touching anything, then stores the level, rebuilds the chain and refreshes
 * the menu label.
 */
#include "game/core/TestMaps.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/device/NumberFormat.h"
#include "engine/log/Log.h"
#include "engine/ui/InputField.h"
#include "game/core/DataGameManager.h"
#include "game/core/GameManager.h"
#include "game/screens/MenuUI.h"
#include "game/screens/UIControl.h"

namespace game {

void TestMaps::RegisterType() {
    engine::Registry::Register<TestMaps>("TestMaps")
        .Field("input", &TestMaps::input)
        .Method("SetTest", &TestMaps::SetTest);
}

void TestMaps::SetTest() {
    const std::string text = input ? input->text() : std::string();
    const std::optional<int> level = engine::device::ParseInt(text);
    if (!level || *level < 0 || *level > kMaxLevel) {
        engine::log::DebugText("TestMaps: not a level index: \"" + text + "\"");
        return;
    }
    // The level is stored first so that the rebuild and the label run with it in place. A manager
    // that is absent is skipped.
    if (auto data = DataGameManager::Instance()) data->SetTest(*level);
    if (auto manager = GameManager::Instance()) manager->InitTest();
    if (auto ui = UIControl::Instance())
        if (ui->menuUI) ui->menuUI->ChangeLevelText();
}

}  // namespace game
