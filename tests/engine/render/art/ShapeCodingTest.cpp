// Shape coding: with their marks, the kinds of trap and the friendly star differ by outline, not
// only by colour. Each picture is drawn over the sky, seen in greyscale and as people with
// red-green (protan, deutan) and blue-yellow (tritan) colour blindness see it, and the outline of
// what stands out from the sky is compared; the friendly star spins, so it is compared at every
// turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/art/ArtKit.h"
#include "engine/render/art/Palette.h"
#include "engine/render/art/TrapArt.h"

namespace nuxa::art {
namespace {

constexpr int kFrame = 96;            // the pictures are compared on this grid
constexpr double kBodyPixels = 20;    // every body is scaled to this radius
constexpr double kStandsOut = 0.035;  // luminance above the sky's that the eye picks out
constexpr double kNear = 1.5;         // outline pixels this close (grid pixels) count as the same
constexpr double kDistinct = 0.15;    // share of outline that must lie apart

using Matrix = std::array<double, 9>;
struct Vision {
    const char* name;
    Matrix m;  // on linear RGB
};
// Full dichromacy, after Machado, Oliveira and Fernandes (2009).
const Vision kVisions[] = {
    {"greyscale", {0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722}},
    {"protan", {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}},
    {"deutan", {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}},
    {"tritan", {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}},
};

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// A picture and what goes over it, placed with the body's centre at the middle of the grid.
struct Layer {
    const ArtImage* image;
    double pivotX, pivotY, scale;  // source pixels of the centre; grid pixels per source pixel
};

double LinearByte(uint32_t c) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = Linear(i / 255.0);
        return t;
    }();
    return table[c & 0xff];
}

Rgb Sample(const Layer& layer, double gx, double gy, Rgb under) {
    const ArtImage& im = *layer.image;
    const int x = static_cast<int>(std::floor(layer.pivotX + gx / layer.scale));
    const int y = static_cast<int>(std::floor(layer.pivotY + gy / layer.scale));
    if (x < 0 || y < 0 || x >= im.width || y >= im.height) return under;
    const uint32_t p = im.At(x, y);
    const double a = (p >> 24) / 255.0;
    auto mix = [a](double base, uint32_t c) { return base * (1 - a) + LinearByte(c) * a; };
    return {mix(under.r, p >> 16), mix(under.g, p >> 8), mix(under.b, p)};
}

// The layers over the sky, turned by `turn` radians, two by two samples a grid pixel (linear RGB).
std::vector<std::array<Rgb, 4>> Composite(const std::vector<Layer>& layers, Rgb sky, double turn) {
    std::vector<std::array<Rgb, 4>> frame(kFrame * kFrame);
    const double cs = std::cos(turn), sn = std::sin(turn);
    for (int y = 0; y < kFrame; ++y) {
        for (int x = 0; x < kFrame; ++x) {
            int k = 0;
            for (double sy : {0.25, 0.75}) {
                for (double sx : {0.25, 0.75}) {
                    const double dx = x + sx - kFrame / 2.0, dy = y + sy - kFrame / 2.0;
                    Rgb c = sky;
                    for (const Layer& layer : layers)
                        c = Sample(layer, dx * cs - dy * sn, dx * sn + dy * cs, c);
                    frame[static_cast<size_t>(y * kFrame + x)][static_cast<size_t>(k++)] = c;
                }
            }
        }
    }
    return frame;
}

// What stands out from the sky, as one kind of vision sees it.
std::vector<bool> Figure(const std::vector<std::array<Rgb, 4>>& frame, const Vision& vision, Rgb sky) {
    auto seen = [&](Rgb c) {
        const Matrix& m = vision.m;
        const double r = std::clamp(m[0] * c.r + m[1] * c.g + m[2] * c.b, 0.0, 1.0);
        const double g = std::clamp(m[3] * c.r + m[4] * c.g + m[5] * c.b, 0.0, 1.0);
        const double b = std::clamp(m[6] * c.r + m[7] * c.g + m[8] * c.b, 0.0, 1.0);
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const double skyLuminance = seen(sky);
    std::vector<bool> figure(frame.size());
    for (size_t i = 0; i < frame.size(); ++i) {
        double sum = 0;
        for (const Rgb& c : frame[i]) sum += seen(c);
        figure[i] = sum / 4 - skyLuminance > kStandsOut;
    }
    return figure;
}

// The outline of a figure and, for every grid pixel, its distance to that outline.
struct Outline {
    std::vector<int> points;
    std::vector<double> distance;
};

Outline OutlineOf(const std::vector<bool>& figure) {
    Outline o;
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kFrame && y < kFrame && figure[y * kFrame + x];
    };
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x)
            if (in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1)))
                o.points.push_back(y * kFrame + x);
    // Two passes of a 3-4 chamfer: close enough to Euclidean at these distances.
    o.distance.assign(kFrame * kFrame, 1e9);
    for (int p : o.points) o.distance[p] = 0;
    auto relax = [&](int x, int y, int dx, int dy, double step) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= kFrame || ny >= kFrame) return;
        double& d = o.distance[y * kFrame + x];
        d = std::min(d, o.distance[ny * kFrame + nx] + step);
    };
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x)
            for (auto [dx, dy, s] : {std::tuple{-1, 0, 1.0}, {0, -1, 1.0}, {-1, -1, 1.4}, {1, -1, 1.4}})
                relax(x, y, dx, dy, s);
    for (int y = kFrame - 1; y >= 0; --y)
        for (int x = kFrame - 1; x >= 0; --x)
            for (auto [dx, dy, s] : {std::tuple{1, 0, 1.0}, {0, 1, 1.0}, {1, 1, 1.4}, {-1, 1, 1.4}})
                relax(x, y, dx, dy, s);
    return o;
}

