// The race and banana managers on a small scene (a gate 100 ahead of the player, the packaged rival
// template) with recordings the tests write themselves: the ranking order, the set-up's draw and
// what it does with too few or unusable recordings, the measure taken on the frame after set-up,
// the race sliders, the end of a mode, and the named banana rivals.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/DataBallManager.h"
#include "game/core/FinishGate.h"
#include "game/core/GameManager.h"
#include "game/names/NameGenerator.h"
#include "game/play/BallBehaviourCustom.h"
#include "game/play/BallGyroCustom.h"
#include "game/play/BananaModeMananger.h"
#include "game/play/BoardIndexRacing.h"
#include "game/play/ListBall.h"
#include "game/play/RacingControl.h"
#include "game/play/SliderRacingCtrl.h"
#include "game/play/SliderRacingSort.h"
#include "tests/game/GameFixture.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/RivalRecordings.h"
#include "tests/support/VectorExpect.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using game::BallBehaviourCustom;
using game::GameType;
using game::ListBall;

namespace {

// Indexed by the zero-based rank, so rank 2 reads "3rd". There are six because a full race has
// five rivals and the player.
const std::vector<std::string> kLabels = {"1st", "2nd", "3rd", "4th", "5th", "6th"};

// Index -1 stands for the player and 0 upwards for the rivals in the order they were created. The
// distance is the way still to go, so a smaller one ranks higher.
std::shared_ptr<ListBall> Entry(int index, float distance, bool finished = false) {
    return std::make_shared<ListBall>(ListBall{index, distance, finished});
}

// Reduces a list to its indices so that a whole ranking can be compared with one expectation.
std::vector<int> Indices(const std::vector<std::shared_ptr<ListBall>>& list) {
    std::vector<int> out;
    for (const auto& e : list) out.push_back(e->index);
    return out;
}

// Reads the text on the rival's own board. The race writes a rank there and the banana mode a
// name, so the tests of both modes look at the same mesh.
std::string Board(const BallBehaviourCustom& rival) {
    return rival.ballGyroCustom->boardIndexRacing->textMesh->text;
}

}  // namespace

class RaceRivalsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The folder has to exist before Record is called, because the recordings are written
        // below its root.
        content_ =
            testing_support::ContentFolder::InTemp("skyroll-rivals", std::map<std::string, std::string>{});
        // Paths such as "Recordings/Test/race_1" are resolved against this root, so the races read
        // the files written below.
        engine::Resources::SetRoot(content_->root().string());
        // Seven recordings of one map, each along its own lane at its own pace.
        for (int k = 1; k <= 7; ++k) Record("Recordings/Test/race_" + std::to_string(k), k, 60 + 20 * k);

        balls_ = engine::Instantiate(engine::Resources::Load("Prefabs/BallCatalogue"))
                     ->GetComponent<game::DataBallManager>();
        // Init is called by hand, before anything in the scene asks the catalogue for a ball.
        balls_->Init();
        manager_ = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        manager_->setEnabled(false);  // the fixture is the course: no chain is built
        manager_->gameType = GameType::racing;
        auto gate = GameObject::Create("Gate")->AddComponent<game::FinishGate>();
        // With the gate at z = 100, a ball at z = 10 has 90 left to go. The distances expected in
        // the tests follow from this.
        gate->transform().setPosition({0, 0.5f, 100});
        manager_->currentGate = gate;
        player_ = MakeBall({0, 0.5f, 0});
        // Kinematic, so the physics does not move the player: it stays where a test puts it and
        // its distance can be worked out exactly.
        player_->rigidbody->setIsKinematic(true);
        auto board = GameObject::Create("BallGiroBoard");
        playerBoard_ = GameObject::Create("Label", &board->transform())->AddComponent<engine::TextMesh>();
        auto boardIndex = board->AddComponent<game::BoardIndexRacing>();
        boardIndex->textMesh = playerBoard_;
        // The race reaches the player's board through this instance, and playerBoard_ keeps hold
        // of the label so that tests can read the rank written there.
        game::BallGiro::GetInstance()->boardIndexRacing = boardIndex;
        MakeCamera(Ref<GameObject>(player_->gameObject()));
        start_ = GameObject::Create("Level Start");
        // The start is at z = 1, where the recordings begin as well. The rivals are expected half
        // a unit above it, at {0, 0.5, 1}.
        start_->transform().setPosition({0, 0, 1});

        racing_ = GameObject::Create("RacingControl")->AddComponent<game::RacingControl>();
        racing_->objBallRace = engine::TemplateRef("Prefabs/RivalBall");
        racing_->stringIndex = kLabels;
        // Map 0 lists seven recordings for five places, so a set-up has to choose among them.
        racing_->listMaps = {game::ListMap{Paths("Recordings/Test/race_", 7)}};
        // One frame passes before the test body, so what the new components do on their first
        // frame is already behind them.
        Frame();
    }
    // The base class goes first, so the scene is taken down while the folder it loads from is
    // still held.
    void TearDown() override {
        GameTest::TearDown();
        content_.reset();
    }

    // A recording on lane `lane` (x = lane - 4) from the start to the gate in `frames` steps.
    void Record(const std::string& path, int lane, int frames) {
        // Lanes 1 to 7 become x = -3 to 3, which makes lane 4 the middle one. The path covers 98
        // units, so race_1 with 80 frames moves about 1.2 units per frame and race_7 with 200
        // frames about 0.5.
        const float x = static_cast<float>(lane) - 4.0f;
        testing_support::WriteRecording(
            content_->root(), path, testing_support::PathRecording({{x, 0.5f, 1}, {x, 0.5f, 99}}, frames));
    }
    // Counts from 1 to match the names SetUp writes. Asking for more than were written yields
    // paths without a file.
    static std::vector<std::string> Paths(const std::string& prefix, int n) {
        std::vector<std::string> out;
        for (int k = 1; k <= n; ++k) out.push_back(prefix + std::to_string(k));
        return out;
    }
    // The map number is passed on unchecked, which lets a test ask for a map that is not in the
    // list.
    void InitRace(int map = 0) { racing_->Init(&start_->transform(), map); }
    // Equal names collapse in the set, so a size of five proves that five different recordings
    // were drawn.
    std::set<std::string> Recordings(const std::vector<Ref<BallBehaviourCustom>>& rivals) {
        std::set<std::string> names;
        for (const auto& r : rivals) names.insert(r->TxtDataName());
        return names;
    }

    // Held by pointer so that TearDown can release the folder at a chosen moment, after the scene.
    std::unique_ptr<testing_support::ContentFolder> content_;
    Ref<game::DataBallManager> balls_;
    Ref<game::GameManager> manager_;
    Ref<game::BallBehaviour> player_;
    Ref<engine::TextMesh> playerBoard_;
    Ref<GameObject> start_;
    Ref<game::RacingControl> racing_;
};

