/*
 * Carries one run from the command line to the exit code. Run sets up in a fixed order: options,
 * replay, data folder and its lock, log and preferences, then engine, platform, systems and first
 * scene. It then gives two callbacks to platform::RunFrames: one advances the engine by a frame
 * until a limit, a quit or a closed window ends the run, the other saves, reports and tears down.
 * Both share a Running object that owns what the frames need, along with the process-wide
 * AppState. Main wraps this and turns exceptions into exit code 1.
 */
#include "engine/app/App.h"
#include "engine/app/AppState.h"

#include <signal.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/app/Engine.h"
#include "engine/app/EngineRecords.h"
#include "engine/app/StandardSystems.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/input/RoundRecord.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/sdl_SdlPlatform.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace nuxa {
namespace {

using detail::AppState;
using detail::BadArguments;
using detail::kInternalError;
using detail::ReplayFolder;

AppState& State() {
    return detail::RunState();
}


// Taken during static initialisation, as close to the process start as the program can see.
const auto kProcessStart = std::chrono::steady_clock::now();

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "(none)" : text;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Picks the scene to start with; empty with a message when there is none to pick.
std::string ResolveScene(const SceneManager& scenes, const std::string& asked, std::string& error) {
    // A scene asked for by name is never replaced by a fallback: an unknown name fails with the
    // list of known ones, so a typing error cannot start something else.
    if (!asked.empty()) {
        if (scenes.IsRegistered(asked)) return asked;
        error = "unknown scene \"" + asked + "\"; the scenes are: " + Join(scenes.RegisteredNames());
        return {};
    }
    // Until the start-up scene exists, a plain start plays a round.
    for (const char* fallback : {"Entry", "InGame", "Gallery"}) {
        if (scenes.IsRegistered(fallback)) return fallback;
    }
    error = "there is no scene to start; the scenes are: " + Join(scenes.RegisteredNames());
    return {};
}

// The real time of the coming frame: the clock's in a window, --dt headless, where the last
// frame stops at --seconds so that a run simulates the same ticks at every --dt.
double NextFrameTime(const Engine& engine, const AppOptions& options, const Clock& clock,
                     double& frameStart) {
    if (options.headless) {
        // Without --seconds there is no end to land on, so each frame takes the full --dt.
        if (!options.seconds) return options.dt;
        // What is left is timeline time, while the engine is stepped in real time, hence the
        // division by the pace. With 0.01 s left at pace 0.5 and --dt 0.03, the frame lasts 0.02 s
        // and covers exactly the 0.01 s. The lower bound of 0 keeps a timeline already past the
        // limit from giving a negative step.
        return std::clamp((*options.seconds - engine.TimelineSeconds()) / engine.Pace(), 0.0, options.dt);
    }
    const double now = clock.Now();
    // The first frame has no earlier frame to be measured from, so it counts as one interval at
    // the target rate. Later ones take the time since the previous call, which frameStart carries
    // over.
    const double dt = engine.Frames() == 0 ? 1.0 / Application::TargetFrameRate() : now - frameStart;
    frameStart = now;
    return dt;
}

int Run(int argc, char** argv, const App::SceneRegistration& registerScenes) {
    const auto startedAt = std::chrono::steady_clock::now();
    App::Parsed parsed = App::ParseCommandLine(argc, argv);
    if (parsed.exitNow) return *parsed.exitNow;
    AppState& state = State();
    // Clears the summary and the ending flag; a flag left set would stop the run before its first
    // frame.
    state = AppState{};
    state.options = parsed.options;
    // A reference, not a copy: what the replay branch below changes in state.options is what the
    // rest of the setup and the frames see.
    const AppOptions& options = state.options;
    state.summary.mode = options.mode;
    state.summary.level = options.level;

    // From here a stop signal ends the run through the main loop (or before it), never halfway.
    StopSignals::Install();
    std::unique_ptr<RoundRecordReader> replay;
    auto replayFolder = std::make_unique<ReplayFolder>();
    if (!state.options.replayFile.empty()) {
        std::string error;
        replay = RunRecords::PrepareReplay(state.options, error);
        if (!replay) return BadArguments(error);
        // Set only once the replay is prepared; until then the holder has no path from here. It
        // was declared before the lock and the engine, so on an early return it is destroyed after
        // them.
        replayFolder->path = options.dataDir;
        // A check must never reach a backend named in the record.
        if (state.options.checking) {
            state.options.backend = "embedded";
            state.options.settings.clear();
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    // The folder itself decides, not the error code: one that already exists is fine, and the code
    // only adds detail to the message.
    if (!std::filesystem::is_directory(options.dataDir)) {
        return BadArguments("cannot use the data folder " + options.dataDir.string() +
                            (ec ? ": " + ec.message() : std::string()));
    }
    // Taken before the log and the preferences are opened, so a run that fails to get the lock
    // leaves with exit code 2 before touching either.
    auto folderLock = std::make_unique<DataFolderLock>();  // held until the run has finished
    if (std::string lockError; !folderLock->Take(options.dataDir, lockError)) return BadArguments(lockError);
    if (options.headless && options.summary) Log::SetEcho(false);
    Log::SetFile(options.dataDir / "nuxa-star.log");
    Application::SetPersistentDataPath(options.dataDir);
    Application::SetHeadless(options.headless);
    Application::ResetQuitRequest();
    AppLifecycle::Reset();
    PlayerPrefs::Open(options.dataDir);

    if (!options.headless) SoundSynth::Begin();
    // Headless runs keep the fixed default so that they repeat. A window without --seed uses the
    // clock's count cut to 32 bits, and the recorder notes the value actually used.
    const uint32_t seed =
        options.seedGiven || options.headless
            ? options.seed
            : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::vector<InputCommand> script;
    if (!options.inputScript.empty()) {
        InputScriptResult loaded = InputScript::Load(options.inputScript);
        if (!loaded.ok()) return BadArguments(loaded.error);
        script = std::move(loaded.commands);
    }

    auto engine = std::make_unique<Engine>(seed);
    if (registerScenes) registerScenes(engine->Scenes());
    std::string sceneError;
    const std::string scene = ResolveScene(engine->Scenes(), options.scene, sceneError);
    if (scene.empty()) return BadArguments(sceneError);

    SdlPlatform::Settings settings;
    settings.headless = options.headless;
    // A headless run gets real drawing only when a screenshot was asked for.
    settings.drawHeadless = options.headless && !options.screenshots.empty();
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    auto platform = SdlPlatform::Create(settings);
    if (!platform) {
        std::fprintf(stderr, "nuxa-star: cannot start the platform (see the log)\n");
        return kInternalError;
    }
    auto nullRenderer = std::make_unique<NullRenderer>(options.windowWidth, options.windowHeight);
    // The null renderer stands in when the platform has none that draws. The pointer owns nothing:
    // its target belongs to platform or nullRenderer, and moving those into Running later leaves
    // the address valid.
    Renderer* drawing = platform->DrawingRenderer() ? platform->DrawingRenderer() : nullRenderer.get();

    // Pictures are drawn when first shown (see RenderSystem).
    Sprites::SetRenderer(drawing);

    // A missing sound device does not stop the run. It is expected headless, so it is only a
    // warning in a window.
    if (auto audio = platform->OpenAudio()) {
        AudioDevice::Install(std::move(audio));
    } else {
        AudioDevice::Install(nullptr);
        const char* line = "AUDIO: no sound device, running silent";
        options.headless ? Log::Info(line) : Log::Warning(line);
    }

    // Frame order of the systems: scripted (or replayed) input, input, contacts, tweens, then
    // drawing.
    std::unique_ptr<RoundRecorder> recorder;
    if (replay) {
        const auto& recorded = replay->Record().options;
        const bool hadScript = recorded.count("script") && !recorded.at("script").empty();
        // Read before replay is moved into the replayer on the next line; afterwards the pointer
        // is null.
        const int64_t ticks = replay->Record().ticks;
        engine->AddSystem<RoundReplayer>(std::move(replay), hadScript ? 0 : 1);
        Log::Info("APP: replaying " + options.replayFile + " (" + std::to_string(ticks) + " ticks)");
    } else {
        // Only a run that is not a replay gets a recorder. The end of the run tests for it, so
        // playing a record back does not write a new one.
        recorder = std::make_unique<RoundRecorder>();
        recorder->Record().seed = seed;
        // As the run found the file, without what must not be shared.
        recorder->Record().prefs = PlayerPrefs::TextAtOpenWithout(RunRecords::LeftOut());
        recorder->Record().screenWidth = Application::ScreenWidth();
        recorder->Record().screenHeight = Application::ScreenHeight();
        RunRecords::NoteOptions(recorder->Record(), options, scene);
    }
    if (!options.inputScript.empty()) engine->AddSystem<InputScriptPlayer>(std::move(script));
    AddStandardSystems(*engine);
    // The headless flag decides the second renderer; in a window it is null.
    auto& render = engine->AddSystem<RenderSystem>(*drawing, options.headless ? nullRenderer.get() : nullptr);
    for (const auto& shot : options.screenshots) render.AddScreenshot(shot.path, shot.atSeconds);
    render.SetInterpolation(!options.headless);

    engine->Scenes().LoadSceneImmediately(scene);
    Log::Info("APP: started scene " + scene + " in " + std::to_string(Milliseconds(startedAt)) + " ms");

    // What the frames share; kept until the run has finished (in a page, long after Run returned).
    struct Running {
        // Members are destroyed in reverse order, so the lock is released before the replay folder
        // goes. Keep this member first and the lock right after it.
        std::unique_ptr<ReplayFolder> replayFolder;  // first: removed after everything else
        std::unique_ptr<DataFolderLock> folderLock;
        std::unique_ptr<Engine> engine;
        std::unique_ptr<SdlPlatform> platform;
        std::unique_ptr<NullRenderer> nullRenderer;
        std::unique_ptr<RoundRecorder> recorder;
        RenderSystem* render = nullptr;
        std::set<std::string> modesPlayed;
        RealClock clock;
        double frameStart = 0;
    };
    // Shared because both callbacks hold it; it lives until the last of them is gone, even if Run
    // has returned by then.
    auto run = std::make_shared<Running>();
    run->replayFolder = std::move(replayFolder);
    run->folderLock = std::move(folderLock);
    run->engine = std::move(engine);
    run->platform = std::move(platform);
    run->nullRenderer = std::move(nullRenderer);
    run->recorder = std::move(recorder);
    run->render = &render;
    run->frameStart = run->clock.Now();

    // Returns false to end the run and true to be called again. The state is captured by
    // reference, which stays valid after Run returns because it is the static object, not a local.
    auto frame = [run, &state = state]() {
        const AppOptions& options = state.options;
        Engine& engine = *run->engine;
        if (options.frames && engine.Frames() >= *options.frames) return false;
        // Adding up ticks in floating point can land a hair below the limit; without the tolerance
        // that would cost one more frame.
        if (options.seconds && engine.TimelineSeconds() >= *options.seconds - Time::kEpsilon) return false;
        if (Application::IsQuitRequested() || state.ending || engine.Halted()) return false;
        const double dt = NextFrameTime(engine, options, run->clock, run->frameStart);
        const double from = engine.TimelineSeconds();
        // The stretch of timeline this step is about to cover, so that input gets times inside it.
        // A 2 s stall at pace 0.5 would span 1 s, but the stretch is cut at the most ticks one
        // frame may simulate.
        const double ahead = std::min(dt * engine.Pace(), Engine::kMaxTicksPerFrame * Engine::kTickSeconds);
        if (!run->platform->PumpEvents(from, from + ahead)) {
            Log::Info("APP: the window was closed");
            return false;
        }
        engine.Step(dt);
        // The game can change the mode during the run, so it is collected after each step; the set
        // keeps each mode once for saving the record.
        if (!state.summary.mode.empty()) run->modesPlayed.insert(state.summary.mode);
        if (engine.Frames() == 1) {
            Log::Info("APP: first frame presented " + std::to_string(Milliseconds(kProcessStart)) +
                      " ms after the start");
        }
        return true;
    };

    // The order matters: quitting is announced and the record and screenshots are saved while the
    // engine still exists. The summary follows, so its error count includes errors logged by those
    // steps.
    auto finished = [run, &state = state]() {
        const AppOptions& options = state.options;
        if (const int signal = StopSignals::Received())
            Log::Info(std::string("APP: stopped by ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
        AppLifecycle::NotifyQuitting();
        if (run->recorder) RunRecords::Save(run->recorder->Record(), options, run->modesPlayed, run->engine->Ticks());
        if (App::IsReplay()) Log::Info("APP: replay ended at tick " + std::to_string(run->engine->Ticks()));
        run->render->TakeFinalScreenshots();
        // Read now because the render system belongs to the engine, and run->render dangles once
        // the engine is reset.
        const bool screenshotsFailed = run->render->ScreenshotsFailed() > 0;
        if (options.summary) {
            std::printf("%s\n", App::SummaryLine(run->engine->Scenes().ActiveSceneName(), run->engine->Frames(),
                                                 Time::realtimeExact)
                                     .c_str());
            std::fflush(stdout);
        }

        // Objects first (their sources and sprites), then the sound device and the renderer.
        run->recorder.reset();
        run->engine.reset();
        AudioDevice::Install(nullptr);
        // The sprites must let go of the renderer before the platform is destroyed, since the
        // platform may own it.
        Sprites::SetRenderer(nullptr);
        Sprites::Clear();
        run->platform.reset();
        platform::DataSaved();
        return screenshotsFailed ? kInternalError : 0;
    };
    // Headless runs do not wait for a display, as their frame time comes from --dt and not from a
    // clock.
    return platform::RunFrames(options.headless ? platform::Pace::Fastest : platform::Pace::Display,
                               std::move(frame), std::move(finished));
}

}  // namespace

int App::Main(int argc, char** argv, const SceneRegistration& registerScenes) {
#ifdef __GLIBC__
    // Pictures are drawn on background threads and freed on the main one once they are
    // textures; with an arena per thread, what they leave stays resident in each thread's arena.
    // One arena beside the main thread's keeps a round's peak memory about 1 MB lower.
    mallopt(M_ARENA_MAX, 2);
#endif
    // Errors with a known cause come back from Run as exit codes; only exceptions derived from
    // std::exception are caught here. The message goes to stderr as well because a failure can
    // come before the log file is set.
    try {
        return Run(argc, argv, registerScenes);
    } catch (const std::exception& e) {
        Log::Error(std::string("APP: internal error: ") + e.what());
        std::fprintf(stderr, "nuxa-star: internal error: %s\n", e.what());
        return kInternalError;
    }
}

}  // namespace nuxa
