// The crane's wire ropes: rope A, rope B and the four falls of the hoist rope between the
// boom head and the hook block, each a straight two-point polyline rebuilt every frame
// between its two scene points (so they follow the boom and the swinging hook, and are
// drawn with them between physics ticks). Late in the frame the object lookAtLineArrow
// at the boom head is turned to face the hook.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/Render.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ZKTCompactCable : public Component {
 public:
  Ref<Object> lineA1, lineA2;   // rope A; its polyline lives on lineA1
  Ref<Object> lineB1, lineB2;   // rope B; its polyline lives on lineB1
  Ref<Object> lineHook1, lineHook2, lineHook3, lineHook4;      // falls' ends on the hook block (carry the polylines)
  Ref<Object> lineArrow1, lineArrow2, lineArrow3, lineArrow4;  // falls' ends at the boom head
  Ref<Material> lineMat;        // of all six ropes
  Ref<Object> lookAtLineArrow;  // at the boom head, turned to face...
  Ref<Object> lookAtLineHook;   // ...this point on the hook

  static constexpr float kWidthA = 0.037f;     // metres
  static constexpr float kWidthB = 0.017f;
  static constexpr float kWidthFall = 0.037f;

  void AddLineRen_A();   // the six polylines, once at first activation
  void LineRen_A();
  void LineRen_B();
  void LineRenHook();    // the four falls

  void onStart() override { AddLineRen_A(); }
  void onUpdate(float dt) override;
  void onLateUpdate(float dt) override;

  static void describe(ClassInfo<ZKTCompactCable>& c);

 private:
  void Rope(Object& from, Object& to, float width);
  // The polyline on a rope's object, looked up again once the scene's structure changed
  // (a component added or removed).
  LineRenderer* lineOf(Object& from);
  struct Line {
    const Object* from = nullptr;
    LineRenderer* line = nullptr;
  };
  std::array<Line, 6> lines_;
  uint64_t linesAt_ = UINT64_MAX;  // the structure count lines_ holds for
};

}  // namespace halvaro
