#pragma once
// The game's shared vocabulary: every enumeration and every constant key string. Stored values,
// backend keys, scene names and analytics events all use these texts exactly as written here,
// misspellings included; never change a text, only add new ones.
//
// Enumerations are 32-bit and stored or compared by number; Name() gives the member name where
// the game shows it as text (start-up status line, control reports, world ids).
//
// Names. The game's classes, methods and fields carry the names its designers gave them,
// misspellings included (IngameManagers, DrowLine, BtnTryAgin_Clicked, MissionLenght), so that a
// designer's word finds the code; spell words right in comments, not in those names. A C++ name
// may still change with the code's shape; these texts never do: stored keys (preferences, the
// protected store), backend keys (user data, statistics, title data), analytics events and
// scene object names (input scripts click buttons by their object names).
#include <cstdint>
#include <string>

namespace nuxa {

// Planet_<w>_<p> for one world w: 10 + 7 (w - 1) + (p - 1).
#define NUXA_WORLD_PLANETS_(w)                                                                         \
    Planet_##w##_1 = 10 + 7 * ((w)-1), Planet_##w##_2, Planet_##w##_3, Planet_##w##_4, Planet_##w##_5, \
    Planet_##w##_6, Planet_##w##_7

struct MetaData {
    enum class Tutorial : int32_t {
        None = 0,
        NoTouch = 1,
        ControlLeftOrOnTouch = 2,
        ControlRightOrOnTouch = 3,
        Complete = 4,
    };

    enum class ControlType : int32_t { Touch = 0, Slide = 1 };

    // Stored form of the protected store's values: DES and DES3 are both plain Base64 of the
    // UTF-8 bytes (no cipher), None is the value itself.
    enum class ScurityType : int32_t { None = 0, DES = 1, DES3 = 2 };

    // Kind of a level's gate.
    enum class TypeMission : int32_t { None = 0, Mission = 1, AssociatedPoint = 2 };

    enum class InitEnum : int32_t {
        None = 0,
        ConnectionByServer = 1,
        Prepare = 2,
        DataFileSaves = 3,
        WorldLoaded = 4,
        DataPlayerFromDivice = 5,
        Ready = 6,
        NeverComplete = 7,
    };

    enum class Sound : int32_t { Enable = 0, Disable = 1 };

    enum class GameMode : int32_t { None = 0, Endless = 1, Mission = 2 };

    // The ten worlds of the mission map: Planet_<w> = w - 1.
    enum class SolerPower : int32_t {
        Planet_1 = 0,
        Planet_2,
        Planet_3,
        Planet_4,
        Planet_5,
        Planet_6,
        Planet_7,
        Planet_8,
        Planet_9,
        Planet_10,
    };

    // A body of the play field: the player star of each world, seven traps per world, and the
    // friendly star.
    enum class Planets : int32_t {
        Player1 = 0,
        Player2,
        Player3,
        Player4,
        Player5,
        Player6,
        Player7,
        Player8,
        Player9,
        Player10,
        NUXA_WORLD_PLANETS_(1),
        NUXA_WORLD_PLANETS_(2),
        NUXA_WORLD_PLANETS_(3),
        NUXA_WORLD_PLANETS_(4),
        NUXA_WORLD_PLANETS_(5),
        NUXA_WORLD_PLANETS_(6),
        NUXA_WORLD_PLANETS_(7),
        NUXA_WORLD_PLANETS_(8),
        NUXA_WORLD_PLANETS_(9),
        NUXA_WORLD_PLANETS_(10),
        Friendly = 80,
    };

    // Declared and reserved; nothing uses them.
    enum class Players : int32_t { None = 0, Player1 = 1, Player2 = 2 };
    enum class Arms : int32_t { None = 0, KAR98 = 1, AK47 = 2 };

    static constexpr int kWorldCount = 10;
    static constexpr int kPlanetsPerWorld = 7;

    // Trap p (1..7) of world w (1..10).
    static constexpr Planets PlanetOf(int world, int planet) {
        return static_cast<Planets>(10 + kPlanetsPerWorld * (world - 1) + (planet - 1));
    }

    // Member names ("DataFileSaves", "Slide", "Planet_3", "Planet_3_5"); a value outside the
    // enumeration gives its number as text.
    static std::string Name(Tutorial value);
    static std::string Name(ControlType value);
    static std::string Name(ScurityType value);
    static std::string Name(TypeMission value);
    static std::string Name(InitEnum value);
    static std::string Name(Sound value);
    static std::string Name(GameMode value);
    static std::string Name(SolerPower value);
    static std::string Name(Planets value);

    struct ConstVariable {
        static constexpr const char* NamePlayer = "NamePlayer";

        struct Scenes {
            static constexpr const char* Entry = "Entry";
            static constexpr const char* MainScene = "Main";
            static constexpr const char* LevelScene = "XP";
            static constexpr const char* GameSceane = "InGame";
            static constexpr const char* SyncScean = "SyncScean";
            static constexpr const char* OnlineScean = "OnlineScean";
        };

