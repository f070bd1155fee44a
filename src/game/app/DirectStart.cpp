/*
 * Checks the start options of a run that goes straight into a round, and builds what such a round
 * needs without passing the title screens. Check only validates and returns an error text. Prepare
 * does the building in a fixed order: the persistent manager object, the ad components, world and
 * player data, and then the choice of round, which relies on the loaded levels. The results live
 * in shared state, namely the manager, the current setting, the static player and the run summary.
 * EnsureGameManager is the entry for callers that may find a manager already there.
 */
#include "game/app/DirectStart.h"

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SecondAdsManager.h"
#include "game/app/AutoPlayer.h"
#include "game/app/PlayMeasure.h"
#include "game/app/RoundSummary.h"
#include "game/core/GameManager.h"
#include "game/core/Setting.h"
#include "game/core/SoundManager.h"
#include "game/online/RankedRound.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "game/storage/StorageGuard.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

// The one title setting a round reads: the crash count that ends an Endless round.
struct RoundTitleData {
    std::string MaxCrashEndlessOpps;
};
NUXA_JSON_RECORD(RoundTitleData, MaxCrashEndlessOpps)

std::string LevelRange(const ZelmoraCore::SolarSystem& map) {
    // Guards the front() and back() calls below, which are undefined on an empty vector. A first
    // world without levels also gives "(none)", even if later worlds have some.
    if (map.Planets.empty() || map.Planets.front().ChiledLevel.empty()) return "(none)";
    const auto& last = map.Planets.back();
    return map.Planets.front().ChiledLevel.front().LevelId + " to " +
           (last.ChiledLevel.empty() ? last.LevelId : last.ChiledLevel.back().LevelId) +
           " (Planet_<world>_Level_<number>)";
}

// The result points into the given map, so it is good only while that map lives and its vectors
// stay unchanged. Null means no level has exactly this id.
const ZelmoraCore::Level* FindIn(const ZelmoraCore::SolarSystem& map, const std::string& levelId) {
    for (const auto& world : map.Planets) {
        for (const auto& level : world.ChiledLevel) {
            if (level.LevelId == levelId) return &level;
        }
    }
    return nullptr;
}

// Each call adds another AudioSource, so one object can carry several; the game object ends up
// with three, for music, click and crash.
AudioSource& Source(GameObject& object, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    auto& source = object.AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    source.volume = volume;
    return source;
}

// Returns the panel and not its canvas: the canvas stays active, and showing or hiding the loading
// screen means toggling the panel alone. It starts hidden.
GameObject& LoadingPanel() {
    Canvas& canvas = UiFactory::CreateCanvas("LoadingCanvas", 50);
    DontDestroyOnLoad(canvas.gameObject());
    Image& panel =
        UiFactory::CreateImage("Loading_Panel", &canvas.gameObject(), "", Color::Hex(0x0B0E24, 0.92f));
    panel.GetComponent<RectTransform>()->Stretch();
    Text& label = UiFactory::CreateText("LoadingText", &panel.gameObject(), "LOADING...", 64);
    label.GetComponent<RectTransform>()->Stretch();
    panel.gameObject().SetActive(false);
    return panel.gameObject();
}

// Along the bottom edge, over every screen but the loading panel; shown by the storage guard.
GameObject& StorageBanner(Text*& label) {
    Canvas& canvas = UiFactory::CreateCanvas("StorageCanvas", 45);
    DontDestroyOnLoad(canvas.gameObject());
    Image& strip =
        UiFactory::CreateImage("StorageBanner", &canvas.gameObject(), "", Color::Hex(0x5A1020, 0.94f));
    // The strip and its text take no pointer hits, so buttons beneath the banner still get their
    // taps while it shows.
    strip.raycastTarget = false;
    strip.GetComponent<RectTransform>()->Pin({0.5f, 0}, {1000, 150}, {0, 60});
    label = &UiFactory::CreateText("StorageText", &strip.gameObject(), "", 40);
    label->GetComponent<RectTransform>()->StretchWithMargins(24, 8, 24, 8);
    label->color = Color::Hex(0xFFE1A8);
    label->raycastTarget = false;
    strip.gameObject().SetActive(false);
    return strip.gameObject();
}

}  // namespace

