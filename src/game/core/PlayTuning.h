#pragma once
// The numbers that set how a round plays, in one place, so that the view, the star, the spawner,
// the bot and the level checks agree. Lengths are world units (the view is 10 high), times are
// seconds, speeds are factors of the round's Speed unless said otherwise.
//
// Changing a value here changes every recorded round: the golden rounds and the ranked re-plays
// must be renewed with it.

namespace nuxa::PlayTuning {

// The view and the star climb this far per second at speed 1.
inline constexpr float kClimbRate = 2.7f;
// The star moves along its heading of 45 on each axis times this step, which is the climb rate.
inline constexpr float kHeading = 45;
inline constexpr float kStarStep = 0.06f;
static_assert(kStarStep * kHeading == kClimbRate, "the star must climb with the view");

// Endless: the speed starts at 1 and rises by kSpeedRise every kSpeedRiseEvery real seconds up
// to kTopSpeed.
inline constexpr float kTopSpeed = 3.0f;
inline constexpr float kSpeedRise = 0.25f;
inline constexpr int kSpeedRiseEvery = 10;

// Real seconds from a crash to its menu.
inline constexpr float kCrashMenuDelay = 0.4f;
// After a continue the star blinks and cannot crash for twice this, in game seconds.
inline constexpr float kBlinkAfterContinue = 2;
// Real seconds from reaching the finish line to the result screen.
inline constexpr float kResultDelay = 2;
// The count-down before play resumes: from 3, each number shown this many real seconds.
inline constexpr int kCountdownFrom = 3;
inline constexpr float kCountdownStep = 0.7f;

// Traps and friendly stars spawn this far above the view's origin.
inline constexpr float kSpawnAbove = 10;
// Within this distance below the finish height the round is about to finish: the spawner sends
// no more traps or friendly stars, and the floor removes whatever reaches it.
inline constexpr float kFinishWarning = 15;

// The first level is played on a hand-made layout (no spawned traps, a guided tutorial).
inline constexpr const char* kFirstLevel = "Planet_1_Level_1";
inline constexpr const char* kSecondLevel = "Planet_1_Level_2";

}  // namespace nuxa::PlayTuning
