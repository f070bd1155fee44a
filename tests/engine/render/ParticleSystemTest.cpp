/*
 * Checks emitters and clip animators through their public state, advancing a Harness frame by
 * frame without looking at pixels. Emitters are set up before the first step, because that update
 * is where they start by themselves unless told not to. After that, time reaches them either
 * through harness frames, which a pause or a zero time scale can hold back, or through Simulate,
 * which advances the emitter directly. Thirty harness frames make half a second.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace nuxa {
namespace {

ParticleSystem& MakeEmitter(int burst, float lifetime) {
    auto& particles = GameObject::Create("Effect").AddComponent<ParticleSystem>();
    particles.burstCount = burst;
    particles.startLifetime = lifetime;
    return particles;
}

TEST(ParticleSystem, BurstLivesItsLifetimeThenTheSystemStops) {
    Harness harness;
    // The 0.5 s lifetime is 30 frames: all 12 particles are there after 1 + 29 steps and gone two
    // steps later. Emission ended long before, at 0.1 s, so the system stops with its last
    // particle.
    auto& particles = MakeEmitter(12, 0.5f);
    particles.duration = 0.1f;
    EXPECT_FALSE(particles.isPlaying());  // plays from its first update, with the fields set by then
    harness.Step();
    EXPECT_TRUE(particles.isPlaying());
    EXPECT_EQ(particles.particleCount(), 12);
    harness.StepFrames(29);
    EXPECT_EQ(particles.particleCount(), 12);
    harness.StepFrames(2);
    EXPECT_EQ(particles.particleCount(), 0);
    EXPECT_FALSE(particles.isPlaying());
}

TEST(ParticleSystem, UnscaledEffectsMoveWhilePlayIsFrozen) {
    struct Case {
        bool unscaled;
        bool moves;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.unscaled ? "unscaled" : "game time");
        Harness harness;
        auto& particles = MakeEmitter(5, 2);
        particles.useUnscaledTime = c.unscaled;
        harness.Step();
        // Frozen only after the first step, so that the emitter is already running in both cases.
        Time::timeScale = 0;
        const float before = particles.time();
        harness.StepFrames(30);
        EXPECT_EQ(particles.time() > before + 0.4f, c.moves);
        // An explicit simulation runs whatever the time scale.
        particles.Simulate(0.25f);
        EXPECT_NEAR(particles.time(), (c.moves ? before + 0.5f : before) + 0.25f, 1e-3f);
    }
}

TEST(ParticleSystem, PauseFreezesStopLetsParticlesFinishAndLoopsRepeatTheBurst) {
    Harness harness;
    auto& particles = MakeEmitter(4, 1);
    particles.playOnAwake = false;
    particles.loop = true;
    particles.duration = 0.25f;
    particles.rateOverTime = 8;
    harness.Step();
    EXPECT_FALSE(particles.isPlaying());
    particles.Play();
    EXPECT_EQ(particles.particleCount(), 4);
    particles.Pause();
    harness.StepFrames(60);
    EXPECT_TRUE(particles.isPaused());
    EXPECT_EQ(particles.particleCount(), 4);
    particles.Play();
    // The remaining 0.05 s at 8 a second yields only 0.4 of a particle, so no third one appears.
    // Resuming from the pause must not burst again, or the count would be 14.
    particles.Simulate(0.3f);  // a whole cycle (its 2 rate particles), then the next burst
    EXPECT_EQ(particles.particleCount(), 4 + 2 + 4);
    particles.Stop();
    EXPECT_TRUE(particles.isPlaying());
    EXPECT_FALSE(particles.isEmitting());
    // Just longer than the 1 s lifetime, so even the particles of the newest burst have died.
    particles.Simulate(1.01f);
    EXPECT_EQ(particles.particleCount(), 0);
    EXPECT_FALSE(particles.isPlaying());
    particles.Play();
    particles.Stop(true);
    EXPECT_EQ(particles.particleCount(), 0);
    EXPECT_FALSE(particles.isPlaying());
}

TEST(Animator, PlaysItsClipWhileEnabledAndRestoresTheObject) {
    struct Case {
        const char* clip;
    };
    for (const Case c : {Case{"Pulse"}, Case{"Spin"}, Case{"Float"}, Case{"Blink"}, Case{"Pop"}}) {
        SCOPED_TRACE(c.clip);
        Harness harness;
        GameObject& object = GameObject::Create("Animated");
        auto& sprite = object.AddComponent<SpriteRenderer>();
        auto& animator = object.AddComponent<Animator>();
        animator.clip = c.clip;
        object.transform().localScale = {2, 2, 1};  // set after the component, as scene builders do
        object.transform().localPosition = {1, 1, 0};
        harness.StepFrames(10);
        const Transform& t = object.transform();
        const bool changed = t.localScale != Vec3{2, 2, 1} || t.localEulerAngles != Vec3{} ||
                             t.localPosition != Vec3{1, 1, 0} || sprite.color.a != 1;
        EXPECT_TRUE(changed);
        // The saved pose must come back at once, without another step, and exactly, hence the
        // comparisons without tolerance.
        animator.SetEnabled(false);
        EXPECT_EQ(t.localScale, (Vec3{2, 2, 1}));
        EXPECT_EQ(t.localEulerAngles, Vec3{});
        EXPECT_EQ(t.localPosition, (Vec3{1, 1, 0}));
        EXPECT_EQ(sprite.color.a, 1);
    }
}

}  // namespace
}  // namespace nuxa
