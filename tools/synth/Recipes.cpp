#include "tools/synth/Recipes.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/EngineVoice.h"

namespace halvaro::synth {

namespace {

constexpr double kIdleFiring = 36;  // Hz: six cylinders at 720 rpm

Samples silence(int rate, double seconds) { return Samples(size_t(std::lround(seconds * rate)), 0.0f); }

// One period of a steady sound: renders three and keeps the middle one, so every
// pulse tail that crosses the loop point is already in place.
template <class Make>
Samples middleOfThree(int rate, double seconds, Make make) {
  size_t n = size_t(std::lround(seconds * rate));
  Samples three = make(3 * n);
  return Samples(three.begin() + n, three.begin() + 2 * n);
}

// --- Engine ---

Samples engineStart(int rate) {
  Samples out = silence(rate, 1.4);
  // Starter engaging, then cranking: a geared whine that sags on every compression.
  addPing(out, rate, 0.0, 0.5, 900, 0.010);
  addBurst(out, rate, 0.0, 0.5, 31, Biquad::highpass(1500, 0.7, rate), 0.003);
  double starter = 0;
  Noise grind(32);
  Biquad grindBand = Biquad::bandpass(1400, 1.0, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    double compression = std::pow(0.5 + 0.5 * std::cos(kTwoPi * 9 * t), 2);  // ~180 rpm cranking
    double env = std::clamp(t / 0.03, 0.0, 1.0) * std::clamp((0.62 - t) / 0.12, 0.0, 1.0);
    starter += (185 * (1 - 0.1 * compression)) / rate;
    double whine = 0;
    for (int n = 1; n <= 6; ++n) whine += std::sin(kTwoPi * n * starter) / n;
    out[i] += float(env * (0.6 - 0.3 * compression) * (0.25 * whine + 0.15 * grindBand(grind.next())));
  }
  // The engine catches at 0.45 s, flares past idle and settles back.
  EngineVoice engine(rate);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    if (t < 0.45) continue;
    double u = t - 0.45;
    double firing = kIdleFiring + 16 * (u / 0.3) * std::exp(1 - u / 0.3) - 22 * std::exp(-u / 0.08);
    double loud = std::clamp(u / 0.15, 0.0, 1.0) * (1 + 0.3 * std::exp(-std::pow((u - 0.3) / 0.15, 2)));
    out[i] += engine.next(std::max(firing, 8.0), loud);
  }
  fadeEdges(out, rate, 0.002, 0.35);  // the running loop takes over from 0.74 s
  normalise(out, 0.75f);
  return out;
}

Samples engineLoop(int rate) {
  return middleOfThree(rate, 1.0, [&](size_t n) {
    Samples out(n, 0.0f);
    EngineVoice engine(rate);
    Samples rumble = loopNoise(size_t(rate), 41, Biquad::lowpass(90, 0.8, rate));
    for (size_t i = 0; i < n; ++i) {
      double t = double(i) / rate;
      double cycle = 1 + 0.35 * std::sin(kTwoPi * 6 * t);  // one engine cycle: 6 Hz at 720 rpm
      out[i] = engine.next(kIdleFiring, 1.0) + float(0.5 * cycle * rumble[i % rumble.size()]);
    }
    normalise(out, 0.7f);
    return out;
  });
}

Samples engineStop(int rate) {
  Samples out = silence(rate, 1.2);
  EngineVoice engine(rate);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    double firing = kIdleFiring * std::exp(-t / 0.3);
    if (firing < 5) break;
    out[i] = engine.next(firing, std::pow(firing / kIdleFiring, 0.6));
  }
  // The block rocks back on its mounts as it stops.
  addPing(out, rate, 0.72, 0.3, 42, 0.09);
  addPing(out, rate, 0.72, 0.12, 610, 0.04);
  fadeEdges(out, rate, 0.002, 0.15);
  normalise(out, 0.7f);
  return out;
}

// --- Machine ---

Samples hydraulicPump(int rate) {
  size_t n = size_t(rate);  // one second; every part repeats a whole number of times
  Samples out(n, 0.0f);
  Samples hiss = loopNoise(n, 51, Biquad::bandpass(1800, 0.8, rate));
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / rate;
    double shaft = std::sin(kTwoPi * 20 * t);  // pump shaft ripple
    double phase = kTwoPi * 440 * t + 0.8 * shaft;
    double whine = std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase) + 0.1 * std::sin(4 * phase);
    out[i] = float((1 + 0.15 * shaft) * 0.5 * whine + 0.35 * hiss[i] + 0.15 * std::sin(kTwoPi * 100 * t));
  }
  normalise(out, 0.5f);
  return out;
}

