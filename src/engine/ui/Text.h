#pragma once
// A label: UTF-8 text in the game's font, aligned in its RectTransform, broken into lines at
// "\n" and (with `wrap`) between words. Sizes are canvas units: fontSize 48 is 48 units tall on
// the 1080 x 1920 reference and is rasterised at the screen's pixel size, so text stays sharp at
// any scale. bestFit shrinks the size (from maxSize down to minSize) until the text fits the
// rectangle. Text that does not fit overflows below (or around, when centred). Labels are not
// raycast targets unless asked: they never steal a click from the button under them.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace nuxa {

struct Sprite;

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 48;
    Color color = Color::white();
    float fillAmount = 1;  // not drawn; kept for fill tweens that target any graphic
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;

    bool bestFit = false;
    float minSize = 20;
    float maxSize = 80;

    bool outline = false;
    Color outlineColor = Color::black().WithAlpha(0.6f);
    float outlineWidth = 2;  // canvas units
    bool shadow = false;
    Color shadowColor = Color::black().WithAlpha(0.35f);
    Vec2 shadowOffset{3, -4};  // canvas units, y up

    // A text cursor after the last character (input fields turn it on while blinking).
    bool caret = false;
    Color caretColor = Color::white();
    // A left-aligned line wider than the rectangle is drawn with its end (and the caret) at the
    // right edge instead of its start at the left: a field while it is typed in.
    bool keepEndVisible = false;

    void Draw(const UiDrawContext& context) override;

    // The lines and pixel size of the last draw (tests and layout read them).
    const std::vector<std::string>& DrawnLines() const { return cache.lines; }
    int DrawnPixelSize() const { return cache.pixelSize; }

private:
    struct Cache {
        std::string text;
        int requestedPixels = -1, widthPixels = -1, heightPixels = -1;
        bool wrap = false, bestFit = false;
        int pixelSize = 0;
        std::vector<std::string> lines;
        std::vector<float> widths;
        std::vector<std::shared_ptr<Sprite>> sprites;
        bool rasterised = false;
    };
    void Relayout(const UiDrawContext& context);
    Cache cache;
};

}  // namespace nuxa
