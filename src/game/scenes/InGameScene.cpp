/*
 * Assembles the whole play scene in code. Root objects are created inactive, given their
 * components and pointers to one another, and woken in a fixed order at the end, so no Awake runs
 * against half-wired fields. One RoundState is shared by the round controller, the stage, the
 * spawner and the finish line, which is how they see the same round. The HUD and the screens are
 * built after those parts because they attach to the round, and a last wiring step joins the two.
 * Sizes that depend on the screen are worked out once, while building.
 */
#include "game/scenes/InGameScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/StandardSystems.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "game/app/DirectStart.h"
#include "game/core/MetaData.h"
#include "game/core/RoundPace.h"
#include "game/online/RankedRound.h"
#include "game/play/DeleteTrap.h"
#include "game/play/FinishLine.h"
#include "game/play/FlashingScript.h"
#include "game/play/GenerateTrap.h"
#include "game/play/GhostStar.h"
#include "game/play/HudCounters.h"
#include "game/play/IngameManagers.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"
#include "game/play/RoundState.h"
#include "game/play/WallScript.h"
#include "game/play/screens/RoundScreens.h"
#include "game/scenes/InGameHud.h"
#include "game/scenes/InGamePrefabs.h"
#include "game/scenes/InGameScreens.h"
#include "game/scenes/ScrollingBackdrop.h"

