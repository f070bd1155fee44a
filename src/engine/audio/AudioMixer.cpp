/*
 * Stores the master level in decibels and passes it to the current backend as a linear gain, so
 * GetFloat returns the clamped decibels rather than the gain.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Log.h"

namespace nuxa {

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer;
    return mixer;
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0;  // also NaN
    // A level of -20 dB gives 0.1, and 20 dB gives 10, the largest gain.
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    if (name != "Master") {
        Log::Warning("AUDIO: the mixer has no parameter \"" + std::string(name) + "\"");
        return false;
    }
    // NaN is tested first because std::clamp would let it through.
    masterDecibels =
        std::isnan(decibels) ? kSilentDecibels : std::clamp(decibels, kSilentDecibels, kMaxDecibels);
    AudioDevice::Backend().SetMasterGain(DecibelsToGain(masterDecibels));
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    if (name != "Master") return false;
    decibels = masterDecibels;
    return true;
}

void AudioMixer::Reset() {
    SetFloat("Master", 0);
}

}  // namespace nuxa
