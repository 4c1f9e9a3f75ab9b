#pragma once
// GameState: the state of a run, held by Game. GameMode: a label of the run that nothing reads.
namespace game {

enum class GameState {
    NoGame = -1,
    CanceledSpawn = 1,
    WillSpawn = 2,
    LevelLoading = 11,
    LevelReady = 12,
    Playing = 21,
    ReadyToStart = 22,
    ReadyToContinue = 23,
    Paused = 24,
    Finished = 25,
    SpawningForStart = 26,
    SpawningForRestart = 27,
    SpawningForReset = 28,
};

enum class GameMode { Unknown = -1, Normal = 1, NormalWildcard = 2 };

}  // namespace game
