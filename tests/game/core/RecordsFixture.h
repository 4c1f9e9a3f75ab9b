/*
 * Gives each test its own store directory and lets it end one run of the app and begin another
 * over the same data. The store is opened before a manager exists, so a test can write records
 * with Store first and then see what StartUp makes of them. Restart drops the managers but leaves
 * the store open, so the managers of the next StartUp find what the earlier run saved.
 */
#pragma once
// A clean runtime, a fresh preference store file and a log capture per test, with the two
// record managers on their own objects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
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
        // The process id keeps parallel test processes apart and the counter keeps tests of one
        // process apart: process 41 uses 41-0, then 41-1.
        dir_ = std::filesystem::temp_directory_path() /
               ("skyroll-records-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Process ids come round again, so a directory left by a run that was cut short must not
        // lend its records to this test.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Preferences::Open((dir_ / "prefs.db").string());
        // A fixed seed makes the random draws repeat from run to run.
        engine::math::Random::Seed(20240611);
    }
    void TearDown() override {
        ExpectCallbackFailures();
        // The objects go before the store closes, so nothing they do on the way out meets a closed
        // store.
        engine::Runtime::Get().Reset();
        engine::Preferences::Close();
        std::error_code ec;
        // With an error code, a failed removal does not throw out of the teardown.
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

    static std::string Stored(const char* key) { return engine::Preferences::GetString(key); }
    static void Store(const char* key, const std::string& text) { engine::Preferences::SetString(key, text); }

    // Range(3) is 0, 1, 2, and a count of zero or less gives an empty list.
    static std::vector<int> Range(int count) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i) v.push_back(i);
        return v;
    }
    static std::vector<int> Sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    engine::log::Capture log_;
    engine::Ref<game::DataRandomLevelManager> bags_;
    engine::Ref<game::DataGameManager> game_;

  private:
    std::filesystem::path dir_;
};