TEST_F(RaceRivalsTest, TheRankingPutsStoppedBallsFirstThenTheRunningOnesByDistance) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ListBall>> entries;  // in creation order: rivals 0 to 4, the player
        std::vector<int> order;
        // The player's zero-based place in the sorted list, which is the place of index -1 in the
        // expected order.
        int pos;
        std::string label;
    };
    // In the first case the distances 5, 10, 12, 20, 30 and 40 belong to 2, 0, -1, 4, 1 and 3, so
    // the player is at place 2. In the last case comparisons with NaN are false, so the entry acts
    // as a barrier: rival 1 at 10 stays behind it although rival 0 in front of it has 20 to go.
    const std::vector<Case> cases = {
        {"running",
         {Entry(0, 10), Entry(1, 30), Entry(2, 5), Entry(3, 40), Entry(4, 20), Entry(-1, 12)},
         {2, 0, -1, 4, 1, 3},
         2,
         "3rd"},
        {"before the run: the rivals wait, the player comes last",
         {Entry(0, 100, true), Entry(1, 100, true), Entry(2, 100, true), Entry(3, 100, true),
          Entry(4, 100, true), Entry(-1, 100, true)},
         {0, 1, 2, 3, 4, -1},
         5,
         "6th"},
        {"equal distances keep their order",
         {Entry(0, 20), Entry(1, 10), Entry(-1, 10), Entry(2, 10), Entry(3, 5), Entry(4, 30)},
         {3, 1, -1, 2, 0, 4},
         2,
         "3rd"},
        {"a distance that is no number stays where it is",
         {Entry(0, 20), Entry(-1, nan), Entry(1, 10), Entry(2, 30), Entry(3, 40), Entry(4, 50)},
         {0, -1, 1, 2, 3, 4},
         1,
         "2nd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is filled directly, without a set-up, since the rank is read from this list
        // alone. The assignment copies the pointers, so sorting leaves the order within the case
        // as written.
        racing_->listBalls = c.entries;
        ListBall::Sort(racing_->listBalls);
        EXPECT_EQ(Indices(racing_->listBalls), c.order);
        EXPECT_EQ(racing_->GetPosRacing(), c.pos);
        EXPECT_EQ(racing_->GetPosStringRacing(), c.label);
    }
    // The last case left the player at place 1, while only label 0 exists now.
    racing_->stringIndex = {"1st"};
    EXPECT_EQ(racing_->GetPosStringRacing(), "") << "a rank beyond the labels has none";
}

TEST_F(RaceRivalsTest, FinishedBallsLeadInTheOrderTheyFinished) {
    // The same list is used through all the steps: no finishing time is given to an entry, so the
    // order left by the previous sort has to carry who finished earlier.
    std::vector<std::shared_ptr<ListBall>> list = {Entry(0, 10), Entry(1, 30), Entry(2, 5),
                                                   Entry(3, 40), Entry(4, 20), Entry(-1, 12)};
    // Looks entries up by index because their places change with each sort. The indices used below
    // are all in the list, so the empty pointer is not reached.
    const auto ball = [&list](int index) {
        for (const auto& e : list)
            if (e->index == index) return e;
        return std::shared_ptr<ListBall>();
    };
    struct Frame {
        const char* what;
        int finishing;
        std::vector<int> order;
    };
    // Rival 3 jumps from last to first although it has 40 to go. The player then moves up to place
    // 1. Rival 2 finishes with 5 left against the player's 12 and still stays behind, since
    // distance no longer counts among finished balls. Rival 1 passes 0 and 4 to take place 3.
    for (const Frame& f : {Frame{"rival 3 finishes first, from the back", 3, {3, 2, 0, -1, 4, 1}},
                           Frame{"then the player", -1, {3, -1, 2, 0, 4, 1}},
                           Frame{"then rival 2, which was ahead of the player", 2, {3, -1, 2, 0, 4, 1}},
                           Frame{"then rival 1", 1, {3, -1, 2, 1, 0, 4}}}) {
        SCOPED_TRACE(f.what);
        // Only the flag changes and the distances stay fixed, so a shift in the order can come
        // from nothing but the finish. Sorting after each single finish is what records the
        // sequence.
        ball(f.finishing)->isFinish = true;
        ListBall::Sort(list);
        EXPECT_EQ(Indices(list), f.order);
    }
}

TEST_F(RaceRivalsTest, WithoutARaceTheRankIsZeroAndItsLabelEmpty) {
    // Rank 0 is also what a leading player gets, so only the empty label tells "no race" from
    // "1st".
    EXPECT_EQ(racing_->GetPosRacing(), 0);
    EXPECT_EQ(racing_->GetPosStringRacing(), "");
    InitRace();
    // After a set-up the player stands behind five waiting rivals, at rank 5.
    EXPECT_EQ(racing_->GetPosStringRacing(), "6th");
    racing_->ClearData();
    EXPECT_EQ(racing_->GetPosRacing(), 0);
    EXPECT_EQ(racing_->GetPosStringRacing(), "");
}

