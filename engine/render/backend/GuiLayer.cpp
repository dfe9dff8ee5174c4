/*
 * Runs a Dear ImGui context of its own and turns its draw lists into HudBatch triangles. begin
 * feeds in the input and opens one screen-sized window, each widget call draws at its rectangle
 * and is recorded in building_, and end publishes the records and the hover state and copies the
 * geometry out. ImGui's current context is global: begin and end select this layer's, and the
 * widget calls rely on it staying selected in between.
 */
#include "engine/render/backend/GuiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cassert>
#include <fstream>

namespace halvaro::render {

// end() casts ImGui's vertices straight to HudVertex, so the fields must also match in order and
// type, not just in total size.
static_assert(sizeof(ImDrawVert) == sizeof(HudVertex), "the HUD vertex mirrors ImDrawVert");

// While the primary button is down the pointer is passed on even outside the window, so that a
// slider drag goes on past the edge. Otherwise it keeps its far-away default and hovers nothing.
GuiInput GuiInput::fromWindow(const WindowInput& in) {
  GuiInput g;
  if (in.pointerInside || in.mouseButtons[0]) g.pointer = in.pointer;
  g.buttons = in.mouseButtons;
  g.wheel = in.scroll.y;
  return g;
}

std::unique_ptr<GuiLayer> GuiLayer::create(TextureStore* textures, const std::string& fontPath, float fontPixels,
                                           std::string* error) {
  // Checked before the ImGui context exists, so a wrong path leaves nothing to undo.
  if (!std::ifstream(fontPath)) {
    *error = fontPath + ": cannot open font file for the GUI";
    return nullptr;
  }
  std::unique_ptr<GuiLayer> g(new GuiLayer());
  g->textures_ = textures;
  // Put back before returning, so that creating a layer does not disturb another ImGui context in
  // use.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  g->ctx_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(g->ctx_);
  ImGuiIO& io = ImGui::GetIO();
  // Otherwise ImGui would save its settings to a file in the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // Glyphs at one texel a pixel, so that the atlas can have mipmaps like every other
  // texture (one shader variant for the whole HUD) without blurring the text.
  ImFontConfig config;
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  io.Fonts->AddFontFromFileTTF(fontPath.c_str(), fontPixels, &config);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Builds the atlas, which ImGui needs for measuring text even when there is no texture store.
  // The pixels belong to the atlas, so they are copied before ClearTexData frees them.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  if (textures) {
    ImageData atlas{w, h, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w) * h * 4)};
    g->fontTexture_ = textures->create(atlas, {});
  }
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(g->fontTexture_)));
  io.Fonts->ClearTexData();  // the pixels live in the texture now (about 1 MB)
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.FrameRounding = 4;
  style.GrabRounding = 4;
  style.GrabMinSize = 14;
  style.WindowPadding = ImVec2(0, 0);
  style.Colors[ImGuiCol_FrameBg] = ImVec4(0.08f, 0.1f, 0.14f, 0.7f);
  style.Colors[ImGuiCol_Button] = ImVec4(0.1f, 0.14f, 0.2f, 0.8f);
  style.Colors[ImGuiCol_Text] = ImVec4(1, 1, 1, 1);
  ImGui::SetCurrentContext(previous);
  return g;
}

// The texture store is not owned and must outlive this layer.
GuiLayer::~GuiLayer() {
  if (!ctx_) return;
  ImGui::DestroyContext(ctx_);
  if (textures_) textures_->destroy(fontTexture_);
}

void GuiLayer::begin(const GuiInput& input, float dt, glm::ivec2 screen) {
  assert(!inFrame_ && "GuiLayer::begin twice without end");
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(screen.x), static_cast<float>(screen.y));
  // ImGui needs a time step above zero, so a paused frame with dt = 0 passes 0.00001.
  io.DeltaTime = dt > 1e-5f ? dt : 1e-5f;
  io.MousePos = ImVec2(input.pointer.x, input.pointer.y);
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = input.buttons[b];
  io.MouseWheel = input.wheel;
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  // One invisible window over the screen holds every widget at its own rectangle.
  ImGui::Begin("##screen", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse |
                   ImGuiWindowFlags_NoNav);
  // Ids follow call order: the third widget gets id 2 each frame. If widgets before it come or go
  // during a drag, the id shifts and ImGui loses track of the held one.
  nextId_ = 0;
  inFrame_ = true;
  building_.clear();
  overWidget_ = false;
}

