// Watching a replay in the window: the run played back in the level at 1x, 2x or 4x,
// paused, with a progress bar and the playback buttons drawn over the game, seen
// through the game's own camera ("Chase") or a free one that a drag turns and the
// wheel brings closer. The window's input reaches only these buttons and the free
// camera: the playback is the recorded input alone.
//
//   ReplayViewer viewer(engine, host);
//   if (viewer.start(replay, "r.rpl", &error)) while (viewer.frame(dt)) {}
//
// Leaving before the end runs the rest of the replay undrawn, so that the run ends
// where it was recorded to; then the stored settings and the run's state are put back.
#pragma once

#include <string>
#include <vector>

#include "engine/render/backend/FrameTypes.h"
#include "engine/tools/ReplayPlayer.h"

namespace halvaro {

namespace render {
class HudBatch;
}
class Engine;
class RenderHost;

class ReplayViewer {
 public:
  enum class Action { Pause, Speed1, Speed2, Speed4, Camera, Leave };
  struct Control {
    Action action;
    render::PixelRect rect;  // pixels from the top-left
  };

  ReplayViewer(Engine& engine, RenderHost& host);
  ~ReplayViewer();
  ReplayViewer(const ReplayViewer&) = delete;
  ReplayViewer& operator=(const ReplayViewer&) = delete;

  // Starts the playback; false with *error (nothing changed) when the replay is refused.
  bool start(Replay replay, const std::string& file, std::string* error);
  // One display frame of `wallDt` real seconds: the window's input, then as many
  // recorded frames as the speed asks for (only the last drawn). False once the
  // playback is over.
  bool frame(float wallDt);

  void apply(Action action);
  void setSpeed(float speed) { speed_ = speed, paused_ = false; }
  float speed() const { return speed_; }
  bool paused() const { return paused_; }
  bool freeCamera() const { return free_; }
  const ReplayPlayer& player() const { return player_; }
  // Where the buttons and the progress bar are on a screen of that size.
  static std::vector<Control> layout(glm::vec2 screen);
  static render::PixelRect progressBar(glm::vec2 screen);

 private:
  void finish();
  void readWindow();
  void draw(render::HudBatch& hud, glm::vec2 screen);
  void aimFreeCamera();

  Engine& engine_;
  RenderHost& host_;
  ReplayPlayer player_;
  bool active_ = false;
  float speed_ = 1;
  bool paused_ = false;
  double budget_ = 0;  // recorded seconds due but not yet played
  double total_ = 0;   // recorded seconds of the whole replay
  // The window's pointer, for clicks on the buttons and drags of the free camera.
  bool pressedBefore_ = false;
  int pressedOn_ = -1;          // the control the press began on
  glm::vec2 pointer_{0, 0};
  std::vector<std::string> keysBefore_;
  // The free camera: a pivot, and where it is seen from (degrees, metres).
  bool free_ = false;
  glm::vec3 pivot_{0, 0, 0};
  float yaw_ = 0, pitch_ = 20, distance_ = 20;
};

}  // namespace halvaro
