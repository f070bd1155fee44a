#pragma once
// What is drawn after the world in step 9, in order: the UI canvases (order 100), overlays such
// as a rewarded video (order 1000). The render system calls every layer each drawn frame.
#include <functional>

namespace nuxa {

class Renderer;

class RenderLayers {
public:
    using Draw = std::function<void(Renderer&)>;
    // Returns a handle for Remove. Layers of the same order draw in the order added.
    static int Add(int order, Draw draw);
    static void Remove(int handle);
    static void DrawAll(Renderer& renderer);
    static void Clear();
};

}  // namespace nuxa
