/*
 * Scatters glow and spark images over the canvas once, then moves and fades them on each update.
 * Awake draws every spark's start, speed, size and phase from one seeded sequence. Update advances
 * a shared clock that drives both sway and twinkle.
 */
#include "game/scenes/MenuSparkles.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace nuxa {
namespace {

constexpr float kHeight = 1920, kWidth = 1080;

// A small fixed sequence in [0, 1).
float Next(uint32_t& state) {
    // Unsigned overflow wraps by definition. Dropping the low 8 bits leaves 24, which a float
    // holds exactly, so the result never rounds up to 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void MenuSparkles::Awake() {
    uint32_t state = 7;
    for (int i = 0; i < count; ++i) {
        Image& image = UiFactory::CreateImage("Spark", &gameObject(), i % 3 ? "Particle/Spark" : "Glow");
        image.raycastTarget = false;
        // Braces evaluate left to right, so reordering these draws changes the whole pattern.
        Spark s{&image,
                Next(state) * kWidth,
                Next(state) * kHeight,
                18 + Next(state) * 40,
                14 + Next(state) * 30,
                Next(state) * 6.28f};
        if (i % 3 == 0) s.size *= 2.2f;
        RectTransform& rt = RectTransform::Of(image);
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.sizeDelta = {s.size, s.size};
        sparks.push_back(s);
    }
    // Gives the sparks their position and colour straight away, without waiting for the first
    // regular update.
    Update();
}

void MenuSparkles::Update() {
    clock += Time::unscaledDeltaTime;
    for (Spark& s : sparks) {
        Image* image = s.image.Get();
        if (!image) continue;
        s.y += s.speed * Time::unscaledDeltaTime;
        if (s.y > kHeight + 40) s.y = -40;
        RectTransform::Of(*image).anchoredPosition = {s.x + 14 * std::sin(clock * 0.6f + s.phase), s.y};
        // Swings between 0.05 and 0.65, so a spark never vanishes completely.
        const float twinkle = 0.35f + 0.3f * std::sin(clock * 1.7f + s.phase * 2);
        image->color = Color::Hex(0xCFE0FF, twinkle);
    }
}

}  // namespace nuxa
