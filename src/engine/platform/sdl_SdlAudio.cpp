/*
 * Plays clips on a fixed set of mixer channels and names each started sound by a voice number. A
 * clip becomes a mixer chunk on its first play and is found by its id afterwards. Play notes the
 * new voice on the channel the mixer picked; later calls look the channel up from the voice, and
 * once a newer sound has taken the channel the old voice is no longer found and calls with it do
 * nothing.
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

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Undoes the successful start above, so a failed open leaves no audio subsystem running.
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

// Channels stop before their chunks are freed, and the bytes in playedInPlace go only after the
// chunks that point into them.
SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    playedInPlace.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::Play(const AudioClip& clip, bool loop, float volume) {
    // Inserts a null entry on first play; if loading fails it is erased again, so the next play
    // starts afresh.
    Mix_Chunk*& chunk = chunks[clip.Id()];
    if (!chunk) {
        const std::shared_ptr<const std::vector<uint8_t>> wav = clip.SharedWav();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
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
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the sound is dropped
    // Voices count from 1, which leaves 0 for "no voice". Overwriting the entry retires the voice
    // that had the channel before.
    voiceOnChannel[channel] = ++lastVoice;
    channelVolume[channel] = volume;
    ApplyVolume(channel);
    return lastVoice;
}

int SdlAudio::ChannelOf(int voice) const {
    // 0 marks a channel without a voice, so searching for it would wrongly find one.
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

// A sound that ended by itself keeps its entry until the channel is reused, so the mixer is asked
// as well.
bool SdlAudio::IsPlaying(int voice) const {
    const int channel = ChannelOf(voice);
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

// Volume 0.5 with master 1.5 gives 0.75, which is 96 of the mixer's 128.
void SdlAudio::ApplyVolume(int channel) {
    // Channel volume cannot go above full, so a master boost over 0 dB is capped there.
    const float gain = std::clamp(channelVolume[channel] * master, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

}  // namespace nuxa
