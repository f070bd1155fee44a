/*
 * Keeps one shared list of renderers, which they join and leave through their enable and disable
 * hooks, and hands out a filtered, sorted copy for drawing.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>

namespace nuxa {
namespace {

std::vector<WorldRenderer*>& Enabled() {
    static std::vector<WorldRenderer*> renderers;
    return renderers;
}

uint64_t nextSequence = 0;

}  // namespace

WorldRenderer::WorldRenderer() : sequence(nextSequence++) {}

WorldRenderer::~WorldRenderer() {
    // Covers a renderer destroyed while still enabled; erasing an absent pointer does nothing.
    std::erase(Enabled(), this);
}

void WorldRenderer::OnEnable() {
    Enabled().push_back(this);
}

void WorldRenderer::OnDisable() {
    std::erase(Enabled(), this);
}

std::vector<WorldRenderer*> WorldRenderer::Sorted() {
    std::vector<WorldRenderer*> sorted;
    sorted.reserve(Enabled().size());
    for (WorldRenderer* r : Enabled()) {
        if (r->isActiveAndEnabled()) sorted.push_back(r);
    }
    // std::sort may reorder equal elements, so creation order has to be compared explicitly.
    std::sort(sorted.begin(), sorted.end(), [](const WorldRenderer* a, const WorldRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence < b->sequence;
    });
    return sorted;
}

}  // namespace nuxa
