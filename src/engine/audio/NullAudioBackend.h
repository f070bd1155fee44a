#pragma once
// The silent backend. It keeps the bookkeeping of a real one: a voice plays for its clip's
// length of real (unscaled) engine time, or until stopped when it loops, so game code that waits
// for a sound to end behaves the same with or without a device.
#include <map>

#include "engine/audio/AudioBackend.h"

namespace nuxa {

class NullAudioBackend : public AudioBackend {
public:
    bool IsSilent() const override { return true; }
    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override { voices.erase(voice); }
    void StopAll() override { voices.clear(); }
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetMasterGain(float gain) override { master = gain; }
    float MasterGain() const override { return master; }

    // The volume a voice was last given (tests), or -1 when it is not playing.
    float VoiceVolume(int voice) const;
    int LastVoice() const { return lastVoice; }

private:
    struct Voice {
        double endsAt;  // engine real time; infinity when looping
        float volume;
    };
    std::map<int, Voice> voices;
    int lastVoice = 0;
    float master = 1;
};

}  // namespace nuxa
