#pragma once
// A clean runtime, a fresh preference store file and a log capture per test, with the two
// record managers on their own objects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/device/CivilTime.h"
#include "engine/device/FixedClockSource.h"
#include "engine/device/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/storage/Preferences.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataRandomLevelManager.h"
#include "tests/support/CallbackFailures.h"

class RecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("skyroll-records-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Preferences::Open((dir_ / "prefs.db").string());
        engine::math::Random::Seed(20240611);
        clock_->SetLocal(engine::device::ToTicks(2024, 6, 11, 14, 3, 22));
    }
    void TearDown() override {
        ExpectCallbackFailures();
        engine::Runtime::Get().Reset();
        engine::Preferences::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A restart of the app: the same store, new managers.
    void Restart() { engine::Runtime::Get().Reset(); }

    engine::Ref<game::DataRandomLevelManager> MakeBags() {
        return engine::GameObject::Create("DataRandomLevelManager")
            ->AddComponent<game::DataRandomLevelManager>();
    }
    engine::Ref<game::DataGameManager> MakeGame() {
        return engine::GameObject::Create("DataGameManager")->AddComponent<game::DataGameManager>();
    }
    // Both managers initialised in start-up order: the bags first.
    void StartUp() {
        bags_ = MakeBags();
        game_ = MakeGame();
        bags_->Init();
        game_->Init();
    }

    // The copy an unreadable record leaves beside the store: the n-th of that second, with the
    // warning that names it.
    std::filesystem::path KeptCopy(const std::string& key, int n = 1) const {
        return dir_ / "unreadable" /
               (key + "-20240611-140322" + (n > 1 ? "-" + std::to_string(n) : "") + ".txt");
    }
    static std::string KeptWarning(const std::string& key, const std::string& why,
                                   const std::filesystem::path& copy) {
        return "Saved record '" + key + "' could not be read (" + why + "); its text is kept in " +
               copy.string();
    }
    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string Stored(const char* key) { return engine::Preferences::GetString(key); }
    static void Store(const char* key, const std::string& text) { engine::Preferences::SetString(key, text); }

    static std::vector<int> Range(int count) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i) v.push_back(i);
        return v;
    }
    static std::vector<int> Sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    std::shared_ptr<engine::device::FixedClockSource> clock_ =
        std::make_shared<engine::device::FixedClockSource>();
    engine::device::LocalClock::Scope clockScope_{clock_};
    engine::log::Capture log_;
    engine::Ref<game::DataRandomLevelManager> bags_;
    engine::Ref<game::DataGameManager> game_;

  private:
    std::filesystem::path dir_;
};
