/*
 * Draws the crane's six ropes as straight lines and turns the boom-head piece towards the hook.
 * onStart puts a LineRenderer on one end of each rope, and every update Rope rewrites its two
 * points, width and material. lineOf remembers those renderers until the scene's structure
 * changes.
 */
#include "hoist/ZKTCompactCable.h"

#include "common/LookRotation.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

void ZKTCompactCable::AddLineRen_A() {
  // These are the objects that Rope must receive as its first argument; from any other end it
  // finds no renderer and draws nothing.
  for (Object* o : {lineA1.get(), lineB1.get(), lineHook1.get(), lineHook2.get(), lineHook3.get(), lineHook4.get()})
    o->addComponent<LineRenderer>();
}

void ZKTCompactCable::onUpdate(float dt) {
  LineRen_A();
  LineRen_B();
  LineRenHook();
}

void ZKTCompactCable::LineRen_A() { Rope(*lineA1, *lineA2, kWidthA); }

void ZKTCompactCable::LineRen_B() { Rope(*lineB1, *lineB2, kWidthB); }

void ZKTCompactCable::LineRenHook() {
  Rope(*lineHook1, *lineArrow1, kWidthFall);
  Rope(*lineHook2, *lineArrow2, kWidthFall);
  Rope(*lineHook3, *lineArrow3, kWidthFall);
  Rope(*lineHook4, *lineArrow4, kWidthFall);
}

// A fresh two-point list every frame, from the polyline's own object to its partner.
LineRenderer* ZKTCompactCable::lineOf(Object& from) {
  // The cached pointers hold only for one structure count, since a removed component would leave
  // them dangling. Starting at UINT64_MAX makes the first call clear the cache.
  if (scene().structureChanges() != linesAt_) {
    lines_ = {};
    linesAt_ = scene().structureChanges();
  }
  for (Line& l : lines_) {
    if (l.from == &from) return l.line;
    // Takes the first empty slot. A missing renderer is remembered too, as null, until the next
    // structure change.
    if (!l.from) return (l = Line{&from, from.getComponent<LineRenderer>()}).line;
  }
  return from.getComponent<LineRenderer>();
}

void ZKTCompactCable::Rope(Object& from, Object& to, float width) {
  LineRenderer* line = lineOf(from);
  if (!line) return;
  line->startWidth = width;
  line->endWidth = width;
  line->setPositionsAt({&from, &to});
  if (!lineMat.get() || line->material.get() != lineMat.get()) line->material = lineMat;  // kept: no count to touch
}

void ZKTCompactCable::onLateUpdate(float dt) {
  const Vec3 d = lookAtLineHook->position() - lookAtLineArrow->position();
  // The hook hangs nearly straight below, where a vertical up vector would leave the roll
  // undefined; the x axis lies across that direction.
  lookAtLineArrow->setLocalRotation(lookRotation(d, Vec3(-1, 0, 0)));
}

void ZKTCompactCable::describe(ClassInfo<ZKTCompactCable>& c) {
  using S = ZKTCompactCable;
  c.field("lineA1", &S::lineA1);
  c.field("lineA2", &S::lineA2);
  c.field("lineB1", &S::lineB1);
  c.field("lineB2", &S::lineB2);
  c.field("lineHook1", &S::lineHook1);
  c.field("lineHook2", &S::lineHook2);
  c.field("lineHook3", &S::lineHook3);
  c.field("lineHook4", &S::lineHook4);
  c.field("lineArrow1", &S::lineArrow1);
  c.field("lineArrow2", &S::lineArrow2);
  c.field("lineArrow3", &S::lineArrow3);
  c.field("lineArrow4", &S::lineArrow4);
  c.field("lineMat", &S::lineMat).optional();
  c.field("lookAtLineArrow", &S::lookAtLineArrow);
  c.field("lookAtLineHook", &S::lookAtLineHook);
  c.operation("AddLineRen_A", &S::AddLineRen_A);
  c.operation("LineRen_A", &S::LineRen_A);
  c.operation("LineRen_B", &S::LineRen_B);
  c.operation("LineRenHook", &S::LineRenHook);
}

}  // namespace halvaro