TEST_F(RaceRivalsTest, EverySetUpDrawsFiveDifferentRecordingsAndStandsTheRivalsAtTheStart) {
    std::set<std::string> used;
    // With even and independent draws, one given recording is left out of a race with odds of 2 in
    // 7, and out of all twelve with about 3 in 10 million. Far fewer races would make the final
    // check on all seven fail by chance.
    for (int race = 0; race < 12; ++race) {
        SCOPED_TRACE(race);
        InitRace();
        // Asserted rather than expected, because the loop below indexes both lists up to 4.
        ASSERT_EQ(racing_->racingballs.size(), 5u);
        ASSERT_EQ(racing_->ballBehaviourCustoms.size(), 5u);
        const std::set<std::string> drawn = Recordings(racing_->ballBehaviourCustoms);
        EXPECT_EQ(drawn.size(), 5u);
        used.insert(drawn.begin(), drawn.end());
        for (size_t k = 0; k < 5; ++k) {
            const auto& rival = racing_->ballBehaviourCustoms[k];
            // The behaviour sits on the "Ball" child of the spawned object, and entry k of both
            // lists belongs to the same rival. Comparing the addresses of the transforms proves
            // both.
            EXPECT_EQ(&rival->transform(),
                      &racing_->racingballs[k]->transform().Find("Ball")->gameObject().transform());
            // All five share the start point with x = 0, although the recordings begin at x = -3
            // to 3: the recorded lane is not taken up during set-up.
            ExpectNear(rival->transform().position(), {0, 0.5f, 1});
            EXPECT_FALSE(rival->isPlaying);
        }
        // listBalls is the ranked list and ListBalls() the one in creation order. They agree here
        // because nothing has moved yet.
        EXPECT_EQ(Indices(racing_->listBalls), (std::vector<int>{0, 1, 2, 3, 4, -1}));
        EXPECT_EQ(Indices(racing_->ListBalls()), (std::vector<int>{0, 1, 2, 3, 4, -1}));
        EXPECT_TRUE(racing_->ischekc);
        EXPECT_EQ(playerBoard_->text, "6th");
        // The frame after clearing lets the old rivals disappear before the next set-up creates
        // new ones.
        racing_->ClearData();
        Frame();
    }
    EXPECT_EQ(used.size(), 7u) << "the draw reaches every recording of the map";
}

TEST_F(RaceRivalsTest, TheWholeWayIsMeasuredOnTheFrameAfterSetUpAndAfterASwitchOff) {
    InitRace();
    // The flag says that the measure is still due, and maxDistance stays 0 until a frame takes it.
    EXPECT_TRUE(racing_->dis);
    EXPECT_EQ(racing_->maxDistance, 0);
    // The chain puts the ball at the start only after the set-up.
    player_->transform().setPosition({0, 0.5f, 10});
    Frame();
    EXPECT_FALSE(racing_->dis);
    // 100 - 10 = 90. Measuring during the set-up would have given 100, from where the player stood
    // then.
    EXPECT_FLOAT_EQ(racing_->maxDistance, 90);
    player_->transform().setPosition({0, 0.5f, 30});
    Frame();
    EXPECT_FLOAT_EQ(racing_->maxDistance, 90) << "taken once";
    // Switching the component off and on makes the measure due again, so the next frame takes 100
    // - 30 = 70.
    racing_->setEnabled(false);
    racing_->setEnabled(true);
    Frame();
    EXPECT_FLOAT_EQ(racing_->maxDistance, 70);
}

