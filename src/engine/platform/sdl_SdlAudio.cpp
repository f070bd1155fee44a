/*
 * Plays clips on a fixed set of mixer channels and hands out voice numbers to control them. Play
 * finds or makes the clip's chunk, or takes the doubling path for a loop at half the device's
 * rate; both end in Started, which ties a new voice to the channel. Later calls look the channel
 * up by voice, so a number whose channel has since been reused matches nothing and does nothing.
 * Volumes are kept per channel without the master gain, which is multiplied in whenever either
 * changes.
 */
#include "engine/platform/sdl_SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace nuxa {
namespace {

constexpr int kChannels = 16;

// A looping clip at half the device's rate, doubled as it plays: the channel plays a short
// silence over and over, and this effect writes the clip into it. Frames between two of the
// clip's are their mean; the clip's last frame leads into its first.
struct DoubledLoop {
    // Shares ownership of the bytes `samples` points into, so they last as long as the loop does.
    std::shared_ptr<const std::vector<uint8_t>> wav;
    const Uint8* samples = nullptr;  // 16-bit stereo frames
    size_t frames = 0;
    size_t at = 0;  // in output frames, 0..2 * frames
};

// Joins the bytes low one first, as WAV stores them, so the frame's address needs no alignment.
int16_t SampleAt(const Uint8* frame, int side) {
    return static_cast<int16_t>(frame[2 * side] | (frame[2 * side + 1] << 8));
}

void WriteDoubled(int, void* stream, int length, void* data) {
    auto& loop = *static_cast<DoubledLoop*>(data);
    auto* out = static_cast<int16_t*>(stream);
    const size_t outFrames = static_cast<size_t>(length) / 4;
    // One frame is 4 bytes: two sides of 16 bits. With clip frames A, B, C, `at` runs 0 to 5 and
    // gives A, mean(A, B), B, mean(B, C), C, mean(C, A), then starts again. The position lives in
    // `data`, so the loop carries on smoothly from one call to the next.
    for (size_t i = 0; i < outFrames; ++i, loop.at = (loop.at + 1) % (2 * loop.frames)) {
        const size_t frame = loop.at / 2;
        const Uint8* a = loop.samples + 4 * frame;
        for (int side = 0; side < 2; ++side) {
            if (loop.at % 2 == 0) {
                out[2 * i + side] = SampleAt(a, side);
            } else {
                const Uint8* b = loop.samples + 4 * (frame + 1 == loop.frames ? 0 : frame + 1);
                out[2 * i + side] = static_cast<int16_t>((SampleAt(a, side) + SampleAt(b, side)) / 2);
            }
        }
    }
}

void ForgetDoubled(int, void* data) {
    delete static_cast<DoubledLoop*>(data);
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Undoes the init above, since no object exists yet whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->voiceOnChannel.assign(kChannels, 0);
    audio->channelVolume.assign(kChannels, 1.0f);
    Log::Info(std::string("AUDIO: playing on ") +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return audio;
}

SdlAudio::~SdlAudio() {
    // Halting comes first: it ends the effects, which frees their DoubledLoop data, and stops the
    // mixer reading the chunks. The bytes played in place are released only after the chunks over
    // them are freed and the device is closed.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks) Mix_FreeChunk(chunk);
    if (silence) Mix_FreeChunk(silence);
    Mix_CloseAudio();
    playedInPlace.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::Play(const AudioClip& clip, bool loop, float volume) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (loop && clip.frequency() * 2 == rate && clip.channels() == 2 && channels == 2 &&
        format == AUDIO_S16LSB)
        return PlayDoubled(clip, volume);
    // A reference to the map's slot, made null for a new clip. A failed load erases the slot
    // again, so the next Play tries afresh.
    Mix_Chunk*& chunk = chunks[clip.Id()];
    if (!chunk) {
        const std::shared_ptr<const std::vector<uint8_t>> wav = clip.SharedWav();
        // Samples already in the device's form are played where they are instead of decoded into
        // a second copy (the music is 3 MB); the bytes are kept for as long as the chunk.
        if (!wav->empty() && rate == clip.frequency() && channels == clip.channels() &&
            format == AUDIO_S16LSB && clip.DataOffset() + clip.DataBytes() <= wav->size()) {
            chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(wav->data() + clip.DataOffset()),
                                      static_cast<Uint32>(clip.DataBytes()));
            if (chunk) playedInPlace[clip.Id()] = wav;
        } else {
            SDL_RWops* rw =
                wav->empty() ? nullptr : SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size()));
            chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        }
        if (!chunk) {
            chunks.erase(clip.Id());
            Log::Error("AUDIO: cannot decode " + clip.name() + ": " + Mix_GetError());
            return 0;
        }
    }
    return Started(Mix_PlayChannel(-1, chunk, loop ? -1 : 0), volume);
}

