#pragma once
// A sound in memory: the bytes of a complete WAV file (as SoundSynth makes them) and what its
// header says. Clips are shared (std::shared_ptr) between sources; the playback backend decodes
// a clip once, on first play. A clip made with Later has its bytes made on first use only, so a
// run that plays nothing (headless, silent) never makes them.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nuxa {

class AudioClip {
public:
    // Null (logged) when the bytes are not a 16-bit PCM WAV file.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::vector<uint8_t> wav);
    // A clip of the given shape whose WAV bytes make() returns when they are first needed. Bytes
    // that do not match the shape are logged and the clip stays empty.
    static std::shared_ptr<AudioClip> Later(std::string name, int channels, int rate, float seconds,
                                            std::function<std::vector<uint8_t>()> make);

    const std::string& name() const { return clipName; }
    // The whole WAV file (made now for a clip made with Later); empty when it could not be made.
    const std::vector<uint8_t>& Wav() const { return *SharedWav(); }
    // The same bytes, for a backend that plays them in place and must keep them while it does.
    std::shared_ptr<const std::vector<uint8_t>> SharedWav() const;
    // Where the samples start in the WAV bytes, and how many bytes they take.
    size_t DataOffset() const { return dataOffset; }
    size_t DataBytes() const { return dataBytes; }
    float length() const { return seconds; }  // seconds
    int channels() const { return channelCount; }
    int frequency() const { return sampleRate; }
    // Unique per clip for the run (backends key their decoded copies by it).
    uint64_t Id() const { return id; }

private:
    AudioClip() = default;
    std::string clipName;
    mutable std::shared_ptr<const std::vector<uint8_t>> wav;
    mutable std::function<std::vector<uint8_t>()> make;
    mutable std::once_flag made;
    mutable size_t dataOffset = 0, dataBytes = 0;
    float seconds = 0;
    int channelCount = 0;
    int sampleRate = 0;
    uint64_t id = 0;
};

}  // namespace nuxa
