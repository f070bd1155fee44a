#pragma once
// The AudioBackend over SDL2_mixer: 16 channels at 44.1 kHz stereo; clips are decoded once, on
// first play, and kept (or played from their own bytes when those are in the device's form). A voice's volume
// times the master gain is the channel volume. A looping stereo clip at half the device's rate
// (the music) is doubled as it plays rather than converted into a copy twice its size.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace nuxa {

class SdlAudio : public AudioBackend {
public:
    // Opens the sound device; null when there is none (the caller runs silent).
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;

    bool IsSilent() const override { return false; }
    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void StopAll() override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetMasterGain(float gain) override;
    float MasterGain() const override { return master; }

private:
    SdlAudio() = default;
    int ChannelOf(int voice) const;
    int PlayDoubled(const AudioClip& clip, float volume);
    int Started(int channel, float volume);
    void ApplyVolume(int channel);

    std::map<uint64_t, Mix_Chunk*> chunks;
    Mix_Chunk* silence = nullptr;  // what a doubled loop plays under its effect
    // The WAV bytes of the chunks that play them in place.
    std::map<uint64_t, std::shared_ptr<const std::vector<uint8_t>>> playedInPlace;
    std::vector<int> voiceOnChannel;  // the voice each channel last started
    std::vector<float> channelVolume;
    int lastVoice = 0;
    float master = 1;
};

}  // namespace nuxa
