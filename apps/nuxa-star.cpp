// The game: a window (or a headless run) with the game's scenes. See App for the command line.
#include "engine/app/App.h"
#include "game/scenes/GameScenes.h"

int main(int argc, char** argv) {
    return nuxa::App::Main(argc, argv, nuxa::RegisterGameScenes);
}
