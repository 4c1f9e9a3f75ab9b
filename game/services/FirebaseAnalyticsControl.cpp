/*
 * Turns analytics events into debug lines, one call giving at most one line, with the arguments in
 * the order they were passed. The enums are registered along with the class, and EnumName supplies
 * their text for the lines. Only the level status event depends on isReady; the other operations
 * write whatever its value. Nothing is stored between calls, so an event that is not written is
 * gone.
 */
#include "game/services/FirebaseAnalyticsControl.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/core/EnumName.h"

namespace game {

void FirebaseAnalyticsControl::RegisterType() {
    // The strings repeat the enumerators' spelling. An enumerator added in the header needs its
    // pair here too.
    engine::Registry::Enum<LevelEndStatus>("LevelEndStatus",
                                           {{"win", LevelEndStatus::win}, {"die", LevelEndStatus::die}});
    engine::Registry::Enum<LevelType>("LevelType", {{"normal", LevelType::normal},
                                                    {"race", LevelType::race},
                                                    {"super_bonus", LevelType::super_bonus},
                                                    {"rnd_level", LevelType::rnd_level},
                                                    {"banana", LevelType::banana}});
    // The ball and world map actions run in parallel, with the same numbers from open = 0 to close
    // = 5, but they are separate enum classes and cannot be passed for one another.
    engine::Registry::Enum<BallFeatureAction>("BallFeatureAction",
                                              {{"open", BallFeatureAction::open},
                                               {"show_ball", BallFeatureAction::show_ball},
                                               {"select_ball", BallFeatureAction::select_ball},
                                               {"buy_ball", BallFeatureAction::buy_ball},
                                               {"unlock_ball", BallFeatureAction::unlock_ball},
                                               {"close", BallFeatureAction::close}});
    using W = WorldmapFeatureAction;
    engine::Registry::Enum<W>("WorldmapFeatureAction", {{"open", W::open},
                                                        {"show_Worldmap", W::show_Worldmap},
                                                        {"select_Worldmap", W::select_Worldmap},
                                                        {"buy_Worldmap", W::buy_Worldmap},
                                                        {"unlock_Worldmap", W::unlock_Worldmap},
                                                        {"close", W::close}});
    // Only the field and the two methods listed here are registered. The events that take enums
    // are called from C++ with typed arguments.
    engine::Registry::Register<FirebaseAnalyticsControl>("FirebaseAnalyticsControl")
        .Field("isReady", &FirebaseAnalyticsControl::isReady)
        .Method("CallEndSS", &FirebaseAnalyticsControl::CallEndSS)
        .Method("LogEventPlayMiniMap", &FirebaseAnalyticsControl::LogEventPlayMiniMap);
}

void FirebaseAnalyticsControl::CallEndSS() {
    engine::log::DebugText("FirebaseAnalyticsControl.CallEndSS()");
}

void FirebaseAnalyticsControl::LogEventLevelStatus(int level, LevelEndStatus status, LevelType type,
                                                   int countBall) {
    // A level that ends before isReady is set is dropped, not queued, so setting the flag later
    // does not bring its event back.
    if (!isReady) return;
    engine::log::DebugText("FirebaseAnalyticsControl.LogEventLevelStatus(" + std::to_string(level) + ", " +
                           EnumName(status) + ", " + EnumName(type) + ", " + std::to_string(countBall) + ")");
}

// Written without looking at isReady, unlike the level status event.
void FirebaseAnalyticsControl::LogEventPlayMiniMap(int mini) {
    engine::log::DebugText("FirebaseAnalyticsControl.LogEventPlayMiniMap(" + std::to_string(mini) + ")");
}

// The id goes out as given, with no range check; the same holds for the world map event below.
void FirebaseAnalyticsControl::LogEventBallFeature(BallFeatureAction action, int id) {
    engine::log::DebugText("FirebaseAnalyticsControl.LogEventBallFeature(" + EnumName(action) + ", " +
                           std::to_string(id) + ")");
}

void FirebaseAnalyticsControl::LogEventWorldmapFeature(WorldmapFeatureAction action, int id) {
    engine::log::DebugText("FirebaseAnalyticsControl.LogEventWorldmapFeature(" + EnumName(action) + ", " +
                           std::to_string(id) + ")");
}

}  // namespace game
