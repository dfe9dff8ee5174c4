// Ready-made frames for the benchmarks, drawn without a scene file:
// a field of lit cubes, and a construction yard with a crane carrier, a tractor with
// its trailer, loads, lights, ropes and a HUD.
#pragma once

#include "engine/render/backend/FrameTypes.h"

namespace halvaro::render {

class Renderer;

// `count` cubes of 1 m on a grid in front of the camera, lit by the sun.
Frame cubeField(Renderer& renderer, int count);

// The yard: two machines of about 200 parts, 10 lamps, a wire rope, barriers and a
// goal area. `withHud` also fills the renderer's HUD batch for the next render
// (screen of `screen` pixels).
Frame constructionYard(Renderer& renderer, bool withHud, glm::ivec2 screen);

}  // namespace halvaro::render
