/*
 * Builds the objects of the play field in code and hands them out as prefabs: a name plus a
 * function that fills in the object it is given. The lambdas capture world and planet numbers by
 * value, so a prefab stays usable after the loop that made it ends. Spawned traps and the first
 * level's bodies go through the same builder, which takes its collider size from a radius table
 * measured from the trap art. The first level's layout also instantiates the friendly star prefab
 * and records what it creates in its script. The packaged player stars are registered by path
 * behind a flag, because the scene asks for that more than once.
 */
#include "game/scenes/InGamePrefabs.h"

#include <array>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/art/ArtKit.h"
#include "engine/render/art/Palette.h"
#include "engine/render/art/TrapArt.h"
#include "game/core/Comfort.h"
#include "game/core/MetaData.h"
#include "game/play/DrowLine.h"
#include "game/play/FirstMissionScript.h"
#include "game/play/RotateStar.h"
#include "game/play/RotateStarFriendly.h"
#include "game/play/StarInGame.h"
#include "game/play/TrapItems.h"
#include "game/scenes/WallGlowStrips.h"
#include "game/tutorial/TutorialTrack.h"

namespace nuxa {
namespace {

constexpr int kWorlds = MetaData::kWorldCount;
constexpr int kPlanets = MetaData::kPlanetsPerWorld;

// Height of the first level's finish marker: the level's Distance in the world file.
constexpr float kFirstLevelFinish = 40;

// Sorting orders of the play field, back to front.
constexpr int kOrderTrap = 0;
// The gap up to the trail leaves room for a second layer: the friendly star's halo uses 5 and its
// picture 6, just as a trap's shape mark uses 1 over the trap's 0.
constexpr int kOrderFriend = 5;
constexpr int kOrderTrail = 8;
constexpr int kOrderStarGlow = 9;
constexpr int kOrderStar = 10;

// The channels are cast without rescaling, so both colour types must use the same range; alpha
// comes from the caller.
Color FromArt(const art::Color& c, float alpha = 1) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), alpha};
}

// Returns the component so that callers can go on to set its colour and blend mode.
SpriteRenderer& AddSprite(GameObject& object, const std::string& picture, int order) {
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.SetSprite(picture);
    sprite.sortingOrder = order;
    return sprite;
}

// Fills in one trap. The picture name must keep the form that TrapRadius describes, or the
// collider would no longer match what is drawn.
void BuildTrap(GameObject& object, int world, int planet) {
    AddSprite(object, "Trap/" + std::to_string(world) + "/" + std::to_string(planet), kOrderTrap);
    // A mark of 0 or less means this trap has none. The comfort setting is read as the trap is
    // built, so changing it does not touch traps that already exist.
    if (const int mark = art::TrapMarkOf(world, planet); mark > 0 && Comfort::ShapeCoding()) {
        GameObject& badge = GameObject::Create("ShapeMark", &object);
        AddSprite(badge, "TrapMark/" + std::to_string(mark), kOrderTrap + 1);
    }
    auto& body = object.AddComponent<CircleCollider2D>();
    // The radius is in unscaled units; a spawn at half scale turns a radius of 0.6 into 0.3
    // together with the picture.
    body.radius = InGamePrefabs::TrapRadius(world, planet);
    object.AddComponent<TrapItems>();
}

