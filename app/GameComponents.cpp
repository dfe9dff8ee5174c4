/*
 * Prepares what an engine needs before its first scene: the component classes by name, the
 * physics, sound and drawing systems, and the paths of the game's folders. registerAllComponents
 * fills the registry an engine is built with. addAllSystems then works on that engine: it adds
 * physics, then sound where that is compiled in, then drawing on a display it creates from the
 * options and hands to the caller. GameFolders::find supplies the sound and data paths for this.
 */
#include "app/GameComponents.h"

#include <filesystem>

#include "app/Options.h"
#include "app/sandbox/SandboxComponents.h"
#include "ads/CargarIntersticial.h"
#include "ads/InterstitialOverlay.h"
#include "ads/LanzarIntersticial.h"
#include "cameras/AutoRotate.h"
#include "cameras/CameraZKT.h"
#include "cameras/ChaseView.h"
#include "cameras/HoriPivot.h"
#include "cameras/OperatorView.h"
#include "cameras/OrbitView.h"
#include "cameras/PinchZoom.h"
#include "cameras/ScopeZoom.h"
#include "cameras/SeguirCamera.h"
#include "cameras/VertPivot.h"
#include "cameras/VertPivot_Sphere.h"
#include "cameras/ViewSwitch.h"
#include "common/GameServices.h"
#include "crane/CraneSound.h"
#include "crane/LoadMomentReadout.h"
#include "hoist/Cargo.h"
#include "hoist/ZKTCompactCable.h"
#include "missions/ControlCargaMeta.h"
#include "missions/LevelRecordBoard.h"
#include "missions/LevelScore.h"
#include "missions/LevelTimer.h"
#include "missions/StepGuide.h"
#include "missions/ControlVehiculoMeta.h"
#include "missions/LevelsManagment.h"
#include "outriggers/OutriggerSounds.h"
#include "scene/AbrirEscena.h"
#include "scene/ClipboardNotice.h"
#include "scene/ExitScript.h"
#include "scene/MachineComponents.h"
#include "scene/MenuManagerF.h"
#include "scene/MenuSceneSym.h"
#include "scene/PanelSwitch.h"
#include "scene/BackButton.h"
#include "scene/PauseGame.h"
#include "scene/ShowOnDevice.h"
#include "scene/RateUs.h"
#include "scene/ShareApp.h"
#include "scene/ShowWithImage.h"
#include "scene/WatchReplay.h"
#include "scene/email.h"
#include "vehicles/ZKTTrailer.h"
#include "engine/render/Render.h"
#include "engine/ui/TouchControls.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#ifdef HALVARO_HAS_audio
#include "engine/audio/Audio.h"
#include "engine/platform/ExecutablePath.h"
#endif

