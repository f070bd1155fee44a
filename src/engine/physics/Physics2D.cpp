#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"

namespace nuxa {
namespace {

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

struct Proxy {
    Collider2D* collider;
    Shape2D shape;
    Rect box;
};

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
    std::vector<Proxy> proxies;
    proxies.reserve(colliders.size());
    for (Collider2D* c : colliders) {
        if (!c->TakesPart()) continue;
        Shape2D shape = c->WorldShape();
        proxies.push_back({c, shape, shape.Bounds()});
    }
    std::vector<uint32_t> order(proxies.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return proxies[a].box.x < proxies[b].box.x; });

    std::vector<uint64_t> now;
    for (size_t i = 0; i < order.size(); ++i) {
        const Proxy& a = proxies[order[i]];
        const float right = a.box.x + a.box.width;
        for (size_t j = i + 1; j < order.size(); ++j) {
            const Proxy& b = proxies[order[j]];
            if (b.box.x > right) break;
            if (b.box.y > a.box.y + a.box.height || a.box.y > b.box.y + b.box.height) continue;
            if (&a.collider->gameObject() == &b.collider->gameObject()) continue;
            if (Overlaps(a.shape, b.shape)) now.push_back(PairKey(a.collider->Id(), b.collider->Id()));
        }
    }
    std::sort(now.begin(), now.end());

    std::vector<uint64_t> begun;
    std::set_difference(now.begin(), now.end(), contacts.begin(), contacts.end(), std::back_inserter(begun));
    contacts = std::move(now);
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