int SdlAudio::PlayDoubled(const AudioClip& clip, float volume) {
    const std::shared_ptr<const std::vector<uint8_t>> wav = clip.SharedWav();
    // At least one whole frame is required because WriteDoubled takes its position modulo twice
    // the frame count, which must not be zero.
    if (wav->empty() || clip.DataBytes() < 4 || clip.DataOffset() + clip.DataBytes() > wav->size()) return 0;
    if (!silence) {
        static const std::vector<Uint8> quiet(4096, 0);
        silence = Mix_QuickLoad_RAW(const_cast<Uint8*>(quiet.data()), static_cast<Uint32>(quiet.size()));
        if (!silence) return 0;
    }
    // The silence repeats without end, so the effect is called until the channel is halted; until
    // the effect is registered, nothing is heard.
    const int channel = Mix_PlayChannel(-1, silence, -1);
    if (channel < 0 || channel >= kChannels) return 0;
    auto* doubled = new DoubledLoop{wav, wav->data() + clip.DataOffset(), clip.DataBytes() / 4, 0};
    // Halting the channel removes the effect, which frees it.
    if (Mix_RegisterEffect(channel, &WriteDoubled, &ForgetDoubled, doubled) == 0) {
        delete doubled;
        Mix_HaltChannel(channel);
        Log::Error(std::string("AUDIO: cannot play ") + clip.name() + ": " + Mix_GetError());
        return 0;
    }
    return Started(channel, volume);
}

int SdlAudio::Started(int channel, float volume) {
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the sound is dropped
    // Numbers start at 1, leaving 0 to mean no voice. Overwriting the entry cuts off the voice
    // that had this channel before.
    voiceOnChannel[channel] = ++lastVoice;
    channelVolume[channel] = volume;
    // The mixer channel keeps its last volume, so it is set for each new sound.
    ApplyVolume(channel);
    return lastVoice;
}

int SdlAudio::ChannelOf(int voice) const {
    // Unused channels hold 0, so looking up voice 0 would find one of them.
    if (voice <= 0) return -1;
    auto it = std::find(voiceOnChannel.begin(), voiceOnChannel.end(), voice);
    return it == voiceOnChannel.end() ? -1 : static_cast<int>(it - voiceOnChannel.begin());
}

void SdlAudio::Stop(int voice) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        voiceOnChannel[channel] = 0;
    }
}

void SdlAudio::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(voiceOnChannel.begin(), voiceOnChannel.end(), 0);
}

bool SdlAudio::IsPlaying(int voice) const {
    const int channel = ChannelOf(voice);
    // A sound that ends by itself leaves its voice in the table, so the mixer is asked as well.
    return channel >= 0 && Mix_Playing(channel);
}

void SdlAudio::SetVolume(int voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    channelVolume[channel] = volume;
    ApplyVolume(channel);
}

void SdlAudio::SetMasterGain(float gain) {
    master = std::max(0.0f, gain);
    for (int channel = 0; channel < kChannels; ++channel) ApplyVolume(channel);
}

void SdlAudio::ApplyVolume(int channel) {
    // Channel volume cannot go above full, so a master boost over 0 dB is capped there.
    const float gain = std::clamp(channelVolume[channel] * master, 0.0f, 1.0f);
    // For example, a volume of 0.5 under a master of 0.8 gives a gain of 0.4, and 0.4 of the
    // mixer's 128 steps rounds to 51.
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

}  // namespace nuxa
