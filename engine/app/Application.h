#pragma once
// Application: what game code asks of the running program (quit, data folder, frame rate,
// screen sleep) and the entry point that runs a game.
#include <functional>
#include <string>

#include "engine/app/Frontend.h"
#include "engine/app/Options.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

class Application {
  public:
    static void Quit();
    static bool quitRequested();
    static const std::string& persistentDataPath();
    static bool isHeadless();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    // Screen sleep time-out in seconds; -1 is "never sleep" (a window keeps the screen awake).
    static int sleepTimeout();
    static void setSleepTimeout(int seconds);

    // Used by the driver.
    static void SetRun(const std::string& dataPath, bool headless);
    static void ResetQuit();
};

namespace app {

// What a game gives the driver: its component registration and its start (load the first scene).
struct Game {
    std::function<void()> registerComponents;
    // Starts the game; by default the driver loads scene 0 of the build list.
    std::function<void(const Options&)> start;
    // The packaged content folder used when --content is not given.
    std::string contentDir;
    // Content the build makes, searched after the content folder (also after --content's).
    std::string generatedContentDir;
    // Headless runs only: called once the driver is installed, before the first scene loads, with
    // the run's script (an empty one when none was given), to which a player program in the same
    // process may append the input it makes as the run plays.
    std::function<void(ScriptedInput& script)> attachScript;
};

// Parses the command line and runs the game; returns the process exit code. With a window
// frontend the game plays in a window where a display is available (headless otherwise, or
// with --headless).
int Main(int argc, char** argv, const Game& game, const FrontendFactory& openWindow = {});

// Runs an already parsed command line (tests call this directly).
int Run(const Options& options, const Game& game, const FrontendFactory& openWindow = {});

}  // namespace app
}  // namespace engine
