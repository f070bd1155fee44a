#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace nuxa {
namespace {

constexpr double kRate = SoundSynth::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Smoothstep for t already in [0, 1].
double SmoothUnit(double t) {
    return t * t * (3.0 - 2.0 * t);
}

double Smooth(double t) {
    return SmoothUnit(std::clamp(t, 0.0, 1.0));
}

// One sine partial with optional second and third harmonics, shaped by an attack, an optional
// exponential decay and a release that ends exactly at zero.
struct Voice {
    double hz = 440;
    double amp = 0.1;
    double h2 = 0, h3 = 0;
    double attack = 0.01;  // seconds
    double decay = 0;      // time constant in seconds; 0 holds the level
    double release = 0.05;
    double seconds = 1;
};

// Adds a voice starting at frame `start` of a buffer running at `rate` frames per second. With
// `wrap`, frames past the end land at the start of the buffer: a looping track rendered this way
// has no seam, because every note that crosses the end goes on at the beginning exactly as it
// would in the next pass of the loop.
void AddVoice(std::vector<float>& out, long start, const Voice& v, bool wrap, double rate = kRate) {
    const long frames = std::lround(v.seconds * rate);
    const long attack = std::clamp(std::lround(v.attack * rate), 1L, frames);
    const long release = std::clamp(std::lround(v.release * rate), 1L, frames);
    const double w = kTwoPi * v.hz / rate;
    const double decayStep = v.decay > 0 ? std::exp(-1.0 / (v.decay * rate)) : 1.0;

    static thread_local std::vector<float> voice;
    voice.resize(static_cast<size_t>(frames) + 8);

    // Eight phasors one frame apart, each turned by eight frames per step: the rotations are
    // independent, so the loop is not one long chain of multiplications. Single precision drifts
    // by far less than one bit of the output over a note of a few seconds.
    constexpr int kLanes = 8;
    float c[kLanes], s[kLanes], d[kLanes];
    for (int k = 0; k < kLanes; ++k) {
        c[k] = static_cast<float>(std::cos(w * k));
        s[k] = static_cast<float>(std::sin(w * k));
        d[k] = static_cast<float>(v.amp * std::pow(decayStep, k));
    }
    const auto cw = static_cast<float>(std::cos(w * kLanes)), sw = static_cast<float>(std::sin(w * kLanes));
    const auto dStep = static_cast<float>(std::pow(decayStep, kLanes));
    const auto h2 = static_cast<float>(2.0 * v.h2), h3 = static_cast<float>(v.h3);
    float* dst = voice.data();
    for (long i = 0; i < frames; i += kLanes) {
        for (int k = 0; k < kLanes; ++k) {
            const float sk = s[k], ck = c[k];
            // sin 2x = 2 sin x cos x and sin 3x = sin x (3 - 4 sin^2 x): harmonics for free.
            dst[i + k] = d[k] * sk * (1.0f + h2 * ck + h3 * (3.0f - 4.0f * sk * sk));
            c[k] = ck * cw - sk * sw;
            s[k] = ck * sw + sk * cw;
            d[k] *= dStep;
        }
    }
    const double perAttack = 1.0 / attack, perRelease = 1.0 / release;
    for (long i = 0; i < attack; ++i) dst[i] *= static_cast<float>(SmoothUnit(i * perAttack));
    for (long i = frames - release; i < frames; ++i) {
        dst[i] *= static_cast<float>(SmoothUnit((frames - i) * perRelease));
    }

    const long size = static_cast<long>(out.size());
    long from = 0;
    long at = start;
    if (wrap) {
        at %= size;
        if (at < 0) at += size;
    } else if (at < 0) {
        from = -at;
        at = 0;
    }
    while (from < frames && at < size) {
        const long count = std::min(frames - from, size - at);
        float* o = out.data() + at;
        const float* in = dst + from;
        for (long i = 0; i < count; ++i) o[i] += in[i];
        from += count;
        at = wrap ? 0 : size;
    }
}

// A feedback echo on a looping buffer. It first runs over the end of the loop without writing,
// so the echoes of the last notes are already in the delay line when the first frames are
// written, as they are in the second and every later pass of the loop.
void AddLoopingEcho(std::vector<float>& buffer, double delaySeconds, float feedback, double rate) {
    const size_t size = buffer.size();
    const size_t delay = static_cast<size_t>(std::lround(delaySeconds * rate));
    std::vector<float> line(delay, 0.0f);
    size_t head = 0;
    const size_t warmUp = std::min(size, delay * 12);  // 0.4^12 is far below one bit
    for (size_t i = size - warmUp; i < size; ++i) {
        line[head] = buffer[i] + feedback * line[head];
        if (++head == delay) head = 0;
    }
    for (size_t i = 0; i < size; ++i) {
        float y = buffer[i] + feedback * line[head];
        line[head] = y;
        buffer[i] = y;
        if (++head == delay) head = 0;
    }
}

// The sounds must be the same on every run and must not draw from the game's random sequence,
// so they use their own fixed generator.
class Noise {
public:
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state = 0x9E3779B9u;
};

void Normalize(std::vector<float>& samples, float peak) {
    float max = 0;
    for (float x : samples) max = std::max(max, std::fabs(x));
    if (max <= 0) return;
    const float gain = peak / max;
    for (float& x : samples) x *= gain;
}

void FadeOut(std::vector<float>& samples, double seconds) {
    const long frames = std::min(static_cast<long>(samples.size()), std::lround(seconds * kRate));
    const long size = static_cast<long>(samples.size());
    for (long i = 0; i < frames; ++i) samples[size - 1 - i] *= static_cast<float>(Smooth(double(i) / frames));
}

int16_t ToPcm(float x) {
    // Rounds half up without a branch: the offset makes the value positive, where truncation
    // is rounding down.
    const float y = std::min(std::max(x, -1.0f), 1.0f) * 32767.0f;
    return static_cast<int16_t>(static_cast<int>(y + 32768.5f) - 32768);
}

std::vector<int16_t> ToPcm(const std::vector<float>& mono) {
    std::vector<int16_t> pcm(mono.size());
    std::transform(mono.begin(), mono.end(), pcm.begin(), [](float x) { return ToPcm(x); });
    return pcm;
}

void PutU16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v & 0xFF);
    at[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

void PutU32(uint8_t* at, uint32_t v) {
    PutU16(at, v & 0xFFFF);
    PutU16(at + 2, v >> 16);
}

constexpr size_t kWavHeaderBytes = 44;

// A WAV file with its header written and room for `samples` interleaved 16-bit samples.
std::vector<uint8_t> WavWithRoom(size_t samples, int channels, int rate = SoundSynth::kSampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples * 2);
    std::vector<uint8_t> out(kWavHeaderBytes + dataBytes);
    uint8_t* h = out.data();
    std::copy_n("RIFF", 4, h);
    PutU32(h + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // PCM
    PutU16(h + 22, static_cast<uint32_t>(channels));
    PutU32(h + 24, static_cast<uint32_t>(rate));
    PutU32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    PutU16(h + 32, static_cast<uint32_t>(channels * 2));
    PutU16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    PutU32(h + 40, dataBytes);
    return out;
}

void PutSample(std::vector<uint8_t>& wav, size_t index, int16_t sample) {
    PutU16(wav.data() + kWavHeaderBytes + 2 * index, static_cast<uint16_t>(sample));
}

long Frames(double seconds) {
    return std::lround(seconds * kRate);
}

// Chords of the music, one every three seconds, as MIDI note numbers (lowest first).
constexpr double kChordSeconds = 3.0;
constexpr int kChordCount = 6;
constexpr int kChords[kChordCount][4] = {
    {45, 52, 59, 60},  // A minor, added ninth
    {41, 48, 57, 64},  // F major seventh
    {48, 55, 62, 64},  // C, added ninth
    {43, 50, 59, 64},  // G sixth
    {38, 53, 57, 64},  // D minor ninth
    {40, 47, 57, 59},  // E suspended fourth
};
static_assert(kChordCount * kChordSeconds == SoundSynth::kMusicSeconds);

// The melody on a grid of beats (0.75 s, four to a chord): beat, MIDI note.
constexpr double kBeatSeconds = 0.75;
struct MelodyNote {
    double beat;
    int note;
};
constexpr MelodyNote kMelody[] = {
    {0, 76},  {1, 72},    {2, 69},                 //
    {4, 72},  {5, 74},    {6.5, 76},               //
    {8, 79},  {9, 76},    {10, 74},   {11.5, 76},  //
    {12, 74}, {13, 72},   {14.5, 74},              //
    {16, 77}, {17, 76},   {18, 74},                //
    {20, 71}, {21.5, 69}, {23, 71},                //
};

}  // namespace

