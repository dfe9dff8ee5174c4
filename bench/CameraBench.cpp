// The camera rigs' cost. BM_ShowroomFrame: one whole undrawn frame of the showroom with
// the pointer held and dragging (every rig, the HUD routing and the headless GUI pass
// with its nine slider rows). BM_OrbitViewStep: the free orbit's step in the first level
// (its drag, then the pull-in ray cast past the carrier's own colliders).
#include <benchmark/benchmark.h>

#include "app/HeadlessGame.h"
#include "cameras/OrbitView.h"
#include "cameras/ViewSwitch.h"
#include "scene/MenuSceneSym.h"

using namespace halvaro;

namespace {

struct Headless : HeadlessGame {
  Headless(benchmark::State& state, const char* scene) {
    std::string err;
    if (!start({}, &err) || !engine->loadScene(scene, &err)) state.SkipWithError(err.c_str());
  }
  void frames(int n) { step(n); }
  void hold(bool down) { engine->input().raw().keys[keyFromName("Mouse0")->code] = down; }
};

}  // namespace

static void BM_ShowroomFrame(benchmark::State& state) {
  Headless h(state, "SetUpSample");
  if (!h.engine->scene()) return;
  RawInput& raw = h.engine->input().raw();
  raw.pointer = {640, 360};
  h.frames(2);
  h.hold(true);
  float dx = 6;
  for (auto _ : state) {
    raw.pointer.x += dx;
    if (raw.pointer.x > 1000 || raw.pointer.x < 300) dx = -dx;
    h.frames(1);
  }
  state.SetLabel("pan-and-tilt rig dragged, GUI rows, 1280 x 720");
}
BENCHMARK(BM_ShowroomFrame)->Unit(benchmark::kMicrosecond);

static void BM_OrbitViewStep(benchmark::State& state) {
  Headless h(state, "Level1");
  if (!h.engine->scene()) return;
  Scene& scene = *h.engine->scene();
  h.frames(1);
  scene.findComponent<MenuSceneSym>()->OnClick_Crane_Compact();
  h.frames(90);
  auto* views = scene.findComponent<ViewSwitch>();
  views->NextView();
  views->NextView();
  h.frames(2);
  OrbitView* orbit = scene.findComponent<OrbitView>();
  if (!orbit || views->view != ViewSwitch::Orbit) return state.SkipWithError("no orbit view");
  for (auto _ : state) {
    orbit->onUpdate(Headless::kDt);
    orbit->onLateUpdate(Headless::kDt);
  }
}
BENCHMARK(BM_OrbitViewStep)->Unit(benchmark::kMicrosecond);