// The share of outline that lies apart, the larger of the two ways round.
double Apart(const Outline& a, const Outline& b) {
    auto oneWay = [](const Outline& from, const Outline& to) {
        if (from.points.empty()) return to.points.empty() ? 0.0 : 1.0;
        int far = 0;
        for (int p : from.points) far += to.distance[p] > kNear;
        return double(far) / from.points.size();
    };
    return std::max(oneWay(a, b), oneWay(b, a));
}

struct Body {
    std::string name;
    int kind;  // the body kind, or -1 for the friendly star
    ArtImage picture, mark;
};

std::vector<Layer> LayersOf(const Body& body, bool withMark) {
    const ArtImage& p = body.picture;
    const double scale = kBodyPixels / p.bodyRadius;
    std::vector<Layer> layers = {{&p, p.pivotX * p.width, p.pivotY * p.height, scale}};
    // The mark is drawn for a body of radius 68 at its centre, as the round traps are.
    if (withMark && body.mark.width > 0)
        layers.push_back({&body.mark, body.mark.width / 2.0, body.mark.height / 2.0, kBodyPixels / 68});
    return layers;
}

std::vector<Body> Bodies() {
    std::vector<Body> bodies;
    for (int w = 1; w <= kWorldCount; ++w) {
        for (int i = 1; i <= 7; ++i) {
            Body b{"Trap/" + std::to_string(w) + "/" + std::to_string(i),
                   static_cast<int>(PaletteFor(w).traps[static_cast<size_t>(i - 1)].kind),
                   DrawTrap(w, i),
                   {}};
            if (const int mark = TrapMarkOf(w, i)) b.mark = DrawTrapMark(mark);
            bodies.push_back(std::move(b));
        }
    }
    return bodies;
}

Rgb Sky() {
    const Color deep = PaletteFor(1).spaceDeep;
    return {Linear(deep.r), Linear(deep.g), Linear(deep.b)};
}

// The closest pair of outlines of different kinds, and how far apart it lies.
struct Closest {
    double apart = 1;
    std::string pair;
};

Closest ClosestKinds(const std::vector<Body>& bodies, const std::vector<Outline>& outlines) {
    Closest closest;
    for (size_t i = 0; i < bodies.size(); ++i) {
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            if (bodies[i].kind == bodies[j].kind) continue;
            const double apart = Apart(outlines[i], outlines[j]);
            if (apart < closest.apart) closest = {apart, bodies[i].name + " and " + bodies[j].name};
        }
    }
    return closest;
}

TEST(ShapeCoding, TrapKindsAndTheFriendlyStarDifferByOutlineInEveryColourVision) {
    const std::vector<Body> bodies = Bodies();
    const Rgb sky = Sky();
    std::vector<std::vector<std::array<Rgb, 4>>> marked, bare;
    for (const Body& b : bodies) {
        marked.push_back(Composite(LayersOf(b, true), sky, 0));
        bare.push_back(Composite(LayersOf(b, false), sky, 0));
    }
    const Body friendly{"FriendlyStar", -1, Draw("FriendlyStar"), {}};
    std::vector<std::vector<std::array<Rgb, 4>>> turns;
    for (int degrees = 0; degrees < 72; degrees += 8)
        turns.push_back(Composite(LayersOf(friendly, false), sky, degrees * M_PI / 180));

    for (const Vision& vision : kVisions) {
        SCOPED_TRACE(vision.name);
        std::vector<Outline> coded, plain, star;
        for (size_t i = 0; i < bodies.size(); ++i) {
            coded.push_back(OutlineOf(Figure(marked[i], vision, sky)));
            plain.push_back(OutlineOf(Figure(bare[i], vision, sky)));
        }
        const Closest closest = ClosestKinds(bodies, coded);
        EXPECT_GT(closest.apart, kDistinct) << closest.pair << " share their outline";
        // Without the marks the round kinds share one outline: what the measure must catch.
        const Closest unmarked = ClosestKinds(bodies, plain);
        EXPECT_LT(unmarked.apart, kDistinct) << "the measure does not tell outlines apart";

        for (const auto& turn : turns) star.push_back(OutlineOf(Figure(turn, vision, sky)));
        double nearest = 1;
        std::string nearestName;
        for (size_t i = 0; i < bodies.size(); ++i) {
            for (const Outline& turned : star) {
                const double apart = Apart(coded[i], turned);
                if (apart < nearest) nearest = apart, nearestName = bodies[i].name;
            }
        }
        EXPECT_GT(nearest, kDistinct) << nearestName << " looks like the friendly star";
        std::printf("%s: kinds at least %.2f apart (%s), %.2f without marks; the star %.2f (%s)\n",
                    vision.name, closest.apart, closest.pair.c_str(), unmarked.apart, nearest,
                    nearestName.c_str());
    }
}

}  // namespace
}  // namespace nuxa::art
