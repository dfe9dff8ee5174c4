// Test helpers: tone clips to play, and measurements of what a loopback device mixed.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/backend/Backend.h"

namespace halvaro::audio::test {

constexpr double kPi = 3.14159265358979323846;

// A mono sine clip: `hz`, `seconds` long, peak `amplitude` (0..1), at 44100 Hz.
inline std::shared_ptr<const AudioClip> sineClip(double hz, double seconds, double amplitude = 0.5) {
  const int rate = 44100;
  std::vector<int16_t> s(size_t(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(std::lround(amplitude * 32767 * std::sin(2 * kPi * hz * i / rate)));
  return AudioClip::fromSamples("sine" + std::to_string(int(hz)), std::move(s), 1, rate);
}

// One channel of interleaved samples, from frame `first` on (all if count < 0).
inline std::vector<float> channel(const std::vector<float>& interleaved, int channels, int which, size_t first = 0,
                                  long count = -1) {
  std::vector<float> out;
  for (size_t f = first; f * channels < interleaved.size() && (count < 0 || long(out.size()) < count); ++f)
    out.push_back(interleaved[f * channels + which]);
  return out;
}

inline double rms(const std::vector<float>& x) {
  double sum = 0;
  for (float v : x) sum += double(v) * v;
  return x.empty() ? 0 : std::sqrt(sum / x.size());
}

// Peak amplitude of the `hz` component (Goertzel over the whole block).
inline double toneAmplitude(const std::vector<float>& x, double rate, double hz) {
  double w = 2 * kPi * hz / rate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (float v : x) {
    double s = v + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) * 2 / x.size();
}

// Frequency of a single tone from its rising zero crossings (interpolated), Hz.
inline double frequencyOf(const std::vector<float>& x, double rate) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 1; i < x.size(); ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      double t = (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  return crossings < 2 ? 0 : (crossings - 1) * rate / (last - first);
}

}  // namespace halvaro::audio::test
