/*
 * Forwards the quit operation straight to the platform, with no confirmation or saving step here.
 */
#include "scene/ExitScript.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

void ExitScript::clickexit() { engine().platform().quit(); }

void ExitScript::describe(ClassInfo<ExitScript>& c) { c.operation("clickexit", &ExitScript::clickexit); }

}  // namespace halvaro
