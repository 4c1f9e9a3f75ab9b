// The level progress bar and the manager's answers about where the finish is: the bar from Play to
// the gate, what it does after the end and in a race, and the finish queries with and without a
// gate, a portal or a current level.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/FinishGate.h"
#include "game/core/FinishPortal.h"
#include "game/core/GameManager.h"
#include "game/core/LevelMapControl.h"
#include "game/core/NormalLevelControl.h"
#include "game/screens/GameplayUI.h"
#include "game/screens/UIControl.h"
#include "tests/game/GameFixture.h"
#include "tests/support/VectorExpect.h"

using engine::GameObject;
using engine::Ref;
using game::GameType;

class ProgressBarTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto canvas = GameObject::Create("Canvas");
        auto ui = canvas->AddComponent<game::UIControl>();
        ui->gameplayUI =
            GameObject::Create("Gameplay", &canvas->transform())->AddComponent<game::GameplayUI>();
        // A range wider than the game's 0..1, so the test sees what the bar is given unclamped.
        slider_ =
            GameObject::Create("Slider", &canvas->transform(), std::make_unique<engine::RectTransform>())
                ->AddComponent<engine::Slider>();
        slider_->setMinValue(-10);
        slider_->setMaxValue(10);
        slider_->setValue(7);
        ui->gameplayUI->sliderNormalGame = slider_;
        manager_ = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        // The fixture sets the course slots itself: the scene start, which builds a course, stays out.
        manager_->setEnabled(false);
        bar_ = GameObject::Create("NormalLevelControl")->AddComponent<game::NormalLevelControl>();
        manager_->normalLevelControl = bar_;
        gate_ = GameObject::Create("Gate")->AddComponent<game::FinishGate>();
        gate_->transform().setPosition({0, 0.5f, 100});
        manager_->currentGate = gate_;
        ball_ = MakeBall({0, 0.5f, 0});
        ball_->rigidbody->setIsKinematic(true);
        Frame();
    }
    // The ball put at z along the straight line to the gate, and one frame for the bar to follow.
    void BallAt(float z) {
        ball_->transform().setPosition({0, 0.5f, z});
        Frame();
    }

    Ref<engine::Slider> slider_;
    Ref<game::GameManager> manager_;
    Ref<game::NormalLevelControl> bar_;
    Ref<game::FinishGate> gate_;
    Ref<game::BallBehaviour> ball_;
};

TEST_F(ProgressBarTest, TheBarFollowsTheWayCoveredFromPlayToTheGateUnclamped) {
    manager_->BtnPlay();
    EXPECT_TRUE(bar_->isInit);
    EXPECT_FLOAT_EQ(bar_->maxDistance, 100);
    EXPECT_EQ(slider_->value(), 0);

    struct Case {
        float z;
        float bar;
    };
    for (const Case c : {Case{50, 0.5f}, Case{100, 1}, Case{-50, -0.5f}, Case{25, 0.25f}}) {
        SCOPED_TRACE(c.z);
        BallAt(c.z);
        EXPECT_NEAR(slider_->value(), c.bar, 1e-5);
    }
}

TEST_F(ProgressBarTest, AfterTheEndTheBarStaysUntilTheNextPlayAndARaceDoesNotDriveIt) {
    manager_->BtnPlay();
    BallAt(80);
    manager_->CallEndGame();
    EXPECT_FALSE(bar_->isInit);
    BallAt(10);
    EXPECT_NEAR(slider_->value(), 0.8f, 1e-5);

    // The next Play measures the way again from where the ball stands.
    manager_->BtnPlay();
    EXPECT_EQ(slider_->value(), 0);
    EXPECT_FLOAT_EQ(bar_->maxDistance, 90);
    BallAt(55);
    EXPECT_NEAR(slider_->value(), 0.5f, 1e-5);
    manager_->CallEndGame();

    manager_->gameType = GameType::racing;
    slider_->setValue(7);
    manager_->BtnPlay();
    BallAt(90);
    EXPECT_FALSE(bar_->isInit);
    EXPECT_EQ(slider_->value(), 7);

    // A random level drives it like a normal one.
    manager_->gameType = GameType::rnd_level;
    manager_->BtnPlay();
    EXPECT_TRUE(bar_->isInit);
}

TEST_F(ProgressBarTest, AWholeWayOfZeroLeavesTheBarAtZero) {
    ball_->transform().setPosition(gate_->transform().position());
    manager_->BtnPlay();
    Frame();
    EXPECT_EQ(slider_->value(), 0);
}

TEST_F(ProgressBarTest, TheFinishIsTheGateElseThePortalAndTheLevelAnswersTheRest) {
    const engine::Transform& ball = ball_->transform();
    EXPECT_FLOAT_EQ(manager_->GetDistanceToFinish(ball), 100);
    auto portal = GameObject::Create("Portal")->AddComponent<game::FinishPortal>();
    portal->transform().setPosition({0, 0.5f, 30});
    manager_->finishPortal = portal;
    EXPECT_FLOAT_EQ(manager_->GetDistanceToFinish(ball), 100) << "the gate comes first";
    engine::Object::Destroy(gate_->gameObject());
    EXPECT_FLOAT_EQ(manager_->GetDistanceToFinish(ball), 30) << "a mini map has only its portal";
    manager_->finishPortal = {};
    EXPECT_EQ(manager_->GetDistanceToFinish(ball), 0);

    EXPECT_FALSE(manager_->GetPosNextPoint());
    EXPECT_FALSE(manager_->GetPosMiniMap());
    auto level = GameObject::Create("Level")->AddComponent<game::LevelMapControl>();
    auto start = GameObject::Create("Level Start", &level->transform());
    auto end = GameObject::Create("Level Finish", &level->transform());
    end->transform().SetPositionAndRotation({10, 1, 50}, engine::math::Euler(0, 90, 0));
    level->posStart = Ref<engine::Transform>(start->transform());
    level->posEnd = Ref<engine::Transform>(end->transform());
    level->posPosEndCheckPoint = level->posEnd;
    manager_->currentLevel = level;
    EXPECT_EQ(manager_->GetPosNextPoint(), level->posEnd);
    EXPECT_EQ(manager_->GetPosMiniMap(), level->posStart);
    // Turned to face +X: 4.5 along it and 0.5 up.
    ExpectNear(manager_->GetFinishPos(), {14.5f, 1.5f, 50});
}