TEST_F(RaceRivalsTest, EachFrameOfTheRaceRanksTheRunningBallsAndLabelsTheirBoards) {
    InitRace();
    // This frame takes the measure of the whole way before anyone starts to move.
    Frame();
    racing_->Play();
    // Play starts the rivals; the player is set going separately.
    player_->SetIsPlaying(true);
    player_->transform().setPosition({0, 0.5f, 20});
    // The checks come after 25, 50 and 75 steps, fewer than the 80 frames of the shortest
    // recording. The player stands still at 80 to go while the rivals close in and pass, so the
    // ranks change between the checks.
    for (int step = 0; step < 3; ++step) {
        Steps(25);
        SCOPED_TRACE(step);
        const auto& list = racing_->listBalls;
        for (size_t k = 0; k < list.size(); ++k) {
            const ListBall& e = *list[k];
            const Transform& at =
                e.index < 0 ? player_->transform()
                            : racing_->ballBehaviourCustoms[static_cast<size_t>(e.index)]->transform();
            EXPECT_NEAR(e.distance, manager_->GetDistanceToFinish(at), 1e-3f);
            // Finished balls lead whatever their distance, so the order by distance is only
            // required behind a ball that is still running.
            if (k > 0 && !list[k - 1]->isFinish) {
                EXPECT_LE(list[k - 1]->distance, e.distance);
            }
            if (e.index >= 0) {
                EXPECT_EQ(Board(*racing_->ballBehaviourCustoms[static_cast<size_t>(e.index)]), kLabels[k]);
            }
        }
        EXPECT_EQ(playerBoard_->text, kLabels[static_cast<size_t>(racing_->GetPosRacing())]);
    }
    // Until the fastest rival runs out of frames and leads, keeping the label it finished with.
    Steps(60);
    const ListBall& first = *racing_->listBalls.front();
    // A negative index would turn into a huge one in the cast below, so the test stops here if the
    // player leads.
    ASSERT_GE(first.index, 0);
    EXPECT_TRUE(first.isFinish);
    const auto& leader = racing_->ballBehaviourCustoms[static_cast<size_t>(first.index)];
    EXPECT_FALSE(leader->isPlaying);
    EXPECT_NE(Board(*leader), "");
    // Away from the race nothing is measured any more.
    const auto& playerEntry = racing_->ListBalls().back();
    const float kept = playerEntry->distance;
    manager_->gameType = GameType::normal;
    // A measure taken here would give 1, so an unchanged distance shows that the frame took none.
    player_->transform().setPosition({0, 0.5f, 99});
    Frame();
    EXPECT_EQ(playerEntry->distance, kept);
}

