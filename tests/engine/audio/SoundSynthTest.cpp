/*
 * Checks the generated sounds as bytes, without playing them. A small strict parser turns a WAV
 * file into one list of samples per channel, and the tests measure peak, loudness and smoothness
 * on those lists. SDL loads the same bytes as a second opinion on the format. The music gets a
 * closer look at its loop point, because it is meant to repeat without an audible join.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/SoundSynth.h"

namespace nuxa {
namespace {

// Samples are 16-bit values widened to int, so the differences and second differences taken later
// cannot overflow.
struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<std::vector<int>> samples;  // per channel
    double Seconds() const { return samples.empty() ? 0 : double(samples[0].size()) / rate; }
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // WAV numbers are little-endian: 44 AC 00 00 reads as 44100. The top byte is cast first
    // because shifting it by 24 as a signed int could run into the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

// Reads the file the way a strict reader would: every size field has to agree with the bytes.
Wav ParseWav(const std::vector<uint8_t>& bytes) {
    Wav wav;
    EXPECT_GE(bytes.size(), 44u);
    // EXPECT records a failure and carries on, so this return is what keeps the fixed offsets
    // below inside the buffer.
    if (bytes.size() < 44) return wav;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the 8 bytes of the tag and of the size itself.
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(bytes, 16), 16u);
    EXPECT_EQ(U16(bytes, 20), 1u);  // PCM
    wav.channels = U16(bytes, 22);
    wav.rate = static_cast<int>(U32(bytes, 24));
    wav.bits = U16(bytes, 34);
    // Bytes per second, then bytes per frame below, both with 2 bytes a sample.
    EXPECT_EQ(U32(bytes, 28), uint32_t(wav.rate * wav.channels * 2));
    EXPECT_EQ(U16(bytes, 32), wav.channels * 2);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    const uint32_t dataBytes = U32(bytes, 40);
    EXPECT_EQ(dataBytes, bytes.size() - 44);
    EXPECT_EQ(dataBytes % (wav.channels * 2), 0u);
    if (wav.channels < 1 || dataBytes != bytes.size() - 44) return wav;
    wav.samples.resize(wav.channels);
    for (size_t i = 0; i + 1 < dataBytes; i += 2) {
        // Samples are interleaved, so in stereo bytes 0, 4, 8 start channel 0 and bytes 2, 6, 10
        // start channel 1. The cast to int16_t brings the sign back: FFFF becomes -1.
        wav.samples[(i / 2) % wav.channels].push_back(int16_t(U16(bytes, 44 + i)));
    }
    return wav;
}

int Peak(const std::vector<int>& s) {
    int peak = 0;
    // The absolute value is taken in int, so a sample of -32768 counts as 32768 and does not
    // overflow.
    for (int x : s) peak = std::max(peak, std::abs(x));
    return peak;
}

// The range must lie inside s and count must not be 0. The sum is a double because squares of
// 16-bit samples soon outgrow an int.
double Rms(const std::vector<int>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / count);
}

TEST(SoundSynth, ClipsAreValidWavFilesOfTheExpectedShape) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int channels;
        double minSeconds, maxSeconds;
        int rate = SoundSynth::kSampleRate;
    };
    const SoundBank bank = SoundSynth::SynthesizeAll();
    // The time is reported for information; no limit is tested.
    RecordProperty("synthesis_ms", std::to_string(bank.synthesisMilliseconds));
    std::printf("sounds synthesised in %.1f ms\n", bank.synthesisMilliseconds);
    const Case cases[] = {
        {"click", bank.click, 1, 0.02, 0.15},
        {"crash", bank.crash, 1, 0.4, 1.5},
        {"chime", bank.chime, 1, 0.3, 1.2},
        {"music", bank.music, 2, 15, 30, SoundSynth::kMusicRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Wav wav = ParseWav(c.bytes);
        EXPECT_EQ(wav.rate, c.rate);
        EXPECT_EQ(wav.bits, 16);
        // A fatal check, since the code below indexes the samples by channel.
        ASSERT_EQ(wav.channels, c.channels);
        EXPECT_GE(wav.Seconds(), c.minSeconds);
        EXPECT_LE(wav.Seconds(), c.maxSeconds);
        for (const auto& channel : wav.samples) {
            const int peak = Peak(channel);
            EXPECT_GT(peak, 3000) << "too quiet to hear";
            EXPECT_LT(peak, 32767) << "clipped";
        }
        // The effects must end in silence, or the mixer cuts them off with a click.
        if (c.channels == 1) {
            // 64 is about 0.2% of full scale.
            EXPECT_LT(std::abs(wav.samples[0].back()), 64);
        }

        // SDL (what the mixer uses underneath) reads it with the same format.
        SDL_AudioSpec loaded;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        // SDL reads straight from this memory, so the bytes must outlive the load. The 1 passed
        // below makes SDL close rw itself, whether or not the load works.
        SDL_RWops* rw = SDL_RWFromConstMem(c.bytes.data(), static_cast<int>(c.bytes.size()));
        ASSERT_NE(SDL_LoadWAV_RW(rw, 1, &loaded, &buffer, &length), nullptr) << SDL_GetError();
        EXPECT_EQ(loaded.freq, c.rate);
        EXPECT_EQ(loaded.format, AUDIO_S16LSB);
        EXPECT_EQ(loaded.channels, c.channels);
        EXPECT_EQ(length, c.bytes.size() - 44);
        SDL_FreeWAV(buffer);
    }
}

TEST(SoundSynth, EverySynthesisGivesTheSameBytes) {
    EXPECT_EQ(SoundSynth::Music(), SoundSynth::Music());
    EXPECT_EQ(SoundSynth::Crash(), SoundSynth::Crash());
}

// Played as a loop, the step from the last frame to the first must look like any other step
// of the track, in value and in slope; and the loop must not hide its seam in silence.
TEST(SoundSynth, MusicLoopsWithoutASeam) {
    const Wav wav = ParseWav(SoundSynth::Music());
    ASSERT_EQ(wav.channels, 2);
    for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(ch);
        const std::vector<int>& s = wav.samples[ch];
        const size_t n = s.size();
        int maxStep = 0, maxBend = 0;
        // Starting at 2 keeps both samples before i inside the track, so the seam does not count
        // towards these maxima.
        for (size_t i = 2; i < n; ++i) {
            maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
            maxBend = std::max(maxBend, std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
        }
        // Steps and bends near the seam, on both sides of it.
        int localStep = 0, localBend = 0;
        // Wraps an index round the loop, so at(-1) is the last sample. The remainder of a negative
        // number is negative in C++, hence the added n and the second remainder.
        auto at = [&](long i) { return s[(i % long(n) + long(n)) % long(n)]; };
        for (long i = -200; i < 200; ++i) {
            // At 0 the step and the bend cross the seam, and at 1 the bend still does. Leaving
            // them in would compare the seam with itself.
            if (i == 0 || i == 1) continue;
            localStep = std::max(localStep, std::abs(at(i) - at(i - 1)));
            localBend = std::max(localBend, std::abs(at(i) - 2 * at(i - 1) + at(i - 2)));
        }
        const int seamStep = std::abs(s[0] - s[n - 1]);
        // Two bends straddle the seam, one centred on the last sample and one on the first.
        const int seamBend =
            std::max(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), std::abs(s[1] - 2 * s[0] + s[n - 1]));
        // The neighbours set the tighter limit: a jump that would pass unnoticed in a loud part of
        // the track can still click in a quiet one.
        EXPECT_LE(seamStep, std::max(localStep + 2, 1)) << "jump at the loop point";
        EXPECT_LE(seamBend, localBend + 2) << "kink at the loop point";
        EXPECT_LE(seamStep, maxStep);
        EXPECT_LE(seamBend, maxBend);

        // Half a second of frames at each end must keep more than a quarter of the track's overall
        // loudness.
        const size_t half = wav.rate / 2;
        const double overall = Rms(s, 0, n);
        EXPECT_GT(Rms(s, 0, half), overall / 4) << "the loop starts in near silence";
        EXPECT_GT(Rms(s, n - half, half), overall / 4) << "the loop ends in near silence";
    }
}

}  // namespace
}  // namespace nuxa
