#pragma once
// Where sound goes: the SDL mixer on a sound device, or the silent backend (headless runs,
// tests, machines without a device). Voices are numbered from 1; 0 means "not playing".
// Volumes are linear gains 0..1; the master gain multiplies every voice. Main thread only.
#include <cstdint>

namespace nuxa {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // True when nothing is heard.
    virtual bool IsSilent() const = 0;
    // Starts the clip; returns its voice, or 0 when it cannot play.
    virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetMasterGain(float gain) = 0;
    virtual float MasterGain() const = 0;
};

}  // namespace nuxa
