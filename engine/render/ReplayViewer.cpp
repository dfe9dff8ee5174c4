/*
 * Plays a recorded run through the engine at a chosen speed, with a strip of buttons and an
 * optional free camera. Each call of frame() reads the window, turns wall time into a budget of
 * recorded seconds and runs the recorded frames that the budget covers, asking for a picture only
 * of the one expected to be last. If none was drawn, the scene is drawn again so that the buttons
 * stay live. Drawing and hit testing both compute the buttons from the screen size, so they agree.
 * While a replay plays, the host holds a callback into this object.
 */
#include "engine/render/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/RenderHost.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backend/HudBatch.h"
#include "engine/scene/Engine.h"

namespace halvaro {

namespace {
constexpr double kMostBehind = 0.5;  // recorded seconds a slow display may fall behind

// Buttons at least 44 px high at any screen size; larger on larger screens.
float buttonHeight(glm::vec2 screen) { return std::max(56.0f * screen.y / 720.0f, 44.0f); }

// Looked up at each use and not stored, because the system belongs to the current scene. Null
// without a scene.
RenderSystem* renderSystem(Engine& engine) {
  return engine.scene() ? engine.scene()->system<RenderSystem>() : nullptr;
}

// The pause button names what a press will do, while the camera button names the mode now in use.
const char* label(ReplayViewer::Action a, const ReplayViewer& v) {
  switch (a) {
    case ReplayViewer::Action::Pause: return v.paused() ? "Play" : "Pause";
    case ReplayViewer::Action::Speed1: return "1x";
    case ReplayViewer::Action::Speed2: return "2x";
    case ReplayViewer::Action::Speed4: return "4x";
    case ReplayViewer::Action::Camera: return v.freeCamera() ? "Free" : "Chase";
    case ReplayViewer::Action::Leave: return "Leave";
  }
  return "";
}
}  // namespace

ReplayViewer::ReplayViewer(Engine& engine, RenderHost& host) : engine_(engine), host_(host) {}

// The overlay captures this object, so it must be removed before the object goes. The engine and
// the host must still exist here.
ReplayViewer::~ReplayViewer() {
  if (!active_) return;  // the game ends while a replay plays: no need to play the rest
  player_.stop(engine_);
  host_.setOverlay(nullptr);
}

// The order is relied on elsewhere: progressBar takes entries 4 and 5 as Camera and Leave. At 1280
// x 720 the height is 56 and the gap 14, so the row starts at y = 650, Camera spans x = 344.4 to
// 450.8 and Leave starts at 1159.6.
std::vector<ReplayViewer::Control> ReplayViewer::layout(glm::vec2 screen) {
  const float h = buttonHeight(screen), pad = h * 0.25f, y = screen.y - pad - h;
  std::vector<Control> out;
  float x = pad;
  auto add = [&](Action a, float width) {
    out.push_back({a, {x, y, width, h}});
    x += width + pad;
  };
  add(Action::Pause, 1.6f * h);
  add(Action::Speed1, 1.1f * h);
  add(Action::Speed2, 1.1f * h);
  add(Action::Speed4, 1.1f * h);
  add(Action::Camera, 1.9f * h);
  const float leave = 1.9f * h;
  out.push_back({Action::Leave, {screen.x - pad - leave, y, leave, h}});
  return out;
}

// Fills the space between Camera and Leave: at 1280 x 720 from x = 464.8 to 1145.6, 680.8 wide. On
// a narrow screen where the two meet, the width is 0, not negative.
render::PixelRect ReplayViewer::progressBar(glm::vec2 screen) {
  const std::vector<Control> c = layout(screen);
  const float h = buttonHeight(screen), pad = h * 0.25f;
  const float left = c[4].rect.x + c[4].rect.width + pad, right = c[5].rect.x - pad;
  return {left, c[0].rect.y + h * 0.35f, std::max(right - left, 0.0f), h * 0.3f};
}

bool ReplayViewer::start(Replay replay, const std::string& file, std::string* error) {
  if (active_) return *error = "a replay is playing already", false;
  // Read before the replay is moved into the player.
  total_ = replay.duration();
  if (!player_.start(engine_, std::move(replay), file, error)) return false;
  active_ = true;
  speed_ = 1;
  paused_ = false;
  budget_ = 0;
  free_ = false;
  pressedBefore_ = false;
  pressedOn_ = -1;
  keysBefore_.clear();
  host_.setOverlay([this](render::HudBatch& hud, glm::vec2 screen) { draw(hud, screen); });
  return true;
}

// Drawing is switched off before the remaining frames are run, so leaving early costs only their
// simulation. Afterwards the host draws every frame, whatever it did before the replay.
void ReplayViewer::finish() {
  host_.setDrawEveryFrame(false);
  while (!player_.done()) engine_.runFrame(0);  // undrawn: the run ends where it was recorded to
  player_.stop(engine_);
  if (RenderSystem* rs = renderSystem(engine_)) rs->setViewOverride(std::nullopt);
  host_.setOverlay(nullptr);
  host_.setDrawEveryFrame(true);
  active_ = false;
}

void ReplayViewer::apply(Action a) {
  switch (a) {
    case Action::Pause: paused_ = !paused_; break;
    // Choosing a speed also resumes a paused replay.
    case Action::Speed1: speed_ = 1, paused_ = false; break;
    case Action::Speed2: speed_ = 2, paused_ = false; break;
    case Action::Speed4: speed_ = 4, paused_ = false; break;
    case Action::Camera:
      free_ = !free_;
      if (free_)
        if (RenderSystem* rs = renderSystem(engine_)) {  // from where the game's camera is
          const render::CameraView& c = rs->lastFrame().camera;
          const glm::vec3 f = glm::normalize(c.forward);
          // The pivot is put distance_ ahead of the game's camera, so aimFreeCamera, stepping back
          // by the same distance, starts from the same position. Facing +Z is yaw 0 and +X is yaw
          // 90; looking down is a positive pitch, so f.y = -0.5 gives 30. The clamp keeps rounding
          // from handing asin a value beyond 1.
          pivot_ = c.position + f * distance_;
          yaw_ = glm::degrees(std::atan2(f.x, f.z));
          pitch_ = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
        }
      break;
    case Action::Leave:
      if (active_) finish();
      break;
  }
}

// Compares this refresh with the last to find presses, releases and new keys. Actions are applied
// at the end, once the state for the next comparison is stored.
void ReplayViewer::readWindow() {
  if (!host_.context()) return;
  const render::WindowInput& in = host_.context()->input();
  const glm::vec2 screen(in.framebufferSize);
  const bool pressed = in.mouseButtons[0] || !in.touches.empty();
  const glm::vec2 at = in.touches.empty() ? in.pointer : in.touches[0].position;
  const std::vector<Control> controls = layout(screen);
  // The button is remembered at the press. A drag that begins on a button therefore never turns
  // the camera, and one that begins elsewhere never clicks.
  if (pressed && !pressedBefore_) {
    pressedOn_ = -1;
    for (size_t i = 0; i < controls.size(); ++i)
      if (controls[i].rect.contains(at)) pressedOn_ = static_cast<int>(i);
  } else if (pressed && pressedOn_ < 0 && free_) {  // a drag turns the free camera
    // 10 pixels turn the camera by 3 degrees. The pitch limit stops short of straight down, where
    // the view direction would line up with the vertical.
    yaw_ += (at.x - pointer_.x) * 0.3f;
    pitch_ = std::clamp(pitch_ + (at.y - pointer_.y) * 0.3f, -5.0f, 85.0f);
  }
  // Tested against the previous position, because a lifted finger no longer reports one; pointer_
  // must therefore be updated only after this line.
  const bool click = !pressed && pressedBefore_ && pressedOn_ >= 0 && controls[pressedOn_].rect.contains(pointer_);
  const Action clicked = click ? controls[pressedOn_].action : Action::Pause;
  // Each wheel step scales the distance by 0.9, so 20 becomes 18 and then 16.2.
  if (free_ && in.scroll.y != 0) distance_ = std::clamp(distance_ * std::pow(0.9f, in.scroll.y), 3.0f, 200.0f);
  pointer_ = at;
  pressedBefore_ = pressed;
  // True only in the refresh where the key goes down, so holding Space does not toggle the pause
  // repeatedly.
  auto keyDown = [&](const char* k) {
    return in.held(k) && std::find(keysBefore_.begin(), keysBefore_.end(), k) == keysBefore_.end();
  };
  std::vector<Action> keyed;
  if (keyDown("Space")) keyed.push_back(Action::Pause);
  if (keyDown("Alpha1")) keyed.push_back(Action::Speed1);
  if (keyDown("Alpha2")) keyed.push_back(Action::Speed2);
  if (keyDown("Alpha4")) keyed.push_back(Action::Speed4);
  if (keyDown("V")) keyed.push_back(Action::Camera);
  if (keyDown("Backspace")) keyed.push_back(Action::Leave);
  keysBefore_ = in.keysHeld;
  if (click) apply(clicked);
  // The click or an earlier key may have ended the replay; the rest are then dropped.
  for (Action a : keyed)
    if (active_) apply(a);
}

void ReplayViewer::aimFreeCamera() {
  RenderSystem* rs = renderSystem(engine_);
  if (!rs) return;
  if (!free_) return rs->setViewOverride(std::nullopt);
  const float y = glm::radians(yaw_), p = glm::radians(pitch_);
  // The inverse of the angles taken in apply(): yaw 90 and pitch 0 look along (1, 0, 0).
  const glm::vec3 look(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
  render::CameraView v;
  v.position = pivot_ - look * distance_;
  v.forward = look;
  rs->setViewOverride(v);
}

bool ReplayViewer::frame(float wallDt) {
  if (!active_) return false;
  host_.beginFrame(engine_);  // the window's events; the player replaces the game's input
  readWindow();
  // Leave, handled in readWindow, has already finished the replay.
  if (!active_) return false;
  // A refresh of 0.016 s at 2x adds 0.032 recorded seconds. The cap grows with the speed, 2 s at
  // 4x, so it always stands for half a second of wall time; anything beyond it is dropped and the
  // replay runs late instead of trying to catch up.
  budget_ = paused_ ? 0 : std::min(budget_ + wallDt * speed_, kMostBehind * speed_);
  host_.setDrawEveryFrame(false);
  bool drawn = false;
  while (!player_.done()) {
    const float dt = player_.nextFrameTime();
    if (dt > budget_) break;
    budget_ -= dt;
    // Guesses that the next recorded frame is as long as this one. If it turns out longer, the
    // loop ends with nothing drawn and the redraw below fills in.
    const bool last = budget_ < dt || player_.frame() + 1 == player_.frameCount();
    if (last) host_.requestDraw();  // only the last frame of this refresh is drawn
    // Set before the engine frame, since the drawing happens inside it.
    aimFreeCamera();
    engine_.runFrame(0);
    drawn = drawn || last;
  }
  if (!drawn)  // paused, or between recorded frames: the same frame, with the buttons
    if (RenderSystem* rs = renderSystem(engine_)) {
      aimFreeCamera();
      host_.requestDraw();
      rs->redraw();
    }
  host_.endFrame();
  // Comes after endFrame, so the last recorded frame is shown before the replay is closed.
  if (player_.done()) finish();
  return active_;
}

void ReplayViewer::draw(render::HudBatch& hud, glm::vec2 screen) {
  const float h = buttonHeight(screen), pad = h * 0.25f;
  const std::vector<Control> controls = layout(screen);
  // The height given is the whole screen's, so the panel runs past the bottom edge and leaves no
  // gap below the buttons.
  hud.rect({0, controls[0].rect.y - pad * 2.6f - h * 0.35f, screen.x, screen.y}, {0, 0, 0, 0.55f});
  render::TextStyle caption;
  caption.size = std::max(h * 0.34f, 14.0f);
  caption.bold = true;
  caption.valign = render::TextVAlign::Middle;
  char info[96];
  std::snprintf(info, sizeof info, "REPLAY   %.1f / %.1f s   %gx%s", player_.elapsed(), total_,
                speed_, paused_ ? "   paused" : "");
  hud.text({pad, controls[0].rect.y - pad - h * 0.5f, screen.x - 2 * pad, h * 0.5f}, info, caption);
  for (const Control& c : controls) {
    const bool on = (c.action == Action::Speed1 && speed_ == 1) || (c.action == Action::Speed2 && speed_ == 2) ||
                    (c.action == Action::Speed4 && speed_ == 4) || (c.action == Action::Pause && paused_) ||
                    (c.action == Action::Camera && free_);
    hud.roundedRect(c.rect, h * 0.18f, on ? glm::vec4(1, 0.725f, 0, 1) : glm::vec4(0.96f, 0.96f, 0.93f, 1));
    render::TextStyle t = caption;
    t.size = std::max(h * 0.38f, 14.0f);
    t.color = {0.08f, 0.08f, 0.08f, 1};
    t.align = render::TextAlign::Center;
    hud.text(c.rect, label(c.action, *this), t);
  }
  const render::PixelRect bar = progressBar(screen);
  // A replay without frames counts as complete, which avoids dividing by zero.
  const double share = player_.frameCount() ? double(player_.frame()) / double(player_.frameCount()) : 1;
  hud.roundedRect(bar, bar.height * 0.5f, {1, 1, 1, 0.3f});
  // The filled part is never narrower than it is high, so its rounded ends keep their shape at the
  // very start.
  hud.roundedRect({bar.x, bar.y, std::max(bar.width * float(share), bar.height), bar.height}, bar.height * 0.5f,
                  {1, 0.725f, 0, 1});
}

}  // namespace halvaro
