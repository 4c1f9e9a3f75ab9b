/*
 * Hands the command line and component registration to the engine's main loop entry.
 */
#include "engine/app/Application.h"
#include "game/GameModule.h"

int main(int argc, char** argv) {
    return engine::app::Main(argc, argv,
                             engine::app::Game{game::RegisterComponents, nullptr, SKYROLL_CONTENT_DIR});
}
