/*
 * Plays a recorded run back by standing in for the live input. start() checks that the replay fits
 * this build, sets the live state aside, loads the recorded scene and becomes the engine's tap.
 * Each frameInput() then decodes one frame on top of state_ and returns its recorded time step,
 * and stop() puts the live state back. Since a frame is stored as a change from the one before,
 * the steps have to be decoded in order, starting from the header's input.
 */
#include "engine/tools/ReplayPlayer.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/base/Log.h"
#include "engine/tools/Script.h"
#include "engine/base/InputFile.h"

namespace halvaro {

namespace {

bool fileDigest(const std::string& path, uint64_t* digest) {
  std::string text, unread;
  if (!InputFile::read(path, &text, &unread)) return false;
  *digest = replayDigest(text);
  return true;
}
}  // namespace

ReplayPlayer::ReplayPlayer() = default;
ReplayPlayer::~ReplayPlayer() = default;

// Changed files and settings are gathered into one message, while an action that cannot be run
// fails at once with its frame number. The engine is only read, so a refused replay leaves it as
// it was.
bool ReplayPlayer::check(const Engine& engine, const Replay& replay, const std::string& file, std::string* error) {
  const ReplayHeader& h = replay.header;
  const EngineSettings& s = engine.settings();
  std::vector<std::string> differences;
  if (!sameBits(h.fixedDeltaTime, s.fixedDeltaTime) || !sameBits(h.maxFrameTime, s.maxFrameTime))
    differences.push_back("the fixed step (" + std::to_string(h.fixedDeltaTime) + " s then, " +
                          std::to_string(s.fixedDeltaTime) + " s now)");
  if (h.bindings != engine.bindingsDigest())
    differences.push_back("the control bindings " + (s.bindingsFile.empty() ? std::string("(none)") : s.bindingsFile));
  for (const auto& [path, digest] : h.files) {
    const std::string full = (std::filesystem::path(s.scenesDir) / path).string();
    uint64_t now = 0;
    if (!fileDigest(full, &now)) differences.push_back("the scene file " + full + " (missing now)");
    else if (now != digest) differences.push_back("the scene file " + full);
  }
  // Every action of its frames is a script line this build runs.
  ReplayInput state = h.before;
  uint64_t frame = 0;
  for (const Replay::Step& step : replay.steps) {
    std::string why;
    if (!step.tokens.empty() && decodeReplayInput(step.tokens, &state, &why))
      for (const std::string& action : state.actions)
        if (!Script::checkAction(action, &why))
          return *error = file + ": frame " + std::to_string(frame + 1) + ": " + why, false;
    // Repeats count as frames: after a first step repeated 3 times, the second step is reported as
    // frame 4.
    frame += step.repeat;
  }
  if (differences.empty()) return true;
  std::string list;
  for (size_t i = 0; i < differences.size(); ++i) list += (i ? ", " : "") + differences[i];
  *error = file + ": recorded with other files or settings; these differ: " + list;
  return false;
}

bool ReplayPlayer::start(Engine& engine, Replay replay, const std::string& file, std::string* error) {
  if (!check(engine, replay, file, error)) return false;
  const ReplayHeader& h = replay.header;
  // The run-wide state the recording began with, put back if the scene refuses to load.
  std::vector<std::pair<std::string, std::string>> live;
  // Saved before the first restore, so that a failure halfway can undo the states already changed.
  for (const auto& [name, state] : engine.runStates()) live.emplace_back(name, state.save());
  for (const auto& [name, value] : h.states) {
    auto it = engine.runStates().find(name);
    if (it == engine.runStates().end() || !it->second.restore(value)) {
      for (auto& [n, v] : live) engine.runStates().at(n).restore(v);
      return *error = file + ": the run-wide state \"" + name + "\" cannot be restored in this build", false;
    }
  }
  auto prefs = std::make_unique<Prefs>("");  // in memory: a playback never writes the device's store
  for (const auto& [key, value] : h.prefs) prefs->setInt(key, value);
  // Swapped in before the load, so the scene starts up with the recorded values. From here on a
  // failure must give the live store back as well.
  livePrefs_ = engine.swapPrefs(std::move(prefs));
  InputTap* tap = engine.inputTap();
  engine.setInputTap(nullptr);  // the load below is the replay's own, not a recorded one
  std::string err;
  if (!engine.loadScene(h.scene, &err)) {
    engine.swapPrefs(std::move(livePrefs_));
    for (auto& [n, v] : live) engine.runStates().at(n).restore(v);
    engine.setInputTap(tap);
    return *error = file + ": " + err, false;
  }
  liveStates_ = std::move(live);
  liveClock_ = engine.realTime();
  liveTimeScale_ = engine.timeScale();
  // If this player was already the tap, stop() must not install it again.
  liveTap_ = tap == this ? nullptr : tap;
  engine.setRealTime(h.realTime);
  engine.setTimeScale(h.timeScale);
  Input::Previous p;
  p.keys = h.before.raw.keys;
  p.pointer = h.before.raw.pointer;
  p.havePointer = h.before.havePointer;
  p.fingers = h.before.raw.fingers;
  engine.input().setPrevious(p);
  // h refers into replay, so everything needed from it has to be read before this move; the next
  // line reads from replay_ instead.
  replay_ = std::move(replay);
  state_ = replay_.header.before;
  step_ = 0;
  repeated_ = 0;
  frame_ = 0;
  elapsed_ = 0;
  playing_ = true;
  engine.setInputTap(this);
  return true;
}

void ReplayPlayer::stop(Engine& engine) {
  // A second call must do nothing, since the live preferences have already been handed back.
  if (!playing_) return;
  playing_ = false;
  // A tap installed by someone else in the meantime is left in place. The scene loaded for the
  // playback stays loaded too.
  if (engine.inputTap() == this) engine.setInputTap(liveTap_);
  engine.swapPrefs(std::move(livePrefs_));
  for (auto& [name, value] : liveStates_) engine.runStates().at(name).restore(value);
  engine.setRealTime(liveClock_);
  engine.setTimeScale(liveTimeScale_);
}

// Looks ahead without advancing. The time step is the first token; empty tokens or a leading =
// mean that the step of the frame before still holds.
float ReplayPlayer::nextFrameTime() const {
  if (done()) return 0;
  const Replay::Step& s = replay_.steps[step_];
  if (s.tokens.empty() || s.tokens[0] == '=') return state_.dt;
  float dt = state_.dt;
  const size_t space = s.tokens.find(' ');
  readReplayNumber(std::string_view(s.tokens).substr(0, space), &dt);
  return dt;
}

float ReplayPlayer::frameInput(Engine& engine, float realDt) {
  if (!playing_ || done() || !engine.scene()) return realDt;
  const Replay::Step& s = replay_.steps[step_];
  std::string error;
  // Empty tokens keep the held input as it was, but actions belong to a single frame and must not
  // run again.
  if (s.tokens.empty()) state_.actions.clear();
  else if (!decodeReplayInput(s.tokens, &state_, &error)) Log::error("replay: " + error);  // read once at load
  // With a repeat of 3, the first two frames stay on the step and the third moves to the next.
  if (++repeated_ >= s.repeat) ++step_, repeated_ = 0;
  ++frame_;
  elapsed_ += state_.dt;

  // The recorded input in place of the live one.
  engine.input().raw() = state_.raw;
  VirtualControls& controls = engine.scene()->controls();
  // Goes through every control and not just the recorded ones, so that one missing from this frame
  // is let go.
  for (const std::string& name : controls.axisNames()) {
    auto it = state_.axes.find(name);
    controls.setScriptAxis(name, it == state_.axes.end() ? 0.0f : it->second);
  }
  for (const std::string& name : controls.buttonNames()) controls.setScriptButton(name, state_.buttons.count(name) > 0);
  // Actions posted live are dropped, so only the recorded ones remain for this frame.
  engine.postedActions().clear();
  for (const std::string& text : state_.actions)
    engine.post([&engine, text] { Script::perform(engine, text); }, text);
  return state_.dt;
}

}  // namespace halvaro
