#pragma once
// The game's mixer. Its one exposed parameter, "Master", is the volume of everything in
// decibels: gain = 10^(dB / 20), so 0 dB is full volume and -80 dB (or less) is silence. Values
// are kept between -80 and +20 dB. Main() is the mixer every source plays through.
#include <string_view>

namespace nuxa {

class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80;
    static constexpr float kMaxDecibels = 20;

    static AudioMixer& Main();

    // False (and nothing changes) for a parameter the mixer does not expose.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    // Back to 0 dB.
    void Reset();

    static float DecibelsToGain(float decibels);

private:
    float masterDecibels = 0;
};

}  // namespace nuxa