// The pump coming off load: the whine falls an octave as the motor unloads, and the
// relief valve shuts with a knock.
Samples pumpStop(int rate) {
  Samples out = silence(rate, 0.5);
  Noise oil(111);
  Biquad hiss = Biquad::bandpass(1800, 0.8, rate);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    phase += (440 * (0.5 + 0.5 * std::exp(-t / 0.12))) / rate;
    double whine = std::sin(kTwoPi * phase) + 0.45 * std::sin(2 * kTwoPi * phase) + 0.2 * std::sin(3 * kTwoPi * phase);
    double env = std::exp(-t / 0.15);
    out[i] = float(env * (0.5 * whine + 0.35 * hiss(oil.next())));
  }
  addPing(out, rate, 0.04, 0.5, 180, 0.03);  // relief valve seating
  addBurst(out, rate, 0.04, 0.3, 112, Biquad::lowpass(2500, 0.7, rate), 0.004);
  fadeEdges(out, rate, 0.002, 0.1);
  normalise(out, 0.5f);
  return out;
}

// The slewing ring turning: the drive's 110 Hz gear hum with its 22 Hz tooth beat and
// a low rumble of the rollers.
Samples slewHum(int rate) {
  size_t n = size_t(rate);
  Samples out(n, 0.0f);
  Samples rumble = loopNoise(n, 121, Biquad::lowpass(160, 0.8, rate));
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / rate;
    double mesh = 1 + 0.4 * std::sin(kTwoPi * 22 * t);
    double hum = std::sin(kTwoPi * 110 * t) + 0.5 * std::sin(kTwoPi * 220 * t) + 0.25 * std::sin(kTwoPi * 330 * t);
    out[i] = float(mesh * 0.4 * hum + 0.6 * rumble[i]);
  }
  normalise(out, 0.45f);
  return out;
}

// Outrigger motor: a slower, deeper gear pump than the crane's, with the valve block's
// hiss and a knock of its pistons.
Samples outriggerMotor(int rate) {
  size_t n = size_t(rate);
  Samples out(n, 0.0f);
  Samples hiss = loopNoise(n, 52, Biquad::bandpass(1200, 0.9, rate));
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / rate;
    double ripple = std::sin(kTwoPi * 12 * t);
    double phase = kTwoPi * 180 * t + 0.6 * ripple;
    double whine = std::sin(phase) + 0.6 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase);
    double knock = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 24 * t), 8);
    out[i] = float((1 + 0.2 * ripple) * 0.45 * whine + 0.3 * hiss[i] + 0.25 * knock * std::sin(kTwoPi * 70 * t));
  }
  normalise(out, 0.5f);
  return out;
}

// The outrigger motor running down, and its valve closing.
Samples outriggerStop(int rate) {
  Samples out = silence(rate, 0.5);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    phase += 180 * std::exp(-t / 0.15) / rate;
    double whine = std::sin(kTwoPi * phase) + 0.6 * std::sin(2 * kTwoPi * phase);
    out[i] += float(0.4 * std::exp(-t / 0.1) * whine);
  }
  addPing(out, rate, 0.03, 0.5, 520, 0.015);  // the valve seat
  addBurst(out, rate, 0.03, 0.3, 53, Biquad::highpass(1800, 0.7, rate), 0.02);
  fadeEdges(out, rate, 0.0005, 0.08);
  normalise(out, 0.6f);
  return out;
}

// A heavy timber pad laid on the ground: a dull thump and a short woody knock.
Samples padThud(int rate) {
  Samples out = silence(rate, 0.45);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    phase += (60 + 60 * std::exp(-t / 0.02)) / rate;
    out[i] += float(std::exp(-t / 0.06) * std::sin(kTwoPi * phase));
  }
  addPing(out, rate, 0.0, 0.35, 210, 0.03);
  addPing(out, rate, 0.0, 0.2, 430, 0.015);
  addBurst(out, rate, 0.0, 0.5, 54, Biquad::lowpass(1200, 0.7, rate), 0.01);
  fadeEdges(out, rate, 0.0005, 0.08);
  normalise(out, 0.85f);
  return out;
}

Samples switchClick(int rate) {
  Samples out = silence(rate, 0.06);
  addBurst(out, rate, 0.0, 0.8, 61, Biquad::highpass(2000, 0.7, rate), 0.0015);
  addPing(out, rate, 0.0, 0.7, 2400, 0.003);
  addPing(out, rate, 0.009, 0.45, 1700, 0.004);  // the lever settling
  fadeEdges(out, rate, 0.0005, 0.01);
  normalise(out, 0.8f);
  return out;
}

