// A liftable load. "Conexion" over it (the hook's target ray names it, the carrier is the
// active machine) hangs it from the hook's body on a hinge about its vertical, with four
// slings drawn from the hook's sling point; the next press lets it go. A free load that
// rests on a surface tagged "OnCargoTrailer" or "Platform", with a layer-11 collider at
// most 4 m under its position, is fixed there: it loses its body and rides as a child of
// that surface's object.
//
// The load's object sits at the top centre of the load, where the slings meet, so that
// the hinge's anchor (the hook's ray distance above it) lands on the hook's sling point.
// Layers: 12 free, 8 hanging (children 8, then 0 after a release), 11 the surfaces.
#pragma once

#include "common/MachineSelection.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;
class ZKTCompactHook;

class Cargo : public Component {
 public:
  Ref<ZKTCompactHook> scriptM2;   // the crane's hook
  Ref<MachineSelection> scriptM3; // the machine selector
  bool connectedS_Bool = true;    // true free, false hanging from the hook
  Ref<PhysicsBody> m_rigidbody;   // state: the hook's body, taken on attaching
  float m_distanceHook = 0;       // state: hook's sling point down to the load along its ray, metres
  bool blockKey = true;           // true: the next press attaches; false: it releases
  bool OnTrailer = false;         // state: free with a layer-11 surface under it
  bool onColTrailer_Bool = false; // touching a body tagged "OnCargoTrailer" or "Platform"
  Ref<Object> m_PointLineHook;    // the hook's sling point (overwritten on attaching)
  Ref<Material> matLine;          // sling material
  float m_StartWidth = 0.03f;     // sling widths at the hook and at the load, metres
  float m_EndWidth = 0.03f;
  Ref<Object> pointLine1, pointLine2, pointLine3, pointLine4;  // sling points on the load
  Ref<AudioSource> clankSound;    // optional: a clank on attaching and on setting down

  static constexpr float kSetDownReach = 4;   // metres
  static constexpr int kSurfaceLayer = 11;
  static constexpr int kFreeLayer = 12;
  static constexpr int kHangingLayer = 8;
  static constexpr float kAddedMass = 50;     // kg, for a load that has lost its body
  static constexpr float kAddedDrag = 2;

  void ConnectedS();   // attaches a free load or releases a hanging one
  void LineRen();      // draws the four slings, one eight-point polyline

  void onUpdate(float dt) override;
  void onFixedUpdate(float dt) override;
  void onContactBegin(const Collision& c) override;
  void onContactEnd(const Collision& c) override;

  static void describe(ClassInfo<Cargo>& c);

 private:
  void ConnectCheck();
  void SetDownCheck();
  void SetLayers(int own, int children);
  void Clank();
};

}  // namespace halvaro
