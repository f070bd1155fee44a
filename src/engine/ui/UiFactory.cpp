/*
 * Assembles widgets out of game objects and components and returns the main component, so the
 * caller can go on to place and adjust it. Element makes an object with its RectTransform;
 * CreateImage and CreateText build on it, and the larger widgets build on those. A widget's root
 * comes first, its parts become children below it, and the parts its component works with are
 * handed over once they exist. Inner sizes are mostly fractions of the size passed in, so the
 * proportions hold when a caller picks another size.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace nuxa {
namespace {

// The kit's panels and fields are dark blues: text on them is light.
constexpr Color kLabelColor = Color::white();
// Shared by toggle labels, typed text and its caret; the placeholder uses it at 0.4 alpha.
constexpr Color kFieldText{0.95f, 0.96f, 1.0f, 1};

}  // namespace

// Adds the RectTransform at once, which is why the other methods can use
// GetComponent<RectTransform>() without a null check.
RectTransform& UiFactory::Element(std::string name, GameObject* parent) {
    GameObject& object = GameObject::Create(std::move(name), parent);
    return object.AddComponent<RectTransform>();
}

// Made without a parent, so the canvas is the root of its own tree. It gets no size here because
// the layout pass fits canvases to the screen.
Canvas& UiFactory::CreateCanvas(std::string name, int sortingOrder) {
    GameObject& object = GameObject::Create(std::move(name));
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

Image& UiFactory::CreateImage(std::string name, GameObject* parent, std::string_view sprite, Color color) {
    RectTransform& rt = Element(std::move(name), parent);
    Image& image = rt.gameObject().AddComponent<Image>();
    if (!sprite.empty()) image.SetSprite(sprite);
    image.color = color;
    return image;
}

Text& UiFactory::CreateText(std::string name, GameObject* parent, std::string text, float fontSize) {
    RectTransform& rt = Element(std::move(name), parent);
    Text& label = rt.gameObject().AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    return label;
}

Button& UiFactory::CreateButton(std::string name, GameObject* parent, std::string label,
                                std::string_view sprite, Vec2 size) {
    Image& face = CreateImage(std::move(name), parent, sprite);
    GameObject& object = face.gameObject();
    object.GetComponent<RectTransform>()->sizeDelta = size;
    Button& button = object.AddComponent<Button>();
    Text& text = CreateText("Text", &object, std::move(label), size.y * 0.34f);
    // The art's face sits above a lip: centre the label on the face, not on the whole picture.
    text.GetComponent<RectTransform>()->StretchWithMargins(16, size.y * 0.16f, 16, 6);
    text.color = kLabelColor;
    text.shadow = true;
    text.bestFit = true;
    // Best fit works between minSize and this ceiling, which equals the font size given to
    // CreateText: 51 at the default height of 150.
    text.maxSize = size.y * 0.34f;
    text.minSize = 18;
    return button;
}

Button& UiFactory::CreateIconButton(std::string name, GameObject* parent, std::string_view icon,
                                    std::string_view sprite, Vec2 size) {
    Image& face = CreateImage(std::move(name), parent, sprite);
    GameObject& object = face.gameObject();
    object.GetComponent<RectTransform>()->sizeDelta = size;
    Button& button = object.AddComponent<Button>();
    Image& glyph = CreateImage("Icon", &object, icon);
    // The glyph covers the middle of the button, so it must not take pointer hits away from the
    // face, whose object carries the Button.
    glyph.raycastTarget = false;
    glyph.preserveAspect = true;
    // At 150 by 150 the margins are 33 on each side and 36 and 30 vertically, which leaves the
    // icon a square of 84 by 84.
    glyph.GetComponent<RectTransform>()->StretchWithMargins(size.x * 0.22f, size.y * 0.24f, size.x * 0.22f,
                                                            size.y * 0.2f);
    return button;
}

Slider& UiFactory::CreateSlider(std::string name, GameObject* parent, Vec2 size) {
    RectTransform& rt = Element(std::move(name), parent);
    rt.sizeDelta = size;
    GameObject& object = rt.gameObject();
    Image& track = CreateImage("Background", &object, "SliderTrack");
    track.GetComponent<RectTransform>()->StretchWithMargins(0, size.y * 0.2f, 0, size.y * 0.2f);

    RectTransform& fillArea = Element("Fill Area", &object);
    // Inset further than the track so that a rim of it stays visible: at height 64 the fill is
    // 30.72 tall and the track 38.4.
    fillArea.StretchWithMargins(size.y * 0.12f, size.y * 0.26f, size.y * 0.12f, size.y * 0.26f);
    Image& fill = CreateImage("Fill", &fillArea.gameObject(), "SliderFill");
    fill.raycastTarget = false;
    RectTransform& fillRect = *fill.GetComponent<RectTransform>();
    // Both x anchors at 0 and no extra size give an empty fill at the left edge, as tall as its
    // area.
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0, 1};
    fillRect.sizeDelta = {0, 0};

    // The handle travels over the whole width minus its own, so it never hangs off the ends.
    const float handle = size.y * 1.25f;
    RectTransform& slideArea = Element("Handle Slide Area", &object);
    // At the default 600 by 64 the handle is 80 wide, so 40 comes off each end and the slide area
    // is 520 wide.
    slideArea.StretchWithMargins(handle / 2, 0, handle / 2, 0);
    Image& knob = CreateImage("Handle", &slideArea.gameObject(), "SliderHandle");
    knob.preserveAspect = true;
    RectTransform& knobRect = *knob.GetComponent<RectTransform>();
    knobRect.anchorMin = {0, 0};
    knobRect.anchorMax = {0, 1};
    // The height adds to the span of the anchors: 64 plus the 16 given here makes 80, a square
    // knob taller than the slider itself.
    knobRect.sizeDelta = {handle, handle - size.y};

    Slider& slider = object.AddComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.handleRect = &knobRect;
    slider.SetValueWithoutNotify(slider.minValue);
    return slider;
}

Toggle& UiFactory::CreateToggle(std::string name, GameObject* parent, std::string label, Vec2 size) {
    Image& image = CreateImage(std::move(name), parent, "ToggleOff");
    GameObject& object = image.gameObject();
    image.preserveAspect = true;
    object.GetComponent<RectTransform>()->sizeDelta = size;
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.onSprite = "ToggleOn";
    toggle.offSprite = "ToggleOff";
    // An empty label makes no child at all, so code that looks for "Label" must be ready to find
    // nothing.
    if (!label.empty()) {
        Text& text = CreateText("Label", &object, std::move(label), size.y * 0.45f);
        RectTransform& lr = *text.GetComponent<RectTransform>();
        // Hangs the label outside the toggle's right edge, at the toggle's full height. At 180 by
        // 100 it is 396 wide and starts 24 past the edge, so it runs from 204 to 600 measured from
        // the toggle's left side; a layout has to leave that room free.
        lr.anchorMin = {1, 0};
        lr.anchorMax = {1, 1};
        lr.pivot = {0, 0.5f};
        lr.sizeDelta = {size.x * 2.2f, 0};
        lr.anchoredPosition = {24, 0};
        text.alignment = TextAnchor::MiddleLeft;
        text.color = kFieldText;
    }
    return toggle;
}

InputField& UiFactory::CreateInputField(std::string name, GameObject* parent, std::string placeholder,
                                        Vec2 size) {
    Image& box = CreateImage(std::move(name), parent, "InputField");
    GameObject& object = box.gameObject();
    object.GetComponent<RectTransform>()->sizeDelta = size;
    InputField& field = object.AddComponent<InputField>();
    object.AddComponent<RectMask2D>();  // a long text stays inside the box
    const float fontSize = size.y * 0.4f;

    // Shares its font size and margins with the typed text below, so the first typed letter
    // appears where the hint began.
    Text& hint = CreateText("Placeholder", &object, std::move(placeholder), fontSize);
    hint.GetComponent<RectTransform>()->StretchWithMargins(36, 10, 36, 10);
    hint.alignment = TextAnchor::MiddleLeft;
    hint.wrap = false;
    hint.color = kFieldText.WithAlpha(0.4f);

    Text& text = CreateText("Text", &object, "", fontSize);
    text.GetComponent<RectTransform>()->StretchWithMargins(36, 10, 36, 10);
    text.alignment = TextAnchor::MiddleLeft;
    // The text stays on one line however long it grows, and the mask on the box cuts off what runs
    // past it.
    text.wrap = false;
    text.color = kFieldText;
    text.caretColor = kFieldText;

    field.textComponent = &text;
    field.placeholder = &hint;
    // The pressed look of a field is its focus, not a shrink.
    field.pressedScale = 1;
    return field;
}

ScrollRect& UiFactory::CreateScrollView(std::string name, GameObject* parent) {
    RectTransform& rt = Element(std::move(name), parent);
    GameObject& object = rt.gameObject();
    // Invisible, but it catches drags on the gaps between items.
    Image& viewport = CreateImage("Viewport", &object, "", Color::clear());
    // The root gets no size in this method; the viewport fills whatever size the caller gives it.
    viewport.GetComponent<RectTransform>()->Stretch();
    viewport.gameObject().AddComponent<RectMask2D>();
    RectTransform& content = Element("Content", &viewport.gameObject());
    // Pins the content to the viewport's top edge at full width, with the pivot on that edge so
    // that added height extends downwards. The height starts at 0 and must come from the caller or
    // from a layout group with fitHeightToContent.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 0};
    content.anchoredPosition = {0, 0};
    ScrollRect& scroll = object.AddComponent<ScrollRect>();
    scroll.viewport = viewport.GetComponent<RectTransform>();
    scroll.content = &content;
    return scroll;
}

}  // namespace nuxa
