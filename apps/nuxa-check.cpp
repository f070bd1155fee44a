// The checking game: re-plays a ranked round's record for the backend and prints its summary
// line, as `nuxa-star --check FILE` does, built without what a check never uses: no window, no
// sound, no drawing and none of their libraries (apps/check/ stands in for the few calls into
// them that the game's code holds), so that a check starts in a fraction of the time.
//
//   nuxa-check --check FILE    the summary line on stdout (exit 2 for a record that is refused)
//   nuxa-check --build-id      the build id of the records it re-plays
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/app/App.h"
#include "engine/app/AppState.h"
#include "engine/app/Engine.h"
#include "engine/app/EngineRecords.h"
#include "engine/app/StandardSystems.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/SceneManager.h"
#include "engine/input/RoundRecord.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Sigpipe.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/time/Time.h"
#include "game/scenes/GameScenes.h"

namespace {

using namespace nuxa;

// The re-play of nuxa-star's main loop for a record: the same systems in the same order, the
// same frames on the virtual clock and the null renderer, the same summary.
int Check(int argc, char** argv) {
    IgnoreSigpipe();
    App::Parsed parsed = App::ParseCommandLine(argc, argv);
    if (parsed.exitNow) return *parsed.exitNow;
    if (!parsed.options.checking) return detail::BadArguments("nuxa-check re-plays a record: --check FILE");
    detail::AppState& state = detail::RunState();
    state = detail::AppState{};
    state.options = parsed.options;
    AppOptions& options = state.options;
    state.summary.mode = options.mode;
    state.summary.level = options.level;

    detail::ReplayFolder folder;
    std::string error;
    std::unique_ptr<RoundRecordReader> replay = RunRecords::PrepareReplay(options, error);
    if (!replay) return detail::BadArguments(error);
    folder.path = options.dataDir;
    // The folder goes with the check: nothing in it needs to reach the disk.
    AtomicFile::durable = false;
    options.backend = "embedded";
    options.settings.clear();

    Log::SetEcho(false);
    Log::SetFile(options.dataDir / "nuxa-star.log");
    Application::SetPersistentDataPath(options.dataDir);
    Application::SetHeadless(true);
    Application::ResetQuitRequest();
    AppLifecycle::Reset();
    PlayerPrefs::Open(options.dataDir);

    auto engine = std::make_unique<Engine>(options.seed);
    RegisterGameScenes(engine->Scenes());
    if (!engine->Scenes().IsRegistered(options.scene))
        return detail::BadArguments("the record's scene \"" + options.scene + "\" is not one of the game's");
    Application::SetScreenSize(options.windowWidth, options.windowHeight);
    NullRenderer nullRenderer(options.windowWidth, options.windowHeight);
    Sprites::SetRenderer(&nullRenderer);
    AudioDevice::Install(nullptr);

    const auto& recorded = replay->Record().options;
    const bool hadScript = recorded.count("script") && !recorded.at("script").empty();
    engine->AddSystem<RoundReplayer>(std::move(replay), hadScript ? 0 : 1);
    AddStandardSystems(*engine);
    engine->Scenes().LoadSceneImmediately(options.scene);

    while (true) {
        if (options.frames && engine->Frames() >= *options.frames) break;
        if (options.seconds && engine->TimelineSeconds() >= *options.seconds - Time::kEpsilon) break;
        if (Application::IsQuitRequested() || state.ending || engine->Halted()) break;
        const double dt = options.seconds
                              ? std::clamp((*options.seconds - engine->TimelineSeconds()) / engine->Pace(), 0.0, options.dt)
                              : options.dt;
        engine->Step(dt);
    }
    AppLifecycle::NotifyQuitting();
    Log::Info("APP: replay ended at tick " + std::to_string(engine->Ticks()));
    std::printf("%s\n",
                App::SummaryLine(engine->Scenes().ActiveSceneName(), engine->Frames(), Time::realtimeExact).c_str());
    std::fflush(stdout);
    engine.reset();
    AudioDevice::Install(nullptr);
    Sprites::SetRenderer(nullptr);
    Sprites::Clear();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Check(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nuxa-star: internal error: %s\n", e.what());
        return nuxa::detail::kInternalError;
    }
}
