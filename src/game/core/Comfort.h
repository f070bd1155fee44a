#pragma once
// The player's comfort options, set in the "Comfort" section of the settings screen and kept in
// the protected store (so they survive a restart and travel with a round's record):
//   - game speed, 100% down to 50% in steps of 10: the whole round runs slower (the engine's
//     pace; a tick is still 1/120 s of game time, there are fewer of them each second). A run
//     started with --game-speed plays at that speed until the player picks one in the settings.
//     A round below 100% is an assisted round: the backend ranks it on its own board.
//   - reduced motion: no flashes (the crash flash is a soft fade), fewer and slower particles,
//     shorter menu animations. It changes nothing of play.
//   - shape coding: each kind of trap carries a mark of its own shape, so the kinds and the
//     friendly star tell apart without colour. It changes nothing of play.
//   - large touch targets: every button takes presses over at least 48 dp around it.
// Main thread only.
#include <array>
#include <optional>

namespace nuxa {

class Comfort {
public:
    static constexpr std::array<int, 6> kSpeeds = {100, 90, 80, 70, 60, 50};
    // The reference canvas is 1080 units wide, a phone 360 dp: 3 units a dp.
    static constexpr float kUnitsPerDp = 3;
    static constexpr float kTouchTargetDp = 48;

    // Percent, one of kSpeeds.
    static int GameSpeedPercent();
    static double GameSpeed() { return GameSpeedPercent() / 100.0; }
    // Stores the nearest step of kSpeeds (and ends the run's --game-speed).
    static void SetGameSpeedPercent(int percent);
    // The next slower (down) or faster step, or the same at either end.
    static int StepSpeed(int percent, bool slower);

    static bool ReducedMotion();
    static void SetReducedMotion(bool on);
    static bool ShapeCoding();
    static void SetShapeCoding(bool on);
    static bool LargeTargets();
    static void SetLargeTargets(bool on);

    // Hands the options to the engine parts that follow them (particles, the UI's touch
    // targets); each change does it again.
    static void Apply();
    // The speed asked for on the command line (a fraction); nothing: the stored one.
    static void SetRunSpeed(std::optional<double> fraction);

    // The nearest step of kSpeeds to a percentage.
    static int NearestStep(double percent);
};

}  // namespace nuxa
