#pragma once
// Draws every canvas (the UI render layer, order 100 of RenderLayers): runs the layout pass,
// then each node's enabled graphics back to front, clipped by the masks above them. On a
// renderer that makes no pixels it only lays out, and only when the end of the last tick
// did not (so positions are right without paying for the same layout twice).
namespace nuxa {

class Renderer;

class UiPainter {
public:
    static void Draw(Renderer& renderer);
};

}  // namespace nuxa
