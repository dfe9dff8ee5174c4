/*
 * Passes the button's press on to the engine's input tap; without a tap the press does nothing.
 */
#include "scene/WatchReplay.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/scene/InputTap.h"

namespace halvaro {

void WatchReplay::Watch() {
  if (InputTap* tap = engine().inputTap()) tap->requestWatch();
}

void WatchReplay::describe(ClassInfo<WatchReplay>& c) { c.operation("Watch", &WatchReplay::Watch); }

}  // namespace halvaro
