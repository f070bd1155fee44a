/*
 * Keeps the comfort options as text in the protected store and snaps every speed to an allowed
 * step. A speed given for this run wins over the stored one until a new speed is set. Flag changes
 * are stored first and applied second, because Apply reads the flags back from the store.
 */
#include "game/core/Comfort.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/MetaData.h"

namespace nuxa {
namespace {

using Keys = MetaData::ConstVariable::FilesSetting;

std::optional<int>& RunSpeed() {
    static std::optional<int> speed;
    return speed;
}

bool Flag(const char* key) {
    // A missing key, or any text other than "1", reads as off.
    return GameManager::ScurityStore.Chicking(key, true) && GameManager::ScurityStore.Reading(key) == "1";
}

void SetFlag(const char* key, bool on) {
    GameManager::ScurityStore.Writing(key, on ? "1" : "0");
    Comfort::Apply();
}

}  // namespace

int Comfort::NearestStep(double percent) {
    int best = kSpeeds.front();
    for (int step : kSpeeds) {
        // The strict comparison gives a tie to the earlier, faster step: 85 becomes 90. Values
        // outside the range land on an end, so 30 becomes 50.
        if (std::abs(step - percent) < std::abs(best - percent)) best = step;
    }
    return best;
}

int Comfort::GameSpeedPercent() {
    if (RunSpeed()) return *RunSpeed();
    if (!GameManager::ScurityStore.Chicking(Keys::GameSpeed, true)) return 100;
    try {
        return NearestStep(std::stod(GameManager::ScurityStore.Reading(Keys::GameSpeed)));
    } catch (const std::exception&) {
        return 100;  // a damaged value plays at full speed
    }
}

void Comfort::SetGameSpeedPercent(int percent) {
    // Without this reset GameSpeedPercent would go on returning the run's speed and hide the
    // stored choice.
    RunSpeed().reset();
    GameManager::ScurityStore.Writing(Keys::GameSpeed, std::to_string(NearestStep(percent)));
}

int Comfort::StepSpeed(int percent, bool slower) {
    const int at = NearestStep(percent);
    for (size_t i = 0; i < kSpeeds.size(); ++i) {
        if (kSpeeds[i] != at) continue;
        // The steps run from fast to slow, so slower means the next index: 80 gives 70, and 50
        // stays 50.
        if (slower) return i + 1 < kSpeeds.size() ? kSpeeds[i + 1] : at;
        return i > 0 ? kSpeeds[i - 1] : at;
    }
    return at;
}

void Comfort::SetRunSpeed(std::optional<double> fraction) {
    if (fraction)
        RunSpeed() = NearestStep(*fraction * 100);
    else
        RunSpeed().reset();
}

bool Comfort::ReducedMotion() {
    return Flag(Keys::ReducedMotion);
}

void Comfort::SetReducedMotion(bool on) {
    SetFlag(Keys::ReducedMotion, on);
}

bool Comfort::ShapeCoding() {
    return Flag(Keys::ShapeCoding);
}

void Comfort::SetShapeCoding(bool on) {
    SetFlag(Keys::ShapeCoding, on);
}

bool Comfort::LargeTargets() {
    return Flag(Keys::LargeTargets);
}

void Comfort::SetLargeTargets(bool on) {
    SetFlag(Keys::LargeTargets, on);
}

void Comfort::Apply() {
    ParticleSystem::SetCalm(ReducedMotion());
    // Switched on, the minimum is 48 * 3 = 144 canvas units; 0 sets no minimum.
    EventSystem::SetMinimumTarget(LargeTargets() ? kTouchTargetDp * kUnitsPerDp : 0);
}

}  // namespace nuxa