Samples turnSignal(int rate) {
  // One blink period, 0.6 s: the relay pulls in at 0 and drops out at 0.3 s.
  Samples out = silence(rate, 0.6);
  addBurst(out, rate, 0.0, 0.5, 71, Biquad::highpass(1500, 0.7, rate), 0.001);
  addPing(out, rate, 0.0, 0.7, 900, 0.008);
  addPing(out, rate, 0.0, 0.3, 2100, 0.006);
  addBurst(out, rate, 0.3, 0.5, 72, Biquad::highpass(2500, 0.7, rate), 0.001);
  addPing(out, rate, 0.3, 1.0, 1500, 0.006);
  addPing(out, rate, 0.3, 0.4, 3100, 0.004);
  normalise(out, 0.7f);
  return out;
}

Samples couplingClunk(int rate) {
  Samples out = silence(rate, 0.8);
  // The jaw closing: a falling thump under a ring of steel.
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    phase += (50 + 70 * std::exp(-t / 0.03)) / rate;
    out[i] += float(std::exp(-t / 0.07) * std::sin(kTwoPi * phase));
  }
  const double partials[5][3] = {{317, 0.35, 0.25}, {781, 0.3, 0.18}, {1433, 0.22, 0.12}, {2296, 0.15, 0.08}, {3371, 0.1, 0.05}};
  for (auto& p : partials) {
    addPing(out, rate, 0.0, p[1], p[0], p[2]);
    addPing(out, rate, 0.07, 0.35 * p[1], p[0] * 1.02, p[2] * 0.6);  // the pin dropping in
  }
  addBurst(out, rate, 0.0, 0.6, 81, Biquad::lowpass(3000, 0.7, rate), 0.006);
  addBurst(out, rate, 0.07, 0.25, 82, Biquad::lowpass(3000, 0.7, rate), 0.004);
  fadeEdges(out, rate, 0.0005, 0.1);
  normalise(out, 0.85f);
  return out;
}

// Compressor motor of the air suspension: a buzzing hum with a piston beat.
double motorBuzz(double phase) {
  double s = 0;
  for (int n = 1; n <= 20; ++n) s += std::sin(kTwoPi * n * phase) / std::pow(n, 1.2);
  return s;
}

Samples rideMotor(int rate) {
  size_t n = size_t(rate);
  Samples out(n, 0.0f);
  Samples air = loopNoise(n, 91, Biquad::highpass(2500, 0.7, rate));
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / rate;
    double piston = 1 + 0.3 * std::sin(kTwoPi * 25 * t);
    out[i] = float(piston * (0.25 * motorBuzz(150 * t) + 0.25 * air[i]));
  }
  normalise(out, 0.45f);
  return out;
}

Samples rideStop(int rate) {
  Samples out = silence(rate, 0.6);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    phase += (50 + 100 * std::exp(-t / 0.1)) / rate;  // the motor running down
    out[i] += float(0.25 * std::exp(-t / 0.12) * motorBuzz(phase));
  }
  addPing(out, rate, 0.0, 0.5, 650, 0.012);  // valve closing
  addBurst(out, rate, 0.0, 0.4, 101, Biquad::highpass(2000, 0.7, rate), 0.001);
  // Air let out of the valve: a "pssht" that swells in 5 ms and dies away.
  Noise noise(102);
  Biquad band = Biquad::bandpass(3500, 0.6, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate - 0.02;
    float x = band(noise.next());
    if (t > 0) out[i] += float(0.9 * std::min(t / 0.005, 1.0) * std::exp(-t / 0.12) * x);
  }
  fadeEdges(out, rate, 0.0005, 0.1);
  normalise(out, 0.7f);
  return out;
}

// --- Hoist ---

// The hoist winch paying out or hauling in: the hydraulic motor's hum, the gear mesh's
// whine and the rope spooling onto the drum at 8 turns of the grooves a second. Every
// part repeats a whole number of times in the one-second loop.
Samples winchLoop(int rate) {
  size_t n = size_t(rate);
  Samples out(n, 0.0f);
  Samples hiss = loopNoise(n, 111, Biquad::bandpass(2400, 0.9, rate));
  Samples rumble = loopNoise(n, 112, Biquad::lowpass(120, 0.8, rate));
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / rate;
    double spool = std::pow(0.5 + 0.5 * std::cos(kTwoPi * 8 * t), 6);  // a rope turn crossing a groove
    double hum = std::sin(kTwoPi * 180 * t) + 0.5 * std::sin(kTwoPi * 360 * t) + 0.25 * std::sin(kTwoPi * 540 * t);
    double mesh = std::sin(kTwoPi * 720 * t + 0.6 * std::sin(kTwoPi * 8 * t));
    out[i] = float(0.35 * hum + 0.2 * mesh + (0.2 + 0.5 * spool) * hiss[i] + 0.6 * rumble[i]);
  }
  normalise(out, 0.5f);
  return out;
}

