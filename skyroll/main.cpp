// The skyroll program: the game on the engine, playing in a window where there is a display.
// It lives apart from game/ because it is where the game meets the window frontend, which game
// code never includes.
#include "engine/app/Application.h"
#include "frontend/OpenWindow.h"
#include "game/GameModule.h"

int main(int argc, char** argv) {
    return engine::app::Main(argc, argv,
                             engine::app::Game{game::RegisterComponents, nullptr, SKYROLL_CONTENT_DIR,
                                               SKYROLL_GENERATED_CONTENT_DIR},
                             frontend::OpenWindow);
}
