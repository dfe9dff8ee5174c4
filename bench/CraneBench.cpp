// One frame of the crane component: its per-frame step (all six steps and the power
// switch) and its late step (three cylinder pairs), with the crane powered and slewing,
// telescoping and raising at once, in the crane test scene. BM_CraneReadout adds the
// load-moment readout's frame.
#include <benchmark/benchmark.h>

#include "app/HeadlessGame.h"
#include "crane/LoadMomentReadout.h"
#include "crane/ZKTCompactCrane.h"
#include "scene/MenuSceneSym.h"

using namespace halvaro;

namespace {

struct WorkingCrane : HeadlessGame {
  ZKTCompactCrane* crane = nullptr;
  LoadMomentReadout* readout = nullptr;

  explicit WorkingCrane(benchmark::State& state) {
    std::string err;
    if (!start({}, &err) || !engine->loadScene("CraneTest", &err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    Scene& scene = *engine->scene();
    frames(1);
    scene.findComponent<MenuSceneSym>()->OnClick_Crane_Compact();
    frames(60);
    scene.controls().setScriptButton("PanelGrua", true);
    frames(1);
    scene.controls().setScriptButton("PanelGrua", false);
    scene.controls().setScriptButton("CabinaUp", true);
    frames(240);
    scene.controls().setScriptButton("CabinaUp", false);
    scene.controls().setScriptButton("ButtonHook", true);
    frames(1);
    scene.controls().setScriptButton("ButtonHook", false);
    for (const char* axis : {"HorCrane", "HorEnSal", "OutBrazo"}) scene.controls().setScriptAxis(axis, 1);
    frames(2);
    crane = scene.findComponent<ZKTCompactCrane>();
    readout = scene.findComponent<LoadMomentReadout>();
  }
  void frames(int n) { step(n); }
};

}  // namespace

static void BM_CraneStep(benchmark::State& state) {
  WorkingCrane w(state);
  if (!w.crane) return;
  for (auto _ : state) {
    w.crane->onUpdate(WorkingCrane::kDt);
    w.crane->onLateUpdate(WorkingCrane::kDt);
  }
  state.SetLabel("slewing, telescoping and raising");
}
BENCHMARK(BM_CraneStep)->Unit(benchmark::kMicrosecond);

static void BM_CraneReadout(benchmark::State& state) {
  WorkingCrane w(state);
  if (!w.readout) return;
  for (auto _ : state) w.readout->onUpdate(WorkingCrane::kDt);
}
BENCHMARK(BM_CraneReadout)->Unit(benchmark::kMicrosecond);