namespace halvaro {

// Each string is the name its class is registered under, and here it equals the C++ class name.
// The two are separate, so renaming a class leaves its registered name as it was until the string
// is changed too. A new component class of the game needs a line of its own here.
void registerAllComponents(ComponentRegistry& r) {
  // UI model and touch controls.
  registerUiComponents(r);
#ifdef HALVARO_HAS_audio
  // A build without HALVARO_HAS_audio lacks the engine's audio classes, while CraneSound and
  // OutriggerSounds below are registered either way.
  registerAudioComponents(r);
#endif
  // Scene frame: machine selector, pause, navigation, store, share and e-mail.
  r.add<MenuSceneSym>("MenuSceneSym");
  r.add<PauseGame>("PauseGame");
  r.add<BackButton>("BackButton");
  r.add<ShowOnDevice>("ShowOnDevice");
  r.add<MenuManagerF>("MenuManagerF");
  r.add<AbrirEscena>("AbrirEscena");
  r.add<ExitScript>("ExitScript");
  r.add<RateUs>("RateUs");
  r.add<ShareApp>("ShareApp");
  r.add<email>("email");
  r.add<ClipboardNotice>("ClipboardNotice");
  r.add<PanelSwitch>("PanelSwitch");
  r.add<ShowWithImage>("ShowWithImage");
  r.add<WatchReplay>("WatchReplay");
  // The road vehicles.
  r.add<ZKTCompactCar>("ZKTCompactCar");
  r.add<ZKTTruckController>("ZKTTruckController");
  r.add<ZKTTrailer>("ZKTTrailer");
  // The crane.
  r.add<ZKTCompactCrane>("ZKTCompactCrane");
  r.add<LoadMomentReadout>("LoadMomentReadout");
  r.add<CraneSound>("CraneSound");
  // The outriggers.
  r.add<ZKTCompactSupport>("ZKTCompactSupport");
  r.add<OutriggerSounds>("OutriggerSounds");
  // The hook and hoist, its ropes, the loads.
  r.add<ZKTCompactHook>("ZKTCompactHook");
  r.add<ZKTCompactCable>("ZKTCompactCable");
  r.add<Cargo>("Cargo");
  registerPhysicsComponents(r);
  registerRenderComponents(r);
  // Goals, level progress, cameras, interstitials.
  r.add<ControlCargaMeta>("ControlCargaMeta");
  r.add<LevelTimer>("LevelTimer");
  r.add<LevelScore>("LevelScore");
  r.add<LevelRecordBoard>("LevelRecordBoard");
  r.add<StepGuide>("StepGuide");
  r.add<ControlVehiculoMeta>("ControlVehiculoMeta");
  r.add<LevelsManagment>("LevelsManagment");
  r.add<CameraZKT>("CameraZKT");
  r.add<SeguirCamera>("SeguirCamera");
  r.add<HoriPivot>("HoriPivot");
  r.add<VertPivot>("VertPivot");
  r.add<VertPivot_Sphere>("VertPivot_Sphere");
  r.add<PinchZoom>("PinchZoom");
  r.add<ScopeZoom>("ScopeZoom");
  r.add<AutoRotate>("AutoRotate");
  r.add<ChaseView>("ChaseView");
  r.add<OrbitView>("OrbitView");
  r.add<OperatorView>("OperatorView");
  r.add<ViewSwitch>("ViewSwitch");
  r.add<CargarIntersticial>("CargarIntersticial");
  r.add<LanzarIntersticial>("LanzarIntersticial");
  r.add<InterstitialOverlay>("InterstitialOverlay");
  // The Sandbox demo.
  r.add<Spinner>("Spinner");
  r.add<Blinker>("Blinker");
  r.add<Counter>("Counter");
  r.add<StickMover>("StickMover");
}

// Null comes back only when the display cannot be created. Physics and sound have been added to
// the engine by then, so a second call on the same engine would add them twice.
std::unique_ptr<RenderHost> addAllSystems(Engine& engine, const Options& options, std::string* error,
                                          bool startInBackground) {
  const GameFolders folders = GameFolders::find(options.assetsDir);
  addPhysicsSystem(engine);
#ifdef HALVARO_HAS_audio
  // Headless runs are silent on purpose: no device is opened, sources still keep time.
  AudioSettings audio;
  audio.soundFolders = {folders.sounds};
  if (options.headless) audio.device.output = audio::AudioDeviceSettings::Output::None;
  addAudioSystem(engine, audio);
#endif
  RenderHostSettings display;
  // A window is chosen whenever the run is not headless, whatever the other options say. A
  // headless run gets an offscreen display only if something will be drawn: with a screenshot file
  // or drawEveryFrame it is Headless, with neither it is Off.
  display.mode = !options.headless ? RenderHostSettings::Mode::Window
                 : options.screenshot.empty() && !options.drawEveryFrame ? RenderHostSettings::Mode::Off
                                                                         : RenderHostSettings::Mode::Headless;
  display.size = {options.width, options.height};
  // Software drawing pays for every sample: headless draws without unless asked.
  display.samples = options.msaa >= 0 ? options.msaa : options.headless ? 0 : 4;
  display.dataDir = folders.data;
  display.startInBackground = startInBackground;
#ifdef __EMSCRIPTEN__
  display.quitOnEscape = false;  // a page is left by closing its tab
#endif
  std::unique_ptr<RenderHost> host = RenderHost::create(display, error);
  if (!host) return nullptr;
  // A headless host without drawEveryFrame is left to draw on request: the run loop calls
  // requestDraw for the one frame a screenshot keeps.
  if (!options.headless || options.drawEveryFrame) host->setDrawEveryFrame(true);
  addRenderSystem(engine, *host);
  return host;
}

GameFolders GameFolders::find(const std::string& assets) {
  auto folder = [&](const char* name) {
    const std::filesystem::path found = findInstalledFolder(name, assets);
    // The bare name acts as a path relative to the working directory, so a data folder found
    // nowhere makes callers open "data/settings.json" and report that path if it fails.
    return found.empty() ? std::string(name) : found.string();
  };
  // The struct is filled by position, so this order must match its members scenes, data, sounds.
  // All three are strings, and a swap would compile without complaint.
  return {folder("scenes"), folder("data"), folder("sounds")};
}

}  // namespace halvaro
