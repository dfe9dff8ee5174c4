// Where recording and playback meet the frame loop: the engine calls its tap at the
// input capture point of every frame, before the capture, and after every scene load.
#pragma once

namespace halvaro {

class Engine;

class InputTap {
 public:
  virtual ~InputTap() = default;
  // The frame's input as it reaches the loop (raw input, script controls, posted
  // actions); returns the frame time to run with, seconds. A recorder notes them; a
  // player puts the recorded ones in their place.
  virtual float frameInput(Engine& engine, float realDt) = 0;
  // A scene was loaded (Engine::sceneFiles names its files).
  virtual void sceneLoaded(Engine& engine) {}
  // A playback: the player's own input is not applied.
  virtual bool plays() const { return false; }
  // The player asks to watch the run recorded so far (the win panel's "Watch replay");
  // a playback ignores its own press of the button.
  virtual void requestWatch() {}
};

}  // namespace halvaro
