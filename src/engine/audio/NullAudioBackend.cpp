/*
 * Simulates playback without sound: a voice is stored with an end time on the engine's real clock,
 * and IsPlaying compares the two.
 */
#include "engine/audio/NullAudioBackend.h"

#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/time/Time.h"

namespace nuxa {

int NullAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
    // A loop ends at infinity, so the clock never finishes it.
    const double end = loop ? std::numeric_limits<double>::infinity() : Time::realtimeExact + clip.length();
    voices[++lastVoice] = {end, volume};
    return lastVoice;
}

bool NullAudioBackend::IsPlaying(int voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && Time::realtimeExact < it->second.endsAt - Time::kEpsilon;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.volume = volume;
}

float NullAudioBackend::VoiceVolume(int voice) const {
    // The at() call finds its entry, since IsPlaying is true only for a stored voice.
    return IsPlaying(voice) ? voices.at(voice).volume : -1;
}

}  // namespace nuxa
