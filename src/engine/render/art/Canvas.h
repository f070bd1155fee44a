#pragma once
// A cairo drawing surface for one picture of the art kit; Finish() hands the pixels over as an
// ArtImage with straight alpha (cairo itself works premultiplied).
#include <cairo.h>

#include "engine/render/art/ArtImage.h"

namespace nuxa::art {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return cr; }
    cairo_surface_t* Surface() const { return surface; }
    int Width() const { return width; }
    int Height() const { return height; }
    // Premultiplied 0xAARRGGBB rows for drawing code that sets pixels itself; call
    // cairo_surface_mark_dirty (MarkDirty) after writing.
    uint32_t* Row(int y);
    void MarkDirty();

    ArtImage Finish();

    // Premultiplies a finished picture back into a cairo surface (caller destroys it).
    static cairo_surface_t* ToSurface(const ArtImage& image);

private:
    int width, height;
    cairo_surface_t* surface;
    cairo_t* cr;
};

}  // namespace nuxa::art
