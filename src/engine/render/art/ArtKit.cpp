/*
 * Ties picture names to the code that draws them. Names lists them, Draw turns a name into pixels,
 * and Describe gives the same picture's measurements without drawing. Draw and Describe walk
 * matching chains of tests: a prefix is stripped, its number checked, and a name that no branch
 * answers ends in Unknown, which throws. Nothing but matching literals ties the three together, so
 * a new picture has to be added to all of them, and a changed canvas size has to be changed in
 * Describe too.
 */
#include "engine/render/art/ArtKit.h"

#include <charconv>
#include <stdexcept>

#include "engine/render/art/BodyArt.h"
#include "engine/render/art/IconArt.h"
#include "engine/render/art/Palette.h"
#include "engine/render/art/SceneryArt.h"
#include "engine/render/art/TrapArt.h"
#include "engine/render/art/UiArt.h"

namespace nuxa::art {
namespace {

// Names counts up to this and Draw and Describe check against it, so the three agree on the range.
constexpr int kTrapsPerWorld = 7;

// Reads a whole number in [lo, hi] written without sign or leading zeros.
bool ParseIndex(std::string_view text, int lo, int hi, int& out) {
    // Two characters cover the ranges used here and rule out overflow; a hi above 99 would need a
    // longer limit. "0" passes but "07" does not, so a number has one spelling.
    if (text.empty() || text.size() > 2 || (text.size() > 1 && text[0] == '0')) return false;
    // from_chars refuses a plus sign or a space but reads "-1", which the lo bound then rejects.
    // The end check refuses a tail, as in "3x". out is written before the range test, so it can
    // hold 11 after "11" has failed.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

// Changes name only on a match, so a failed test leaves it whole for the next branch.
bool StripPrefix(std::string_view& name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    return true;
}

// Never returns, which lets Draw and Describe end without a return value.
[[noreturn]] void Unknown(std::string_view name) {
    throw std::invalid_argument("art: no picture named \"" + std::string(name) + "\"");
}

}  // namespace

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int w = 1; w <= kWorldCount; ++w) names.push_back("PlayerStar/" + std::to_string(w));
    for (int w = 1; w <= kWorldCount; ++w)
        for (int p = 1; p <= kTrapsPerWorld; ++p)
            names.push_back("Trap/" + std::to_string(w) + "/" + std::to_string(p));
    names.push_back("FriendlyStar");
    for (int m = 1; m <= kTrapMarks; ++m) names.push_back("TrapMark/" + std::to_string(m));
    // These three groups start at 0, unlike PlayerStar and Trap; Draw and Describe use the same
    // lower bound.
    for (const char* group : {"Background/", "Floor/", "WallGlow/"})
        for (int i = 0; i <= kWorldCount; ++i) names.push_back(group + std::to_string(i));
    for (const char* single :
         {"FinishLine", "Glow", "Panel", "PanelDark", "Button", "ButtonGreen", "ButtonRed", "ButtonRound"})
        names.push_back(single);
    for (std::string_view icon : IconNames()) names.push_back("Icon/" + std::string(icon));
    for (const char* single : {"Logo", "SliderTrack", "SliderFill", "SliderHandle", "ToggleOn", "ToggleOff",
                               "InputField", "Vignette", "Particle/Spark"})
        names.push_back(single);
    return names;
}

ArtImage Draw(std::string_view name) {
    // rest loses the prefix that matches; name stays whole for the exact comparisons and for the
    // error text.
    std::string_view rest = name;
    int a = 0, b = 0;
    if (StripPrefix(rest, "PlayerStar/")) {
        // A bad number does not try the other branches: "PlayerStar/11" leaves the chain here and
        // reaches Unknown.
        if (ParseIndex(rest, 1, kWorldCount, a)) return DrawPlayerStar(a);
    } else if (StripPrefix(rest, "Trap/")) {
        // "Trap/3/7" leaves "3/7", giving a = 3 and b = 7. The split is at the first slash, so
        // "3/7/1" has "7/1" as its second part, which is too long for ParseIndex and is refused.
        const size_t slash = rest.find('/');
        if (slash != std::string_view::npos && ParseIndex(rest.substr(0, slash), 1, kWorldCount, a) &&
            ParseIndex(rest.substr(slash + 1), 1, kTrapsPerWorld, b))
            return DrawTrap(a, b);
    } else if (StripPrefix(rest, "TrapMark/")) {
        if (ParseIndex(rest, 1, kTrapMarks, a)) return DrawTrapMark(a);
    } else if (StripPrefix(rest, "Background/")) {
        if (ParseIndex(rest, 0, kWorldCount, a)) return DrawBackground(a);
    } else if (StripPrefix(rest, "Floor/")) {
        if (ParseIndex(rest, 0, kWorldCount, a)) return DrawFloor(a);
    } else if (StripPrefix(rest, "WallGlow/")) {
        if (ParseIndex(rest, 0, kWorldCount, a)) return DrawWallGlow(a);
    } else if (StripPrefix(rest, "Icon/")) {
        ArtImage icon;
        // A name outside the icon table gives false and falls through to Unknown.
        if (DrawIcon(rest, icon)) return icon;
    } else if (name == "FriendlyStar") {
        return DrawFriendlyStar();
    } else if (name == "FinishLine") {
        return DrawFinishLine();
    } else if (name == "Glow") {
        return DrawGlow();
    } else if (name == "Particle/Spark") {
        return DrawSpark();
    } else if (name == "Panel") {
        return DrawPanel(PanelStyle::Light);
    } else if (name == "PanelDark") {
        return DrawPanel(PanelStyle::Dark);
    } else if (name == "Button") {
        return DrawButton(ButtonStyle::Blue);
    } else if (name == "ButtonGreen") {
        return DrawButton(ButtonStyle::Green);
    } else if (name == "ButtonRed") {
        return DrawButton(ButtonStyle::Red);
    } else if (name == "ButtonRound") {
        return DrawRoundButton();
    } else if (name == "Logo") {
        return DrawLogo();
    } else if (name == "SliderTrack") {
        return DrawSliderTrack();
    } else if (name == "SliderFill") {
        return DrawSliderFill();
    } else if (name == "SliderHandle") {
        return DrawSliderHandle();
    } else if (name == "ToggleOn" || name == "ToggleOff") {
        return DrawToggle(name == "ToggleOn");
    } else if (name == "InputField") {
        return DrawInputField();
    } else if (name == "Vignette") {
        return DrawVignette();
    }
    Unknown(name);
}

