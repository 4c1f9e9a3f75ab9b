#pragma once
// The asset tests' fixture: points the content root at the test content and steps frames on the
// simulated clock, with the test components registered.
#include <gtest/gtest.h>

#include "../core/CoreFixture.h"
#include "TestComponents.h"
#include "engine/assets/AssetsModule.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"

namespace assets_test {

class AssetsTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterTestTypes();
        engine::assets::RegisterComponents();
        engine::Resources::SetRoot(TestContent());
        engine::ProjectSettings::Load(TestContent() + "/ProjectSettings.json");
        Journal().clear();
    }
    void TearDown() override {
        CoreTest::TearDown();
        engine::ProjectSettings::Reset();
        engine::Resources::SetRoot("content");
        Journal().clear();
    }
    // Starts again between the rows of a table.
    void Restart() {
        TearDown();
        SetUp();
    }
};

}  // namespace assets_test
