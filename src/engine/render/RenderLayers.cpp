/*
 * Holds one shared list of draw callbacks, kept sorted by order on insertion so that DrawAll just
 * walks it.
 */
#include "engine/render/RenderLayers.h"

#include <algorithm>
#include <vector>

namespace nuxa {
namespace {

struct Layer {
    int handle;
    int order;
    RenderLayers::Draw draw;
};

std::vector<Layer>& Layers() {
    static std::vector<Layer> layers;
    return layers;
}

}  // namespace

int RenderLayers::Add(int order, Draw draw) {
    // Handles start at 1 and keep counting after Clear, so an old handle does not match a newer
    // layer.
    static int lastHandle = 0;
    auto& layers = Layers();
    Layer layer{++lastHandle, order, std::move(draw)};
    // Finds the place after equal orders: a new 100 among 100, 100, 1000 goes in at index 2.
    auto at = std::upper_bound(layers.begin(), layers.end(), order,
                               [](int o, const Layer& l) { return o < l.order; });
    layers.insert(at, std::move(layer));
    return lastHandle;
}

void RenderLayers::Remove(int handle) {
    std::erase_if(Layers(), [handle](const Layer& l) { return l.handle == handle; });
}

void RenderLayers::DrawAll(Renderer& renderer) {
    auto snapshot = Layers();  // a layer may add or remove layers while drawing
    // Walking the copy means a layer removed during this pass is still drawn in it.
    for (auto& layer : snapshot) layer.draw(renderer);
}

void RenderLayers::Clear() { Layers().clear(); }

}  // namespace nuxa