ArtImage Describe(std::string_view name) {
    // The pixels stay empty, so At must not be called on a described image.
    auto sized = [](int width, int height) {
        ArtImage image;
        image.width = width;
        image.height = height;
        return image;
    };
    auto bordered = [&](int width, int height, int left, int top, int right, int bottom) {
        ArtImage image = sized(width, height);
        image.borderLeft = left, image.borderTop = top, image.borderRight = right,
        image.borderBottom = bottom;
        return image;
    };
    std::string_view rest = name;
    int a = 0, b = 0;
    if (StripPrefix(rest, "PlayerStar/")) {
        if (ParseIndex(rest, 1, kWorldCount, a)) {
            const int points = PaletteFor(a).starPoints;
            // The body radius is halfway between outer and inner: five points give inner 32 and
            // radius 48, half a world unit at 96 pixels per unit; six give 35.84 and 49.92; other
            // counts give 39.68 and 51.84.
            const double outer = 64, inner = outer * (points == 5 ? 0.5 : points == 6 ? 0.56 : 0.62);
            ArtImage image = sized(192, 192);
            image.bodyRadius = static_cast<float>((outer + inner) / 2);
            return image;
        }
    } else if (StripPrefix(rest, "Trap/")) {
        const size_t slash = rest.find('/');
        if (slash != std::string_view::npos && ParseIndex(rest.substr(0, slash), 1, kWorldCount, a) &&
            ParseIndex(rest.substr(slash + 1), 1, kTrapsPerWorld, b))
            return DescribeTrap(a, b);
    } else if (StripPrefix(rest, "TrapMark/")) {
        if (ParseIndex(rest, 1, kTrapMarks, a)) return sized(224, 224);
    } else if (StripPrefix(rest, "Background/")) {
        if (ParseIndex(rest, 0, kWorldCount, a)) return sized(540, 960);
    } else if (StripPrefix(rest, "Floor/")) {
        if (ParseIndex(rest, 0, kWorldCount, a)) return sized(540, 300);
    } else if (StripPrefix(rest, "WallGlow/")) {
        if (ParseIndex(rest, 0, kWorldCount, a)) return sized(64, 512);
    } else if (StripPrefix(rest, "Icon/")) {
        // Looks the name up rather than calling DrawIcon, which would draw it. The size is that of
        // DrawIcon's canvas.
        for (std::string_view icon : IconNames())
            if (icon == rest) return sized(128, 128);
    } else if (name == "FriendlyStar") {
        ArtImage image = sized(128, 128);
        image.bodyRadius = 34;
        return image;
    } else if (name == "FinishLine") {
        return sized(540, 128);
    } else if (name == "Glow") {
        return sized(128, 128);
    } else if (name == "Particle/Spark") {
        return sized(64, 64);
    } else if (name == "Panel" || name == "PanelDark") {
        // Leaves a middle of 48 x 44 pixels to stretch (128 - 80 by 128 - 84).
        return bordered(128, 128, 40, 38, 40, 46);
    } else if (name == "Button" || name == "ButtonGreen" || name == "ButtonRed") {
        // The middle that stretches is 112 pixels wide but just 8 tall (96 - 36 - 52).
        return bordered(192, 96, 40, 36, 40, 52);
    } else if (name == "ButtonRound") {
        ArtImage image = sized(128, 128);
        // Puts the pivot at row 60, 4 pixels above the middle.
        image.pivotY = 60.0f / 128;
        return image;
    } else if (name == "Logo") {
        return sized(256, 256);
    } else if (name == "SliderTrack" || name == "SliderFill") {
        return bordered(96, 40, 20, 18, 20, 18);
    } else if (name == "SliderHandle") {
        return sized(72, 72);
    } else if (name == "ToggleOn" || name == "ToggleOff") {
        return sized(128, 72);
    } else if (name == "InputField") {
        return bordered(128, 80, 24, 24, 24, 24);
    } else if (name == "Vignette") {
        return sized(270, 480);
    }
    Unknown(name);
}

}  // namespace nuxa::art