// Fills in the player star: trigger and trail on the root, halo and picture on children, so the
// picture can turn without turning the root.
void BuildPlayerStar(GameObject& object, int world) {
    const art::WorldPalette& palette = art::PaletteFor(world);
    // Built asleep so that the movement's Awake sees its start position.
    object.SetActive(false);
    object.tag = "Player";
    auto& collider = object.AddComponent<CircleCollider2D>();
    collider.isTrigger = true;
    collider.radius = 0.5f;

    auto& trail = object.AddComponent<ParticleSystem>();
    trail.spriteName = "Glow";
    trail.startColor = FromArt(palette.starGlow, 0.75f);
    trail.startSize = 0.55f;
    trail.sizeVariation = 0.2f;
    trail.startSpeed = 0.25f;
    trail.startLifetime = 0.55f;
    // No opening burst, just a steady stream: at 45 a second with lives of 0.55 seconds, about 25
    // particles are alive at once.
    trail.burstCount = 0;
    trail.rateOverTime = 45;
    trail.loop = true;
    trail.endSizeFactor = 0.15f;
    trail.sortingOrder = kOrderTrail;

    GameObject& glow = GameObject::Create("Glow", &object);
    glow.transform().localScale = {2.2f, 2.2f, 1};
    SpriteRenderer& halo = AddSprite(glow, "Glow", kOrderStarGlow);
    halo.color = FromArt(palette.starGlow, 0.55f);
    halo.blend = BlendMode::Additive;

    GameObject& sprite = GameObject::Create("Star", &object);
    AddSprite(sprite, "PlayerStar/" + std::to_string(world), kOrderStar);
    auto& spin = sprite.AddComponent<RotateStar>();
    spin.playertype = PlayerType::planet;

    // The sprite child spins; the star itself only carries the heading, so a flip never
    // snaps the picture round.
    auto& movement = object.AddComponent<DrowLine>();
    movement.playertype = PlayerType::airline;
    movement.StartPostion = {0, -3.0f};
    // Has to stay after StartPostion is assigned. It also leaves the object active whatever its
    // state was on entry.
    object.SetActive(true);
}

}  // namespace

// Looks the radius up in a flat table filled on the first call and kept from then on. With seven
// planets a world, world 2 planet 1 is at (2 - 1) * 7 + 0 = 7.
float InGamePrefabs::TrapRadius(int world, int planet) {
    static const std::array<float, kWorlds* kPlanets> radii = [] {
        std::array<float, kWorlds * kPlanets> out{};
        for (int w = 1; w <= kWorlds; ++w) {
            for (int p = 1; p <= kPlanets; ++p) {
                // The art reports its solid radius in pixels; dividing by pixels per unit gives
                // world units at scale 1.
                const ArtImage image = art::Describe("Trap/" + std::to_string(w) + "/" + std::to_string(p));
                out[static_cast<size_t>((w - 1) * kPlanets + (p - 1))] =
                    image.bodyRadius / Sprites::kPixelsPerUnit;
            }
        }
        return out;
    }();
    // Numbers start at 1. Anything outside the table gets half a unit instead of reading past the
    // array.
    if (world < 1 || world > kWorlds || planet < 1 || planet > kPlanets) return 0.5f;
    return radii[static_cast<size_t>((world - 1) * kPlanets + (planet - 1))];
}

// The order is world by world, planets 1 upwards inside each, the same order as the radius table.
// Code that picks a trap by index depends on it.
std::vector<Prefab> InGamePrefabs::Traps() {
    std::vector<Prefab> traps;
    for (int w = 1; w <= kWorlds; ++w) {
        for (int p = 1; p <= kPlanets; ++p) {
            traps.push_back(
                {MetaData::Name(MetaData::PlanetOf(w, p)), [w, p](GameObject& o) { BuildTrap(o, w, p); }});
        }
    }
    return traps;
}

// The prefab has the same name for every world; the world shows only in the path it is registered
// under and in the number the lambda captures.
Prefab InGamePrefabs::PlayerStar(int world) {
    return {"PlayerNuxa", [world](GameObject& o) { BuildPlayerStar(o, world); }};
}

void InGamePrefabs::RegisterPackaged() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    for (int w = 1; w <= kWorlds; ++w) {
        Prefabs::Register("Prefabs/Trap/World_" + std::to_string(w) + "/PlayerNuxa", PlayerStar(w));
    }
}

// The collider and StarInGame sit on the root, the halo and the turning picture on children. The
// root is left unscaled, so whoever places the star chooses its size.
Prefab InGamePrefabs::FriendlyStar() {
    return {"FrindStar", [](GameObject& object) {
                auto& body = object.AddComponent<CircleCollider2D>();
                body.radius = 0.55f;
                GameObject& glow = GameObject::Create("Glow", &object);
                glow.transform().localScale = {2.4f, 2.4f, 1};
                SpriteRenderer& halo = AddSprite(glow, "Glow", kOrderFriend);
                halo.color = Color::Hex(0xFFD45C, 0.6f);
                halo.blend = BlendMode::Additive;
                GameObject& sprite = GameObject::Create("Star", &object);
                AddSprite(sprite, "FriendlyStar", kOrderFriend + 1);
                sprite.AddComponent<RotateStarFriendly>();
                object.AddComponent<StarInGame>();
            }};
}

