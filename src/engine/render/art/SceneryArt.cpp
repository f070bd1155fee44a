/*
 * Paints the background, floor, wall strip, finish line and vignette from code and returns them as
 * ArtImages. The background goes from tileable noise to a coarse colour grid, is smoothed up to
 * full size with a dither, and then gets dust and stars blended on top. The floor alternates
 * between direct pixel writes and cairo on one canvas, so each switch needs a flush through
 * PixelView::Of or a MarkDirty. The wall strip is computed purely per pixel, while the finish line
 * and vignette are plain cairo. Pictures with random parts draw from one generator seeded by their
 * name, so adding or reordering a draw changes everything after it.
 */
#include "engine/render/art/SceneryArt.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/render/art/Canvas.h"
#include "engine/render/art/Paint.h"
#include "engine/render/art/Palette.h"
#include "engine/render/art/Pixels.h"
#include "engine/render/art/Rng.h"

namespace nuxa::art {
namespace {

// A smooth step: 0 up to e0, 1 from e1 on, and level at both ends so no crease shows. The two
// edges must differ. For example Smooth(0.5, 0.85, 0.675) has t = 0.5 and gives 0.5.
double Smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Gives the same value for the same cell and seed. The casts to unsigned make the multiplications
// wrap in a defined way.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^ (static_cast<uint32_t>(y) * 0xd8163841u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Value noise that repeats every picture height, summed over octaves. The lattice values of
// every octave are drawn once into tables, so sampling is a few lookups.
class TileNoise {
public:
    // Each octave doubles the cells of the one before: 3 across with 4 octaves gives 3, 6, 12 and
    // 24. The seed moves on per octave, so the finer layers do not repeat the coarse one.
    TileNoise(uint32_t seed, int cellsX, int cellsY, int octaves) {
        for (int o = 0; o < octaves; ++o) {
            Octave oct{cellsX << o, cellsY << o, {}};
            // Two spare columns, because a lookup may start at column cellsX and also reads the
            // one after it. Rows need no spare, since Value wraps them.
            oct.values.resize(static_cast<size_t>(oct.cellsX + 2) * oct.cellsY);
            for (int y = 0; y < oct.cellsY; ++y)
                for (int x = 0; x < oct.cellsX + 2; ++x)
                    oct.values[static_cast<size_t>(y) * (oct.cellsX + 2) + x] =
                        (Hash(x, y, seed + o * 7919u) & 0xffffff) / 16777215.0f;
            levels.push_back(std::move(oct));
        }
    }

    // u in 0..1 across the picture, v in 0..1 down it; the result is about 0..1.
    double Fbm(double u, double v) const {
        // Amplitudes halve per octave and the sum is divided by their total, so the result stays
        // in the lattice's 0..1 range. Two octaves weigh 0.5 and 0.25 and are divided by 0.75.
        double sum = 0, amp = 0.5, norm = 0;
        for (const Octave& o : levels) {
            sum += amp * o.Value(u * o.cellsX, v * o.cellsY);
            norm += amp;
            amp *= 0.5;
        }
        return sum / norm;
    }

private:
    // One layer of lattice values, stored row by row with cellsX + 2 values in each row.
    struct Octave {
        int cellsX, cellsY;
        std::vector<float> values;

