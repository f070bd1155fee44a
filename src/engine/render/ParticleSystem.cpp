/*
 * Keeps a list of live particles and moves it through three states. Starting a cycle resets the
 * clock and emits the burst; each Advance then moves the particles, drops expired ones, emits by
 * rate, and returns the system to Stopped once emission has ended and the list is empty. Update
 * advances only while Playing, whereas Simulate advances in any state. Draw changes no particle:
 * size and alpha are worked out from age.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DetMath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Sprites.h"
#include "engine/render/WorldView.h"
#include "engine/time/Time.h"

namespace nuxa {
namespace {

// Large Simulate calls are cut into steps so gravity arcs stay close to the real curve.
constexpr float kMaxStep = 1.0f / 30;

}  // namespace

void ParticleSystem::OnEnable() {
    WorldRenderer::OnEnable();
    // Deferred to the first update: a scene builder sets the fields after adding the component.
    autoPlayPending = state == State::Stopped;
}

// Restarts also when the system is Playing but no longer emitting, so a new cycle can begin while
// old particles are still dying.
void ParticleSystem::Play() {
    autoPlayPending = false;
    if (state == State::Paused) {
        state = State::Playing;
        return;
    }
    if (state == State::Playing && emitting) return;
    Restart();
}

// Leaves living particles in place; they still count towards maxParticles and can cut the new
// burst short.
void ParticleSystem::Restart() {
    state = State::Playing;
    emitting = true;
    cycleTime = 0;
    emitDebt = 0;
    Emit(burstCount);
}

void ParticleSystem::Pause() {
    if (state == State::Playing) state = State::Paused;
}

void ParticleSystem::Stop(bool clear) {
    // Without this, a Stop before the first update would be undone by the pending automatic start.
    autoPlayPending = false;
    emitting = false;
    if (clear) Clear();
    if (particles.empty()) state = State::Stopped;
}

void ParticleSystem::Clear() {
    particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    const float angle = (directionDegrees + Random::Range(-0.5f, 0.5f) * spreadDegrees) * Mathf::Deg2Rad;
    const float speed = startSpeed * (1 + Random::Range(-speedVariation, speedVariation));
    Vec2 origin = transform().position().xy();
    if (shapeRadius > 0) {
        // The square root spreads starts evenly over the disc; a plain random radius would crowd
        // them at the centre.
        const float a = Random::Range(0.0f, 2 * Mathf::PI), r = shapeRadius * std::sqrt(Random::value());
        origin += Vec2{DetMath::Cos(a) * r, DetMath::Sin(a) * r};
    }
    Particle p;
    p.position = origin;
    p.velocity = {DetMath::Cos(angle) * speed, DetMath::Sin(angle) * speed};
    p.age = 0;
    // The floor keeps the division by lifetime in Draw away from zero.
    p.lifetime = std::max(0.01f, startLifetime);
    p.size = startSize * (1 + Random::Range(-sizeVariation, sizeVariation));
    if (calm) {
        // Draws no random number, so the sequence is the same with calm on or off.
        p.shown = ++spawned % 2 == 1;
        p.velocity = p.velocity * 0.6f;
    }
    particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    autoPlayPending = false;
    if (state == State::Stopped) Restart();
    while (seconds > 0) {
        const float step = std::min(seconds, kMaxStep);
        Advance(step);
        seconds -= step;
    }
}

void ParticleSystem::Update() {
    if (autoPlayPending) {
        autoPlayPending = false;
        if (playOnAwake) {
            Play();
            return;
        }
    }
    if (state != State::Playing) return;
    Advance(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void ParticleSystem::Advance(float seconds) {
    if (seconds <= 0) return;
    for (Particle& p : particles) {
        p.velocity.y -= gravity * seconds;
        p.position += p.velocity * seconds;
        p.age += seconds;
    }
    // Expired particles go before emission, making room under maxParticles; new ones are not aged
    // in this step.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting) {
        const float before = cycleTime;
        cycleTime += seconds;
        const float emitUntil = std::min(cycleTime, duration);
        if (emitUntil > before) {
            emitDebt += rateOverTime * (emitUntil - before);
            const int count = static_cast<int>(emitDebt);
            // The fraction carries over: at rate 20 and steps of 1/30 s the debt is 0.67 (none
            // emitted), then 1.33 (one emitted, 0.33 kept).
            emitDebt -= static_cast<float>(count);
            Emit(count);
        }
        if (cycleTime >= duration) {
            // A zero duration must not reach fmod, which would give NaN; such a system ends after
            // its burst.
            if (loop && duration > 0) {
                cycleTime = std::fmod(cycleTime, duration);
                Emit(burstCount);
            } else {
                emitting = false;
            }
        }
    }
    if (!emitting && particles.empty()) state = State::Stopped;
}

void ParticleSystem::Draw(const WorldView& view) {
    if (particles.empty()) return;
    if (spriteLoaded != spriteName) {
        sprite = Sprites::Get(spriteName);
        spriteLoaded = spriteName;
    }
    if (!sprite) return;
    DrawSpriteParams params;
    params.blend = blend;
    params.sliced = false;
    for (const Particle& p : particles) {
        if (!p.shown) continue;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // With endSizeFactor 0.2, a particle halfway through its life is drawn at 0.6 of its size.
        const float size = p.size * Mathf::LerpUnclamped(1, endSizeFactor, t);
        if (!view.MayShow(p.position, size)) continue;
        const float px = size * view.pixelsPerUnit;
        const Vec2 at = view.ToPixels(p.position);
        params.destination = {at.x - px / 2, at.y - px / 2, px, px};
        params.center = {px / 2, px / 2};
        params.tint = startColor.WithAlpha(startColor.a * (fadeOut ? 1 - t : 1));
        view.renderer.DrawSprite(*sprite, params);
    }
}

}  // namespace nuxa
