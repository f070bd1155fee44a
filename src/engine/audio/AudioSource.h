#pragma once
// Plays a clip from an object. Volume (0..1) and mute are applied every frame while playing
// (LateUpdate, step 8), so changing the fields is enough. A source stops when it is disabled or
// its object is hidden or destroyed. playOnAwake starts it at its first update after enabling.
#include <memory>

#include "engine/core/Component.h"

namespace nuxa {

class AudioClip;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float volume = 1;

    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays another clip once over whatever is playing (not stopped by Stop).
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    float EffectiveVolume() const;
    int voice = 0;
    bool playPending = false;
};

}  // namespace nuxa
