#pragma once
// Builds the standard widgets from the art kit, wired and named the same way everywhere, for
// scene builders. Every element gets a RectTransform; position it after creation (Pin,
// Stretch, anchors). Child names are fixed so that input scripts and tests can find parts:
// a button's label is "Text", its icon "Icon"; a slider has "Background", "Fill Area/Fill" and
// "Handle Slide Area/Handle"; a toggle "Label"; an input field "Text" and "Placeholder"; a
// scroll view "Viewport/Content".
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace nuxa {

class GameObject;
class RectTransform;
class Canvas;
class Image;
class Text;
class Button;
class Slider;
class Toggle;
class InputField;
class ScrollRect;

class UiFactory {
public:
    static RectTransform& Element(std::string name, GameObject* parent);
    static Canvas& CreateCanvas(std::string name, int sortingOrder = 0);
    // An image of an art-kit picture ("" for a plain rectangle of the colour).
    static Image& CreateImage(std::string name, GameObject* parent, std::string_view sprite,
                              Color color = Color::white());
    static Text& CreateText(std::string name, GameObject* parent, std::string text, float fontSize = 48);
    // A wide button ("Button", "ButtonGreen", "ButtonRed") with a label.
    static Button& CreateButton(std::string name, GameObject* parent, std::string label,
                                std::string_view sprite = "Button", Vec2 size = {420, 150});
    // A button showing an icon ("Icon/Pause") on a picture ("ButtonRound" by default).
    static Button& CreateIconButton(std::string name, GameObject* parent, std::string_view icon,
                                    std::string_view sprite = "ButtonRound", Vec2 size = {150, 150});
    static Slider& CreateSlider(std::string name, GameObject* parent, Vec2 size = {600, 64});
    static Toggle& CreateToggle(std::string name, GameObject* parent, std::string label,
                                Vec2 size = {180, 100});
    static InputField& CreateInputField(std::string name, GameObject* parent, std::string placeholder,
                                        Vec2 size = {640, 130});
    // A vertical scroll view; put the items under the returned view's content.
    static ScrollRect& CreateScrollView(std::string name, GameObject* parent);
};

}  // namespace nuxa