TEST_F(RaceRivalsTest, TheSlidersShowTheWayCoveredWithEachBallsIcon) {
    struct Case {
        float maxDistance, distance, value;
    };
    // The value is the covered share of the way: (40 - 10) / 40 = 0.75, and (40 - 100) / 40 =
    // -1.5, since Progress itself does not clamp. A whole way of zero or less gives 0 instead of a
    // division.
    for (const Case c : {Case{40, 40, 0}, Case{40, 0, 1}, Case{40, 10, 0.75f}, Case{40, 100, -1.5f},
                         Case{0, 100, 0}, Case{-5, 3, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.maxDistance << " " << c.distance);
        EXPECT_FLOAT_EQ(game::SliderRacingCtrl::Progress(c.maxDistance, c.distance), c.value);
    }

    // Chosen beyond the twelve icons below, so the player's slider begins with a ball that has no
    // picture.
    engine::Preferences::SetInt("BallIndex", 36);
    // A map of three rivals.
    racing_->listMaps.push_back(game::ListMap{Paths("Recordings/Test/race_", 3)});
    InitRace(1);
    auto panel = GameObject::Create("RaceSliders", nullptr, std::make_unique<engine::RectTransform>());
    // The panel stays inactive until its icons and sliders are filled in, so that they are
    // complete when it comes to life.
    panel->SetActive(false);
    auto ctrl = panel->AddComponent<game::SliderRacingCtrl>();
    ctrl->ballspritelist = {"BallAvatarClassic", "BallAvatarEmber",  "BallAvatarLagoon", "BallAvatarMeadow",
                            "BallAvatarDusk",    "BallAvatarCandy",  "BallAvatarFrost",  "BallAvatarHoney",
                            "BallAvatarComet",   "BallAvatarNebula", "BallAvatarAurora", "BallAvatarRuby"};
    std::vector<Ref<game::SliderRacingSort>> sorts;
    // A full set of six is built even for three rivals: sliders 0 to 4 belong to rivals and slider
    // 5 to the player, so 3 and 4 have nobody to show.
    for (int i = 0; i < 6; ++i) {
        auto g = GameObject::Create("Slider" + std::to_string(i), &panel->transform(),
                                    std::make_unique<engine::RectTransform>());
        ctrl->sliderlist.push_back(g->AddComponent<engine::Slider>());
        auto icon = GameObject::Create("Icon", &g->transform(), std::make_unique<engine::RectTransform>());
        auto sort = g->AddComponent<game::SliderRacingSort>();
        sort->ballimage = icon->AddComponent<engine::Image>();
        sorts.push_back(sort);
    }
    panel->SetActive(true);
    Frame();
    EXPECT_EQ(ctrl->racing, racing_);
    EXPECT_EQ(ctrl->ballgirolist, racing_->racingballs);
    // The player stands at z = 0, so the whole way is 100 and the values below are plain
    // hundredths.
    EXPECT_FLOAT_EQ(racing_->maxDistance, 100);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto& slider = ctrl->sliderlist[static_cast<size_t>(i)];
        EXPECT_EQ(slider->gameObject().activeSelf(), i < 3 || i == 5) << "the map fields three rivals";
        EXPECT_EQ(slider->value(), 0) << "everyone at the start";
        if (i < 3) {
            const int id = racing_->ballBehaviourCustoms[static_cast<size_t>(i)]->ballGyroCustom->ballIndex;
            EXPECT_EQ(sorts[static_cast<size_t>(i)]->ballindex, id);
            // A rival can wear a ball numbered beyond the twelve icons. Its number is still
            // compared above, but there is no sprite to look up.
            if (id < 12) {
                EXPECT_EQ(sorts[static_cast<size_t>(i)]->ballimage->sprite(),
                          ctrl->ballspritelist[static_cast<size_t>(id)]);
            }
        }
    }
    EXPECT_EQ(sorts[5]->ballindex, 36) << "the ball chosen in the shop";
    EXPECT_FALSE(sorts[5]->ballimage->enabled()) << "a ball without an icon shows none";

    // Slider i follows entry i of the creation-order list; the player's is the last slider.
    const auto& entries = racing_->ListBalls();
    entries[1]->distance = 25;
    entries[3]->distance = 0;  // the player
    // Changing the number by hand shows that the icon is looked up again on a later frame, and
    // that an image switched off for lack of an icon comes back on.
    sorts[5]->ballindex = 2;
    // Neither Play nor SetIsPlaying was called, and the distances written by hand have to last
    // through this frame: 25 of 100 left gives 0.75, and 0 left gives 1.
    Frame();
    EXPECT_FLOAT_EQ(ctrl->sliderlist[1]->value(), 0.75f);
    EXPECT_FLOAT_EQ(ctrl->sliderlist[5]->value(), 1);
    EXPECT_EQ(sorts[5]->ballimage->sprite(), "BallAvatarLagoon");
    EXPECT_TRUE(sorts[5]->ballimage->enabled());
    // A course shorter than the distance an entry starts with: below 0, shown as the minimum.
    racing_->maxDistance = 40;
    entries[0]->distance = 100;
    Frame();
    // Progress gives (40 - 100) / 40 = -1.5 here, and the slider holds it at its lower end.
    EXPECT_EQ(ctrl->sliderlist[0]->value(), 0);
}