std::vector<uint8_t> SoundSynth::EncodeWav(const std::vector<int16_t>& samples, int channels) {
    std::vector<uint8_t> wav = WavWithRoom(samples.size(), channels);
    for (size_t i = 0; i < samples.size(); ++i) PutSample(wav, i, samples[i]);
    return wav;
}

std::vector<uint8_t> SoundSynth::Click() {
    std::vector<float> out(Frames(kClickSeconds), 0.0f);
    AddVoice(out, 0,
             {.hz = 1650,
              .amp = 1.0,
              .h2 = 0.15,
              .attack = 0.0008,
              .decay = 0.009,
              .release = 0.01,
              .seconds = 0.06},
             false);
    AddVoice(out, 0,
             {.hz = 820, .amp = 0.4, .attack = 0.001, .decay = 0.014, .release = 0.01, .seconds = 0.06},
             false);
    // A breath of filtered noise gives the tick its touch without making it sharp.
    Noise noise;
    float low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        low += 0.25f * (noise.Next() - low);
        out[i] += 0.25f * low * static_cast<float>(std::exp(-double(i) / (0.003 * kRate)));
    }
    Normalize(out, 0.35f);
    return EncodeWav(ToPcm(out), 1);
}

std::vector<uint8_t> SoundSynth::Crash() {
    std::vector<float> out(Frames(kCrashSeconds), 0.0f);
    Noise noise;
    float low = 0;
    // Every exponential curve runs as a product per frame, and the gliding tone as a phasor
    // turned by a small angle: no transcendental function per frame.
    double sweep = 1, glide = 1, burstLevel = 0.9, toneLevel = 0.7;
    const double sweepStep = std::exp(-1 / (0.12 * kRate)), glideStep = std::exp(-1 / (0.25 * kRate));
    const double burstStep = std::exp(-1 / (0.22 * kRate)), toneStep = std::exp(-1 / (0.35 * kRate));
    const double attackFrames = 0.002 * kRate;
    double c = 1, s = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = kTwoPi * (300.0 + 5700.0 * sweep) / kRate;  // falling low-pass cutoff
        low += static_cast<float>(x / (1 + x)) * (noise.Next() - low);
        const double w = kTwoPi * (45.0 + 275.0 * glide) / kRate;
        const double cw = 1 - w * w / 2 + w * w * w * w / 24, sw = w - w * w * w / 6;
        const double nc = c * cw - s * sw;
        s = c * sw + s * cw;
        c = nc;
        const double attack = std::min(1.0, i / attackFrames);
        const double mix = attack * (burstLevel * low + toneLevel * s * (1 + 0.6 * c));
        const double y = std::clamp(1.6 * mix, -3.0, 3.0);
        out[i] = static_cast<float>(y * (27 + y * y) / (27 + 9 * y * y));  // soft clip, close to tanh
        sweep *= sweepStep;
        glide *= glideStep;
        burstLevel *= burstStep;
        toneLevel *= toneStep;
    }
    FadeOut(out, 0.04);
    Normalize(out, 0.8f);
    return EncodeWav(ToPcm(out), 1);
}

