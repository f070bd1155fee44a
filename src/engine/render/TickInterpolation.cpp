/*
 * Moves the drawn transforms to blended places for one picture and puts them back. Snapshot must
 * run before the last tick, Apply before drawing and Restore after it, ahead of the next tick, or
 * the simulation would go on from the blended places. The saved entries are plain pointers, so no
 * object may be destroyed between Apply and Restore.
 */
#include "engine/render/TickInterpolation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldRenderer.h"

namespace nuxa {
namespace {

int Depth(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
    return depth;
}

// The shorter way round from a to b, in degrees.
float AngleLerp(float a, float b, float t) {
    // From 350 to 10 the difference is -340, which becomes 20, so halfway gives 360; the result
    // may leave the 0 to 360 range.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * t;
}

}  // namespace

void TickInterpolation::CollectDrawn() {
    drawn.clear();
    for (WorldRenderer* r : WorldRenderer::Sorted()) drawn.push_back(&r->transform());
    if (Camera* camera = Camera::main()) drawn.push_back(&camera->transform());
    // Parents first: a child is placed against its parent's drawn place.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const Transform* a, const Transform* b) { return Depth(a) < Depth(b); });
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
}

void TickInterpolation::Snapshot() {
    before.clear();
    CollectDrawn();
    for (Transform* t : drawn)
        before.push_back({Ref<GameObject>(t->gameObject()), t->position(), t->eulerAngles().z});
}

void TickInterpolation::Apply(float fraction) {
    saved.clear();
    // With no snapshot nothing moves, and Restore has nothing to undo.
    if (before.empty()) return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    CollectDrawn();
    // Targets first, while every transform still stands where the tick left it.
    moves.clear();
    known.clear();
    known.reserve(before.size());
    for (const Before& b : before) {
        if (const GameObject* o = b.object.Get()) known.emplace(o, &b);
    }
    for (Transform* t : drawn) {
        auto found = known.find(&t->gameObject());
        if (found == known.end()) continue;
        const Before* it = found->second;
        const Vec3 now = t->position();
        const Vec3 travel = now - it->position;
        // Compares squares to spare a root, and leaves z out: a move of (0.6, 0.9) gives 1.17,
        // over the limit of 1.
        if (travel.x * travel.x + travel.y * travel.y > kMaxJump * kMaxJump) continue;
        const float angleNow = t->eulerAngles().z;
        moves.push_back({t, it->position + travel * fraction, AngleLerp(it->angle, angleNow, fraction)});
    }
    for (const Move& m : moves) {
        // Moving a parent leaves a child's local values alone, so these are still the tick's own.
        saved.push_back({m.transform, m.transform->localPosition, m.transform->localEulerAngles});
        m.transform->SetPosition(m.position);
        Vec3 angles = m.transform->eulerAngles();
        angles.z = m.angle;
        m.transform->SetEulerAngles(angles);
    }
}

void TickInterpolation::Restore() {
    // Writes the local values back as they were, free of the rounding a world-space conversion
    // could add.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        it->transform->localPosition = it->localPosition;
        it->transform->localEulerAngles = it->localEulerAngles;
    }
    saved.clear();
}

}  // namespace nuxa