TEST_F(RaceRivalsTest, ClearDataGivesTheSkinsBackAndEmptiesTheRaceButItsCreationList) {
    InitRace();
    Frame();
    racing_->Play();
    Steps(5);
    // The references are copied before clearing, because ClearData empties the lists they come
    // from.
    std::vector<Ref<GameObject>> parts, rivals = racing_->racingballs;
    for (const auto& r : racing_->ballBehaviourCustoms)
        for (const auto& p :
             {r->ballGyroCustom->objBody, r->ballGyroCustom->objCore, r->ballGyroCustom->objTire})
            parts.push_back(p);
    racing_->ClearData();
    EXPECT_TRUE(racing_->racingballs.empty());
    EXPECT_TRUE(racing_->ballBehaviourCustoms.empty());
    EXPECT_TRUE(racing_->listBalls.empty());
    EXPECT_FALSE(racing_->ischekc);
    EXPECT_EQ(racing_->ListBalls().size(), 6u) << "kept until the next set-up";
    // The rivals are gone only after a frame, so their references are tested behind it. Parts
    // still attached to a rival would have gone with it.
    Frame();
    for (const auto& r : rivals) EXPECT_FALSE(r);
    for (const auto& p : parts) {
        ASSERT_TRUE(p) << "a skin part outlives its rival";
        // Having no parent shows that the part was detached from its rival, and being inactive
        // keeps it out of view until it is used again.
        EXPECT_EQ(p->transform().parent(), nullptr);
        EXPECT_FALSE(p->activeSelf());
    }
}

