// Reading a running scene from outside: the values that --print and scripts ask
// for, and one hash of the whole scene's state for determinism checks.
#pragma once

#include <cstdint>
#include <string>

namespace halvaro {

class Scene;

// Expressions:
//   "MenuSceneSym.canvasCompact.enabled"      the first component of that type, a field,
//                                             followed through references
//   "Level/Truck:ZKTTruckController.motor"    the component on that object
//   "Level/Truck:position"                    an object's own values: active, activeSelf,
//                                             position, localPosition, rotation,
//                                             localRotation, scale, name, tag, layer, path;
//                                             "position.z" for one coordinate
// Components also answer "enabled" and "activeAndEnabled"; text is printed raw, numbers
// with 6 significant digits, vectors as (x, y, z), colours as RGBA(r, g, b, a).
bool evaluateExpression(Scene& scene, const std::string& expression, std::string* value, std::string* error);

// FNV-1a over every object's transform and active flag and every component's enabled
// flag and fields, in scene order.
uint64_t sceneHash(const Scene& scene);

}  // namespace halvaro