        // Keys of the device's preference store.
        struct FilesSetting {
            static constexpr const char* FirstRun = "FirstRun";
            static constexpr const char* RateUs = "RateUs";
            static constexpr const char* SoundFile = "SoundFile";
            static constexpr const char* VolumeSound = "VolumeSound";
            static constexpr const char* ControlsFile = "ControlFile";
            static constexpr const char* FaceFile = "FaceFile";
            static constexpr const char* INSTALLATION = "INSTALLATION";
            static constexpr const char* Language = "Language";
            static constexpr const char* PrivcyPolicy = "PrivcyPolicy";
            static constexpr const char* TapToPlay = "TapToPlay";
            static constexpr const char* Control = "Control";
            static constexpr const char* OnDoneTutorial = "OnDoneTutorial";
            // The comfort options of the settings screen (see Comfort).
            static constexpr const char* GameSpeed = "GameSpeed";
            static constexpr const char* ReducedMotion = "ReducedMotion";
            static constexpr const char* ShapeCoding = "ShapeCoding";
            static constexpr const char* LargeTargets = "LargeTargets";
        };

        // Keys of the backend's title data. The title id is a deployment setting, not a key text,
        // so it lives with the other deployment settings.
        struct PlayFab {
            static constexpr const char* VoteButton = "VoteButton";
            static constexpr const char* VoteButtonIOS = "VoteButtonIOS";
            static constexpr const char* Version = "Version";
            static constexpr const char* MaxCrashEndlessOpps = "MaxCrashEndlessOpps";
            static constexpr const char* IsTester = "IsTester";
            static constexpr const char* FirstMissionByTutorial = "FirstMissionByTutorial";
            static constexpr const char* MiniAnalytics = "MiniAnalytics";
        };

        // The game's own usage counters sent to the backend.
        struct Analytics {
            static constexpr const char* DuationInGame = "MiniAnalytics-DuationInGame";
            static constexpr const char* EscapeInGame = "MiniAnalytics-EscapeInGame";
            static constexpr const char* EscapeMain = "MiniAnalytics-EscapeMain";
            static constexpr const char* CountContinue = "MiniAnalytics-CountContinue";
            static constexpr const char* CountMission = "MiniAnalytics-CountMission";
            static constexpr const char* CountEndless = "MiniAnalytics-CountEndless";
            static constexpr const char* CountAfterContinue = "MiniAnalytics-CountAfterContinue";
            static constexpr const char* DurationInMain = "MiniAnalytics-DurationInMain";
            static constexpr const char* SlideTouch = "MiniAnalytics-SlideTouch";
            static constexpr const char* Touch = "Touch";
            static constexpr const char* SelectTouchControl = "SelectedControl";
        };

        // Player data keys: protected-store keys on the device and user-data keys on the backend.
        struct PlayFabPlayer {
            static constexpr const char* GO = "GO";
            static constexpr const char* PlayId = "PlayId";
            static constexpr const char* PlayerName = "PlayerName";
            static constexpr const char* Gold = "Gold";
            static constexpr const char* IncreaseGold = "IncreaseGold";
            static constexpr const char* IncreaseJewelery = "IncreaseJewelery";
            static constexpr const char* Life = "Life";
            static constexpr const char* XP = "XP";
            static constexpr const char* CreateGroup = "CreateGroup";
            static constexpr const char* Keys = "Keys";
            static constexpr const char* DeviceLangauge = "DeviceLangauge";
            static constexpr const char* DeviceSystem = "DeviceSystem";
            static constexpr const char* DeviceName = "DeviceName";
            static constexpr const char* DeviceModel = "DeviceModel";
            static constexpr const char* BundleVersion = "BundleVersion";
            static constexpr const char* LegaResult = "LegaResult";
            static constexpr const char* Reporter = "Reporter";
            static constexpr const char* Gender = "Gender";
            static constexpr const char* Grops = "Grops";
            static constexpr const char* EventGift = "EventGift";
            static constexpr const char* Guest = "Guest";
            static constexpr const char* Status = "Status";
            static constexpr const char* Country = "Country";
            static constexpr const char* BestScore = "BestScore";
            static constexpr const char* CurrentScore = "CurrentScore";
            static constexpr const char* IdMission = "IdMission";
            static constexpr const char* TotalPoint = "TotalPoint";
            static constexpr const char* Missions = "Missions";
            static constexpr const char* Levels = "Levels";
            static constexpr const char* Planet = "Planet";
        };

        // Analytics event names for button presses and tutorial outcomes.
        struct AnalyticsHelper {
            static constexpr const char* ButtonEndless = "Button-Endless";
            static constexpr const char* ButtonMission = "Button-Mission";
            static constexpr const char* ButtonRepeatMission = "Button-repeat-Mission";
            static constexpr const char* ButtonRepeatEndless = "Button-repeat-Endless";
            static constexpr const char* ButtonEndlessContinue = "Button-Continue-Endless";
            static constexpr const char* ButtonMissionContinue = "Button-Continue-Mission";
            static constexpr const char* ButtonRateus = "Button-RateUs";
            static constexpr const char* ButtonLeague = "Button-LeaderBored";
            static constexpr const char* ButtonScore = "Button-Score";
            static constexpr const char* ButtonSetting = "Button-Setting";
            static constexpr const char* SlideTouch = "SlideTouch";
            static constexpr const char* Touch = "Touch";
            static constexpr const char* FinishTutorial = "FinishTutorial";
            static constexpr const char* SkipTutorial = "SkipTutorial";
        };
    };
};

#undef NUXA_WORLD_PLANETS_

}  // namespace nuxa
