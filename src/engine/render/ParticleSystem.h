#pragma once
// A simple emitter. Play emits burstCount particles at once and then rateOverTime per second
// for `duration` seconds (again and again when looping). Particles live in world space: they
// stay where they were emitted when the emitter moves. Each flies off at startSpeed in a random
// direction within spreadDegrees around directionDegrees (0 = right, 90 = up), falls with
// `gravity` (world units / s², downwards), shrinks towards endSizeFactor and fades out.
// Update (step 5) advances it by the game's deltaTime, or by unscaledDeltaTime when
// useUnscaledTime is set (effects that go on while play is frozen at time scale 0).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"

namespace nuxa {

class ParticleSystem : public WorldRenderer {
public:
    std::string spriteName = "Glow";  // or "Particle/Spark"
    Color startColor = Color::white();
    float startSize = 0.25f;      // world units across
    float sizeVariation = 0.3f;   // +- this fraction of startSize
    float startSpeed = 2;         // world units per second
    float speedVariation = 0.3f;  // +- this fraction of startSpeed
    float startLifetime = 1;      // seconds
    float gravity = 0;
    int burstCount = 20;
    float rateOverTime = 0;  // particles per second after the burst
    float duration = 1;      // seconds of emission per cycle
    bool loop = false;
    float directionDegrees = 90;
    float spreadDegrees = 360;
    float shapeRadius = 0;  // particles start within this distance of the emitter
    float endSizeFactor = 0.2f;
    bool fadeOut = true;
    bool playOnAwake = true;  // plays from the first update after each enabling
    bool useUnscaledTime = false;
    int maxParticles = 500;
    BlendMode blend = BlendMode::Additive;

    // Starts a fresh cycle when stopped, or resumes when paused.
    // Calm particles, for players who want less motion: every system draws one particle in two
    // and moves them at 60% speed. The particles and the random numbers they draw stay the
    // same, so a seeded round does not change.
    static void SetCalm(bool on) { calm = on; }
    static bool Calm() { return calm; }

    void Play();
    // Freezes particles and emission; Play resumes.
    void Pause();
    // Stops emitting; living particles finish unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Advances by `seconds` now, whatever the time scale (starts a stopped system first).
    void Simulate(float seconds);

    // True from Play until emission has ended and the last particle has died.
    bool isPlaying() const { return state == State::Playing; }
    bool isPaused() const { return state == State::Paused; }
    bool isEmitting() const { return emitting; }
    int particleCount() const { return static_cast<int>(particles.size()); }
    float time() const { return cycleTime; }

    void OnEnable() override;
    void Update() override;
    void Draw(const WorldView& view) override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age, lifetime, size;
        bool shown = true;
    };
    enum class State { Stopped, Playing, Paused };

    void Restart();
    void Advance(float seconds);
    void Spawn();

    static inline bool calm = false;
    int spawned = 0;
    std::vector<Particle> particles;
    std::shared_ptr<Sprite> sprite;
    std::string spriteLoaded;
    State state = State::Stopped;
    bool emitting = false;
    bool autoPlayPending = false;
    float cycleTime = 0;
    float emitDebt = 0;
};

}  // namespace nuxa