// The set-up's answers to a map it cannot field five rivals for: as many rivals as it has usable
// recordings, each unusable one logged by name and the shortfall logged once.
TEST_F(RaceRivalsTest, AMapWithFewOrUnusableRecordingsRacesTheRivalsItCanField) {
    // Well-formed but without a single frame, while the next one breaks off in the middle of an
    // element. Both exist on disk and are logged as holding no frames; a path without a file is
    // logged as unreadable instead.
    testing_support::WriteRecording(content_->root(), "Recordings/Test/empty",
                                    "<GameRecord><BallData></BallData><TouchData/></GameRecord>");
    testing_support::WriteRecording(content_->root(), "Recordings/Test/broken", "<GameRecord><BallData>");
    struct Case {
        const char* name;
        std::vector<std::string> listed;
        size_t rivals;
        std::vector<std::string> errors;
    };
    // In the third case, keeping the first five drawn and then dropping the bad ones could leave
    // three rivals. Four rivals and both errors are expected on every run, so an unusable
    // recording must not use up a place and the draw has to go on through the list.
    const std::vector<Case> cases = {
        {"three listed", Paths("Recordings/Test/race_", 3), 3, {}},
        {"two missing of five",
         {"Recordings/Test/race_1", "Recordings/Test/gone_a", "Recordings/Test/race_2",
          "Recordings/Test/gone_b", "Recordings/Test/race_3"},
         3,
         {"rival recording 'Recordings/Test/gone_a' cannot be read",
          "rival recording 'Recordings/Test/gone_b' cannot be read"}},
        {"one without frames and one broken of six",
         {"Recordings/Test/race_1", "Recordings/Test/empty", "Recordings/Test/race_2",
          "Recordings/Test/broken", "Recordings/Test/race_3", "Recordings/Test/race_4"},
         4,
         {"rival recording 'Recordings/Test/empty' holds no frames",
          "rival recording 'Recordings/Test/broken' holds no frames"}},
        {"none listed", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the messages and the count below belong to this set-up
        // alone.
        log_.Clear();
        racing_->listMaps = {game::ListMap{c.listed}};
        InitRace();
        EXPECT_EQ(racing_->ballBehaviourCustoms.size(), c.rivals);
        // The extra entry is the player, who is listed even when no rival could be fielded.
        EXPECT_EQ(racing_->ListBalls().size(), c.rivals + 1);
        // With three rivals the player reads "4th", and with none "1st".
        EXPECT_EQ(racing_->GetPosStringRacing(), kLabels[c.rivals]) << "the player waits behind the rivals";
        for (const std::string& e : c.errors) EXPECT_TRUE(log_.ContainsSubstring(e)) << e;
        const std::string n = std::to_string(c.rivals);
        EXPECT_EQ(
            log_.Count("RacingControl: map 0 has " + n + " usable rival recordings of 5: " + n + " rivals"),
            1u);
        racing_->Play();
        Steps(3);
        // The rivals that were fielded must run normally despite the shortfall. For the case
        // without rivals this loop has nothing to check.
        for (const auto& r : racing_->ballBehaviourCustoms) EXPECT_TRUE(r->isPlaying);
        racing_->ClearData();
        Frame();
    }
    log_.Clear();
    // The list holds only map 0 by now, so 4 lies beyond its end. That is answered with a message
    // of its own, unlike a map that is present but lists nothing.
    InitRace(4);
    EXPECT_TRUE(log_.Contains("RacingControl: no rival recordings listed for map 4; no rivals"));
    EXPECT_TRUE(racing_->ballBehaviourCustoms.empty());
}

TEST_F(RaceRivalsTest, BananaRivalsCarryGeneratedNamesAndAreNeverRanked) {
    manager_->gameType = GameType::banana;
    auto names = GameObject::Create("NameGenerator")->AddComponent<game::NameGenerator>();
    // The generator is prepared before the banana set-up, which takes the rivals' names from it.
    names->Init();
    auto banana = GameObject::Create("BananaModeMananger")->AddComponent<game::BananaModeMananger>();
    banana->objBallRace = engine::TemplateRef("Prefabs/RivalBall");
    // Map 0 is left empty and the recordings sit at map 1, so five rivals also show that the map
    // number passed to Init is respected.
    banana->listMaps = {game::ListMap{}, game::ListMap{Paths("Recordings/Test/race_", 7)}};
    // A race left set up must not rank the banana rivals.
    InitRace();
    banana->Init(&start_->transform(), 1);
    ASSERT_EQ(banana->bananaBall.size(), 5u);
    EXPECT_EQ(Recordings(banana->BallBehaviourCustoms()).size(), 5u);
    std::vector<std::string> given;
    for (const auto& r : banana->BallBehaviourCustoms()) {
        const std::string name = Board(*r);
        // Two capitalised words with a single space between them. A rank label such as "1st"
        // cannot match.
        EXPECT_THAT(name, testing::MatchesRegex("[A-Z][^ ]+ [A-Z][^ ]+"));
        given.push_back(name);
        ExpectNear(r->transform().position(), {0, 0.5f, 1});
    }
    banana->Play();
    // Thirty steps are well short of the shortest recording of 80 frames, so the rivals are all
    // expected to be still running.
    Steps(30);
    for (size_t k = 0; k < given.size(); ++k) {
        const auto& r = banana->BallBehaviourCustoms()[k];
        EXPECT_TRUE(r->isPlaying);
        EXPECT_GT(r->recordFrame, 0);
        // The leftover race has had thirty steps to write a rank over these boards, so comparing
        // with the names read earlier shows that it did not.
        EXPECT_EQ(Board(*r), given[k]) << "no rank over the name";
    }
    // Collected before ClearData empties the list. The bodies stand in for the skins, which must
    // outlive their rivals here just as in the race.
    std::vector<Ref<GameObject>> parts;
    for (const auto& r : banana->BallBehaviourCustoms()) parts.push_back(r->ballGyroCustom->objBody);
    banana->ClearData();
    EXPECT_TRUE(banana->bananaBall.empty());
    EXPECT_TRUE(banana->BallBehaviourCustoms().empty());
    Frame();
    for (const auto& p : parts) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->transform().parent(), nullptr);
        EXPECT_FALSE(p->activeSelf());
    }
}
