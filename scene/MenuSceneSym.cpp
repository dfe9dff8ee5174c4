/*
 * Turns selection clicks into named sequences that switch one machine's components, panel and
 * engine sound together. The first choice in a scene starts a machine directly; a later one goes
 * through a switch sequence, which stops the other machine if its panel is enabled, waits, and
 * starts the chosen one. The panels' enabled flags are the record of which machine is active, so
 * the start and stop sequences must change them along with the components. The overlay keys are
 * handled each frame, apart from all this.
 */
#include "scene/MenuSceneSym.h"

#include "engine/scene/ClassInfo.h"
#include "scene/MachineComponents.h"

namespace halvaro {

namespace {
// A machine's part may be gone (a crashed vehicle is destroyed): then nothing happens.
template <class T>
void switchOn(const Ref<T>& part, bool on) {
  if (T* p = part.get()) p->setEnabled(on);
}

void playOnce(const Ref<AudioSource>& source, const AudioClip& clip) {
  if (AudioSource* s = source.get()) s->PlayOneShot(clip, 1.0f);
}

// Play() takes no clip argument, so the source's own clip must be assigned before it is called.
void playAsOwnClip(const Ref<AudioSource>& source, const AudioClip& clip) {
  if (AudioSource* s = source.get()) {
    s->clip = clip;
    s->Play();
  }
}

void stopThenPlayOnce(const Ref<AudioSource>& source, const AudioClip& clip) {
  if (AudioSource* s = source.get()) {
    s->Stop();
    s->PlayOneShot(clip, 1.0f);
  }
}

// All three position axes and all three rotation axes frozen, or none.
void freezeBody(const Ref<PhysicsBody>& body, bool frozen) {
  if (PhysicsBody* b = body.get()) b->setFrozen(frozen);
}

// A carrier that is unset or gone gives an empty reference, which the play helpers skip, so the
// sequences can ask for a sound without a check.
Ref<AudioSource> carrierSound(const Ref<ZKTCompactCar>& car) { return car ? car->motorSound : Ref<AudioSource>(); }
Ref<AudioSource> truckSound(const Ref<ZKTTruckController>& t) { return t ? t->motorSound : Ref<AudioSource>(); }
}  // namespace

void MenuSceneSym::OnClick_Crane_Compact() {
  if (!blockOnClic) return;
  if (ifStart_Bool_Compact) {
    startSequence("StartCrane_Compact");
    // Both flags are cleared whichever machine is chosen first, so the next click on the other one
    // goes through the switch sequence and stops this one.
    ifStart_Bool_Truck = false;
    ifStart_Bool_Compact = false;
  } else if (!canvasCompact->enabled()) {
    startSequence("Crane_Compact");
  }
  blockOnClic = false;
  startSequence("BlockOnClic");
}

void MenuSceneSym::OnClick_Truck() {
  if (!blockOnClic) return;
  if (ifStart_Bool_Truck) {
    startSequence("Start_Truck");
    ifStart_Bool_Truck = false;
    ifStart_Bool_Compact = false;
  } else if (!canvasTruck->enabled()) {
    startSequence("Truck");
  }
  blockOnClic = false;
  startSequence("BlockOnClic");
}

// Control is handed over at once and only the sounds wait: the start sound at 0.1 s, the running
// sound at 0.74 s. The source is looked up again after each wait, because the carrier may be
// destroyed in between.
Sequence MenuSceneSym::StartCrane_Compact() {
  switchOn(scriptC1, true);
  switchOn(scriptC2, true);
  switchOn(scriptC4, true);
  if (scriptC5) scriptC5->blockRay_Bool = true;
  canvasCompact->setEnabled(true);
  co_await waitSeconds(kStartSoundDelay);
  playOnce(carrierSound(scriptC1), startEngine);
  co_await waitSeconds(kRunningSoundDelay);
  playAsOwnClip(carrierSound(scriptC1), engine);
}

Sequence MenuSceneSym::Start_Truck() {
  switchOn(scriptT1, true);
  // The truck's body is frozen while it is stopped, so it must be released here or the truck could
  // not move.
  if (scriptT1) freezeBody(scriptT1->trucRig, false);
  canvasTruck->setEnabled(true);
  co_await waitSeconds(kStartSoundDelay);
  playOnce(truckSound(scriptT1), startEngine);
  co_await waitSeconds(kRunningSoundDelay);
  playAsOwnClip(truckSound(scriptT1), engine);
}

// The stop sound is requested before the wait, while the components and the panel are still
// enabled; carrierActive() therefore stays true until the sequence resumes.
Sequence MenuSceneSym::StopCrane_Compac() {
  stopThenPlayOnce(carrierSound(scriptC1), stopEngine);
  co_await waitSeconds(0);
  switchOn(scriptC1, false);
  switchOn(scriptC2, false);
  switchOn(scriptC4, false);
  if (scriptC5) scriptC5->blockRay_Bool = false;
  canvasCompact->setEnabled(false);
}

Sequence MenuSceneSym::Stop_Truck() {
  stopThenPlayOnce(truckSound(scriptT1), stopEngine);
  co_await waitSeconds(0);
  switchOn(scriptT1, false);
  if (scriptT1) freezeBody(scriptT1->trucRig, true);
  canvasTruck->setEnabled(false);
}

Sequence MenuSceneSym::Crane_Compact() {
  if (canvasTruck->enabled()) startSequence("Stop_Truck");
  co_await waitSeconds(0);
  startSequence("StartCrane_Compact");
}

// The wait runs even if the carrier was not active. Counted from the click, the truck starts at
// 1.0 s, its start sound plays at 1.1 s and the running sound at 1.74 s.
Sequence MenuSceneSym::Truck() {
  if (canvasCompact->enabled()) startSequence("StopCrane_Compac");
  co_await waitSeconds(kSwitchToTruckWait);
  startSequence("Start_Truck");
}

// Reopens the lock after a wait instead of within the click, so a second click that arrives before
// this resumes is dropped.
Sequence MenuSceneSym::BlockOnClic() {
  co_await waitSeconds(0);
  blockOnClic = true;
}

void MenuSceneSym::onUpdate(float) {
  const Input& in = input();
  if (in.keyDown(onMenu)) menuCanvas->setEnabled(true);
  else if (in.keyUp(onMenu)) menuCanvas->setEnabled(false);

  // The flags are written only when the key goes down or up, so a change made elsewhere while it
  // is held stands until the release.
  if (in.keyDown(infoKey)) {
    menuCanvas->setEnabled(true);
    infoCraneCompact->setEnabled(true);
    infoTruck->setEnabled(true);
    window->setEnabled(false);
    craneCompact->setEnabled(false);
    truck->setEnabled(false);
  } else if (in.keyUp(infoKey)) {
    menuCanvas->setEnabled(false);
    infoCraneCompact->setEnabled(false);
    infoTruck->setEnabled(false);
    window->setEnabled(true);
    craneCompact->setEnabled(true);
    truck->setEnabled(true);
  }
}

void MenuSceneSym::describe(ClassInfo<MenuSceneSym>& c) {
  c.field("onMenu", &MenuSceneSym::onMenu);
  c.field("menuCanvas", &MenuSceneSym::menuCanvas);
  c.field("blockOnClic", &MenuSceneSym::blockOnClic);
  c.field("scriptC1", &MenuSceneSym::scriptC1);
  c.field("scriptC2", &MenuSceneSym::scriptC2);
  c.field("scriptC4", &MenuSceneSym::scriptC4);
  c.field("scriptC5", &MenuSceneSym::scriptC5);
  c.field("canvasCompact", &MenuSceneSym::canvasCompact);
  c.field("ifStart_Bool_Compact", &MenuSceneSym::ifStart_Bool_Compact);
  c.field("scriptT1", &MenuSceneSym::scriptT1);
  c.field("canvasTruck", &MenuSceneSym::canvasTruck);
  c.field("ifStart_Bool_Truck", &MenuSceneSym::ifStart_Bool_Truck);
  c.field("startEngine", &MenuSceneSym::startEngine);
  c.field("stopEngine", &MenuSceneSym::stopEngine);
  c.field("engine", &MenuSceneSym::engine);
  c.field("infoKey", &MenuSceneSym::infoKey);
  c.field("infoCraneCompact", &MenuSceneSym::infoCraneCompact);
  c.field("infoTruck", &MenuSceneSym::infoTruck);
  c.field("window", &MenuSceneSym::window);
  c.field("craneCompact", &MenuSceneSym::craneCompact);
  c.field("truck", &MenuSceneSym::truck);
  c.operation("OnClick_Crane_Compact", &MenuSceneSym::OnClick_Crane_Compact);
  c.operation("OnClick_Truck", &MenuSceneSym::OnClick_Truck);
  // These names must match the strings given to startSequence, including the spelling
  // "StopCrane_Compac".
  c.sequence("StartCrane_Compact", &MenuSceneSym::StartCrane_Compact);
  c.sequence("Start_Truck", &MenuSceneSym::Start_Truck);
  c.sequence("StopCrane_Compac", &MenuSceneSym::StopCrane_Compac);
  c.sequence("Stop_Truck", &MenuSceneSym::Stop_Truck);
  c.sequence("Crane_Compact", &MenuSceneSym::Crane_Compact);
  c.sequence("Truck", &MenuSceneSym::Truck);
  c.sequence("BlockOnClic", &MenuSceneSym::BlockOnClic);
}

}  // namespace halvaro
