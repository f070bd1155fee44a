// The game: a window (or a headless run) with the game's scenes. See App for the command line.
#include <cstdio>

#include "engine/app/App.h"
#include "engine/app/EngineRecords.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Sigpipe.h"
#include "game/app/DirectStart.h"
#include "game/core/MetaData.h"
#include "game/online/BackendLink.h"
#include "game/scenes/GameScenes.h"

namespace {

int Start(int argc, char** argv) {
    nuxa::IgnoreSigpipe();
    // A round started directly must name a mode and level the game has, before anything starts.
    const nuxa::App::Parsed parsed = nuxa::App::ParseCommandLine(argc, argv);
    if (parsed.exitNow) return *parsed.exitNow;
    if (auto problem = nuxa::DirectStart::Check(parsed.options)) {
        std::fprintf(stderr, "nuxa-star: %s\n", problem->c_str());
        return 2;
    }
    if (auto problem = nuxa::BackendLink::Check(parsed.options)) {
        std::fprintf(stderr, "nuxa-star: %s\n", problem->c_str());
        return 2;
    }
    // The installation id signs in to the player's account; records are shared.
    nuxa::RunRecords::LeaveOutOfRecords(nuxa::MetaData::ConstVariable::FilesSetting::INSTALLATION);
    return nuxa::App::Main(argc, argv, nuxa::RegisterGameScenes);
}

}  // namespace

int main(int argc, char** argv) {
    return nuxa::platform::EndOfMain(Start(argc, argv));
}
