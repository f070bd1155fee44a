#pragma once
// The menu scene "Main", laid out for a portrait phone: the main panel and, over it, the
// settings, score, leaderboard, daily run, name-entry and privacy screens, the mission map's world and level
// lists, and the three message dialogs. Builds the objects and wires every field of the menu's
// classes, each object named after the field that holds it ("Startbutton",
// "PlanetUI/.../Planet_3", "MessageBox/ButtonOk"). Everything but the main panel starts hidden.
// One function per screen (MainScene.cpp, MainSceneMap.cpp), so effects can be placed on each.
namespace nuxa {

class SceneManager;
class Scene;
class GameObject;
class MainUIScript;
class ItemLeaderScript;

class MainScene {
public:
    static void Register(SceneManager& scenes);
    static void Build(Scene& scene);

    // The mission map's two screens (MainSceneMap.cpp).
    static void BuildWorldList(MainUIScript& menu, GameObject* root);
    static void BuildLevelList(MainUIScript& menu, GameObject* root);
    // The daily run's screen (MainSceneDaily.cpp).
    static void BuildDaily(MainUIScript& menu, GameObject* root);
    // One leaderboard row: rank, name, value, on a `background` picture.
    static void DressLeaderRow(GameObject& object, ItemLeaderScript& row, const char* background);
};

}  // namespace nuxa
