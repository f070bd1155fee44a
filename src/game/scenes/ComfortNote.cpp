/*
 * Builds the line from the comfort settings and the engine's pace, and writes it into the Text on
 * the same object when enabled.
 */
#include "game/scenes/ComfortNote.h"

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Comfort.h"
#include "game/play/IngameManagers.h"

namespace nuxa {

std::string ComfortNote::Text() {
    std::string line;
    auto add = [&line](const std::string& part) {
        // A part ending in ")" is followed by a new line, others by a dot: "(assisted)", then
        // "Reduced motion · Shape coding" below it.
        line += (line.empty() ? "" : line.back() == ')' ? "\n" : " · ") + part;
    };
    // The round's own pace: the setting may have changed since it started.
    const Engine* engine = Engine::CurrentOrNull();
    // A pace of 0.8 becomes 80 before snapping; without an engine the setting stands in.
    const int percent = Comfort::NearestStep((engine ? engine->Pace() : Comfort::GameSpeed()) * 100);
    // Only Endless rounds are ranked.
    if (percent < 100)
        add(std::to_string(percent) + "% speed (" +
            (IngameManagers::IsMission() ? "assisted" : "assisted league") + ")");
    if (Comfort::ReducedMotion()) add("Reduced motion");
    if (Comfort::ShapeCoding()) add("Shape coding");
    if (Comfort::LargeTargets()) add("Large targets");
    return line;
}

void ComfortNote::OnEnable() {
    // Qualified because plain Text names the static method here.
    if (auto* label = gameObject().GetComponent<::nuxa::Text>()) {
        label->text = Text();
        label->bestFit = true;
        label->minSize = 20;
        label->maxSize = 30;
    }
}

}  // namespace nuxa
