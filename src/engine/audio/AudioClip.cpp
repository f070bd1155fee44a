/*
 * Turns WAV bytes into clips along two paths. FromWav checks the bytes at once and gives no clip
 * for bad ones, while Later stores only a promised shape and a function, and SharedWav makes and
 * checks the bytes on first use. Both paths rely on ReadShape for the format and the place of the
 * samples, and on the once flag, after which the bytes no longer change.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>

#include "engine/platform/Log.h"

namespace nuxa {
namespace {

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened to unsigned before the shift, since 0x80 << 24 does not fit a signed
    // 32-bit int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

struct WavShape {
    int channels = 0, rate = 0;
    size_t dataOffset = 0, dataBytes = 0;
};

// The shape of a 16-bit PCM WAV file, or the reason it is not one.
const char* ReadShape(const std::vector<uint8_t>& wav, WavShape& shape) {
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
        std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        return "not a WAV file";
    int bits = 0;
    bool haveFormat = false, haveData = false;
    for (size_t at = 12; at + 8 <= wav.size();) {
        const uint32_t size = Read32(wav, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, as body
        // + size could where size_t has 32 bits.
        if (size > wav.size() - body) return "a chunk runs past the end";
        if (std::memcmp(wav.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (Read16(wav, body) != 1) return "not PCM";
            shape.channels = Read16(wav, body + 2);
            shape.rate = static_cast<int>(Read32(wav, body + 4));
            bits = Read16(wav, body + 14);
            haveFormat = true;
        } else if (std::memcmp(wav.data() + at, "data", 4) == 0) {
            shape.dataOffset = body;
            shape.dataBytes = size;
            haveData = true;
        }
        // Chunks are padded to an even length: a 5-byte body moves on by 6.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return "no format or no data";
    if (bits != 16 || shape.channels < 1 || shape.channels > 2 || shape.rate <= 0)
        return "not 16-bit mono or stereo";
    return nullptr;
}

uint64_t NextId() {
    static std::atomic<uint64_t> lastId = 0;
    return ++lastId;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::vector<uint8_t> wav) {
    WavShape shape;
    if (const char* why = ReadShape(wav, shape)) {
        Log::Error("AUDIO: clip " + name + " is not usable: " + why);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->clipName = std::move(name);
    clip->wav = std::make_shared<const std::vector<uint8_t>>(std::move(wav));
    // Uses up the flag; otherwise SharedWav would run its lambda, find no make function and
    // replace these bytes with an empty vector.
    std::call_once(clip->made, [] {});
    clip->dataOffset = shape.dataOffset;
    clip->dataBytes = shape.dataBytes;
    clip->channelCount = shape.channels;
    clip->sampleRate = shape.rate;
    // Two bytes per sample: 176400 bytes of 44100 Hz stereo give 1 second.
    clip->seconds = static_cast<float>(shape.dataBytes) / static_cast<float>(shape.rate * shape.channels * 2);
    clip->id = NextId();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Later(std::string name, int channels, int rate, float seconds,
                                            std::function<std::vector<uint8_t>()> make) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->clipName = std::move(name);
    clip->make = std::move(make);
    clip->channelCount = channels;
    clip->sampleRate = rate;
    clip->seconds = seconds;
    clip->id = NextId();
    return clip;
}

std::shared_ptr<const std::vector<uint8_t>> AudioClip::SharedWav() const {
    // Threads that arrive during the first call wait here, then share the same bytes.
    std::call_once(made, [this] {
        std::vector<uint8_t> bytes = make ? make() : std::vector<uint8_t>{};
        make = nullptr;
        WavShape shape;
        const char* why = ReadShape(bytes, shape);
        // channels() and frequency() have reported the promised values since Later, so bytes of
        // another shape are refused; callers then get an empty vector, not null.
        if (!why && (shape.channels != channelCount || shape.rate != sampleRate))
            why = "not the shape it was made for";
        if (why) {
            Log::Error("AUDIO: clip " + clipName + " is not usable: " + why);
            bytes.clear();
        } else {
            dataOffset = shape.dataOffset;
            dataBytes = shape.dataBytes;
        }
        wav = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    });
    return wav;
}

}  // namespace nuxa