        double Value(double x, double y) const {
            // Across the picture the lattice just ends (a warped lookup may step a little past
            // either side); down it, it wraps.
            const int ix = std::clamp(static_cast<int>(std::floor(x)), 0, cellsX);
            // Floor, not a plain cast: the warp can make y negative, and -0.2 must land in row -1
            // with fy = 0.8 for the wrap to be continuous.
            const int iy = static_cast<int>(std::floor(y));
            // Past the left or right side fx is held at 0 or 1, which repeats the border value
            // instead of extrapolating. fy needs no clamp because iy is never clamped.
            const double fx = std::clamp(x - ix, 0.0, 1.0), fy = y - iy;
            const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
            // The remainder of a negative number is negative in C++, so cellsY is added and the
            // remainder taken again: row -1 of 5 becomes row 4.
            const int y0 = ((iy % cellsY) + cellsY) % cellsY, y1 = (y0 + 1) % cellsY, w = cellsX + 2;
            const float* r0 = &values[static_cast<size_t>(y0) * w];
            const float* r1 = &values[static_cast<size_t>(y1) * w];
            const double a = r0[ix] + (r0[ix + 1] - r0[ix]) * sx, b = r1[ix] + (r1[ix + 1] - r1[ix]) * sx;
            return a + (b - a) * sy;
        }
    };
    std::vector<Octave> levels;
};

// Rounds to the nearest byte. The clamp comes before the cast because converting an out-of-range
// double to uint8_t is undefined.
uint8_t ToByte(double v) {
    return static_cast<uint8_t>(std::clamp(v * 255.0 + 0.5, 0.0, 255.0));
}

}  // namespace

ArtImage DrawBackground(int index) {
    const WorldPalette& pal = PaletteFor(index);
    const std::string name = "Background/" + std::to_string(index);
    Rng rng(name);
    // GW is 540 / 8 + 2 = 69: pixels fall in cells 0..67 and cell 67 also reads column 68. GH is
    // exactly 120 with no spare row, because the row after the last one is row 0.
    constexpr int W = 540, H = 960, kStep = 8, GW = W / kStep + 2, GH = H / kStep;
    static_assert(H % kStep == 0, "the grid must repeat exactly once down the picture");
    // The noise tables take their seeds from the name's hash and draw nothing from rng, so
    // changing the noise leaves the star positions alone.
    const uint32_t seed = Rng::Fnv1a(name);
    const TileNoise large(seed, 2, 3, 2), cloudA(seed + 1, 3, 5, 4), cloudB(seed + 2, 4, 6, 3),
        lanes(seed + 3, 5, 8, 2);
    const TileNoise warpU(seed + 4, 3, 4, 1), warpV(seed + 5, 3, 4, 1);

    // Colour on a coarse grid, then smoothed up: nebulae are soft, so this loses nothing visible.
    std::vector<float> grid(static_cast<size_t>(GW) * GH * 3);
    // Keeps the nebula strength per grid point for the star dust pass further down.
    std::vector<float> density(static_cast<size_t>(GW) * GH);
    for (int gy = 0; gy < GH; ++gy) {
        for (int gx = 0; gx < GW; ++gx) {
            // u0 runs slightly past 1 in the last column (544 / 540), which the noise lookup and
            // the clamp in the edge term both tolerate.
            const double u0 = gx * kStep / double(W), v0 = gy / double(GH);
            // Warping the lookup turns the lattice's blocky blobs into drifting wisps; the warp
            // repeats down the picture too, so the tiling holds.
            const double u = u0 + 0.09 * (warpU.Fbm(u0, v0) - 0.5), v = v0 + 0.07 * (warpV.Fbm(u0, v0) - 0.5);
            const double big = large.Fbm(u, v);
            const double a = Smooth(0.5, 0.85, cloudA.Fbm(u, v));
            const double b = Smooth(0.55, 0.9, cloudB.Fbm(u, v));
            const double lane = Smooth(0.55, 0.78, lanes.Fbm(u, v));
            // Darker towards the walls and in the middle lane the star climbs, so bodies stand out.
            const double edge = 0.72 + 0.28 * std::sin(kPi * std::clamp(u0, 0.0, 1.0));
            const Color base = pal.spaceDeep.Mix(pal.spaceMid, 0.1 + 0.6 * big);
            // The cubic part keeps thin wisps faint and lifts the thick cores: a = 0.5 gives ka =
            // 0.1725, a = 1 gives 0.48.
            const double ka = 0.3 * a + 0.18 * a * a * a, kb = 0.22 * b + 0.12 * b * b * b;
            // Lanes darken only where there is cloud to cut through. The effect is full once a + b
            // reaches 2/3 and then takes away at most half the light.
            const double dim = edge * (1 - 0.5 * lane * std::min(1.0, (a + b) * 1.5));
            float* g = &grid[(static_cast<size_t>(gy) * GW + gx) * 3];
            g[0] = static_cast<float>((base.r + pal.nebulaA.r * ka + pal.nebulaB.r * kb) * dim);
            g[1] = static_cast<float>((base.g + pal.nebulaA.g * ka + pal.nebulaB.g * kb) * dim);
            g[2] = static_cast<float>((base.b + pal.nebulaA.b * ka + pal.nebulaB.b * kb) * dim);
            density[static_cast<size_t>(gy) * GW + gx] = static_cast<float>(ka + kb);
        }
    }

    ArtImage image;
    image.width = W;
    image.height = H;
    image.pixels.resize(static_cast<size_t>(W) * H);
    // Dither against banding in the dark gradients, from a small tile of fixed offsets (in 1/256ths
    // of a level, rounding included).
    std::array<int32_t, 64 * 64> dither;
    // The hashed byte becomes -64..318 in 1/256ths of a level, so the lowest offset is a quarter
    // level down and the average is close to the half level that rounding needs.
    for (int i = 0; i < 64 * 64; ++i)
        dither[i] = static_cast<int32_t>((Hash(i % 64, i / 64, seed) & 0xff) * 1.5) + 128 - 192;
    // Channels in 16.16 fixed point, kept within 1..254 so the dither never leaves 0..255.
    std::vector<int32_t> line(static_cast<size_t>(GW) * 3);
    for (int y = 0; y < H; ++y) {
        // The last eight rows, 952..959, blend from grid row 119 back to row 0. This is what joins
        // the bottom edge to the top of the next copy.
        const int gy0 = (y / kStep) % GH, gy1 = (gy0 + 1) % GH;
        const float ty = (y % kStep) * (1.0f / kStep);
        const float* r0 = &grid[static_cast<size_t>(gy0) * GW * 3];
        const float* r1 = &grid[static_cast<size_t>(gy1) * GW * 3];
        for (size_t i = 0; i < line.size(); ++i)
            line[i] = static_cast<int32_t>(
                std::clamp(r0[i] + (r1[i] - r0[i]) * ty, 1 / 255.0f, 254 / 255.0f) * 255.0f * 65536.0f);
        uint32_t* row = &image.pixels[static_cast<size_t>(y) * W];
        // The dither tile also fits the height exactly (960 / 64 = 15), so its pattern carries on
        // across the seam.
        const int32_t* dRow = &dither[(y & 63) * 64];
        for (int gx = 0; gx * kStep < W; ++gx) {
            const int32_t* c = &line[gx * 3];
            // Constant steps replace a blend per pixel. The division drops a fraction, but every
            // cell starts again from its own grid value, so the error cannot build up along the
            // row.
            const int32_t sr = (c[3] - c[0]) / kStep, sg = (c[4] - c[1]) / kStep, sb = (c[5] - c[2]) / kStep;
            int32_t r = c[0], g = c[1], b = c[2];
            // The last cell is cut short: 540 - 67 * 8 leaves 4 pixels.
            const int n = std::min(kStep, W - gx * kStep);
            for (int i = 0; i < n; ++i, r += sr, g += sg, b += sb) {
                const int x = gx * kStep + i;
                // Shifting by 8 turns 1/256ths of a level into the 16.16 scale of the channels.
                const int32_t d = dRow[x & 63] << 8;
                row[x] = 0xff000000u | static_cast<uint32_t>((r + d) >> 16) << 16 |
                         static_cast<uint32_t>((g + d) >> 16) << 8 | static_cast<uint32_t>((b + d) >> 16);
            }
        }
    }

    const PixelView view = PixelView::Of(image);
    // Star dust gathers where the nebula is thick.
    for (int i = 0; i < 2600; ++i) {
        // Uniform stays below its upper bound here, so the casts below cannot index past the last
        // row or column.
        const double x = rng.Uniform(0, W), y = rng.Uniform(0, H);
        const double cloud = density[static_cast<size_t>(y / kStep) * GW + static_cast<size_t>(x / kStep)];
        // The chance rises from 0.3 in empty sky to certain at a cloud strength of 0.28. A
        // rejected speck skips its colour and alpha draws, so this threshold also moves every
        // later speck and star.
        if (!rng.Chance(0.3 + cloud * 2.5)) continue;
        const Color c = pal.dust.Mix(rng.Chance(0.5) ? pal.nebulaA : pal.nebulaB, rng.Uniform(0, 0.4));
        BlendOver(view.At(static_cast<int>(x), static_cast<int>(y)), c, rng.Uniform(0.15, 0.7));
    }
    for (int i = 0; i < 110; ++i) {
        // Each small star is a tinted halo with a white core at 0.4 of its radius. Both wrap
        // vertically, so a star cut by the top edge is completed at the bottom.
        const double x = rng.Uniform(0, W), y = rng.Uniform(0, H), r = rng.Uniform(2, 5.5);
        const double alpha = rng.Uniform(0.35, 0.9);
        Glow(view, x, y, r, pal.dust.Mix(pal.nebulaB, rng.Uniform(0, 0.3)), alpha, true);
        Glow(view, x, y, r * 0.4, {1, 1, 1}, alpha, true);
    }
    for (int i = 0; i < 9; ++i) {
        const double x = rng.Uniform(20, W - 20), y = rng.Uniform(0, H), r = rng.Uniform(10, 18);
        const Color c = pal.dust.Mix(pal.nebulaA, 0.3);
        Glow(view, x, y, r * 1.6, c, 0.35, true);
        Flare(view, x, y, r * 2.2, c, 0.8);
        Glow(view, x, y, r * 0.45, {1, 1, 1}, 1.0, true);
    }
    return image;
}

ArtImage DrawFloor(int index) {
    const WorldPalette& pal = PaletteFor(index);
    Rng rng("Floor/" + std::to_string(index));
    constexpr int W = 540, H = 300;
    Canvas canvas(W, H);
    cairo_t* cr = canvas.Cr();
    // The ground is the top of a circle centred at y = 1220. It bulges up to y = 120 in the middle
    // and falls to about 154 at the sides.
    const double R = 1100, cx = W / 2.0, cy = 120 + R;  // horizon at y = 120 in the middle

    // The big curved horizon, per pixel: as cairo gradients inside a huge clip it is slow. The
    // horizon is nearly level, so distances to it are taken straight down each column.
    const PixelView view = PixelView::Of(canvas);
    const Color high = pal.ground.Lighter(0.35), low = pal.ground.Darker(0.55);
    constexpr double kHaze = 110;
    // One horizon height per column, so the row loop needs no square roots. The root stays real
    // because x is at most 270 from the centre, against a radius of 1100.
    std::array<double, W> horizon;
    for (int x = 0; x < W; ++x) horizon[x] = cy - std::sqrt(R * R - (x + 0.5 - cx) * (x + 0.5 - cx));
    for (int y = 0; y < H; ++y) {
        const double t = std::clamp((y - 110.0) / (H - 110.0), 0.0, 1.0);
        // Two ramps that meet at the plain ground colour at t = 0.3, which is y = 167.
        const Color ground = t < 0.3 ? high.Mix(pal.ground, t / 0.3) : pal.ground.Mix(low, (t - 0.3) / 0.7);
        // Blending at full coverage over an empty pixel packs the row's colour once, ready to be
        // copied.
        uint32_t solid = 0;
        BlendOver(solid, ground, 1.0);
        for (int x = 0; x < W; ++x) {
            const double above = horizon[x] - (y + 0.5);  // > 0 over the horizon
            // More than 6 pixels below the horizon the ground covers fully and the rim glow, which
            // ends at 5, has died out. The blends would change nothing, so the packed colour is
            // written directly.
            if (above < -6) {
                view.At(x, y) = solid;
                continue;
            }
            if (above > kHaze) continue;
            uint32_t& px = view.At(x, y);
            const double h = std::max(0.0, above) / kHaze;
            // The order matters: haze first, then the ground over it, then the rim light on top of
            // both.
            BlendOver(px, pal.groundLight, 0.55 * (1 - h) * (1 - h) * (1 - h));
            // Coverage goes from 0 to 1 across one pixel around the horizon, which smooths its
            // edge: 0.5 exactly on the line, full half a pixel below.
            BlendOver(px, ground, std::clamp(0.5 - above, 0.0, 1.0));
            // The lit rim of the horizon: a bright line with a little glow.
            const double rim = std::abs(above + 0.5);
            BlendOver(px, pal.groundLight, 0.3 * std::max(0.0, 1 - rim / 5));
            BlendOver(px, pal.groundLight.Lighter(0.5), 0.9 * std::clamp(1.6 - rim, 0.0, 1.0));
        }
    }
    // Cairo draws the craters next, so it has to be told that the pixels changed.
    canvas.MarkDirty();
    // Craters flattened by perspective: wider and rounder towards the viewer.
    for (int i = 0; i < 16; ++i) {
        const double y = rng.Uniform(140, H - 10), x = rng.Uniform(0, W);
        const double depth = (y - 120) / (H - 120.0);
        const double r = (6 + 30 * depth) * rng.Uniform(0.6, 1.2);
        // The test comes after all the draws for this crater, so skipping one does not shift the
        // others.
        if (std::abs(x - cx) < 150 && y > 170 && y < 285) continue;  // keep the pad clear
        if (y - r * 0.5 < cy - std::sqrt(R * R - (x - cx) * (x - cx)) + 4)
            continue;  // stays below the horizon
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.28 + 0.2 * depth);
        cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
        SetColor(cr, pal.ground.Darker(0.45), 0.55);
        cairo_fill(cr);
        // With y pointing down, angles 0 to pi run along the lower lip, so only the near edge of
        // the crater catches light.
        cairo_arc(cr, 0, 0, r, 0.05 * kPi, 0.95 * kPi);
        cairo_set_line_width(cr, 3);
        SetColor(cr, pal.groundLight, 0.3);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // The launch pad: a short cylinder with a glowing ring of lights.
    const double px = cx, py = 228, rx = 120, ry = 30, depth = 16;
    // Leaves an ellipse as the current path. The scale is undone before the caller strokes, since
    // the path keeps its shape through the restore and the line width then counts in plain pixels.
    auto ellipse = [&](double y, double sx, double sy) {
        cairo_save(cr);
        cairo_translate(cr, px, y);
        cairo_scale(cr, sx, sy);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
    };
    ellipse(py + depth + 8, rx * 1.15, ry * 1.3);
    SetColor(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, px - rx, py);
    cairo_line_to(cr, px - rx, py + depth);
    cairo_save(cr);
    cairo_translate(cr, px, py + depth);
    cairo_scale(cr, rx, ry);
    // Going backwards from pi to 0 passes through the bottom of the ellipse, which gives the near
    // curve of the cylinder. The straight edge that closes the shape is hidden by the top face
    // painted later.
    cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
    cairo_restore(cr);
    cairo_line_to(cr, px + rx, py);
    cairo_close_path(cr);
    cairo_pattern_t* side = cairo_pattern_create_linear(px - rx, 0, px + rx, 0);
    AddStop(side, 0, Color::Hex(0x3a3f5a));
    AddStop(side, 0.35, Color::Hex(0x8a90b0));
    AddStop(side, 1, Color::Hex(0x20233a));
    cairo_set_source(cr, side);
    cairo_fill(cr);
    cairo_pattern_destroy(side);
    ellipse(py, rx, ry);
    cairo_pattern_t* top = cairo_pattern_create_linear(0, py - ry, 0, py + ry);
    AddStop(top, 0, Color::Hex(0x6a7090));
    AddStop(top, 1, Color::Hex(0x2c3048));
    cairo_set_source(cr, top);
    cairo_fill(cr);
    cairo_pattern_destroy(top);
    // The ring is stroked twice, narrow and strong, then wide and faint, to look like a glow.
    // Stroking consumes the path, so it is built again.
    ellipse(py, rx * 0.72, ry * 0.72);
    cairo_set_line_width(cr, 3);
    SetColor(cr, pal.starGlow, 0.9);
    cairo_stroke(cr);
    ellipse(py, rx * 0.72, ry * 0.72);
    cairo_set_line_width(cr, 9);
    SetColor(cr, pal.starGlow, 0.25);
    cairo_stroke(cr);
    ellipse(py, rx * 0.4, ry * 0.4);
    SetColor(cr, pal.starGlow.Darker(0.4), 0.7);
    cairo_fill(cr);
    // Takes a fresh view so cairo's pending pad drawing is flushed before the lamps are blended
    // over it.
    const PixelView lights = PixelView::Of(canvas);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 2 * kPi / 12;
        const double x = px + std::cos(a) * rx * 0.88, y = py + std::sin(a) * ry * 0.88;
        Glow(lights, x, y, 7, pal.starGlow, 0.8);
        Glow(lights, x, y, 2.5, {1, 1, 1}, 1);
    }
    canvas.MarkDirty();
    ellipse(py, rx, ry);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_stroke(cr);
    return canvas.Finish();
}

