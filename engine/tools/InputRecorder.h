// Records a run as it is played: at the input capture point of every frame it notes
// the real frame time, the raw input (keys, pointer, wheel, fingers, gamepad, screen),
// what scripts hold on the virtual controls and the script actions posted into the
// frame. The header is taken when recording begins; scene files are added as they load.
//
//   InputRecorder rec;
//   rec.begin(engine);              // after the first scene has loaded
//   ... frames ...
//   Replay r = rec.finish(engine);  // with the scene hash at the end
#pragma once

#include <functional>
#include <utility>

#include "engine/scene/InputTap.h"
#include "engine/scene/Replay.h"

namespace halvaro {

class InputRecorder : public InputTap {
 public:
  // A run's recording is held in memory: past this many bytes of frame lines (about
  // 50 minutes of input that changes every frame) it is dropped with one warning and the
  // run goes on unrecorded, so that a level left running keeps its memory flat.
  static constexpr size_t kMaxBytes = size_t(32) << 20;
  explicit InputRecorder(size_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}

  // Starts a new replay from the engine's current scene and state, and taps the frame loop.
  void begin(Engine& engine);
  bool recording() const { return recording_; }
  // The replay so far, its end hash the current scene's; recording goes on.
  Replay snapshot(const Engine& engine) const;
  // Stops recording and returns the replay. The recorder stays the engine's tap (it
  // still hears of scene loads) until the engine is given another.
  Replay finish(Engine& engine);

  // Called after each scene load, once the files are noted (an archive starts a new
  // replay per level there).
  void setOnSceneLoaded(std::function<void(Engine&)> callback) { onSceneLoaded_ = std::move(callback); }

  // Taken by the window's loop after the frame.
  bool takeWatchRequest() { return std::exchange(watchRequested_, false); }
  void requestWatch() override { watchRequested_ = recording_; }

  float frameInput(Engine& engine, float realDt) override;
  void sceneLoaded(Engine& engine) override;

  // What the engine looks like as a replay's starting point (for players and tests).
  static ReplayHeader headerOf(Engine& engine);

 private:
  size_t maxBytes_;
  size_t bytes_ = 0;  // of the frame lines recorded so far
  Replay replay_;
  ReplayInput last_;
  bool recording_ = false;
  bool warnedUnreplayable_ = false;
  bool watchRequested_ = false;
  std::function<void(Engine&)> onSceneLoaded_;
};

}  // namespace halvaro
