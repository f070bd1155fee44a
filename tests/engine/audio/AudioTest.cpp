/*
 * Tests the sound path from the master volume in decibels, through clips held as WAV bytes, to
 * sources that play them on a backend. The mixer and the installed backend are reached through
 * static calls, so what one test sets stays for the next unless it is put back. Playback is tested
 * on the silent backend, whose time moves with the harness steps, and on SDL's dummy device, which
 * runs in real time. That is why the SDL test asks about a looping voice and not about a short
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/app/Harness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/sdl_SdlAudio.h"

namespace nuxa {
namespace {

TEST(AudioMixer, MasterDecibelsBecomeGain) {
    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB / 20), so -20 gives 0.1. The curve is cut at -80: -79.9 still gives
    // 1.0116e-4, while -80 and below, and NaN, give 0.
    const Case cases[] = {
        {0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {6.0206f, 2}, {-79.9f, 1.0116e-4f},
        {-80, 0}, {-200, 0},        {NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decibels);
        // The tolerance is a thousandth of the gain plus a tiny floor, so a gain of 0 must be met
        // within 1e-7.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3f + 1e-7f);
    }
}

TEST(AudioMixer, MasterReachesTheBackendAndSurvivesABackendChange) {
    AudioMixer& mixer = AudioMixer::Main();
    float value = 1;
    EXPECT_TRUE(mixer.SetFloat("Master", -20));
    EXPECT_TRUE(mixer.GetFloat("Master", value));
    EXPECT_FLOAT_EQ(value, -20);
    EXPECT_NEAR(AudioDevice::Backend().MasterGain(), 0.1f, 1e-6f);
    // Nothing sets the volume again after this swap, so the new backend has to be given the
    // mixer's gain of 0.1.
    AudioDevice::Install(std::make_unique<NullAudioBackend>());
    EXPECT_NEAR(AudioDevice::Backend().MasterGain(), 0.1f, 1e-6f);

    EXPECT_TRUE(mixer.SetFloat("Master", -300));  // clamped to silence
    mixer.GetFloat("Master", value);
    EXPECT_FLOAT_EQ(value, AudioMixer::kSilentDecibels);
    EXPECT_EQ(AudioDevice::Backend().MasterGain(), 0);

    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("Music", 0));
    EXPECT_FALSE(mixer.GetFloat("Music", value));
    EXPECT_TRUE(log.Contains("no parameter \"Music\""));
    // Without this the silence set above would carry over into whatever runs next in the process.
    mixer.Reset();
    EXPECT_EQ(AudioDevice::Backend().MasterGain(), 1);
}

TEST(AudioClip, ReadsSynthesisedWavesAndRefusesOtherBytes) {
    auto click = AudioClip::FromWav("click", SoundSynth::Click());
    ASSERT_TRUE(click);
    EXPECT_NEAR(click->length(), 0.06f, 0.002f);
    EXPECT_EQ(click->channels(), 1);
    auto music = AudioClip::FromWav("music", SoundSynth::Music());
    ASSERT_TRUE(music);
    EXPECT_EQ(music->channels(), 2);
    EXPECT_NEAR(music->length(), SoundSynth::kMusicSeconds, 0.01f);
    EXPECT_NE(click->Id(), music->Id());

    LogCapture log;
    std::vector<uint8_t> truncated = SoundSynth::Click();
    // 40 bytes end inside the 44-byte header. With the text clip below that makes two refusals,
    // and one log line for each.
    truncated.resize(40);
    EXPECT_FALSE(AudioClip::FromWav("cut", truncated));
    EXPECT_FALSE(AudioClip::FromWav("text", {'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(log.Count("AUDIO: clip"), 2u);
}

TEST(AudioClip, ALaterClipMakesItsBytesOnceWhenFirstAskedAndChecksTheirShape) {
    int made = 0;
    auto chime = AudioClip::Later("chime", 1, SoundSynth::kSampleRate, 0.7f, [&made] {
        ++made;
        return SoundSynth::Chime();
    });
    // Playing silently needs only the shape.
    EXPECT_EQ(chime->channels(), 1);
    EXPECT_FLOAT_EQ(chime->length(), 0.7f);
    EXPECT_EQ(made, 0);
    const auto bytes = chime->SharedWav();
    EXPECT_EQ(chime->Wav().size(), bytes->size());
    EXPECT_EQ(made, 1);
    // The samples must run exactly to the end of the file, with nothing after them.
    EXPECT_EQ(chime->DataOffset() + chime->DataBytes(), bytes->size());

    LogCapture log;
    // The chime is mono but is declared with two channels. The mismatch shows when the bytes are
    // made, and the clip then has none.
    auto wrong =
        AudioClip::Later("wrong", 2, SoundSynth::kSampleRate, 0.7f, [] { return SoundSynth::Chime(); });
    EXPECT_TRUE(wrong->Wav().empty());
    EXPECT_TRUE(log.Contains("AUDIO: clip wrong is not usable"));
}

TEST(AudioSource, SilentPlaybackKeepsTimeVolumeAndStopsWithItsObject) {
    // Installing null has to leave a NullAudioBackend in place: the reference cast below throws on
    // any other type.
    AudioDevice::Install(nullptr);
    auto& backend = dynamic_cast<NullAudioBackend&>(AudioDevice::Backend());
    Harness harness;
    auto crash = AudioClip::FromWav("crash", SoundSynth::Crash());  // 0.9 s
    GameObject& object = GameObject::Create("Sound");
    auto& source = object.AddComponent<AudioSource>();
    source.clip = crash;
    source.volume = 0.5f;
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // 0.85 s is just short of the 0.9 s clip, and the next 0.1 s takes the total to 0.95 s, past
    // its end.
    harness.StepSeconds(0.85);
    EXPECT_TRUE(source.isPlaying());
    harness.StepSeconds(0.1);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Play();
    // Three seconds is more than three lengths of the clip, so only looping can keep it playing.
    harness.StepSeconds(3);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(backend.VoiceVolume(backend.LastVoice()), 0.5f);
    source.mute = true;
    harness.Step();
    EXPECT_EQ(backend.VoiceVolume(backend.LastVoice()), 0);  // muted but still playing
    EXPECT_TRUE(source.isPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST(SdlAudio, PlaysOnTheDummyDeviceWhenThereIsOne) {
    // The dummy driver plays in real time without a sound card (unless the caller chose one).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = SdlAudio::Open();
    if (!audio) GTEST_SKIP() << "no sound device here";
    auto click = AudioClip::FromWav("click", SoundSynth::Click());
    auto music = AudioClip::FromWav("music", SoundSynth::Music());
    const int once = audio->Play(*click, false, 1);
    const int looped = audio->Play(*music, true, 0.5f);
    // Voice numbers are positive and grow with each Play, so 0 can stand for no voice and a
    // stopped voice's number is not handed out again here.
    EXPECT_GT(once, 0);
    EXPECT_GT(looped, once);
    EXPECT_TRUE(audio->IsPlaying(looped));
    audio->SetMasterGain(0.25f);
    audio->Stop(looped);
    EXPECT_FALSE(audio->IsPlaying(looped));
    EXPECT_FALSE(audio->IsPlaying(0));
    // The music is kept at half the device's rate and doubled as it plays; it starts again after
    // a stop like any clip.
    ASSERT_EQ(music->frequency() * 2, SoundSynth::kSampleRate);
    const int again = audio->Play(*music, true, 0.5f);
    EXPECT_GT(again, looped);
    EXPECT_TRUE(audio->IsPlaying(again));
    audio->StopAll();
    EXPECT_FALSE(audio->IsPlaying(again));
}

}  // namespace
}  // namespace nuxa
