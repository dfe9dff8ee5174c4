// The drawing backend, with nothing of the scene core: a GpuContext (window or
// headless), a Renderer that draws a Frame of plain data and then its HudBatch,
// procedural and glTF meshes, and the immediate-mode GUI. Game code includes
// engine/render/Render.h (the components) instead.
//
//   auto ctx = GpuContext::createHeadless({1280, 720}, 4, &error);
//   auto renderer = Renderer::create({}, &error);
//   MeshId box = renderer->primitive({PrimitiveKind::Box, {1, 1, 1}});
//   Frame frame;  frame.instances.push_back({box, model});
//   renderer->hud().text({20, 20, 300, 40}, "Hello", {});
//   renderer->render(frame, ctx->beginFrame());
//   writePng("out.png", ctx->readPixels(), &error);  ctx->present();
#pragma once

#include "engine/render/backend/BuiltinTextures.h"
#include "engine/render/backend/FrameTypes.h"
#include "engine/render/backend/GltfLoader.h"
#include "engine/render/backend/GpuContext.h"
#include "engine/render/backend/GuiLayer.h"
#include "engine/render/backend/HudBatch.h"
#include "engine/render/backend/ImageIo.h"
#include "engine/render/backend/MeshData.h"
#include "engine/render/backend/Primitives.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/backend/WindowInput.h"
