#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>

#include "engine/platform/Log.h"

namespace nuxa {
namespace {

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::vector<uint8_t> wav) {
    auto fail = [&name](const char* why) {
        Log::Error("AUDIO: clip " + name + " is not usable: " + why);
        return std::shared_ptr<AudioClip>();
    };
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
        std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    int channels = 0, rate = 0, bits = 0;
    size_t dataBytes = 0;
    bool haveFormat = false, haveData = false;
    for (size_t at = 12; at + 8 <= wav.size();) {
        const uint32_t size = Read32(wav, at + 4);
        const size_t body = at + 8;
        if (size > wav.size() - body) return fail("a chunk runs past the end");
        if (std::memcmp(wav.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (Read16(wav, body) != 1) return fail("not PCM");
            channels = Read16(wav, body + 2);
            rate = static_cast<int>(Read32(wav, body + 4));
            bits = Read16(wav, body + 14);
            haveFormat = true;
        } else if (std::memcmp(wav.data() + at, "data", 4) == 0) {
            dataBytes = size;
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return fail("no format or no data");
    if (bits != 16 || channels < 1 || channels > 2 || rate <= 0) return fail("not 16-bit mono or stereo");

    static std::atomic<uint64_t> lastId = 0;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->clipName = std::move(name);
    clip->wav = std::move(wav);
    clip->channelCount = channels;
    clip->sampleRate = rate;
    clip->seconds = static_cast<float>(dataBytes) / static_cast<float>(rate * channels * 2);
    clip->id = ++lastId;
    return clip;
}

}  // namespace nuxa