std::vector<Prefab> InGamePrefabs::WallEffects() {
    std::vector<Prefab> effects;
    auto make = [](int art) {
        return Prefab{"WallEffect", [art](GameObject& object) { WallGlowStrips::Build(object, art); }};
    };
    for (int w = 1; w <= kWorlds; ++w) effects.push_back(make(w));
    // Art 0 goes last, after the worlds, so world w is found at w - 1.
    effects.push_back(make(0));
    return effects;
}

// Everything is created as a child of the layout object, so all positions below are relative to it
// and the track moves as one piece.
Prefab InGamePrefabs::FirstLevelLayout() {
    return {"FirstLevel", [](GameObject& object) {
                auto& script = object.AddComponent<FirstMissionScript>();
                // A short track: bodies left and right of the zig-zag the first taps draw. The
                // finish marker sits at the level's Distance (40) and the last body well below
                // the distance within which the finish line swallows bodies, so it is met.
                struct Body {
                    float x, y;
                    int planet;
                };
                // Bodies are 3.5 units apart in height, listed from the bottom up. The last, at
                // 32.5, is 7.5 below the finish marker.
                const Body bodies[] = {{-1.4f, 4.5f, 1},  {1.7f, 8.0f, 2},   {-0.4f, 11.5f, 1},
                                       {1.9f, 15.0f, 2},  {-1.9f, 18.5f, 1}, {0.6f, 22.0f, 2},
                                       {-1.2f, 25.5f, 1}, {1.5f, 29.0f, 2},  {-0.2f, 32.5f, 1}};
                int index = 0;
                for (const Body& b : bodies) {
                    GameObject& body = GameObject::Create("Planet" + std::to_string(++index), &object);
                    body.transform().localPosition = {b.x, b.y, 0};
                    body.transform().localScale = {0.5f, 0.5f, 0};
                    // Adds the TrapItems and the collider that the next statements fetch and use
                    // without a null check, so it must come first.
                    BuildTrap(body, 1, b.planet);
                    body.GetComponent<TrapItems>()->Speed = 0;
                    // Passable until the layout decides otherwise (the first-play tutorial).
                    body.GetComponent<CircleCollider2D>()->SetEnabled(false);
                    // Bodies enter the script's list in track order, lowest first.
                    script.Planet.emplace_back(body);
                }
                // Its own friendly stars: the spawner drops none on this level.
                const Vec2 stars[] = {{0.9f, 6.5f}, {-1.0f, 15.0f}, {1.0f, 26.0f}};
                const Prefab friendly = FriendlyStar();
                for (Vec2 at : stars) {
                    // Parented on creation and then placed by local position, so the heights are
                    // measured along the track as for the bodies.
                    GameObject& star = Instantiate(friendly, {}, {}, &object);
                    star.transform().localPosition = {at.x, at.y, 0};
                    star.transform().localScale = {0.5f, 0.5f, 0};
                    star.GetComponent<StarInGame>()->Speed = 0;
                }
                // Heights of the tutorial's stops: below the first body, between the second and
                // third, and level with the fifth.
                const float stops[] = {3.0f, 10.5f, 18.5f};
                // Restarts the numbering, giving StopPoint1 to StopPoint3.
                index = 0;
                for (float y : stops) {
                    GameObject& stop = GameObject::Create("StopPoint" + std::to_string(++index), &object);
                    stop.transform().localPosition = {0, y, 0};
                    auto& area = stop.AddComponent<BoxCollider2D>();
                    area.isTrigger = true;
                    // Twelve units wide, so the star cannot pass beside it within the view, but
                    // thin: the stop at 10.5 covers 10.3 to 10.7.
                    area.size = {12, 0.4f};
                    script.Triggered.emplace_back(stop);
                }
                // Runs once the script's Planet and Triggered lists are complete, but before its
                // FinishLine is assigned below.
                TutorialTrack::Place(script);
                // A bare marker with no picture or collider: it gives the script a position at the
                // level's end.
                GameObject& finish = GameObject::Create("FinishLine", &object);
                finish.transform().localPosition = {0, kFirstLevelFinish, 0};
                script.FinishLine = &finish;
            }};
}

}  // namespace nuxa
