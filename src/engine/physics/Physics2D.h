#pragma once
// Finds 2D contacts after each fixed step (step 4 of the frame; engine.AddSystem<Physics2D>()),
// so none happen while the time scale is 0. When two taking-part colliders of different objects
// begin to overlap, every enabled component of both objects gets OnTriggerEnter2D(other) (at
// least one is a trigger) or OnCollisionEnter2D(other) (both solid), the first object's first.
// A pair that keeps overlapping fires nothing more; it is forgotten when they separate or either
// collider is disabled, hidden or destroyed, so overlapping again (or coming back while
// overlapping) fires again. Contacts of a step are found first and delivered after, in collider
// creation order; a pair whose collider was disabled, hidden or destroyed by an earlier callback
// of the same step is not delivered.
//
// Contacts cannot tunnel: each step tests the shapes along the way they moved since the last
// step (their relative motion), so a fast trap and the star that cross within one step still
// meet (enter fires; the pair is kept only while they overlap where the step ends). A jump farther than
// kMaxSweep in one step is taken for a placement (a respawn), not a move, and is tested where it ends. The
// broad phase is a sort-and-sweep along the axis on which the colliders spread more.
//
// The queries look at the colliders taking part now (any engine state, also outside the fixed
// step). The pointers they return are for immediate use: keep a Ref<Collider2D> to hold one.
#include <cstdint>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/Shape2D.h"

namespace nuxa {

class Collider2D;

class Physics2D final : public EngineSystem {
public:
    // World units per step; the game's bodies close at well under 0.5 a step.
    static constexpr float kMaxSweep = 2.0f;

    Physics2D();
    ~Physics2D() override;

    static Physics2D* Current() { return current; }

    void OnFixedStep() override;

    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius);
    static Collider2D* OverlapCircle(Vec2 center, float radius);
    static Collider2D* OverlapPoint(Vec2 point);
    static std::vector<Collider2D*> ActiveColliders();

    // Pairs overlapping as of the last fixed step.
    size_t ContactCount() const { return contacts.size(); }
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

    // Called by Collider2D when it is enabled or disabled.
    static void Attach(Collider2D& collider);
    static void Detach(Collider2D& collider);

private:
    void Forget(uint32_t colliderId);
    void Deliver(Collider2D& a, Collider2D& b);

    struct Proxy {
        Collider2D* collider;
        Shape2D shape;
        Rect box;     // bounds of the whole way of the step
        Vec2 travel;  // since the last step
    };

    std::vector<uint64_t> contacts;  // sorted pair keys (lower id in the high half)
    // Kept between steps so a step allocates nothing once the scene has settled.
    std::vector<Proxy> proxies;
    std::vector<uint32_t> order;
    std::vector<uint64_t> now, passed;
    static inline Physics2D* current = nullptr;
    // Every enabled collider, by id. Colliders leave it in OnDisable, which always runs before
    // one is freed, so it never holds a freed collider.
    static inline std::vector<Collider2D*> colliders;
};

}  // namespace nuxa
