/*
 * Turns a live run into a Replay while handing the frame time back unchanged. begin() stores the
 * starting state and makes the recorder the engine's tap; from then on frameInput() encodes each
 * frame against the one before it, kept in last_. snapshot() copies the result out with a hash of
 * the scene, and finish() does the same and then clears the recording.
 */
#include "engine/tools/InputRecorder.h"

#include "engine/scene/Engine.h"
#include "engine/tools/Inspector.h"
#include "engine/base/Log.h"

namespace halvaro {

ReplayHeader InputRecorder::headerOf(Engine& engine) {
  ReplayHeader h;
  h.scene = engine.scene() ? engine.scene()->name() : "";
  h.files = engine.sceneFiles();
  h.fixedDeltaTime = engine.settings().fixedDeltaTime;
  h.maxFrameTime = engine.settings().maxFrameTime;
  h.bindings = engine.bindingsDigest();
  h.prefs = engine.prefs().values();
  h.realTime = engine.realTime();
  h.timeScale = engine.timeScale();
  for (const auto& [name, state] : engine.runStates()) h.states[name] = state.save();
  const Input::Previous p = engine.input().previous();
  h.before.raw.keys = p.keys;
  h.before.raw.pointer = p.pointer;
  h.before.raw.fingers = p.fingers;
  h.before.havePointer = p.havePointer;
  return h;
}

void InputRecorder::begin(Engine& engine) {
  replay_ = Replay{};
  bytes_ = 0;
  replay_.header = headerOf(engine);
  // The first frame is encoded against the header's starting input, which is also where
  // ReplayPlayer starts decoding, so the two must agree.
  last_ = replay_.header.before;
  recording_ = true;
  engine.setInputTap(this);
}

Replay InputRecorder::snapshot(const Engine& engine) const {
  Replay r = replay_;
  r.endHash = engine.scene() ? sceneHash(*engine.scene()) : 0;
  return r;
}

Replay InputRecorder::finish(Engine& engine) {
  Replay r = snapshot(engine);
  recording_ = false;
  replay_ = Replay{};
  return r;
}

float InputRecorder::frameInput(Engine& engine, float realDt) {
  if (!recording_ || !engine.scene()) return realDt;
  ReplayInput now;
  now.dt = realDt;
  now.raw = engine.input().raw();
  now.havePointer = last_.havePointer;
  VirtualControls& controls = engine.scene()->controls();
  now.axes = controls.scriptAxes();
  now.buttons = controls.scriptButtons();
  for (const Engine::PostedAction& a : engine.postedActions()) {
    // Only an action with script text can be played back. The warning comes once per recorder,
    // since begin() leaves the flag set.
    if (!a.replayAs.empty()) now.actions.push_back(a.replayAs);
    else if (!warnedUnreplayable_) {
      warnedUnreplayable_ = true;
      Log::warning("replay: an input action without a script form was posted; a playback will miss it");
    }
  }
  const std::string tokens = encodeReplayInput(last_, now);
  // The extra byte makes a frame with empty tokens count towards the limit too.
  bytes_ += tokens.size() + 1;
  if (bytes_ > maxBytes_) {
    Log::warning("replay: this run is too long to keep as a replay (over " + std::to_string(maxBytes_ >> 20) +
                 " MB of input); it goes on unrecorded");
    recording_ = false;
    replay_ = Replay{};
    last_ = ReplayInput{};
    return realDt;
  }
  replay_.addFrame(tokens);
  last_ = std::move(now);
  return realDt;
}

void InputRecorder::sceneLoaded(Engine& engine) {
  // The digests of files loaded during the run join the header, for ReplayPlayer::check() to
  // compare with the files on disk.
  if (recording_)
    for (const auto& [path, digest] : engine.sceneFiles()) replay_.header.files[path] = digest;
  if (onSceneLoaded_) onSceneLoaded_(engine);
}

}  // namespace halvaro
