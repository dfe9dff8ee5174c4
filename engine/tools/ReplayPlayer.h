// Plays a replay back: loads its scene with the state the run started from (stored
// settings in memory only, run-wide state, clock, time scale, the last input capture),
// then feeds each recorded frame into the frame loop in place of the live input, with
// its recorded frame time. stop() puts back what start() replaced.
//
//   ReplayPlayer player;
//   if (!player.start(engine, replay, "r.rpl", &error)) ...;   // refused: nothing changed
//   while (!player.done()) engine.runFrame(0);                  // the frame time is the replay's
//   player.stop(engine);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/InputTap.h"
#include "engine/scene/Replay.h"

namespace halvaro {

class Prefs;

class ReplayPlayer : public InputTap {
 public:
  ReplayPlayer();
  ~ReplayPlayer() override;

  // Whether the replay fits this engine: the same scene files (read from the scenes
  // folder now), bindings and steps, and every action of its frames a script line.
  // False with *error naming what differs or the frame whose action does not read.
  static bool check(const Engine& engine, const Replay& replay, const std::string& file, std::string* error);

  // Checks, then loads the replay's scene and taps the frame loop. On a refusal nothing
  // has changed.
  bool start(Engine& engine, Replay replay, const std::string& file, std::string* error);
  // Puts back the stored settings, the run-wide state, the clock, the time scale and the
  // tap that were in force before start(); the scene stays as the playback left it.
  void stop(Engine& engine);

  bool playing() const { return playing_; }
  bool done() const { return frame_ >= replay_.frameCount; }
  uint64_t frame() const { return frame_; }
  uint64_t frameCount() const { return replay_.frameCount; }
  double elapsed() const { return elapsed_; }       // recorded seconds played so far
  float nextFrameTime() const;                      // seconds; 0 when done
  const Replay& replay() const { return replay_; }

  float frameInput(Engine& engine, float realDt) override;
  bool plays() const override { return true; }

 private:
  Replay replay_;
  ReplayInput state_;
  size_t step_ = 0;        // the step holding the next frame
  uint32_t repeated_ = 0;  // frames of that step already played
  uint64_t frame_ = 0;
  double elapsed_ = 0;
  bool playing_ = false;
  // What start() replaced.
  std::unique_ptr<Prefs> livePrefs_;
  std::vector<std::pair<std::string, std::string>> liveStates_;
  double liveClock_ = 0;
  float liveTimeScale_ = 1;
  InputTap* liveTap_ = nullptr;
};

}  // namespace halvaro
