/*
 * Plays the clip as a function of elapsed time over a saved rest pose, so rounding never builds up
 * from frame to frame. The first Update after enabling captures that pose, each Update then
 * advances the clock and writes the animated property afresh, and OnDisable writes the pose back.
 */
#include "engine/render/Animator.h"

#include "engine/core/DetMath.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace nuxa {

void Animator::OnEnable() {
    // The rest pose is taken at the first update: a scene builder sets it after adding us.
    captured = false;
}

void Animator::Capture() {
    captured = true;
    elapsed = 0;
    const Transform& t = transform();
    baseScale = t.localScale;
    baseRotation = t.localEulerAngles;
    basePosition = t.localPosition;
    if (auto* sprite = GetComponent<SpriteRenderer>()) baseAlpha = sprite->color.a;
}

void Animator::Update() {
    if (!captured) Capture();
    elapsed += (useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
    Apply();
}

void Animator::OnDisable() {
    // Disabled before its first update, there is no captured pose to put back.
    if (!captured) return;
    captured = false;
    Transform& t = transform();
    // Restores just what the named clip writes, leaving other properties as they are now.
    if (clip == "Pulse" || clip == "Pop") t.localScale = baseScale;
    if (clip == "Spin") t.localEulerAngles = baseRotation;
    if (clip == "Float") t.localPosition = basePosition;
    if (clip == "Blink") {
        if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color.a = baseAlpha;
    }
}

void Animator::Apply() {
    Transform& t = transform();
    const float turn = 2 * Mathf::PI * elapsed;
    if (clip == "Pulse") {
        t.localScale = baseScale * (1 + pulseScale * DetMath::Sin(turn));
    } else if (clip == "Spin") {
        t.localEulerAngles = {baseRotation.x, baseRotation.y, baseRotation.z - 180 * elapsed};
    } else if (clip == "Blink") {
        if (auto* sprite = GetComponent<SpriteRenderer>()) {
            // Runs from 0 to 1 and back: at 0.5 s the dip is 1, so alpha is baseAlpha *
            // blinkMinAlpha.
            const float dip = 0.5f - 0.5f * DetMath::Cos(turn);
            sprite->color.a = baseAlpha * Mathf::LerpUnclamped(1, blinkMinAlpha, dip);
        }
    } else if (clip == "Float") {
        t.localPosition = {basePosition.x, basePosition.y + floatHeight * DetMath::Sin(turn / 2), basePosition.z};
    } else if (clip == "Pop") {
        // Out-back: overshoots to about 1.1 and settles at 1.
        const float x = Mathf::Clamp01(elapsed / 0.35f) - 1;
        // x goes from -1 to 0: s is 1 - 2.70158 + 1.70158 = 0 at the start, and 1 from 0.35 s on.
        const float s = 1 + 2.70158f * x * x * x + 1.70158f * x * x;
        t.localScale = baseScale * s;
    } else if (!warned) {
        // Never reset, so an animator warns once, not every frame.
        warned = true;
        Log::Warning("RENDER: animator on " + name() + " has no clip named \"" + clip + "\"");
    }
}

}  // namespace nuxa
