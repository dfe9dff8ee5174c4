// Small signal-making parts for the sound synthesiser: a seeded noise source, a
// two-pole filter and a few helpers on float sample buffers (mono, -1..1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace halvaro::synth {

using Samples = std::vector<float>;

constexpr double kTwoPi = 6.283185307179586;

// White noise in [-1, 1) from a 32-bit xorshift: the same seed gives the same sound
// on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float next();

 private:
  uint32_t state_;
};

// A two-pole filter (the usual audio-cookbook shapes). Cut-off and centre in Hz.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q, int rate);
  static Biquad highpass(double hz, double q, int rate);
  static Biquad bandpass(double hz, double q, int rate);  // 0 dB at the centre
  float operator()(float x);

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Filtered noise that repeats every `frames` samples without a seam: the filter runs
// round the same noise twice and the second lap is kept.
Samples loopNoise(size_t frames, uint32_t seed, Biquad filter);

// A decaying sine ping added at `start` seconds: amplitude, frequency (Hz), decay time
// constant (seconds).
void addPing(Samples& out, int rate, double start, double amplitude, double hz, double decay);

// A burst of filtered noise added at `start` seconds, decaying with time constant `decay`.
void addBurst(Samples& out, int rate, double start, double amplitude, uint32_t seed, Biquad filter, double decay);

// Scales so the largest magnitude is `peak`.
void normalise(Samples& s, float peak);

// Linear fades over the first `in` and last `out` seconds, so one-shots start and end at 0.
void fadeEdges(Samples& s, int rate, double in, double out);

}  // namespace halvaro::synth
