#pragma once
// Starting a round straight from the command line (--scene InGame --mode ... --level ...), for
// development and tests: what the start-up and the mission map would have set up is made here.
// The long-lived game-manager object (sound, run summary) and the two ad components (each on
// an object of its own, kept across loads by the component) are created, the
// player record and the world model are read from the device and the packaged world (no
// backend), and the game manager gets the mode and level the way the mission map sets them.
// A direct start counts as a player who has done the control tutorial and is not a new account
// playing the guided first mission, so the round plays at once.
#include <optional>
#include <string>

namespace nuxa {

struct AppOptions;
class GameManager;
class GameObject;

class DirectStart {
public:
    // What is wrong with the round the options ask for (a message naming what is valid), or
    // nothing. Reads the packaged world to check a level id.
    static std::optional<std::string> Check(const AppOptions& options);

    // When there is no game manager yet: Prepare with the running App's options.
    static void EnsureGameManager();
    static void Prepare(const AppOptions& options);

    // The pieces of Prepare, for tests.
    static GameManager& CreateGameManager();
    // The game manager with its sound, loading panel and run summary, on `object` (the start-up
    // object of "Entry" carries it the same way).
    static GameManager& AddGameManager(GameObject& object);
    // AdsManager and SecondAdsManager, as the start-up scene holds them; a second call adds
    // nothing (the components keep their first instance).
    static void CreateAdComponents();
    static void LoadWorldAndPlayer();
    // Sets the mode and level the way the main menu and the mission map do; false (with a
    // message) when the level id is not in the loaded world.
    static bool PickRound(GameManager& manager, bool mission, const std::string& levelId, std::string& error);
    static void CountAsTutorialDone(GameManager& manager);
};

}  // namespace nuxa
