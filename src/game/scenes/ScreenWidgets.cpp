/*
 * Builds the shared pieces of the screens by creating objects through UiFactory and then setting
 * their anchors, pivot and style. PlaceTop does the placing for panels and buttons, while Label
 * and Picture supply the text and icons inside them. The functions keep no state, and each returns
 * a reference so the caller can go on adjusting the result.
 */
#include "game/scenes/ScreenWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace nuxa::widgets {

// Anchored y grows upwards, so the downward y is negated: y 400 becomes -400. x moves the centre,
// not the left edge: x -440 with w 116 spans -498 to -382 from the parent's middle.
void PlaceTop(RectTransform& rt, float x, float y, float w, float h) {
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {w, h};
    rt.anchoredPosition = {x, -y};
}

Text& Label(const std::string& name, GameObject* parent, const std::string& text, float size, Color color) {
    Text& label = UiFactory::CreateText(name, parent, text, size);
    label.color = color;
    label.alignment = TextAnchor::MiddleCenter;
    label.shadow = true;
    label.wrap = false;
    // Text too long for its box shrinks on one line instead of wrapping, down to half the asked
    // size: 58 may go to 29. The box itself is left to the caller.
    label.bestFit = true;
    label.maxSize = size;
    label.minSize = size * 0.5f;
    return label;
}

Image& Picture(const std::string& name, GameObject* parent, const std::string& sprite) {
    Image& image = UiFactory::CreateImage(name, parent, sprite);
    image.raycastTarget = false;
    image.preserveAspect = true;
    return image;
}

GameObject& Backdrop(const std::string& name, GameObject* parent, Color color) {
    Image& dim = UiFactory::CreateImage(name, parent, "", color);
    RectTransform::Of(dim).Stretch();
    return dim.gameObject();
}

GameObject& FullScreen(const std::string& name, GameObject* parent, const std::string& sprite) {
    Image& picture = UiFactory::CreateImage(name, parent, sprite);
    RectTransform::Of(picture).Stretch();
    return picture.gameObject();
}

GameObject& Panel(const std::string& name, GameObject* parent, const char* sprite, float y, float w,
                  float h) {
    Image& panel = UiFactory::CreateImage(name, parent, sprite);
    PlaceTop(RectTransform::Of(panel), 0, y, w, h);
    return panel.gameObject();
}

Button& WideButton(const std::string& name, GameObject* parent, const std::string& label, const char* face,
                   const char* icon, float y, float w, float h, float x) {
    Button& button = UiFactory::CreateButton(name, parent, label, face, {w, h});
    PlaceTop(RectTransform::Of(button), x, y, w, h);
    // A null icon leaves the label as the factory placed it. With h 150 the icon is 75 wide and
    // starts at 54, so it ends at 129, and the label's margin of 142.5 clears it.
    if (icon) {
        Image& glyph = Picture("Icon", &button.gameObject(), icon);
        RectTransform& g = RectTransform::Of(glyph);
        g.anchorMin = g.anchorMax = {0, 0.5f};
        g.pivot = {0, 0.5f};
        g.sizeDelta = {h * 0.5f, h * 0.5f};
        g.anchoredPosition = {h * 0.36f, h * 0.05f};
        if (Transform* text = button.transform().Find("Text"))
            text->gameObject().GetComponent<RectTransform>()->StretchWithMargins(h * 0.95f, h * 0.16f, 24, 6);
    }
    return button;
}

Button& RoundButton(const std::string& name, GameObject* parent, const char* icon, const std::string& caption,
                    float x, float y, float size) {
    Button& button = UiFactory::CreateIconButton(name, parent, icon, "ButtonRound", {size, size});
    PlaceTop(RectTransform::Of(button), x, y, size, size);
    if (!caption.empty()) {
        Text& under = Label("Caption", &button.gameObject(), caption, 34, kSoftInk);
        RectTransform& c = RectTransform::Of(under);
        // Hangs the caption 6 below the button's bottom edge, outside its rectangle, so the caller
        // must keep about 56 units free underneath.
        c.anchorMin = c.anchorMax = {0.5f, 0};
        c.pivot = {0.5f, 1};
        c.sizeDelta = {size + 80, 50};
        c.anchoredPosition = {0, -6};
    }
    return button;
}

Text& Heading(GameObject* parent, const std::string& text, float y, float size) {
    Text& title = Label("Title", parent, text, size);
    RectTransform& rt = RectTransform::Of(title);
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    // The anchors span the parent's width, so the width here is relative: -240 leaves 120 free on
    // each side, or 840 on a parent 1080 wide.
    rt.sizeDelta = {-240, size * 1.3f};
    rt.anchoredPosition = {0, -y};
    title.shadowOffset = {0, -5};
    return title;
}

}  // namespace nuxa::widgets
