// Sound: the public header of engine/audio for game code.
//
//   class ZKTTruckController : public Component {
//     Ref<AudioSource> motorSound;   // a sound source, by object path
//     AudioClip clip1;               // a clip, by name: "ride_motor" -> sounds/ride_motor.wav
//   };
//   motorSound->PlayOneShot(clip2);  // over whatever plays, volume scale 1
//   motorSound->clip = clip1;        // the own clip ...
//   motorSound->Play();              // ... started (looping per motorSound->loop)
//   motorSound->setPitch(p);         // at once, also mid-play
//
// app/ calls registerAudioComponents(registry) and addAudioSystem(engine) once.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
