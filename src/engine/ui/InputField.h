#pragma once
// A one-line text field. A press on it gives it the keyboard focus (EventSystem); while focused
// it takes the text typed each frame (Input's text), Backspace removes the last character, a
// caret blinks (unscaled time) and Return ends the edit. Ending the edit, by Return or by the
// focus going elsewhere (a press on anything else, the field hidden), runs onEndEdit(text).
// onValueChanged(text) runs on every change. characterLimit counts characters (code points),
// 0 = no limit; control characters are not taken. The placeholder shows while the text is empty.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace nuxa {

class Text;

class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0;
    float caretBlinkRate = 0.85f;  // blinks per second
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return value; }
    // Cut to characterLimit; onValueChanged runs when the text changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool isFocused() const { return focused; }
    // This frame's typing while focused (the EventSystem calls it on the focused field).
    void ProcessTyping(std::string_view typed, int backspaces, bool submit);
    // Whether the caret shows now (blinking from the moment of focus).
    bool CaretVisible() const;

    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::string Limited(std::string_view text) const;
    void EndEdit();
    void ShowText();
    std::string value;
    bool focused = false;
    double focusTime = 0;
};

}  // namespace nuxa
