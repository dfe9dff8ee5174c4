#include "tools/synth/EngineVoice.h"

#include <cmath>

namespace halvaro::synth {

namespace {
constexpr double kPulseSeconds = 0.045;
// Relative strength of each of the six cylinders: the uneven beat of a real engine.
constexpr float kCylinder[6] = {1.0f, 0.82f, 0.95f, 0.78f, 1.06f, 0.88f};
// Harmonics of the firing rate: strong low orders, then a quick roll-off.
constexpr float kHarmonic[12] = {1.0f, 0.75f, 0.55f, 0.62f, 0.38f, 0.33f, 0.22f, 0.18f, 0.12f, 0.09f, 0.06f, 0.04f};
}  // namespace

EngineVoice::EngineVoice(int rate) : rate_(rate) {
  const size_t length = size_t(kPulseSeconds * rate);
  for (int k = 0; k < kDistinctFirings; ++k) {
    Samples p(length, 0.0f);
    float weight = kCylinder[k % 6];
    addBurst(p, rate, 0, 1.0 * weight, 1000 + k, Biquad::lowpass(220, 0.9, rate), 0.008);   // exhaust thump
    addBurst(p, rate, 0, 0.45 * weight, 2000 + k, Biquad::bandpass(2700, 1.4, rate), 0.0012);  // injector knock
    pulses_.push_back(std::move(p));
  }
  tail_.assign(length, 0.0f);
}

float EngineVoice::next(double firingHz, double loudness) {
  double before = phase_;
  phase_ += firingHz / rate_;
  if (std::floor(phase_) > std::floor(before)) {
    const Samples& p = pulses_[firings_++ % kDistinctFirings];
    for (size_t j = 0; j < p.size(); ++j) tail_[(head_ + j) % tail_.size()] += float(loudness) * p[j];
  }
  double body = 0;
  for (int n = 0; n < 12; ++n) body += kHarmonic[n] * std::sin(kTwoPi * (n + 1) * phase_ + 0.7 * n * n);
  float out = float(0.12 * loudness * body) + tail_[head_];
  tail_[head_] = 0;
  head_ = (head_ + 1) % tail_.size();
  return out;
}

}  // namespace halvaro::synth