std::vector<uint8_t> SoundSynth::Chime() {
    const double seconds = kChimeSeconds;
    std::vector<float> out(Frames(seconds), 0.0f);
    const double notes[] = {MidiHz(88), MidiHz(95)};  // E6, then B6
    for (int n = 0; n < 2; ++n) {
        const long start = Frames(0.075 * n);
        const double length = seconds - 0.075 * n;
        AddVoice(out, start,
                 {.hz = notes[n],
                  .amp = 1.0,
                  .h2 = 0.35,
                  .attack = 0.002,
                  .decay = 0.28,
                  .release = 0.05,
                  .seconds = length},
                 false);
        // The out-of-tune partial that makes it a bell rather than an organ; it fades first.
        AddVoice(out, start,
                 {.hz = notes[n] * 2.76,
                  .amp = 0.18,
                  .attack = 0.002,
                  .decay = 0.08,
                  .release = 0.05,
                  .seconds = length},
                 false);
    }
    Normalize(out, 0.5f);
    return EncodeWav(ToPcm(out), 1);
}

std::vector<uint8_t> SoundSynth::Music() {
    const size_t frames = static_cast<size_t>(Frames(kMusicSeconds));

    // Nothing in the track reaches far above 3 kHz, so its parts are rendered at a fraction of the
    // output rate and interpolated up in the final mix: the pad at an eighth, the bells at half.
    constexpr size_t kPadDivisor = 8, kBellDivisor = 2;
    const double padRate = kRate / kPadDivisor, bellRate = kRate / kBellDivisor;
    std::vector<float> padLeft(frames / kPadDivisor, 0.0f), padRight(frames / kPadDivisor, 0.0f);
    // Every note sounds in the middle, plus a softer copy slightly sharp on the left and one
    // slightly flat on the right: the sides drift against each other slowly and the chord feels
    // wide, while a phone speaker that sums the sides hears only a gentle shimmer. Chords
    // cross-fade into each other.
    std::vector<float> padCenter(padLeft.size(), 0.0f);
    const double lead = 0.6;
    for (int chord = 0; chord < kChordCount; ++chord) {
        const long start = std::lround((chord * kChordSeconds - lead) * padRate);
        for (int voice = 0; voice < 4; ++voice) {
            const double note = kChords[chord][voice];
            const double amp = voice == 0 ? 0.22 : 0.13;
            Voice v{.hz = MidiHz(note),
                    .amp = 0.7 * amp,
                    .h2 = 0.3,
                    .h3 = 0.12,
                    .attack = 1.4,
                    .decay = 0,
                    .release = 1.6,
                    .seconds = kChordSeconds + lead + 1.2};
            AddVoice(padCenter, start, v, true, padRate);
            v.amp = 0.45 * amp;
            v.hz = MidiHz(note + 0.06);
            AddVoice(padLeft, start, v, true, padRate);
            v.hz = MidiHz(note - 0.06);
            AddVoice(padRight, start, v, true, padRate);
        }
    }
    for (size_t j = 0; j < padCenter.size(); ++j) {
        padLeft[j] += padCenter[j];
        padRight[j] += padCenter[j];
    }

    // Melody: soft bells with an echo, in the middle; the pad gives the width.
    std::vector<float> bells(frames / kBellDivisor, 0.0f);
    for (const MelodyNote& m : kMelody) {
        Voice bell{.hz = MidiHz(m.note),
                   .amp = 0.2,
                   .h2 = 0.2,
                   .h3 = 0.05,
                   .attack = 0.008,
                   .decay = 0.7,
                   .release = 0.3,
                   .seconds = 2.4};
        AddVoice(bells, std::lround(m.beat * kBeatSeconds * bellRate), bell, true, bellRate);
    }
    AddLoopingEcho(bells, kBeatSeconds * 0.75, 0.38f, bellRate);

    // The mix is made at the bells' rate, which is the track's rate: the sound device doubles it
    // as it plays, so the track takes half the memory. Two passes (peak, then write) rather than
    // through another buffer: fresh memory costs more in page faults than mixing twice. Every
    // step interpolates linearly, so the peak of the output is the peak at these frames.
    // Interpolation wraps from the last frame to the first.
    static_assert(kBellDivisor * SoundSynth::kMusicRate == SoundSynth::kSampleRate);
    constexpr size_t kPadPerBell = kPadDivisor / kBellDivisor;
    const size_t mixFrames = bells.size(), padFrames = padLeft.size();
    auto padAt = [&](const std::vector<float>& pad, size_t m) {
        const size_t j = m / kPadPerBell, next = j + 1 == padFrames ? 0 : j + 1;
        return pad[j] + static_cast<float>(m % kPadPerBell) * (pad[next] - pad[j]) / kPadPerBell;
    };
    float peak = 0;
    for (size_t m = 0; m < mixFrames; ++m) {
        const float l = padAt(padLeft, m) + bells[m], r = padAt(padRight, m) + bells[m];
        peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
    }
    const float gain = peak > 0 ? 0.5f / peak : 1.0f;
    std::vector<uint8_t> wav = WavWithRoom(mixFrames * 2, 2, SoundSynth::kMusicRate);
    uint8_t* data = wav.data() + kWavHeaderBytes;
    for (size_t m = 0; m < mixFrames; ++m, data += 4) {
        PutU16(data, static_cast<uint16_t>(ToPcm((padAt(padLeft, m) + bells[m]) * gain)));
        PutU16(data + 2, static_cast<uint16_t>(ToPcm((padAt(padRight, m) + bells[m]) * gain)));
    }
    return wav;
}

namespace {

std::future<std::vector<uint8_t>>& StartedMusic() {
    static std::future<std::vector<uint8_t>> started;
    return started;
}

}  // namespace

void SoundSynth::Begin() {
    // Without threads TakeMusic makes it when the sounds are made.
    if (!platform::HasThreads()) return;
    if (!StartedMusic().valid()) StartedMusic() = std::async(std::launch::async, &SoundSynth::Music);
}

std::vector<uint8_t> SoundSynth::TakeMusic() {
    return StartedMusic().valid() ? StartedMusic().get() : Music();
}

SoundBank SoundSynth::SynthesizeAll() {
    const auto begin = std::chrono::steady_clock::now();
    SoundBank bank;
    bank.click = Click();
    bank.crash = Crash();
    bank.chime = Chime();
    bank.music = TakeMusic();
    bank.synthesisMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    char line[96];
    std::snprintf(line, sizeof line, "AUDIO: sounds synthesised in %.1f ms", bank.synthesisMilliseconds);
    Log::Info(line);
    return bank;
}

}  // namespace nuxa