// Returns nullopt when the options can be played, otherwise the message to show. The bot name is
// checked first, whatever the scene; the model filled in here is thrown away.
std::optional<std::string> DirectStart::Check(const AppOptions& options) {
    AutoPlayer::Model model;
    if (!AutoPlayer::ModelNamed(options.bot, model))
        return "unknown bot \"" + options.bot + "\"; the bots are perfect, human and one-tap";
    const bool inGame = options.scene == MetaData::ConstVariable::Scenes::GameSceane;
    if (!inGame && (!options.mode.empty() || !options.level.empty())) {
        return std::string("--mode and --level start a round directly: add --scene InGame");
    }
    if (!inGame) return std::nullopt;
    if (!options.mode.empty() && options.mode != "endless" && options.mode != "mission" && options.mode != "daily") {
        return "unknown mode \"" + options.mode + "\"; the modes are endless, mission and daily";
    }
    // An empty mode with a level passes this test, because that pair means a mission, as the next
    // step decides.
    if ((options.mode == "endless" || options.mode == "daily") && !options.level.empty()) {
        return std::string("--level goes with --mode mission; ") +
               (options.mode == "daily" ? "a daily" : "an endless") + " round has no level";
    }
    // Must agree with the same expression in Prepare. For example, a level alone gives a mission,
    // while neither mode nor level gives an endless round, which needs no world data to check.
    const bool mission = options.mode == "mission" || (options.mode.empty() && !options.level.empty());
    if (!mission) return std::nullopt;
    // This world is a local copy used only to look up the level; the shared setting is filled
    // later by LoadWorldAndPlayer.
    ZelmoraCore::World world;
    try {
        world = ZelmoraCore().ReadSolarSystem();
    } catch (const WorldError& error) {
        return std::string("cannot read the packaged world: ") + error.what();
    }
    if (options.level.empty())
        return "--mode mission needs --level; the levels are " + LevelRange(world.SolarSystem);
    if (!FindIn(world.SolarSystem, options.level)) {
        return "unknown level \"" + options.level + "\"; the levels are " + LevelRange(world.SolarSystem);
    }
    return std::nullopt;
}

void DirectStart::EnsureGameManager() {
    // With a manager already present this does nothing, so the current round choice is kept.
    if (!GameManager::instance) Prepare(App::Options());
}

void DirectStart::Prepare(const AppOptions& options) {
    GameManager& manager = CreateGameManager();
    CreateAdComponents();
    LoadWorldAndPlayer();
    const bool mission = options.mode == "mission" || (options.mode.empty() && !options.level.empty());
    std::string error;
    // On failure the manager is still untouched, and the second call cannot fail because the
    // endless branch returns true without looking up a level.
    if (!PickRound(manager, mission, options.level, error)) {
        Log::Error("GAME: " + error + "; playing Endless");
        PickRound(manager, false, {}, error);
    }
    CountAsTutorialDone(manager);
    if (!mission) {
        // The round's draws start from its seed here, whatever came before, so that a ranked
        // round (seeded by the backend as its scene is built) and its re-play (seeded by the
        // record) agree.
        Random::InitState(options.seed);
        // A ranked round's record says which crash limit of the title data it was played with.
        if (auto limit = options.replayed.find(RankedRound::kCrashLimitOption); limit != options.replayed.end())
            ZelmoraCore::CurrentSetting().MaxCrashEndlessOpps = limit->second;
        // Any other text, an empty one included, counts as offline.
        const bool online = options.backend.starts_with("http://") || options.backend.starts_with("https://");
        // The daily run is an Endless round on the day's seed, which only the server hands out.
        const std::string ranked = options.mode == "daily" ? "daily" : "endless";
        // Replays and checking runs neither begin a ranked round nor give the warning below; they
        // just play on the seed they were given.
        if (online && options.replayFile.empty() && !options.checking)
            RankedRound::Begin(manager.gameObject(), options.backend, options.dataDir, ranked);
        else if (options.mode == "daily" && options.replayFile.empty() && !options.checking)
            Log::Warning("GAME: the daily run needs the server (--backend URL); playing seed " +
                         std::to_string(options.seed));
    }
    RunSummary& summary = App::Summary();
    // Read back from the manager and not from the options, so a mission that fell back is reported
    // as "endless". A daily round is reported as "endless" too.
    summary.mode = manager.GameMode == MetaData::GameMode::Mission ? "mission" : "endless";
    summary.level = manager.Level.LevelId;
    if (options.autoplay) {
        Engine& engine = Engine::Current();
        AutoPlayer::Model model = AutoPlayer::Perfect();
        AutoPlayer::ModelNamed(options.bot, model);
        // The lookup keeps a second Prepare from adding a second bot to the same engine.
        if (!engine.GetSystem<AutoPlayer>()) engine.AddSystem<AutoPlayer>(model, options.seed);
    }
    Log::Info("GAME: direct start of a " + summary.mode + " round" +
              (summary.level.empty() ? std::string() : " on " + summary.level));
}

