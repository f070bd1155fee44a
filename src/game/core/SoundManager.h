#pragma once
// The game's audio sources (music, the click every button plays, the crash), their shared mute
// switch and the master volume. Lives on the game manager's object. The mute switch is stored
// through the protected store under "SoundFile"; the volume is the plain float preference
// "VolumeSound", in decibels of the mixer's "Master".
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class AudioMixer;
class AudioSource;
class AudioClip;

class SoundManager : public Component {
public:
    AudioMixer* audioMixer = nullptr;  // the engine's main mixer when unset
    float VolumeSound = 0;
    std::vector<Ref<AudioSource>> AllSound;
    Ref<AudioSource> MainSound;
    Ref<AudioSource> ButtonSound;
    Ref<AudioSource> CollisionSound;

    // Step 3: collects the sources and applies the stored mute switch and volume.
    void Start() override;

    void Volume(float value);
    void Mute(bool isMute);
    void StopSound();

    // Plays the game manager's click sound, when there is one (every button handler does).
    static void PlayClick();
    static void PlayCrash();

    // The synthesised clips, made once per process.
    struct Clips {
        std::shared_ptr<AudioClip> music, click, crash, chime;
    };
    static const Clips& SynthesizedClips();

private:
    AudioMixer& Mixer();
};

}  // namespace nuxa
