#pragma once
// The game manager: the one component that lives for the whole run (on the start-up object,
// kept across scene loads) and carries what the scenes pass to one another: the chosen mode and
// level, run counters, first-play flags, the sound state and the waiting panel. Scenes reach it
// through `instance`. The statics `Scurity` (the protected store) and `Player` (the player
// record) exist without any instance.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "game/core/MetaData.h"
#include "game/core/ProtectedStore.h"
#include "game/core/WorldRecords.h"

namespace nuxa {

class ScurityCore;
class MinePlayer;
class SoundManager;

class GameManager : public Component {
public:
    // An action with no arguments and no result (the message dialog's OK and Cancel).
    using Callback = std::function<void()>;

    // The live game manager; set on creation, cleared when it is destroyed.
    static inline GameManager* instance = nullptr;

    Ref<::nuxa::SoundManager> SoundManager;

    // The protected store; exists before any game manager does. Defined with its type
    // (storage/ScurityCore.cpp), like Player (storage/MinePlayer.cpp).
    static ScurityCore Scurity;
    // The same store, as this floor (Comfort, SoundManager) may use it.
    static ProtectedStore& ScurityStore;
    // The signed-in player's record: absent until the account data is read after login, then
    // replaced by a fresh record on every read.
    static std::unique_ptr<MinePlayer> Player;

    MetaData::Sound SoundGame = MetaData::Sound::Enable;
    MetaData::GameMode GameMode = MetaData::GameMode::None;
    WorldRecords::Level Level;  // ZelmoraCore::Level: the picked level
    int32_t CountMission = 0;
    int32_t CountEndless = 0;
    bool ReturnFromSeason = false;
    int32_t PlanetIndex = 0;
    int32_t LevelIndex = 0;

    // Stored form of every protected-store value. Fixed for every release: values are not
    // converted when it changes, so a different form could not read back what players saved.
    static constexpr MetaData::ScurityType TypeScurity = MetaData::ScurityType::DES;

    Ref<GameObject> Loading_Panel;
    bool FirstControl = false;
    bool CreateAccount = false;
    bool OnceShowTutorial = true;

    // The analytics component's continue counter (sends the usage counters); set by that
    // component when it sits on this object. Unset, IncreaseContinue does nothing.
    std::function<void()> ContinueCounter;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnSceneLoaded(Scene& scene);
    void IncreaseMission() { ++CountMission; }
    void IncreaseEndless() { ++CountEndless; }
    void IncreaseContinue();
    // true: shows the panel and hides it after 15 s of game time; false: hides it now.
    void ShowOrHideLoadingPanel(bool isShow);
    // Loads "Main" and opens its mission map once the menu exists (the tester buttons).
    void OnTestMission();

private:
    Routine LoadingPanelRoutine();
    Routine TestMissionRoutine();
    Event<Scene&>::Token sceneLoadedToken = 0;
};

}  // namespace nuxa
