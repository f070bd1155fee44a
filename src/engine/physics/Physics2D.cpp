#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"

namespace nuxa {
namespace {

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

bool LessById(const Collider2D* c, uint32_t id) {
    return c->Id() < id;
}

}  // namespace

Physics2D::Physics2D() {
    assert(!current && "one Physics2D per engine: add it once");
    current = this;
}

Physics2D::~Physics2D() {
    if (current == this) current = nullptr;
}

void Physics2D::Attach(Collider2D& collider) {
    auto at = std::lower_bound(colliders.begin(), colliders.end(), collider.Id(), LessById);
    if (at != colliders.end() && *at == &collider) return;
    colliders.insert(at, &collider);
}

void Physics2D::Detach(Collider2D& collider) {
    auto at = std::lower_bound(colliders.begin(), colliders.end(), collider.Id(), LessById);
    if (at != colliders.end() && *at == &collider) colliders.erase(at);
    if (current) current->Forget(collider.Id());
}

void Physics2D::Forget(uint32_t id) {
    std::erase_if(contacts, [id](uint64_t key) {
        return static_cast<uint32_t>(key >> 32) == id || static_cast<uint32_t>(key) == id;
    });
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return std::binary_search(contacts.begin(), contacts.end(), PairKey(a.Id(), b.Id()));
}

void Physics2D::OnFixedStep() {
    proxies.clear();
    for (Collider2D* c : colliders) {
        if (!c->TakesPart()) {
            c->hasLastCenter = false;
            continue;
        }
        const Shape2D shape = c->WorldShape();
        Vec2 travel{};
        if (c->hasLastCenter) {
            travel = shape.center - c->lastCenter;
            // Farther than any body of the game moves in a step: it was placed there, not moved.
            if (travel.SqrLength() > kMaxSweep * kMaxSweep) travel = {};
        }
        c->lastCenter = shape.center;
        c->hasLastCenter = true;
        Rect box = shape.Bounds();
        // The box covers the whole way of the step.
        const float x0 = std::min(box.x, box.x - travel.x), y0 = std::min(box.y, box.y - travel.y);
        box = {x0, y0, box.width + std::fabs(travel.x), box.height + std::fabs(travel.y)};
        proxies.push_back({c, shape, box, travel});
    }

    // Sweep along the axis on which the boxes spread more: traps that fall in a narrow column
    // would all overlap on x and make every pair a candidate.
    double sx = 0, sy = 0, sxx = 0, syy = 0;
    for (const Proxy& p : proxies) {
        const Vec2 c = p.box.center();
        sx += c.x;
        sy += c.y;
        sxx += static_cast<double>(c.x) * c.x;
        syy += static_cast<double>(c.y) * c.y;
    }
    const double n = std::max<size_t>(1, proxies.size());
    const bool alongY = syy - sy * sy / n > sxx - sx * sx / n;
    auto lo = [alongY](const Rect& r) { return alongY ? r.y : r.x; };
    auto hi = [alongY](const Rect& r) { return alongY ? r.y + r.height : r.x + r.width; };
    auto crossLo = [alongY](const Rect& r) { return alongY ? r.x : r.y; };
    auto crossHi = [alongY](const Rect& r) { return alongY ? r.x + r.width : r.y + r.height; };

    order.resize(proxies.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const float la = lo(proxies[a].box), lb = lo(proxies[b].box);
        return la < lb || (la == lb && a < b);
    });

    // Pairs that overlap where the step ends stay in contact; pairs that met only on the way
    // (one passed through the other) fire as well but are not kept.
    now.clear();
    passed.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        const Proxy& a = proxies[order[i]];
        const float end = hi(a.box);
        for (size_t j = i + 1; j < order.size(); ++j) {
            const Proxy& b = proxies[order[j]];
            if (lo(b.box) > end) break;
            if (crossLo(b.box) > crossHi(a.box) || crossLo(a.box) > crossHi(b.box)) continue;
            if (&a.collider->gameObject() == &b.collider->gameObject()) continue;
            const uint64_t key = PairKey(a.collider->Id(), b.collider->Id());
            if (Overlaps(a.shape, b.shape)) {
                now.push_back(key);
            } else if (SweptOverlaps(a.shape, a.travel - b.travel, b.shape)) {
                passed.push_back(key);
            }
        }
    }
    std::sort(now.begin(), now.end());
    std::sort(passed.begin(), passed.end());

    std::vector<uint64_t> begun;
    std::set_difference(now.begin(), now.end(), contacts.begin(), contacts.end(), std::back_inserter(begun));
    if (!passed.empty()) {
        const size_t kept = begun.size();
        std::set_difference(passed.begin(), passed.end(), contacts.begin(), contacts.end(),
                            std::back_inserter(begun));
        std::inplace_merge(begun.begin(), begun.begin() + static_cast<std::ptrdiff_t>(kept), begun.end());
    }
    contacts.swap(now);
    if (begun.empty()) return;

    // Refs, because callbacks may destroy what later pairs name.
    auto find = [&](uint32_t id) -> Ref<Collider2D> {
        auto at = std::lower_bound(colliders.begin(), colliders.end(), id, LessById);
        return at != colliders.end() && (*at)->Id() == id ? Ref<Collider2D>(*at) : Ref<Collider2D>();
    };
    for (uint64_t key : begun) {
        Ref<Collider2D> a = find(static_cast<uint32_t>(key >> 32));
        Ref<Collider2D> b = find(static_cast<uint32_t>(key));
        if (!a || !b || !a->TakesPart() || !b->TakesPart()) continue;
        Deliver(*a, *b);
    }
}

void Physics2D::Deliver(Collider2D& a, Collider2D& b) {
    const bool trigger = a.isTrigger || b.isTrigger;
    auto send = [trigger](GameObject& receiver, Collider2D& other) {
        // A callback may add components: only those present now hear of this contact.
        const size_t count = receiver.Components().size();
        for (size_t i = 0; i < count && i < receiver.Components().size(); ++i) {
            Component& c = *receiver.Components()[i];
            if (!c.isActiveAndEnabled()) continue;
            if (trigger) {
                c.OnTriggerEnter2D(other);
            } else {
                c.OnCollisionEnter2D(other);
            }
        }
    };
    // If the first side's callbacks hide or destroy the second object, its components hear
    // nothing; `other` stays valid memory either way, since freeing waits for the frame's end.
    GameObject& first = a.gameObject();
    GameObject& second = b.gameObject();
    send(first, b);
    send(second, a);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius) {
    const Shape2D probe = Shape2D::Circle(center, radius);
    std::vector<Collider2D*> found;
    for (Collider2D* c : colliders) {
        if (c->TakesPart() && Overlaps(probe, c->WorldShape())) found.push_back(c);
    }
    return found;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius) {
    const Shape2D probe = Shape2D::Circle(center, radius);
    for (Collider2D* c : colliders) {
        if (c->TakesPart() && Overlaps(probe, c->WorldShape())) return c;
    }
    return nullptr;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point) {
    for (Collider2D* c : colliders) {
        if (c->TakesPart() && c->OverlapPoint(point)) return c;
    }
    return nullptr;
}

std::vector<Collider2D*> Physics2D::ActiveColliders() {
    std::vector<Collider2D*> found;
    for (Collider2D* c : colliders) {
        if (c->TakesPart()) found.push_back(c);
    }
    return found;
}

}  // namespace nuxa
