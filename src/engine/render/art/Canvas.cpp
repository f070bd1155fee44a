#include "engine/render/art/Canvas.h"

#include <algorithm>
#include <vector>

namespace nuxa::art {

namespace {

// Surfaces of finished canvases, kept for the next canvas of the same size: the kit draws many
// pictures of a few sizes, and fresh surfaces cost more in page faults than in drawing. A
// screen-sized surface is not kept: such pictures are few, and it would hold 2 MB for good.
struct SurfacePool {
    static constexpr size_t kKeep = 4;
    static constexpr int kLargestKept = 256 * 256;
    std::vector<cairo_surface_t*> free;
    ~SurfacePool() {
        for (cairo_surface_t* s : free) cairo_surface_destroy(s);
    }
};
thread_local SurfacePool pool;

cairo_surface_t* TakeSurface(int width, int height) {
    for (size_t i = 0; i < pool.free.size(); ++i) {
        cairo_surface_t* s = pool.free[i];
        if (cairo_image_surface_get_width(s) != width || cairo_image_surface_get_height(s) != height)
            continue;
        pool.free.erase(pool.free.begin() + static_cast<long>(i));
        // Cleared through cairo, so it knows the surface is empty and draws on it exactly as on a
        // fresh one (drawing stays deterministic). Marked dirty first: pixels written directly
        // would otherwise let cairo believe it is still clear and skip the clear.
        cairo_surface_mark_dirty(s);
        cairo_t* cr = cairo_create(s);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
        return s;
    }
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

void GiveBack(cairo_surface_t* s) {
    if (cairo_image_surface_get_width(s) * cairo_image_surface_get_height(s) > SurfacePool::kLargestKept) {
        cairo_surface_destroy(s);
        return;
    }
    if (pool.free.size() >= SurfacePool::kKeep) {
        cairo_surface_destroy(pool.free.front());
        pool.free.erase(pool.free.begin());
    }
    pool.free.push_back(s);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width(width), height(height), surface(TakeSurface(width, height)), cr(cairo_create(surface)) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // Curves flattened to a quarter pixel look the same and rasterise much faster.
    cairo_set_tolerance(cr, 0.25);
}

Canvas::~Canvas() {
    cairo_destroy(cr);
    GiveBack(surface);
}

uint32_t* Canvas::Row(int y) {
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<uint32_t*>(data +
                                       static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
}

void Canvas::MarkDirty() {
    cairo_surface_mark_dirty(surface);
}

namespace {

// Straight channel for every (premultiplied channel, alpha) pair: a lookup instead of a division.
const std::vector<uint8_t>& Unpremultiply() {
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(256 * 256);
        for (uint32_t a = 1; a < 256; ++a)
            for (uint32_t c = 0; c < 256; ++c)
                t[a * 256 + c] = static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
        return t;
    }();
    return table;
}

}  // namespace

ArtImage Canvas::Finish() {
    cairo_surface_flush(surface);
    ArtImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::vector<uint8_t>& table = Unpremultiply();
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint32_t* dst = &image.pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            const uint32_t p = src[x];
            const uint32_t a = p >> 24;
            if (a == 255 || a == 0) {
                dst[x] = a == 0 ? 0 : p;
                continue;
            }
            const uint8_t* un = &table[a * 256];
            dst[x] = (a << 24) | uint32_t(un[(p >> 16) & 0xff]) << 16 | uint32_t(un[(p >> 8) & 0xff]) << 8 |
                     un[p & 0xff];
        }
    }
    return image;
}

cairo_surface_t* Canvas::ToSurface(const ArtImage& image) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.At(x, y);
            const uint32_t a = p >> 24;
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            dst[x] = (a << 24) | (pre((p >> 16) & 0xff) << 16) | (pre((p >> 8) & 0xff) << 8) | pre(p & 0xff);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace nuxa::art
