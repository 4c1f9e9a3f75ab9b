#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "../core/CoreFixture.h"
#include "engine/assets/AssetsModule.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/log/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"

inline std::string RenderContent() {
    return std::string(SKYROLL_SOURCE_DIR) + "/tests/engine/render/content";
}

// The core fixture with the render module, tweens and the test content; any error line or
// callback failure fails the test unless the test expects it (Forgive).
class RenderTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::tween::RegisterComponents();
        engine::assets::RegisterComponents();
        engine::render::RegisterComponents();
        engine::Resources::SetRoot(RenderContent());
    }
    void TearDown() override {
        EXPECT_EQ(log_.CountAtLeast(spdlog::level::err), forgiven_);
        CoreTest::TearDown();  // checks the callback failures against expectedFailures_
        engine::Resources::SetRoot("content");
    }
    static int frame() { return engine::Time::state().frame; }
    void RunTo(int n) {
        while (frame() < n) Frame();
    }
    // A template from JSON text, as if it were the file "Test.json".
    static engine::TemplateHandle Parse(const std::string& json) {
        return engine::Template::Parse("Test", "Test.json", json);
    }
    // The error an asset file gives, written at `path` (with its extension) under a fresh root.
    template <class T>
    std::string AssetError(const std::string& path, const std::string& ext, const std::string& content) {
        namespace fs = std::filesystem;
        fs::path root = fs::temp_directory_path() / ("skyroll-render-" + std::to_string(::getpid()));
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / (path + ext)) << content;
        engine::Resources::SetRoot(root.string());
        std::string error;
        auto asset = engine::Resources::TryLoad<T>(path, &error);
        engine::Resources::SetRoot(RenderContent());
        fs::remove_all(root);
        return asset ? std::string() : error;
    }
    // Expected error lines and callback failures.
    void Forgive(size_t errors, size_t failures = 0) {
        forgiven_ += errors;
        expectedFailures_ += failures;
    }
    engine::log::Capture log_;
    size_t forgiven_ = 0;
};
