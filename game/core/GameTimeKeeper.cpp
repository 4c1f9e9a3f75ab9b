/*
 * Keeps elapsed time as a banked part, sessionTimeKeep, plus, while running, the stretch since
 * sessionTimeStart. StartTimer stamps the start of a stretch, StopTimer adds it to the bank, and
 * the readings add it on the fly without banking it. Nothing here polls the clock, so the limit
 * takes effect when the timer is stopped or read, and a reading can therefore change the state.
 * Formatting goes from ToString through the split GetTimer to the float one, which makes them
 * share that effect.
 */
#include "game/core/GameTimeKeeper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/device/NumberFormat.h"
#include "engine/time/Time.h"
#include "game/core/StaticState.h"
#include "game/core/Utils.h"

namespace game {

namespace {

struct KeeperState {
    engine::Ref<GameTimeKeeper> instance;
    engine::Ref<engine::GameObject> parentObject;
};

float Now() {
    return engine::Time::realtimeSinceStartup();
}

}  // namespace

void GameTimeKeeper::RegisterType() {
    engine::Registry::Enum<TimerState>("TimerState", {{"hitlimit", TimerState::hitlimit},
                                                      {"reset", TimerState::reset},
                                                      {"running", TimerState::running},
                                                      {"paused", TimerState::paused}});
    engine::Registry::Register<GameTimeKeeper>("GameTimeKeeper")
        .Field("gameTimeLimit", &GameTimeKeeper::gameTimeLimit)
        .Field("sessionTimerState", &GameTimeKeeper::sessionTimerState)
        .Field("sessionTimeKeep", &GameTimeKeeper::sessionTimeKeep)
        .Field("sessionTimeStart", &GameTimeKeeper::sessionTimeStart)
        .Method("ResetTimer", &GameTimeKeeper::ResetTimer)
        .Method("StartTimer", &GameTimeKeeper::StartTimer)
        .Method("StopTimer", &GameTimeKeeper::StopTimer);
}

// The cached component is returned while its reference holds; otherwise the object is looked up by
// name before one is created, and the same is done for the component, so a keeper placed in the
// scene keeps its own settings.
engine::Ref<GameTimeKeeper> GameTimeKeeper::GetInstance() {
    KeeperState& s = StaticState<KeeperState>();
    if (s.instance) return s.instance;
    s.parentObject = engine::GameObject::Find("GameTimeKeeper");
    if (!s.parentObject) s.parentObject = engine::GameObject::Create("GameTimeKeeper");
    s.instance = s.parentObject->GetComponent<GameTimeKeeper>();
    if (!s.instance) s.instance = s.parentObject->AddComponent<GameTimeKeeper>();
    return s.instance;
}

void GameTimeKeeper::ResetTimer() {
    sessionTimeKeep = 0.0f;
    sessionTimeStart = 0.0f;
    sessionTimerState = TimerState::reset;
}

void GameTimeKeeper::StartTimer() {
    // A start while running would restamp sessionTimeStart and lose the stretch not yet banked;
    // from hitlimit only ResetTimer leads back to a start.
    if (sessionTimerState != TimerState::reset && sessionTimerState != TimerState::paused) return;
    sessionTimerState = TimerState::running;
    sessionTimeStart = Now();
}

void GameTimeKeeper::StopTimer() {
    if (sessionTimerState != TimerState::running) return;
    sessionTimerState = TimerState::paused;
    // Stretches add up and the pauses between them do not count: started at 100 and stopped at 130
    // banks 30, started again at 200 and stopped at 215 gives 45.
    sessionTimeKeep += Now() - sessionTimeStart;
    // Strictly greater, so a total exactly at the limit stays paused and can be started again.
    if (sessionTimeKeep > gameTimeLimit) {
        sessionTimerState = TimerState::hitlimit;
        sessionTimeKeep = gameTimeLimit;
    }
}

bool GameTimeKeeper::IsStarted() const {
    return sessionTimerState != TimerState::reset;
}

float GameTimeKeeper::GetTimer(int decimals) {
    float value = sessionTimeKeep;
    // The bank is left alone here, so reading again in the same stretch does not count it twice.
    if (sessionTimerState == TimerState::running) value += Now() - sessionTimeStart;
    if (value > gameTimeLimit) {
        sessionTimerState = TimerState::hitlimit;
        sessionTimeKeep = gameTimeLimit;
        value = gameTimeLimit;
    }
    return Vesmaro::Utils::RoundFloat(value, decimals);
}

void GameTimeKeeper::GetTimer(int& minutes, int& seconds, int& hundreds) {
    Vesmaro::Utils::GetSplitedTime(GetTimer(2), minutes, seconds, hundreds);
}

std::string GameTimeKeeper::ToString() {
    int minutes = 0, seconds = 0, hundreds = 0;
    GetTimer(minutes, seconds, hundreds);
    using engine::device::FormatInteger;
    return FormatInteger(minutes, 2) + ":" + FormatInteger(seconds, 2) + "." + FormatInteger(hundreds, 2);
}

}  // namespace game