ArtImage DrawWallGlow(int index) {
    const WorldPalette& pal = PaletteFor(index);
    constexpr int W = 64, H = 512;
    ArtImage image;
    image.width = W;
    image.height = H;
    image.pixels.resize(W * H);
    const Color core = pal.wall.Lighter(0.7);
    // The strip is a product of a row pulse and a column profile: work both out once.
    std::array<double, W> line, glow, nodeGlow, fade;
    for (int x = 0; x < W; ++x) {
        // Distance from the middle as a share of the half width: about 0.016 in columns 31 and 32,
        // 0.984 in the outermost ones. The fade below brings those almost to zero, so the strip
        // has no hard sides.
        const double d = std::abs(x + 0.5 - W / 2.0) / (W / 2.0);
        line[x] = std::exp(-std::pow(d * 14, 2));
        glow[x] = std::exp(-std::pow(d * 3.2, 2)) * 0.75 + std::exp(-std::pow(d * 8, 2)) * 0.3;
        nodeGlow[x] = std::exp(-std::pow(d * 5, 2));
        fade[x] = 1 - d * d;
    }
    for (int y = 0; y < H; ++y) {
        const double v = y / double(H);
        // Whole numbers of waves per tile keep the strip seamless.
        const double pulse = 0.78 + 0.14 * std::sin(2 * kPi * 2 * v) + 0.08 * std::sin(2 * kPi * 7 * v + 1.0);
        // The high power narrows the cosine to four short bright knots per tile, at rows 0, 128,
        // 256 and 384.
        const double node = std::pow(0.5 + 0.5 * std::cos(2 * kPi * 4 * v), 24);
        for (int x = 0; x < W; ++x) {
            const double a = std::clamp((line[x] + glow[x] * pulse + node * nodeGlow[x]) * fade[x], 0.0, 1.0);
            const double hot = std::clamp(line[x] + node * nodeGlow[x] * 0.8, 0.0, 1.0);
            const Color c = pal.wall.Mix(core, hot);
            // The colour is stored at full strength next to its alpha, not premultiplied, so
            // BlendOver does not suit these pixels.
            image.pixels[static_cast<size_t>(y) * W + x] =
                uint32_t(ToByte(a)) << 24 | ToByte(c.r) << 16 | ToByte(c.g) << 8 | ToByte(c.b);
        }
    }
    return image;
}

