// An engine with the UI, touch-control and drawing components registered, a scene
// loaded from text, and frames run with fingers placed on the screen (pixels from
// the top-left, as one sees a screenshot).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Render.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro::test {

// Counts the calls of its operation "Hit".
class HitCounter : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
  static void describe(ClassInfo<HitCounter>& c);
};

// Moves its object 1 m along x in every fixed step (as a physics body would move).
class FixedMover : public Component {
 public:
  void onFixedUpdate(float) override { object().setPosition(object().position() + Vec3(1, 0, 0)); }
  static void describe(ClassInfo<FixedMover>&) {}
};

class SceneFixture : public ::testing::Test {
 protected:
  struct Finger {
    int id;
    glm::vec2 at;  // pixels from the top-left
  };
  // Loads `sceneText` on a host of that mode; a headless host without EGL skips the test.
  // startInBackground: the scene loads while the host's display is being made.
  void load(const std::string& sceneText, RenderHostSettings::Mode mode = RenderHostSettings::Mode::Off,
            glm::ivec2 screen = {800, 400}, bool startInBackground = false);
  // One frame of 1/60 s with these fingers down.
  void frame(std::vector<Finger> fingers = {});
  Scene& scene() { return *engine_->scene(); }
  Engine& engine() { return *engine_; }
  RenderSystem& render() { return *scene().system<RenderSystem>(); }
  template <class T>
  T* component(const std::string& path) {
    Object* o = scene().find(path);
    return o ? o->getComponent<T>() : nullptr;
  }

  ComponentRegistry registry_;
  std::unique_ptr<RenderHost> host_;
  std::unique_ptr<Engine> engine_;
  glm::ivec2 screen_{800, 400};
};

}  // namespace halvaro::test
