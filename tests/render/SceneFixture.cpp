/*
 * Loads a scene text into a fresh engine on a fresh render host, then runs single frames with
 * chosen fingers down. Call load before frame, which uses the host, the engine and the screen
 * height that load leaves behind.
 */
#include "SceneFixture.h"

#include "engine/ui/TouchControls.h"
#include "engine/ui/Ui.h"
#include "tests/NoDevice.h"

namespace halvaro::test {

void HitCounter::describe(ClassInfo<HitCounter>& c) { c.operation("Hit", &HitCounter::Hit); }

void SceneFixture::load(const std::string& sceneText, RenderHostSettings::Mode mode, glm::ivec2 screen,
                        bool startInBackground) {
  screen_ = screen;
  engine_.reset();  // the old scene goes before its host
  host_.reset();
  // The registry stays when a test loads a second scene, so the types are registered only while
  // Canvas is still unknown to it.
  if (!registry_.find("Canvas")) {
    registerUiComponents(registry_);
    registry_.add<HitCounter>("HitCounter");
    registry_.add<FixedMover>("FixedMover");
    registerRenderComponents(registry_);
  }
  RenderHostSettings hs;
  hs.mode = mode;
  hs.size = screen;
  hs.samples = 0;
  hs.startInBackground = startInBackground;
  std::string error;
  host_ = RenderHost::create(hs, &error);
  if (!host_) HALVARO_NO_DEVICE("no headless GL: " + error);
  engine_ = std::make_unique<Engine>(EngineSettings{}, registry_);
  addRenderSystem(*engine_, *host_);
  ASSERT_TRUE(engine_->loadSceneText("Test.json", sceneText, &error)) << error;
  if (!host_->finishStart(&error)) HALVARO_NO_DEVICE("no headless GL: " + error);
}

void SceneFixture::frame(std::vector<Finger> fingers) {
  host_->beginFrame(*engine_);
  RawInput& raw = engine_->input().raw();
  raw.fingers.clear();
  // Fingers are given from the top-left but input counts y from the bottom: 330 on a screen 400
  // high becomes 70.
  for (const Finger& f : fingers) raw.fingers.push_back({f.id, Vec2(f.at.x, screen_.y - f.at.y)});
  if (!fingers.empty()) raw.pointer = raw.fingers[0].position;
  engine_->runFrame(1 / 60.0f);
  host_->endFrame();
}

}  // namespace halvaro::test