ArtImage DrawFinishLine() {
    constexpr int W = 540, H = 128;
    Canvas canvas(W, H);
    cairo_t* cr = canvas.Cr();
    const Color gold = Color::Hex(0xffd54a), cyan = Color::Hex(0x6ff0ff);
    // The energy curtain rises from the band and fades out.
    cairo_pattern_t* curtain = cairo_pattern_create_linear(0, 44, 0, 0);
    // The gradient runs upwards, so stop 0 is at the band (y = 44) and the last stop is at the top
    // edge.
    AddStop(curtain, 0, cyan, 0.45);
    AddStop(curtain, 1, cyan, 0);
    cairo_set_source(cr, curtain);
    cairo_rectangle(cr, 0, 0, W, 44);
    cairo_fill(cr);
    cairo_pattern_destroy(curtain);
    cairo_pattern_t* below = cairo_pattern_create_linear(0, 84, 0, H);
    AddStop(below, 0, cyan, 0.3);
    AddStop(below, 1, cyan, 0);
    cairo_set_source(cr, below);
    cairo_rectangle(cr, 0, 84, W, H - 84);
    cairo_fill(cr);
    cairo_pattern_destroy(below);

    // The checker band covers y 46..82, and 540 / 18 gives exactly 30 columns, so no square is
    // cut.
    const double top = 46, cell = 18;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col * cell < W; ++col) {
            const bool light = (row + col) % 2 == 0;
            cairo_rectangle(cr, col * cell, top + row * cell, cell, cell);
            if (light)
                cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
            else
                cairo_set_source_rgba(cr, 0.06, 0.05, 0.16, 0.8);
            cairo_fill(cr);
        }
    }
    // A wide faint bar under a narrow solid one. The solid bars cover 44..48 and 80..84, closing
    // the two-pixel gaps between the checker and the curtains.
    for (double y : {top, top + 2 * cell}) {
        cairo_rectangle(cr, 0, y - 5, W, 10);
        SetColor(cr, gold, 0.3);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, y - 2, W, 4);
        SetColor(cr, gold.Lighter(0.4), 1);
        cairo_fill(cr);
    }
    Rng rng("FinishLine");
    for (int i = 0; i < 26; ++i) {
        const double x = rng.Uniform(0, W), y = rng.Uniform(4, 40);
        RadialGlow(cr, x, y, rng.Uniform(3, 7), cyan.Lighter(0.5), rng.Uniform(0.4, 0.9));
    }
    return canvas.Finish();
}

ArtImage DrawVignette() {
    constexpr int W = 270, H = 480;
    Canvas canvas(W, H);
    cairo_t* cr = canvas.Cr();
    // The scale makes the picture 2 by 2 units, so the circular gradient around (1, 1) becomes an
    // ellipse that follows the frame. A corner is 1.414 units away, just inside the 1.42 radius,
    // so the darkening lasts right into the corners.
    cairo_scale(cr, W / 2.0, H / 2.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(1, 1, 0, 1, 1, 1.42);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.02, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0.02, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.72, 0, 0, 0.02, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.02, 0.75);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    return canvas.Finish();
}

}  // namespace nuxa::art