GameManager& DirectStart::CreateGameManager() {
    GameObject& object = GameObject::Create("GameManager");
    DontDestroyOnLoad(object);
    return AddGameManager(object);
}

// Everything is attached to the object passed in, and the manager and sound component keep raw
// pointers to the parts, so these must live as long as the manager does.
GameManager& DirectStart::AddGameManager(GameObject& object) {
    auto& manager = object.AddComponent<GameManager>();
    const SoundManager::Clips& clips = SoundManager::SynthesizedClips();
    auto& sound = object.AddComponent<SoundManager>();
    AudioSource& music = Source(object, clips.music, true, 0.55f);
    music.playOnAwake = true;
    sound.MainSound = &music;
    sound.ButtonSound = &Source(object, clips.click, false, 0.8f);
    sound.CollisionSound = &Source(object, clips.crash, false, 1.0f);
    manager.SoundManager = &sound;
    manager.Loading_Panel = &LoadingPanel();
    auto& guard = object.AddComponent<StorageGuard>();
    Text* label = nullptr;
    // StorageBanner fills label through its reference parameter, so this call has to come before
    // label is read on the next line.
    guard.Banner = &StorageBanner(label);
    guard.BannerText = label;
    object.AddComponent<RoundSummary>();
    if (App::Options().checking) object.AddComponent<PlayMeasure>();
    return manager;
}

void DirectStart::CreateAdComponents() {
    if (!AdsManager::instance) GameObject::Create("AdsManager").AddComponent<AdsManager>();
    if (!SecondAdsManager::instance) GameObject::Create("SecondAdsManager").AddComponent<SecondAdsManager>();
}

// World, title data and player are loaded in separate try blocks, so one failing is logged and the
// others still load.
void DirectStart::LoadWorldAndPlayer() {
    Setting& setting = ZelmoraCore::CurrentSetting();
    try {
        // If the read throws, the assignment and InitializeWorld are both skipped and the setting
        // keeps the map it had.
        setting.SolarSystem = ZelmoraCore().ReadSolarSystem().SolarSystem;
        ZelmoraCore().InitializeWorld();
    } catch (const WorldError& error) {
        Log::Error(std::string("GAME: cannot read the packaged world: ") + error.what());
    }
    try {
        // Parsing finishes before the assignment, so unreadable title data leaves the earlier
        // crash limit in place.
        setting.MaxCrashEndlessOpps =
            ParseRecord<RoundTitleData>(Resources::LoadText("TitleData")).MaxCrashEndlessOpps;
    } catch (const JsonError& error) {
        Log::Warning(std::string("GAME: the packaged title data is not readable: ") + error.what());
    }
    // Set before the scores are read, so Player is non-null even when a read throws. A throw in
    // the first read skips the second.
    GameManager::Player = std::make_unique<MinePlayer>();
    try {
        GameManager::Player->GetBestScore();
        GameManager::Player->GetCurrentScore();
    } catch (const std::invalid_argument&) {
        Log::Error("Error in update data player");
    }
}

// Writes error only when it returns false, and changes the manager only when it returns true.
bool DirectStart::PickRound(GameManager& manager, bool mission, const std::string& levelId,
                            std::string& error) {
    if (!mission) {
        manager.GameMode = MetaData::GameMode::Endless;
        // Clears any level left from an earlier mission.
        manager.Level = ZelmoraCore::Level{};
        return true;
    }
    const ZelmoraCore::Level* level = ZelmoraCore::FindLevel(levelId);
    if (!level) {
        error = "unknown level \"" + levelId + "\"; the levels are " +
                LevelRange(ZelmoraCore::CurrentSetting().SolarSystem);
        return false;
    }
    manager.GameMode = MetaData::GameMode::Mission;
    manager.Level = *level;
    // World numbers count from 1 and PlanetIndex from 0, so world 3 gives index 2. LevelIndex
    // takes the level's Id without such a shift.
    manager.PlanetIndex = level->WorldNumber() - 1;
    manager.LevelIndex = level->Id;
    return true;
}

void DirectStart::CountAsTutorialDone(GameManager& manager) {
    const char* key = MetaData::ConstVariable::FilesSetting::OnDoneTutorial;
    if (!GameManager::Scurity.Chicking(key, true)) {
        GameManager::Scurity.Writing(key, "1");
        Log::Info("GAME: a direct start counts as having done the control tutorial");
    }
    // Cleared on every direct start, whether or not the tutorial mark had to be written.
    manager.CreateAccount = false;
}

}  // namespace nuxa
