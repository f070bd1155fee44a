#pragma once
// The game's sounds, synthesised into memory at start-up as complete WAV files (RIFF, 16-bit
// PCM, 44100 Hz) that the mixer loads like files from disk. Every clip is the same bytes on every
// run. The music track is 18 s of stereo and loops without a seam: its last sample leads into
// its first as any two neighbouring samples do. Nothing in it lies above 11 kHz, so it is kept
// at half the rate (kMusicRate) and a sound device doubles it, interpolating, as it plays.
#include <cstdint>
#include <vector>

namespace nuxa {

struct SoundBank {
    std::vector<uint8_t> click;  // mono, 60 ms: a soft UI tick
    std::vector<uint8_t> crash;  // mono, 0.9 s: a noise burst over a falling tone
    std::vector<uint8_t> chime;  // mono, 0.7 s: two bell notes for a collected star
    std::vector<uint8_t> music;  // stereo at kMusicRate, 18 s, loops
    double synthesisMilliseconds = 0;
};

class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kMusicSeconds = 18;
    static constexpr int kMusicRate = kSampleRate / 2;
    // The lengths of the mono sound effects, in seconds.
    static constexpr double kClickSeconds = 0.06, kCrashSeconds = 0.9, kChimeSeconds = 0.7;

    static std::vector<uint8_t> Click();
    static std::vector<uint8_t> Crash();
    static std::vector<uint8_t> Chime();
    static std::vector<uint8_t> Music();
    // All four, with the time taken (also written to the log once).
    static SoundBank SynthesizeAll();
    // Starts the music on a background thread at start-up, so that it is ready when a sound
    // device first plays it and the first frame does not wait for it.
    static void Begin();
    // The music Begin started (waiting for it if need be), or the music made now.
    static std::vector<uint8_t> TakeMusic();

    // A WAV file of interleaved 16-bit samples (channels 1 or 2).
    static std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels);
};

}  // namespace nuxa
