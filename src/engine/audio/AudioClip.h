#pragma once
// A sound in memory: the bytes of a complete WAV file (as SoundSynth makes them) and what its
// header says. Clips are shared (std::shared_ptr) between sources; the playback backend decodes
// a clip once, on first play.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nuxa {

class AudioClip {
public:
    // Null (logged) when the bytes are not a 16-bit PCM WAV file.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::vector<uint8_t> wav);

    const std::string& name() const { return clipName; }
    const std::vector<uint8_t>& Wav() const { return wav; }
    float length() const { return seconds; }  // seconds
    int channels() const { return channelCount; }
    int frequency() const { return sampleRate; }
    // Unique per clip for the run (backends key their decoded copies by it).
    uint64_t Id() const { return id; }

private:
    AudioClip() = default;
    std::string clipName;
    std::vector<uint8_t> wav;
    float seconds = 0;
    int channelCount = 0;
    int sampleRate = 0;
    uint64_t id = 0;
};

}  // namespace nuxa
