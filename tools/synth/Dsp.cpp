/*
 * Builds sound samples from noise, filters and decaying sines. The add functions mix into a buffer
 * the caller has sized, so several layers can be summed before normalise() sets the level and
 * fadeEdges() takes the ends to zero. Filters are passed by value, so each call runs on its own
 * copy of the filter's state.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace halvaro::synth {

float Noise::next() {
  // A zero state would stay zero and the output would stick at -1.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return float(double(state_) / 2147483648.0 - 1.0);
}

Biquad Biquad::lowpass(double hz, double q, int rate) {
  double w = kTwoPi * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highpass(double hz, double q, int rate) {
  double w = kTwoPi * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandpass(double hz, double q, int rate) {
  double w = kTwoPi * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::operator()(float x) {
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}

Samples loopNoise(size_t frames, uint32_t seed, Biquad filter) {
  Samples white(frames), out(frames);
  Noise noise(seed);
  for (float& w : white) w = noise.next();
  // The first lap's output is overwritten; it leaves the filter in the state of the loop's end, so
  // the second lap starts without a jump at the seam.
  for (int lap = 0; lap < 2; ++lap)
    for (size_t i = 0; i < frames; ++i) out[i] = filter(white[i]);
  return out;
}

void addPing(Samples& out, int rate, double start, double amplitude, double hz, double decay) {
  size_t first = size_t(std::lround(start * rate));
  // Stops after eight decay times, where e^-8 is about 0.0003, or at the buffer's end; a start
  // beyond it gives length 0.
  size_t length = std::min(out.size() - std::min(first, out.size()), size_t(decay * 8 * rate));
  for (size_t j = 0; j < length; ++j) {
    double t = double(j) / rate;
    out[first + j] += float(amplitude * std::exp(-t / decay) * std::sin(kTwoPi * hz * t));
  }
}

void addBurst(Samples& out, int rate, double start, double amplitude, uint32_t seed, Biquad filter, double decay) {
  Noise noise(seed);
  size_t first = size_t(std::lround(start * rate));
  size_t length = std::min(out.size() - std::min(first, out.size()), size_t(decay * 8 * rate));
  for (size_t j = 0; j < length; ++j) {
    double t = double(j) / rate;
    out[first + j] += float(amplitude * std::exp(-t / decay) * filter(noise.next()));
  }
}

void normalise(Samples& s, float peak) {
  float top = 0;
  for (float x : s) top = std::max(top, std::abs(x));
  // Silence has no peak to scale by and is left as it is.
  if (top > 0)
    for (float& x : s) x *= peak / top;
}

void fadeEdges(Samples& s, int rate, double in, double out) {
  size_t n = s.size();
  size_t a = std::min(n, size_t(in * rate)), b = std::min(n, size_t(out * rate));
  // A four-sample fade scales by 0, 0.25, 0.5 and 0.75.
  for (size_t i = 0; i < a; ++i) s[i] *= float(i) / a;
  for (size_t i = 0; i < b; ++i) s[n - 1 - i] *= float(i) / b;
}

}  // namespace halvaro::synth