// The winch brake catching as the hoist stops: a clack and the drum settling.
Samples winchStop(int rate) {
  Samples out = silence(rate, 0.45);
  addBurst(out, rate, 0.0, 0.7, 121, Biquad::highpass(1800, 0.7, rate), 0.004);
  addPing(out, rate, 0.0, 0.6, 880, 0.03);
  addPing(out, rate, 0.0, 0.3, 2250, 0.015);
  addPing(out, rate, 0.01, 0.5, 95, 0.08);  // the drum's weight on the brake
  fadeEdges(out, rate, 0.0005, 0.08);
  normalise(out, 0.7f);
  return out;
}

// Steel on steel: the hook's shackle meeting the slings, or a load set down on a bed.
Samples loadClank(int rate) {
  Samples out = silence(rate, 0.9);
  const double partials[5][3] = {{420, 0.4, 0.22}, {1130, 0.3, 0.14}, {2010, 0.22, 0.09}, {3150, 0.14, 0.06},
                                 {4420, 0.08, 0.04}};
  for (auto& p : partials) {
    addPing(out, rate, 0.0, p[1], p[0], p[2]);
    addPing(out, rate, 0.045, 0.4 * p[1], p[0] * 0.985, p[2] * 0.7);  // a second, lighter knock
  }
  addPing(out, rate, 0.0, 0.6, 70, 0.06);  // the thud of the mass behind it
  addBurst(out, rate, 0.0, 0.5, 131, Biquad::lowpass(4000, 0.7, rate), 0.005);
  fadeEdges(out, rate, 0.0005, 0.12);
  normalise(out, 0.8f);
  return out;
}

// --- Game ---

void addBell(Samples& out, int rate, double start, double hz, double amplitude, double decay) {
  addPing(out, rate, start, amplitude, hz, decay);
  addPing(out, rate, start, 0.35 * amplitude, 2 * hz, decay * 0.6);
  addPing(out, rate, start, 0.12 * amplitude, 3 * hz, decay * 0.4);
  addPing(out, rate, start, 0.05 * amplitude, 4.01 * hz, decay * 0.3);
}

Samples winJingle(int rate) {
  Samples out = silence(rate, 1.7);
  const double c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.5;  // Hz
  addBell(out, rate, 0.00, c5, 0.8, 0.35);
  addBell(out, rate, 0.13, e5, 0.8, 0.35);
  addBell(out, rate, 0.26, g5, 0.8, 0.35);
  addBell(out, rate, 0.42, c6, 0.9, 0.8);  // and the chord rings out
  addBell(out, rate, 0.42, g5, 0.5, 0.8);
  addBell(out, rate, 0.42, e5, 0.4, 0.8);
  fadeEdges(out, rate, 0.002, 0.15);
  normalise(out, 0.7f);
  return out;
}

}  // namespace

const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> all = {
      {"engine_start", false, "starter cranking, then the diesel catching and flaring", engineStart},
      {"engine", true, "diesel at idle: 36 Hz firing with harmonics and a 6 Hz cylinder beat", engineLoop},
      {"engine_stop", false, "firings slowing to a halt, the block rocking back", engineStop},
      {"hydraulic_pump", true, "gear-pump whine at 440 Hz with oil hiss", hydraulicPump},
      {"pump_stop", false, "pump whine falling as it unloads, the relief valve knocking shut", pumpStop},
      {"slew_hum", true, "slewing drive: 110 Hz gear hum, 22 Hz tooth beat, roller rumble", slewHum},
      {"switch_click", false, "a toggle switch flipped", switchClick},
      {"turn_signal", true, "flasher relay, tick and tock in one 0.6 s blink", turnSignal},
      {"coupling_clunk", false, "fifth-wheel jaw closing: a thump and ringing steel", couplingClunk},
      {"ride_motor", true, "air-suspension compressor running", rideMotor},
      {"ride_stop", false, "compressor running down, valve closing with a hiss", rideStop},
      {"win_jingle", false, "C-E-G arpeggio up to a ringing C major chord", winJingle},
      {"winch_loop", true, "hoist winch running: motor hum, gear whine, rope spooling", winchLoop},
      {"winch_stop", false, "winch brake catching: a clack and the drum settling", winchStop},
      {"load_clank", false, "steel on steel: shackle and slings, or a load set down", loadClank},
      {"outrigger_motor", true, "outrigger motor: a deep 180 Hz pump whine with a piston knock", outriggerMotor},
      {"outrigger_stop", false, "the outrigger motor running down, its valve closing", outriggerStop},
      {"pad_thud", false, "a timber ground pad laid down: a dull thump and a knock", padThud},
  };
  return all;
}

std::shared_ptr<const audio::AudioClip> synthesise(const Recipe& recipe, int rate) {
  Samples s = recipe.make(rate);
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
  return audio::AudioClip::fromSamples(recipe.name, std::move(pcm), 1, rate);
}

}  // namespace halvaro::synth
