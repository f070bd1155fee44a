/*
 * Holds a colour as three doubles and builds new ones from hex codes, hues and blends, without
 * changing the original.
 */
#pragma once
// Colour in linear 0..1 channels for the art kit's drawing code.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nuxa::art {

struct Color {
    double r = 0, g = 0, b = 0;

    static constexpr Color Hex(uint32_t rgb) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
    }
    // Hue in degrees, saturation and value 0..1.
    static Color Hsv(double h, double s, double v) {
        // Wraps any finite hue into [0, 360), negative ones too, then counts sixths of the circle:
        // -30 becomes 330, then 5.5, so i = 5 and f = 0.5.
        h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
        const int i = static_cast<int>(h);
        const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        switch (i) {
            case 0:
                return {v, t, p};
            case 1:
                return {q, v, p};
            case 2:
                return {p, v, t};
            case 3:
                return {p, q, v};
            case 4:
                return {t, p, v};
            default:
                return {v, p, q};
        }
    }

    // t is not clamped: 0 gives this colour, 1 gives o, and values outside that range overshoot.
    Color Mix(Color o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }
    Color Lighter(double t) const { return Mix({1, 1, 1}, t); }
    Color Darker(double t) const { return Mix({0, 0, 0}, t); }
    // Clamps because k above 1 could push a channel past full.
    Color Scaled(double k) const {
        return {std::clamp(r * k, 0.0, 1.0), std::clamp(g * k, 0.0, 1.0), std::clamp(b * k, 0.0, 1.0)};
    }
};

}  // namespace nuxa::art
