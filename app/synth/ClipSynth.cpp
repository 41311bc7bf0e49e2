#include "app/synth/ClipSynth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace oneline::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// sin(2 pi x) from a table with linear steps between entries: within 3e-7 of std::sin, below a
// 16-bit sample's step, and several times quicker, which matters where the page renders the clips.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[size_t(i)] = std::sin(kTwoPi * double(i) / kSize);
  }
  double Cycles(double x) const {
    long whole = long(x);
    if (double(whole) > x) --whole;  // floor, without the library call
    double f = (x - double(whole)) * kSize;
    int i = int(f);
    double a = table_[size_t(i)];
    return a + (table_[size_t(i) + 1] - a) * (f - double(i));
  }

 private:
  std::array<double, kSize + 1> table_{};
};

const SineTable kSine;

// sin(2 pi x), x in cycles.
inline double SinCycles(double x) { return kSine.Cycles(x); }

// Peaks: effects at -1 dBFS, music lower so that the effects sit over it.
constexpr double kEffectPeak = 0.891;
constexpr double kMusicPeak = 0.5;

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A deterministic noise source, the same on every build.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  double Next() {  // [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

// A mono buffer that notes are mixed into. With `circular` set, writes past the end wrap around.
struct Buffer {
  std::vector<double> samples;
  bool circular = false;

  explicit Buffer(double seconds, bool wrap = false)
      : samples(size_t(std::lround(seconds * kRate)), 0.0), circular(wrap) {}

  void Add(long index, double v) {
    long n = long(samples.size());
    if (circular) {
      index %= n;
      if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
      return;
    }
    samples[size_t(index)] += v;
  }
};

// Attack, then an exponential decay toward zero; `release` fades the last part linearly so that
// every note ends on silence.
struct Envelope {
  double attack = 0.005;
  double decay = 0.3;    // time constant of the exponential fall
  double sustain = 0.0;  // level the fall settles at
  double hold = 0.0;     // seconds before the fall starts
  double release = 0.05;

  // The envelope sample by sample: the fall is one multiplication a sample instead of an exp().
  class Walk {
   public:
    Walk(const Envelope& env, double length)
        : env_(env), length_(length), fallStart_(env.attack + env.hold), step_(std::exp(-1.0 / (env.decay * kRate))) {}
    double At(long i) {
      double t = double(i) / kRate;
      if (t < 0 || t >= length_) return 0;
      double a = env_.attack > 0 ? std::min(1.0, t / env_.attack) : 1.0;
      double fall = 1.0;
      if (t > fallStart_) {
        fall_ = fall_ < 0 ? std::exp(-(t - fallStart_) / env_.decay) : fall_ * step_;
        fall = fall_;
      }
      double level = env_.sustain + (1.0 - env_.sustain) * fall;
      double tail = length_ - t;
      double r = env_.release > 0 ? std::min(1.0, tail / env_.release) : 1.0;
      return a * level * r;
    }

   private:
    const Envelope& env_;
    double length_, fallStart_, step_;
    double fall_ = -1;  // not started
  };
};

// Timbres, each a function of phase time t and frequency.
using Voice = std::function<double(double t, double hz)>;

Voice Sine() {
  return [](double t, double hz) { return SinCycles(hz * t); };
}

// Additive: the given harmonic amplitudes.
Voice Harmonics(std::vector<double> amps) {
  return [amps](double t, double hz) {
    double v = 0;
    for (size_t k = 0; k < amps.size(); ++k) {
      double f = hz * double(k + 1);
      if (f > kRate * 0.45) break;
      v += amps[k] * SinCycles(f * t);
    }
    return v;
  };
}

// Two-operator FM; the modulation index falls over `indexDecay` seconds, which gives the bell its
// bright strike and mellow ring.
Voice Fm(double ratio, double index, double indexDecay) {
  return [=](double t, double hz) {
    double i = index * std::exp(-t / indexDecay);
    return SinCycles(hz * t + i / kTwoPi * SinCycles(hz * ratio * t));
  };
}

// A soft pad: three slightly detuned voices of a few harmonics each.
Voice Pad() {
  return [](double t, double hz) {
    double v = 0;
    for (double detune : {-0.004, 0.0, 0.0045}) {
      double f = hz * (1 + detune);
      // The second and third harmonics from the first: sin 2a = 2 sin a cos a, sin 3a = 3 sin a - 4 sin^3 a.
      double s = SinCycles(f * t), c = SinCycles(f * t + 0.25);
      v += s + 0.35 * (2 * s * c) + 0.12 * (s * (3 - 4 * s * s));
    }
    return v / 3.0;
  };
}

void Note(Buffer& out, double start, double length, double hz, double gain, const Voice& voice, const Envelope& env,
          double glideTo = 0) {
  long first = std::lround(start * kRate);
  long count = std::lround(length * kRate);
  double phase = 0;  // integrate the frequency so a glide stays continuous
  Envelope::Walk walk(env, length);
  for (long i = 0; i < count; ++i) {
    double t = double(i) / kRate;
    double f = glideTo > 0 ? hz * std::pow(glideTo / hz, t / length) : hz;
    phase += f / kRate;
    // Voices take (t, hz); feed them a time that yields the integrated phase at frequency f.
    double e = walk.At(i);
    if (e == 0) continue;
    out.Add(first + i, gain * e * voice(phase / f, f));
  }
}

void NoiseBurst(Buffer& out, double start, double length, double gain, const Envelope& env, uint32_t seed,
                double smoothing) {
  Noise noise(seed);
  long first = std::lround(start * kRate);
  long count = std::lround(length * kRate);
  double low = 0;
  Envelope::Walk walk(env, length);
  for (long i = 0; i < count; ++i) {
    low += smoothing * (noise.Next() - low);  // one-pole low-pass: smaller is darker
    out.Add(first + i, gain * walk.At(i) * low);
  }
}

// Echo taps; on a circular buffer they wrap, so a loop's echoes land in its own start.
void Echo(Buffer& b, double delay, double feedback, int taps) {
  std::vector<double> dry = b.samples;
  long n = long(dry.size());
  long d = std::lround(delay * kRate);
  double g = feedback;
  for (int k = 1; k <= taps; ++k, g *= feedback) {
    for (long i = 0; i < n; ++i) {
      long j = i + d * k;
      if (!b.circular && j >= n) break;
      b.Add(j, dry[size_t(i)] * g);
    }
  }
}

std::vector<int16_t> Normalise(Buffer b, double peak) {
  if (!b.circular) {  // a one-shot ends on silence, whatever tail its echoes had
    size_t fade = std::min(b.samples.size(), size_t(kRate / 100));
    for (size_t i = 0; i < fade; ++i) b.samples[b.samples.size() - 1 - i] *= double(i) / double(fade);
  }
  double top = 0;
  for (double v : b.samples) top = std::max(top, std::abs(v));
  double scale = top > 0 ? peak / top : 0;
  std::vector<int16_t> pcm(b.samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    double v = std::clamp(b.samples[i] * scale, -1.0, 1.0);
    pcm[i] = int16_t(std::lround(v * 32767.0));
  }
  return pcm;
}

// ---- sound effects ----

Buffer Click(double seconds) {
  Buffer b(seconds);
  Note(b, 0, 0.08, 1320, 0.8, Sine(), {0.001, 0.018, 0, 0, 0.01});
  Note(b, 0, 0.05, 2640, 0.25, Sine(), {0.001, 0.01, 0, 0, 0.01});
  NoiseBurst(b, 0, 0.012, 0.2, {0.0005, 0.004, 0, 0, 0.004}, 7, 0.6);
  return b;
}

Buffer Win(double seconds) {
  Buffer b(seconds);
  const double notes[] = {72, 76, 79, 84};  // C major, rising
  for (int i = 0; i < 4; ++i)
    Note(b, 0.11 * i, 1.3 - 0.11 * i, MidiToHz(notes[i]), 0.5, Fm(2.0, 1.6, 0.25), {0.004, 0.35, 0, 0, 0.2});
  Note(b, 0.44, 1.1, MidiToHz(88), 0.18, Fm(3.5, 1.0, 0.15), {0.004, 0.4, 0, 0, 0.3});
  Note(b, 0.0, 1.5, MidiToHz(48), 0.35, Harmonics({1, 0.3, 0.1}), {0.02, 0.6, 0, 0.1, 0.3});
  Echo(b, 0.09, 0.3, 3);
  return b;
}

Buffer Fail(double seconds) {
  Buffer b(seconds);
  Note(b, 0, 0.22, MidiToHz(62), 0.5, Harmonics({1, 0, 0.3, 0, 0.15}), {0.004, 0.12, 0.3, 0, 0.04});
  Note(b, 0.18, 0.4, MidiToHz(57), 0.55, Harmonics({1, 0, 0.3, 0, 0.15}), {0.004, 0.18, 0.2, 0, 0.15}, MidiToHz(55));
  return b;
}

Buffer FailTimer(double seconds) {
  Buffer b(seconds);
  const double notes[] = {67, 63, 58};
  for (int i = 0; i < 3; ++i)
    Note(b, 0.22 * i, i == 2 ? 0.9 : 0.3, MidiToHz(notes[i]), 0.5, Harmonics({1, 0.2, 0.35, 0, 0.1}),
         {0.006, 0.2, 0.25, 0, 0.12}, i == 2 ? MidiToHz(55) : 0);
  Note(b, 0.44, 0.7, MidiToHz(34), 0.35, Sine(), {0.01, 0.3, 0, 0, 0.2});
  return b;
}

Buffer HardLevel(double seconds) {
  Buffer b(seconds);
  for (double n : {45.0, 52.0, 57.0, 60.0}) Note(b, 0, 1.7, MidiToHz(n), 0.3, Pad(), {0.35, 0.8, 0.3, 0.2, 0.5});
  Note(b, 0.0, 0.6, MidiToHz(33), 0.5, Sine(), {0.005, 0.25, 0, 0, 0.2});
  NoiseBurst(b, 0, 0.35, 0.25, {0.002, 0.08, 0, 0, 0.1}, 11, 0.08);
  Note(b, 0.35, 1.3, MidiToHz(81), 0.2, Fm(3.0, 2.0, 0.2), {0.003, 0.4, 0, 0, 0.4});
  return b;
}

Buffer Sparkle(double seconds, int count, uint32_t seed) {
  Buffer b(seconds);
  Noise pick(seed);
  const double scale[] = {84, 86, 88, 91, 93, 96, 98};
  for (int i = 0; i < count; ++i) {
    double at = (seconds - 0.45) * (double(i) / count) + 0.02 * pick.Next();
    double note = scale[size_t(std::abs(pick.Next()) * 6.99)];
    Note(b, std::max(0.0, at), 0.4, MidiToHz(note), 0.25, Fm(2.0, 0.9, 0.05), {0.002, 0.09, 0, 0, 0.08});
  }
  return b;
}

Buffer WinParti(double seconds) {
  Buffer b = Sparkle(seconds, 14, 23);
  Echo(b, 0.07, 0.3, 2);
  return b;
}

// One tick, then silence to the second: played looping it ticks once per second.
Buffer TimerTick(double seconds) {
  Buffer b(seconds);
  Note(b, 0, 0.06, 1800, 0.6, Harmonics({1, 0, 0.2}), {0.0008, 0.012, 0, 0, 0.01});
  Note(b, 0, 0.05, 900, 0.35, Sine(), {0.0008, 0.015, 0, 0, 0.01});
  NoiseBurst(b, 0, 0.01, 0.15, {0.0005, 0.003, 0, 0, 0.003}, 5, 0.7);
  return b;
}

Buffer TimerEnd(double seconds) {
  Buffer b(seconds);
  for (int i = 0; i < 2; ++i)
    Note(b, 0.2 * i, 0.16, MidiToHz(84), 0.45, Harmonics({1, 0, 0.25, 0, 0.1}), {0.003, 0.2, 0.6, 0, 0.03});
  Note(b, 0.42, 0.45, MidiToHz(79), 0.5, Harmonics({1, 0, 0.25, 0, 0.1}), {0.003, 0.25, 0.3, 0, 0.15});
  return b;
}

Buffer StartLevel(double seconds) {
  Buffer b(seconds);
  Note(b, 0, 0.3, 300, 0.35, Sine(), {0.05, 0.3, 0.5, 0, 0.1}, 1200);
  NoiseBurst(b, 0, 0.3, 0.12, {0.12, 0.3, 0.5, 0, 0.12}, 3, 0.25);
  Note(b, 0.26, 0.6, MidiToHz(79), 0.4, Fm(2.0, 1.5, 0.15), {0.003, 0.25, 0, 0, 0.2});
  Note(b, 0.34, 0.52, MidiToHz(86), 0.3, Fm(2.0, 1.2, 0.12), {0.003, 0.22, 0, 0, 0.2});
  return b;
}

Buffer ConfettiComplete(double seconds) {
  Buffer b(seconds);
  NoiseBurst(b, 0, 0.12, 0.8, {0.001, 0.03, 0, 0, 0.04}, 41, 0.35);
  Note(b, 0, 0.15, 160, 0.6, Sine(), {0.001, 0.04, 0, 0, 0.05}, 60);
  Buffer s = Sparkle(1.2, 10, 97);
  for (size_t i = 0; i < s.samples.size() && i + 2646 < b.samples.size(); ++i)
    b.samples[i + 2646] += s.samples[i];  // the sparkle follows the pop by 60 ms
  return b;
}

// ---- music loops ----

struct Song {
  double bpm;
  std::vector<std::vector<double>> chords;  // one chord per bar, MIDI notes, lowest first
  std::vector<int> arpeggio;                // chord-tone indices, one per eighth note
  double arpOctave;                         // semitones added to the arpeggio
  Voice lead;
  double leadGain;
};

double SongSeconds(const Song& song) {
  double beat = 60.0 / song.bpm;
  return 4 * beat * double(song.chords.size());
}

Buffer Render(const Song& song) {
  double beat = 60.0 / song.bpm;
  double bar = 4 * beat;
  Buffer b(SongSeconds(song), true);
  for (size_t c = 0; c < song.chords.size(); ++c) {
    const auto& chord = song.chords[c];
    double at = bar * double(c);
    // Pad over the whole bar, overlapping into the next for a smooth change.
    for (double n : chord) Note(b, at, bar + 0.4, MidiToHz(n), 0.16, Pad(), {0.35, 1.2, 0.6, 0, 0.5});
    // Bass on beats one and three.
    for (int k : {0, 2})
      Note(b, at + beat * k, beat * 1.8, MidiToHz(chord[0] - 12), 0.45, Harmonics({1, 0.4, 0.1}),
           {0.01, 0.5, 0.3, 0, 0.15});
    // Eighth-note arpeggio over the chord tones.
    for (size_t e = 0; e < song.arpeggio.size(); ++e) {
      double note = chord[size_t(song.arpeggio[e]) % chord.size()] + song.arpOctave;
      Note(b, at + beat * 0.5 * double(e), beat * 1.2, MidiToHz(note), song.leadGain, song.lead,
           {0.004, 0.22, 0, 0, 0.1});
    }
  }
  Echo(b, beat * 0.75, 0.28, 3);
  return b;
}

Song MainLoop() {  // C  Am  F  G, twice with a turn to Em: 100 bpm, 8 bars
  Song s{100,
         {{48, 55, 60, 64},
          {45, 52, 57, 60},
          {41, 48, 53, 57},
          {43, 50, 55, 59},
          {48, 55, 60, 64},
          {40, 47, 52, 55},
          {41, 48, 53, 57},
          {43, 50, 55, 62}},
         {0, 2, 3, 1, 2, 3, 1, 2},
         12,
         Fm(2.0, 1.1, 0.12),
         0.16};
  return s;
}

Song Alt1() {  // D  Bm  G  A: brighter and quicker, 120 bpm, 8 bars
  Song s{120,
         {{50, 57, 62, 66},
          {47, 54, 59, 62},
          {43, 50, 55, 59},
          {45, 52, 57, 61},
          {50, 57, 62, 66},
          {47, 54, 59, 62},
          {43, 50, 55, 59},
          {45, 52, 57, 64}},
         {0, 1, 2, 3, 2, 1, 2, 3},
         12,
         Harmonics({1, 0.45, 0.2, 0.1}),
         0.13};
  return s;
}

Song Alt2() {  // Fmaj7  Em7  Dm7  Cmaj7: mellow, 96 bpm, 6 bars
  Song s{96,
         {{41, 52, 57, 60, 64},
          {40, 50, 55, 59, 62},
          {38, 48, 53, 57, 60},
          {36, 47, 52, 55, 59},
          {41, 52, 57, 60, 64},
          {43, 50, 55, 59, 62}},
         {0, 2, 4, 3, 1, 3, 2, 4},
         12,
         Fm(1.0, 0.8, 0.3),
         0.15};
  return s;
}

Song Alt3() {  // Am  F  C  G: gentle minor, 90 bpm, 4 bars, bells
  Song s{90,
         {{45, 52, 57, 60, 64}, {41, 48, 53, 57, 60}, {48, 55, 60, 64, 67}, {43, 50, 55, 59, 62}},
         {0, 3, 2, 4, 1, 3, 4, 2},
         12,
         Fm(3.5, 1.4, 0.08),
         0.14};
  return s;
}

struct Recipe {
  const char* name;
  double seconds;
  double peak;
  std::function<Buffer(double seconds)> make;
};

std::function<Buffer(double)> Song_(Song (*song)()) {
  return [song](double) { return Render(song()); };
}

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {"click", 0.09, kEffectPeak, Click},
      {"win", 1.6, kEffectPeak, Win},
      {"fail", 0.6, kEffectPeak, Fail},
      {"failTimer", 1.4, kEffectPeak, FailTimer},
      {"hardLevel", 1.8, kEffectPeak, HardLevel},
      {"winParti", 1.1, kEffectPeak, WinParti},
      {"timerTickSound", 1.0, kEffectPeak, TimerTick},
      {"timerEnd", 0.9, kEffectPeak, TimerEnd},
      {"startLevel", 0.9, kEffectPeak, StartLevel},
      {"conffetiComp", 1.3, kEffectPeak, ConfettiComplete},
      {"bgm_0", SongSeconds(MainLoop()), kMusicPeak, Song_(MainLoop)},
      {"bgm2_0", SongSeconds(Alt1()), kMusicPeak, Song_(Alt1)},
      {"bgm2_1", SongSeconds(Alt2()), kMusicPeak, Song_(Alt2)},
      {"bgm2_2", SongSeconds(Alt3()), kMusicPeak, Song_(Alt3)},
  };
  return recipes;
}

const Recipe* Find(std::string_view name) {
  for (const Recipe& r : Recipes())
    if (name == r.name) return &r;
  return nullptr;
}

}  // namespace

std::vector<ClipInfo> Clips() {
  std::vector<ClipInfo> out;
  for (const Recipe& r : Recipes()) out.push_back({r.name, size_t(std::lround(r.seconds * kRate))});
  return out;
}

std::optional<std::vector<int16_t>> Render(std::string_view name) {
  const Recipe* r = Find(name);
  if (!r) return std::nullopt;
  return Normalise(r->make(r->seconds), r->peak);
}

}  // namespace oneline::synth