namespace nuxa {
namespace {

// Half the visible height in world units, so the view runs from -5 to 5 around its origin.
constexpr float kViewHalfHeight = 5;
// The art kit draws the play field's pictures for a 540-pixel-wide view at 96 pixels a unit.
constexpr float kArtWidth = 540.0f / 96;
constexpr float kWallDepth = 1.0f;   // how far a wall's trigger reaches outwards
constexpr float kWallInset = 0.25f;  // its inner edge lies this far outside the marker
constexpr float kRemoverDrop = 8;    // below the view origin: under the bottom edge
constexpr float kFloorLift = 0.95f;  // world units

// Half the visible width, from the screen's aspect ratio. A 540 by 960 screen gives 5 * 540 / 960
// = 2.8125, exactly half of kArtWidth. The lower bound of 1 keeps a screen size of 0 from causing
// a division by zero.
float ViewHalfWidth() {
    const float w = static_cast<float>(std::max(1, Application::ScreenWidth()));
    const float h = static_cast<float>(std::max(1, Application::ScreenHeight()));
    return kViewHalfHeight * w / h;
}

// Creates a root object switched off, so its components stay asleep until Build has finished
// wiring them. An object given a parent is not switched off here.
GameObject& Asleep(const std::string& name, GameObject* parent = nullptr) {
    GameObject& object = GameObject::Create(name, parent);
    if (!parent) object.SetActive(false);
    return object;
}

// Sets up a single puff: the whole count at once, nothing afterwards, and a duration equal to one
// particle's life. Sorting order 20 puts it over the player star's 10. Size and clock are left to
// the caller.
ParticleSystem& Burst(GameObject& object, const char* sprite, Color color, int count, float speed,
                      float life) {
    auto& particles = object.AddComponent<ParticleSystem>();
    particles.spriteName = sprite;
    particles.startColor = color;
    particles.burstCount = count;
    particles.rateOverTime = 0;
    particles.startSpeed = speed;
    particles.startLifetime = life;
    particles.duration = life;
    particles.gravity = 0;
    particles.sortingOrder = 20;
    return particles;
}

// Makes one side wall; side is -1 for left and 1 for right. The wall's position is not set here,
// only the trigger's place relative to it.
void BuildWall(GameObject& view, RoundStage& stage, const char* name, float side) {
    GameObject& wall = GameObject::Create(name, &view);
    auto& area = wall.AddComponent<BoxCollider2D>();
    area.isTrigger = true;
    area.size = {kWallDepth, 40};
    // The centre lies 0.25 + 0.5 = 0.75 outwards, so a box one unit deep covers 0.25 to 1.25
    // beyond the marker.
    area.offset = {side * (kWallInset + kWallDepth / 2), 0};
    auto& script = wall.AddComponent<WallScript>();
    script.IngameManager = &view;
    script.Stage = &stage;
}

// Creates the parts that hang under the view object and therefore keep their place relative to it,
// and fills the stage's pointers and picture lists. Build reads the floor pictures right after
// this call.
void WireView(IngameManagers& round, RoundStage& stage, GameObject& view) {
    GameObject& camera = GameObject::Create("Main Camera", &view);
    camera.transform().localPosition = {0, 0, -10};
    camera.AddComponent<Camera>();

    GameObject& backdrop = GameObject::Create("BG_image", &view);
    backdrop.transform().localPosition = {0, 0, 0};
    auto& sky = backdrop.AddComponent<SpriteRenderer>();
    sky.drawMode = SpriteRenderer::DrawMode::Tiled;
    // One picture covers the view (scaled up on wide screens), repeating only vertically.
    sky.size = {kArtWidth, kViewHalfHeight * 2};
    // Never shrinks the picture: on a 3:4 screen the view is 7.5 wide, so 7.5 / 5.625 = 1.33, and
    // narrower views stay at 1. The extra 2 percent lets the picture overlap the view's edges.
    const float cover = std::max(1.0f, ViewHalfWidth() * 2 / kArtWidth) * 1.02f;
    backdrop.transform().localScale = {cover, cover, 1};
    sky.sortingOrder = -100;
    backdrop.AddComponent<ScrollingBackdrop>();
    stage.BG_image = &sky;

    BuildWall(view, stage, "Left", -1);
    BuildWall(view, stage, "Right", 1);
    // BuildWall returns nothing, so the walls are looked up by the names passed above; renaming
    // one means changing both places.
    stage.LeftWall = view.transform().Find("Left") ? &view.transform().Find("Left")->gameObject() : nullptr;
    stage.RightWall =
        view.transform().Find("Right") ? &view.transform().Find("Right")->gameObject() : nullptr;

    GameObject& remover = GameObject::Create("DeleteTrap", &view);
    remover.transform().localPosition = {0, -kRemoverDrop, 0};
    // Centred at -8 and one unit high, its top is at -7.5, which is 2.5 below the visible edge, so
    // objects are out of sight before they reach it.
    remover.AddComponent<BoxCollider2D>().size = {80, 1};
    remover.AddComponent<DeleteTrap>().Round = &round;

    GameObject& reference = GameObject::Create("RefranceParticalWalls", &view);
    stage.RefranceParticalWalls = &reference;
    stage.ParticlWalls = InGamePrefabs::WallEffects();

    // Includes index 0, so world w is at index w in both lists. The wall effects above are shifted
    // by one, with world w at w - 1.
    for (int i = 0; i <= MetaData::kWorldCount; ++i) {
        stage.BG_Sprite.push_back(Sprites::Get("Background/" + std::to_string(i)));
        stage.BG_Floor_Sprite.push_back(Sprites::Get("Floor/" + std::to_string(i)));
    }
}

}  // namespace

// Registering the stars here makes them available before the scene is first built; the repeated
// call in Build then does nothing.
void InGameScene::Register(SceneManager& scenes) {
    InGamePrefabs::RegisterPackaged();
    scenes.Register(MetaData::ConstVariable::Scenes::GameSceane, &InGameScene::Build);
}

void InGameScene::EnsureSystems(Engine& engine) {
    AddStandardSystems(engine);
}

// Creates everything asleep, wires it, then wakes it. New objects should be wired before the block
// of SetActive calls, since their Awake may run there.
void InGameScene::Build(Scene& /*scene*/) {
    EnsureSystems(Engine::Current());
    InGamePrefabs::RegisterPackaged();
    DirectStart::EnsureGameManager();
    RankedRound::RoundBuilt();
    // Read once and used at the end to decide whether the finish line is woken.
    const bool mission = IngameManagers::IsMission();

    GameObject& view = Asleep("IngameManagers");
    view.AddComponent<RoundPace>();
    auto& round = view.AddComponent<IngameManagers>();
    // One round state, handed to the rules that change it and the parts that show it.
    round.State = std::make_shared<RoundState>();
    auto& stage = view.AddComponent<RoundStage>();
    stage.Listen(round.State);
    round.Stage = &stage;
    WireView(round, stage, view);

    // A root of its own, not a child of the view, so it does not move along with the camera's
    // parent.
    GameObject& floor = Asleep("BG_Floor");
    const float floorScale = std::max(1.0f, ViewHalfWidth() * 2 / kArtWidth);
    floor.transform().localScale = {floorScale, floorScale, 1};
    auto& ground = floor.AddComponent<SpriteRenderer>();
    ground.sortingOrder = -90;
    // Starts with world 1's floor. The list must already have been filled by WireView, and the
    // picture may still be null, in which case the floor keeps its default position.
    ground.sprite = stage.BG_Floor_Sprite.empty() ? nullptr : stage.BG_Floor_Sprite[1];
    if (ground.sprite) {
        // Raised so that the launch pad drawn near the floor's bottom sits under the star.
        floor.transform().localPosition = {
            0, -kViewHalfHeight + kFloorLift + ground.sprite->WorldSize().y * floorScale / 2, 0};
    }
    stage.BG_Floor = &ground;

    GameObject& spawnerObject = Asleep("GenerateTrap");
    auto& spawner = spawnerObject.AddComponent<GenerateTrap>();
    spawner.ArryTraps = InGamePrefabs::Traps();
    spawner.FrindStar = InGamePrefabs::FriendlyStar();
    spawner.FirstLevel = InGamePrefabs::FirstLevelLayout();
    spawner.Ingamemanager = &view;
    spawner.initTime = 0.55f;
    spawner.PlantSpeed = 0.8f;
    spawner.MinimumPlantSpeed = 0.5f;
    // The spawner gets its parent object before either of them is woken.
    GameObject& layoutParent = Asleep("ParentObject");
    spawner.ParentObject = &layoutParent;
    spawner.State = round.State;

    GameObject& finish = Asleep("FinishLine");
    finish.transform().localPosition = {0, round.State->MissionLenght, 0};
    finish.transform().localScale = {std::max(1.0f, ViewHalfWidth() * 2 / kArtWidth), 1, 1};
    auto& band = finish.AddComponent<SpriteRenderer>();
    band.SetSprite("FinishLine");
    // Between the floor at -90 and the traps at 0, so bodies are drawn over the band.
    band.sortingOrder = -10;
    auto& line = finish.AddComponent<BoxCollider2D>();
    line.isTrigger = true;
    line.size = {40, 0.6f};
    auto& pulse = finish.AddComponent<Animator>();
    pulse.clip = "Pulse";
    // Keeps the pulse running while game time is slowed or stopped. The animator starts disabled,
    // and FinishLine holds the pointer to it.
    pulse.useUnscaledTime = true;
    pulse.pulseScale = 0.12f;
    pulse.SetEnabled(false);
    auto& decider = finish.AddComponent<FinishLine>();
    decider.Animation = &pulse;
    decider.State = round.State;
    decider.Round = &round;
    stage.FinishLine = &finish;
    spawner.FinishLine = &finish;

    // The crash effect runs on unscaled time, unlike the collect effect below, so it still plays
    // if game time is stopped.
    GameObject& flash = Asleep("Flash");
    ParticleSystem& blast = Burst(flash, "Particle/Spark", Color::Hex(0xFFB070), 46, 4.5f, 0.9f);
    blast.useUnscaledTime = true;
    blast.startSize = 0.3f;
    auto& flashing = flash.AddComponent<FlashingScript>();
    flashing.Stage = &stage;
    stage.Flash = &flash;

    GameObject& collect = Asleep("FlashStars");
    ParticleSystem& sparkle = Burst(collect, "Particle/Spark", Color::Hex(0xFFD45C), 28, 2.6f, 0.6f);
    sparkle.startSize = 0.22f;
    stage.FlashStars = &collect;

    GameObject& hud = InGameHud::Build(round, spawner, flashing);
    GameObject& screens = InGameScreens::Build(round);
    // Both builders must have run by now, as this reads through round.Hud and round.Screens. The
    // counters share the screens' mission result, and where there is none the crash menu shows the
    // result instead.
    round.Hud->Counters->ResultMission = round.Screens->ResultMission;
    round.Hud->CrashMenuShowsResult = !round.Screens->ResultMission;

    // Wake everything: the round controller first (it sets the round's statics), then its
    // interface, then the rest. Flash, collect effect and, in Endless, the finish line stay hidden.
    view.SetActive(true);
    hud.SetActive(true);
    screens.SetActive(true);
    floor.SetActive(true);
    // Woken before the spawner, so that anything the spawner places under it while waking has an
    // active parent.
    layoutParent.SetActive(true);
    spawnerObject.SetActive(true);
    // Outside a mission the object still exists, asleep, so the stage's and spawner's pointers to
    // it stay valid.
    finish.SetActive(mission);
    // Last, so that it reads what the round's objects left.
    GhostStar::Build(round);
}

}  // namespace nuxa
