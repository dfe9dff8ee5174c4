// GLSL ES 3.00 sources of the 3D passes: lit surfaces, shadow depth and sky.
#pragma once

namespace halvaro::render {

constexpr int kMaxLightsPerDraw = 16;  // lights lighting one draw (the nearest and brightest)

enum class SurfaceMode { Lit = 0, Unlit = 1, Ground = 2 };

const char* litVertexSource();
const char* litFragmentSource();
const char* depthVertexSource();
const char* depthFragmentSource();
const char* skyVertexSource();
const char* skyFragmentSource();

}  // namespace halvaro::render
