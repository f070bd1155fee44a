/*
 * Turns the stored sound switch and volume into the state of the audio sources and the mixer, and
 * builds the synthesised clips. Mute and StopSound walk AllSound, which Start fills, so neither
 * reaches a source before Start has run. Mute also writes the switch to the store and to the game
 * manager's SoundGame, which keeps the three in step. The static play calls find their source
 * through the game manager's instance.
 */
#include "game/core/SoundManager.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameManager.h"

namespace nuxa {
namespace {

constexpr float kDefaultVolume = -20;

// A sound effect: made now when a device may play it; with none (a check, a silent run) only if
// something asks for its bytes, and of the length it would have had, to the last sample.
std::shared_ptr<AudioClip> Effect(const char* name, double seconds, std::vector<uint8_t> (*make)()) {
    if (!AudioDevice::IsSilent()) return AudioClip::FromWav(name, make());
    const long frames = std::lround(seconds * SoundSynth::kSampleRate);
    // Rounded to whole frames first: at a rate of 1000, 0.0126 s would become 13 frames and a
    // length of 0.013 s. The factor 2 stands on both sides and cancels out.
    const float length = static_cast<float>(frames * 2) / static_cast<float>(SoundSynth::kSampleRate * 2);
    return AudioClip::Later(name, 1, SoundSynth::kSampleRate, length, make);
}

// The member pointer picks which source to play. Without a manager, a sound manager or a live
// source the call does nothing, so callers need no checks.
void PlaySource(Ref<AudioSource> SoundManager::*source) {
    GameManager* manager = GameManager::instance;
    if (!manager || !manager->SoundManager) return;
    if (AudioSource* s = ((*manager->SoundManager).*source).Get()) s->Play();
}

}  // namespace

AudioMixer& SoundManager::Mixer() {
    return audioMixer ? *audioMixer : AudioMixer::Main();
}

void SoundManager::Start() {
    AllSound.push_back(MainSound);
    AllSound.push_back(ButtonSound);
    AllSound.push_back(CollisionSound);
    const bool on =
        GameManager::ScurityStore.ChickingWithTrueValue(MetaData::ConstVariable::FilesSetting::SoundFile);
    if (GameManager::instance)
        GameManager::instance->SoundGame = on ? MetaData::Sound::Enable : MetaData::Sound::Disable;
    // Needs the list filled above, or no source would take the stored switch. It also writes the
    // value just read back to the store.
    Mute(!on);
    const char* volumeKey = MetaData::ConstVariable::FilesSetting::VolumeSound;
    // Asks for the key rather than testing the value, because a stored 0 is a real volume (0
    // decibels).
    if (PlayerPrefs::HasKey(volumeKey)) {
        VolumeSound = PlayerPrefs::GetFloat(volumeKey);
        Volume(VolumeSound);
    } else {
        Volume(kDefaultVolume);
    }
}

void SoundManager::Volume(float value) {
    Mixer().SetFloat("Master", value);
}

void SoundManager::Mute(bool isMute) {
    for (const Ref<AudioSource>& source : AllSound) {
        if (source) source->mute = isMute;
    }
    const char* key = MetaData::ConstVariable::FilesSetting::SoundFile;
    if (isMute) {
        GameManager::ScurityStore.DisableChicking(key);
    } else {
        GameManager::ScurityStore.EnableChicking(key);
    }
    if (GameManager::instance)
        GameManager::instance->SoundGame = isMute ? MetaData::Sound::Disable : MetaData::Sound::Enable;
}

void SoundManager::StopSound() {
    for (const Ref<AudioSource>& source : AllSound) {
        if (source) source->Stop();
    }
}

void SoundManager::PlayClick() {
    PlaySource(&SoundManager::ButtonSound);
}

void SoundManager::PlayCrash() {
    PlaySource(&SoundManager::CollisionSound);
}

// The function-local static is built on the first call and shared afterwards. The initialisers
// follow the field order of Clips: music, click, crash, chime.
const SoundManager::Clips& SoundManager::SynthesizedClips() {
    // The music is made when a sound device first plays it: a silent run never makes it.
    static const Clips clips = {AudioClip::Later("Music", 2, SoundSynth::kMusicRate,
                                                 SoundSynth::kMusicSeconds, &SoundSynth::TakeMusic),
                                Effect("Click", SoundSynth::kClickSeconds, &SoundSynth::Click),
                                Effect("Crash", SoundSynth::kCrashSeconds, &SoundSynth::Crash),
                                Effect("Chime", SoundSynth::kChimeSeconds, &SoundSynth::Chime)};
    return clips;
}

}  // namespace nuxa
