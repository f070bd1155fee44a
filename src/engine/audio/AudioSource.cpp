/*
 * Ties one backend voice to a component: Play and Stop change the voice number, and LateUpdate
 * starts a pending clip and passes on the current volume.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace nuxa {

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    // Cleared first so that a clip started by an explicit Play is not restarted by the next
    // LateUpdate.
    playPending = false;
    Stop();
    if (!clip) return;
    voice = AudioDevice::Backend().Play(*clip, loop, EffectiveVolume());
}

void AudioSource::Stop() {
    if (voice) AudioDevice::Backend().Stop(voice);
    voice = 0;
}

bool AudioSource::isPlaying() const {
    return voice && AudioDevice::Backend().IsPlaying(voice);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    // The voice number is dropped, so later volume changes and Stop do not reach this sound.
    if (oneShot)
        AudioDevice::Backend().Play(*oneShot, false, EffectiveVolume() * std::clamp(volumeScale, 0.0f, 1.0f));
}

void AudioSource::OnEnable() {
    playPending = playOnAwake;
}

void AudioSource::LateUpdate() {
    if (playPending) Play();
    if (voice) AudioDevice::Backend().SetVolume(voice, EffectiveVolume());
}

void AudioSource::OnDisable() {
    playPending = false;
    Stop();
}

AudioSource::~AudioSource() {
    Stop();
}

}  // namespace nuxa
