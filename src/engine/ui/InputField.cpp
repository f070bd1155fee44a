/*
 * Keeps the field's value as filtered UTF-8 and mirrors it into the label and placeholder. Typed
 * text and SetText both go through Limited, so the value never holds anything it rejects. Focus
 * starts in OnSelect and ends in EndEdit, whether by submit, deselection or disabling. ShowText
 * alone writes to the label.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace nuxa {

// With a limit of 3, "a\nñbc" becomes "añb": the newline is dropped without counting, ñ counts
// once though it takes two bytes, and c stops the loop.
std::string InputField::Limited(std::string_view text) const {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = TextLayout::CodePointLength(text.substr(i));
        const auto c = static_cast<unsigned char>(text[i]);
        // One line only: newlines, tabs and other control bytes are dropped; so are broken
        // UTF-8 bytes, which would garble the label and a name sent to the backend.
        const bool control = n == 1 && (c < 0x20 || c == 0x7F);
        const bool broken = n == 1 && c >= 0x80;
        if (!control && !broken) {
            if (characterLimit > 0 && static_cast<int>(count) >= characterLimit) break;
            out.append(text.substr(i, n));
            ++count;
        }
        i += n;
    }
    return out;
}

void InputField::SetText(std::string_view text) {
    std::string next = Limited(text);
    if (next == value) return;
    value = std::move(next);
    ShowText();
    onValueChanged.Invoke(value);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    value = Limited(text);
    ShowText();
}

void InputField::ProcessTyping(std::string_view typed, int backspaces, bool submit) {
    if (!focused) return;
    std::string next = value;
    // Backspaces apply before the typed text, and on a copy, so one call runs onValueChanged at
    // most once.
    for (int i = 0; i < backspaces && !next.empty(); ++i) {
        // Back to the start of the last character, never into the middle of one.
        size_t cut = next.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
        next.erase(cut);
    }
    next += typed;
    SetText(next);
    if (submit) {
        // Ends the edit before clearing the selection, so an OnDeselect that follows finds focused
        // already false and onEndEdit runs once.
        EndEdit();
        if (EventSystem* events = EventSystem::current(); events && events->selected() == &gameObject()) {
            events->SetSelected(nullptr);
        }
    }
}

bool InputField::CaretVisible() const {
    if (!focused) return false;
    if (caretBlinkRate <= 0) return true;
    // At 0.85 blinks per second the period is about 1.18 s, and the caret shows for the first 0.59
    // s of it.
    const double period = 1.0 / caretBlinkRate;
    return std::fmod(Time::unscaledTimeExact - focusTime, period) < period / 2;
}

void InputField::OnSelect() {
    if (!IsInteractable() || focused) return;
    focused = true;
    focusTime = Time::unscaledTimeExact;
    ShowText();
}

void InputField::OnDeselect() {
    EndEdit();
}

void InputField::OnDisable() {
    EndEdit();
    Selectable::OnDisable();
}

void InputField::EndEdit() {
    if (!focused) return;
    focused = false;
    ShowText();
    onEndEdit.Invoke(value);
}

void InputField::ShowText() {
    if (Text* label = textComponent.Get()) {
        label->text = value;
        label->caret = CaretVisible();
        label->keepEndVisible = focused;
    }
    if (Text* hint = placeholder.Get()) hint->SetEnabled(value.empty());
}

void InputField::LateUpdate() {
    // Refreshed here because the caret changes with time alone, without any edit.
    ShowText();
    Selectable::LateUpdate();
}

}  // namespace nuxa