// Must come right after the widget, as ImGui answers for the last item. The active test keeps a
// dragged slider counted when the pointer leaves its rectangle. Labels do not call this, so
// presses on them stay the game's.
void GuiLayer::noteHover() { overWidget_ = overWidget_ || ImGui::IsItemHovered() || ImGui::IsItemActive(); }

void GuiLayer::label(const PixelRect& r, std::string_view text) {
  assert(inFrame_ && "GUI widget outside begin/end");
  building_.push_back({Widget::Kind::Label, r, std::string(text)});
  ImGui::PushID(nextId_++);
  ImGui::PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), true);
  ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
  // A one-line caption a little too wide for its rectangle is drawn a little smaller
  // (down to 80%) rather than wrapped onto the row below.
  const float width = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
  const bool oneLine = text.find('\n') == std::string_view::npos;
  // Text 200 wide in a rectangle of 180 is scaled by 0.9. In one of 100 it stops at 0.8, is still
  // 160 wide, and so wraps.
  const float scale = oneLine && width > r.width ? std::max(r.width / width, 0.8f) : 1.0f;
  ImGui::SetWindowFontScale(scale);
  ImGui::PushTextWrapPos(r.x + r.width);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::SetWindowFontScale(1);
  ImGui::PopClipRect();
  ImGui::PopID();
}

bool GuiLayer::button(const PixelRect& r, std::string_view text) {
  assert(inFrame_ && "GUI widget outside begin/end");
  building_.push_back({Widget::Kind::Button, r, std::string(text)});
  ImGui::PushID(nextId_++);
  ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
  // ImGui needs a null-terminated caption, which a string_view does not promise.
  const std::string caption(text);
  const bool clicked = ImGui::Button(caption.c_str(), ImVec2(r.width, r.height));
  noteHover();
  ImGui::PopID();
  return clicked;
}

bool GuiLayer::slider(const PixelRect& r, float* value, float from, float to) {
  assert(inFrame_ && "GUI widget outside begin/end");
  assert(value);
  ImGui::PushID(nextId_++);
  ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
  // A slider is as tall as the font plus twice this padding: height 40 with a font of 20 gives 10
  // above and below.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, std::max(0.0f, (r.height - ImGui::GetFontSize()) * 0.5f)));
  ImGui::SetNextItemWidth(r.width);
  const bool changed = ImGui::SliderFloat("##slider", value, from, to, "", ImGuiSliderFlags_NoRoundToFormat);
  noteHover();
  ImGui::PopStyleVar();
  ImGui::PopID();
  // Recorded after the slider has run, so the text holds this frame's value.
  building_.push_back({Widget::Kind::Slider, r, std::to_string(*value)});
  return changed;
}

void GuiLayer::end(HudBatch* hud) {
  assert(inFrame_ && "GuiLayer::end without begin");
  ImGui::SetCurrentContext(ctx_);
  // Only the widgets count: a press on the empty screen window is the game's.
  wantsPointer_ = overWidget_;
  // building_ receives the older list, which begin clears, so its storage is reused.
  shown_.swap(building_);
  ImGui::End();
  ImGui::Render();
  inFrame_ = false;
  if (!hud) return;
  const ImDrawData* dd = ImGui::GetDrawData();
  for (int l = 0; l < dd->CmdListsCount; ++l) {
    const ImDrawList* list = dd->CmdLists[l];
    const uint32_t base =
        hud->addVertices(reinterpret_cast<const HudVertex*>(list->VtxBuffer.Data), static_cast<size_t>(list->VtxBuffer.Size));
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      indices_.resize(cmd.ElemCount);
      // Indices count from the command's VtxOffset: offset 100 and index 3 give 103. The list's
      // own base is passed separately.
      for (unsigned i = 0; i < cmd.ElemCount; ++i) indices_[i] = cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + i];
      // ImGui gives the clip as two corners: 10,20 to 110,70 becomes a 100x50 rectangle at 10,20.
      const PixelRect clip{cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z - cmd.ClipRect.x, cmd.ClipRect.w - cmd.ClipRect.y};
      hud->addTriangles(static_cast<TextureId>(reinterpret_cast<intptr_t>(cmd.TextureId)), base, indices_.data(),
                       indices_.size(), &clip);
    }
  }
}

}  // namespace halvaro::render
