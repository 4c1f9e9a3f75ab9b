/*
 * Ranks the player and the rivals by their distance to the finish while a race runs. Init spawns
 * the rivals and makes one entry per ball, and Update then measures, sorts and relabels in that
 * order. An entry refers to its ball by index: a rival's place in ballBehaviourCustoms, or -1 for
 * the player. The two entry lists share the same objects in different orders, so a measurement
 * shows in both.
 */
#include "game/play/RacingControl.h"

#include "engine/core/Registry.h"
#include "game/core/GameManager.h"
#include "game/play/BallBehaviour.h"
#include "game/play/BallBehaviourCustom.h"
#include "game/play/BallGiro.h"
#include "game/play/RivalSpawner.h"

namespace game {

namespace {
// Copies the values out of the shared entries, so the registry's reader gets a snapshot. Entries
// must not be null.
std::vector<ListBall> Copies(const std::vector<std::shared_ptr<ListBall>>& list) {
    std::vector<ListBall> out;
    out.reserve(list.size());
    for (const auto& e : list) out.push_back(*e);
    return out;
}
}  // namespace

void RacingControl::RegisterType() {
    using R = RacingControl;
    engine::Registry::Register<R>("RacingControl")
        .Field("maxDistance", &R::maxDistance)
        .Field("objBallRace", &R::objBallRace)
        .Field("racingballs", &R::racingballs)
        .Field("ballBehaviourCustoms", &R::ballBehaviourCustoms)
        .Field("indexMap", &R::indexMap)
        .Field("listMaps", &R::listMaps)
        .Field("stringIndex", &R::stringIndex)
        .ReadOnly("listBalls", &R::SortedEntries)
        .ReadOnly("listBalls_2", &R::CreationEntries)
        .Field("ischekc", &R::ischekc)
        .Field("dis", &R::dis)
        // What the race result would read now.
        .ReadOnly("posRacing", &R::GetPosRacing)
        .ReadOnly("posStringRacing", &R::GetPosStringRacing)
        .Method("Play", &R::Play)
        .Method("ClearData", &R::ClearData)
        .Method("ChangeText", &R::ChangeText)
        .Method("UpdatePos", &R::UpdatePos);
}

std::vector<ListBall> RacingControl::SortedEntries() const {
    return Copies(listBalls);
}

std::vector<ListBall> RacingControl::CreationEntries() const {
    return Copies(listBalls_2);
}

void RacingControl::Init(engine::Transform* trs, int indexMap_) {
    dis = true;
    indexMap = indexMap_;
    // Spawn appends, so rivals from this call begin at the former size. With an empty list and
    // five rivals made, the entries get 0 to 4 and then -1; if no rival can be made, the player's
    // entry stands alone.
    const size_t before = ballBehaviourCustoms.size();
    RivalSpawner::Spawn("RacingControl", objBallRace, listMaps, indexMap, trs, racingballs,
                        ballBehaviourCustoms);
    // One entry per rival made, in creation order, then the player's; all not yet measured.
    listBalls.clear();
    for (size_t k = before; k < ballBehaviourCustoms.size(); ++k)
        listBalls.push_back(std::make_shared<ListBall>(ListBall{static_cast<int>(k), 100.0f, false}));
    listBalls.push_back(std::make_shared<ListBall>(ListBall{-1, 100.0f, false}));
    // Copied before the sort to keep the creation order. Only the pointers are copied, so sorting
    // one list leaves the order of the other alone.
    listBalls_2 = listBalls;
    ListBall::Sort(listBalls);
    ischekc = true;
    ChangeText();
}

void RacingControl::Play() {
    for (const auto& rival : ballBehaviourCustoms)
        if (rival) rival->Play();
}

// With the ranking emptied, GetPosRacing falls back to 0, so a result that needs the player's rank
// has to read it before this call.
void RacingControl::ClearData() {
    RivalSpawner::Clear(racingballs, ballBehaviourCustoms);
    listBalls.clear();
    ischekc = false;
}

void RacingControl::OnDisable() {
    // Measured again once the component runs again.
    dis = true;
}

void RacingControl::Update() {
    auto manager = GameManager::Instance();
    // One measurement per request: Init and OnDisable raise the flag, and the next Update clears
    // it. Without a manager or a ball, maxDistance keeps its former value.
    if (dis) {
        auto ball = BallBehaviour::GetInstance();
        if (manager && ball) maxDistance = manager->GetDistanceToFinish(ball->transform());
        dis = false;
    }
    if (ischekc && manager && manager->gameType == GameType::racing && !listBalls.empty() &&
        !listBalls_2.empty()) {
        // Sorting comes first because ChangeText takes each label from the entry's place in
        // listBalls.
        UpdatePos();
        ChangeText();
    }
}

void RacingControl::UpdatePos() {
    auto manager = GameManager::Instance();
    if (!manager) return;
    auto ball = BallBehaviour::GetInstance();
    for (const auto& entry : listBalls) {
        // Stays null when the ball is missing, but then running is false as well, so the
        // dereference below is not reached.
        const engine::Transform* at = nullptr;
        bool running = false;
        if (entry->index < 0) {
            running = ball && ball->IsPlaying();
            if (ball) at = &ball->transform();
        } else if (static_cast<size_t>(entry->index) < ballBehaviourCustoms.size()) {
            const auto& rival = ballBehaviourCustoms[static_cast<size_t>(entry->index)];
            running = rival && rival->IsPlaying();
            if (rival) at = &rival->transform();
        }
        // True for any ball that is not playing, so also before the start. Such a ball keeps its
        // last measured distance, or the initial 100 if it never ran.
        entry->isFinish = !running;
        if (running) entry->distance = manager->GetDistanceToFinish(*at);
    }
    // Sorted once all entries are measured, so the order never mixes distances of this frame and
    // the last.
    ListBall::Sort(listBalls);
}

std::string RacingControl::Label(size_t rank) const {
    return rank < stringIndex.size() ? stringIndex[rank] : std::string();
}

// The player's label goes to the BallGiro instance and a rival's to the rival itself. Balls that
// no longer exist are passed over but still hold their rank.
void RacingControl::ChangeText() {
    for (size_t k = 0; k < listBalls.size(); ++k) {
        const int index = listBalls[k]->index;
        if (index < 0) {
            if (auto giro = BallGiro::GetInstance()) giro->ChangeText(Label(k));
        } else if (static_cast<size_t>(index) < ballBehaviourCustoms.size()) {
            if (const auto& rival = ballBehaviourCustoms[static_cast<size_t>(index)])
                rival->ChangeText(Label(k));
        }
    }
}

// The rank is the place of the entry with index -1: for the order 2, -1, 0 the result is 1 and the
// label is stringIndex[1]. A result of 0 can mean first place or no race.
int RacingControl::GetPosRacing() const {
    for (size_t k = 0; k < listBalls.size(); ++k)
        if (listBalls[k]->index == -1) return static_cast<int>(k);
    return 0;
}

std::string RacingControl::GetPosStringRacing() const {
    for (size_t k = 0; k < listBalls.size(); ++k)
        if (listBalls[k]->index == -1) return Label(k);
    return std::string();
}

}  // namespace game
