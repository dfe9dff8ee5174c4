#include "engine/render/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TouchControls.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

namespace {

bool namesVisible(const TouchControl& c, const VirtualControls& controls) {
  if (auto* s = dynamic_cast<const TouchStick*>(&c))
    return (!s->horizontalAxis.empty() && controls.visible(s->horizontalAxis)) ||
           (!s->verticalAxis.empty() && controls.visible(s->verticalAxis));
  if (auto* a = dynamic_cast<const TouchAxis*>(&c)) return controls.visible(a->axisName);
  if (auto* b = dynamic_cast<const TouchButton*>(&c)) return controls.visible(b->buttonName);
  return true;
}

template <class T>
T* enabledOn(Object& o) {
  T* c = o.getComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// `above`: what this object inherits (the canvas's placement at the top of the walk).
// `enclosing`: the nearest enabled button above this object on the same canvas.
void walk(Object& o, Scene& scene, Vec2 screen, bool top, const UiPlacement& above, Button* enclosing,
          std::vector<UiItem>* out, UiCanvasReads* reads) {
  if (!o.activeSelf()) return;
  if (!top && o.getComponent<Canvas>()) return;  // a canvas of its own, drawn at its own sort order
  UiPlacement inner = above;
  inner.parentHasRect = false;
  if (auto* rt = o.getComponent<RectTransform>()) {
    reads->rects.push_back({rt, rt->anchor, rt->pivot, rt->anchoredPosition, rt->size, o.localRotation()});
    const ScreenRect r = rt->placeIn(above.parentRect, above.scale);
    const float rotation = o.localEulerAngles().z + (above.parentHasRect ? above.parentRotation : 0.0f);
    UiItem item;
    item.object = &o;
    item.rect = {r.min.x, screen.y - r.max.y, r.size().x, r.size().y};
    item.rotation = rotation;
    item.scale = above.scale;
    item.image = enabledOn<Image>(o);
    item.text = enabledOn<Text>(o);
    item.button = enabledOn<Button>(o);
    if (auto* c = o.getComponent<TouchControl>(); c && c->shownOnScreen() && namesVisible(*c, scene.controls()))
      item.control = c;
    if (item.image) reads->marks.push_back({&item.image->pressTarget, item.image->pressTarget});
    if (item.text) reads->marks.push_back({&item.text->pressTarget, item.text->pressTarget});
    const bool marked = (item.image && item.image->pressTarget) || (item.text && item.text->pressTarget);
    item.pressButton = item.button ? item.button : marked ? enclosing : nullptr;
    item.catchesPress = item.button || item.control || marked;
    if (item.image || item.text || item.button || item.control) out->push_back(item);
    inner.parentRect = r;
    inner.parentRotation = rotation;
    inner.parentHasRect = true;
  }
  if (Button* b = enabledOn<Button>(o)) enclosing = b;
  for (Object* child : o.children()) walk(*child, scene, screen, false, inner, enclosing, out, reads);
}

// Where a canvas's own object sits: what its ancestors give it, walked once.
UiPlacement placementOf(const Object& canvasObject, Vec2 screen) {
  UiPlacement p;
  p.parentRect = {{0, 0}, screen};
  if (const Object* parent = canvasObject.parent()) {
    if (auto* pr = parent->getComponentInParent<RectTransform>()) p.parentRect = pr->screenRect(screen);
    if (auto* own = parent->getComponent<RectTransform>()) {
      p.parentHasRect = true;
      p.parentRotation = own->screenRotation();
    }
  }
  if (auto* rt = canvasObject.getComponent<RectTransform>()) p.scale = rt->screenScale(screen);
  else if (auto* canvas = canvasObject.getComponent<Canvas>()) p.scale = canvasScale(*canvas, screen);
  return p;
}

}  // namespace

glm::vec2 UiItem::local(glm::vec2 p) const {
  const glm::vec2 d = p - rect.center();
  const float a = glm::radians(rotation), c = std::cos(a), s = std::sin(a);
  // Undo the counter-clockwise turn, with y flipped to point up.
  const glm::vec2 up(d.x, -d.y);
  return {up.x * c + up.y * s, -up.x * s + up.y * c};
}

bool UiItem::contains(glm::vec2 p) const {
  const glm::vec2 l = local(p);
  return std::abs(l.x) <= rect.width * 0.5f && std::abs(l.y) <= rect.height * 0.5f;
}

bool UiCanvasReads::same(const Canvas& canvas, Vec2 screen) const {
  for (const Rect& r : rects)
    if (r.rect->anchor != r.anchor || r.rect->pivot != r.pivot || r.rect->anchoredPosition != r.anchoredPosition ||
        r.rect->size != r.size || r.rect->object().localRotation() != r.turn)
      return false;
  for (const auto& [flag, value] : marks)
    if (*flag != value) return false;
  return placementOf(canvas.object(), screen) == placement;
}

std::vector<Canvas*> shownCanvases(Scene& scene) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene.findComponents<Canvas>())
    if (c->enabled() && onEnabledCanvas(c->object())) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

void layoutCanvas(Scene& scene, const Canvas& canvas, Vec2 screen, std::vector<UiItem>* out, UiCanvasReads* reads) {
  reads->placement = placementOf(canvas.object(), screen);
  reads->rects.clear();
  reads->marks.clear();
  walk(canvas.object(), scene, screen, true, reads->placement, nullptr, out, reads);
}

std::vector<UiItem> layoutUi(Scene& scene, Vec2 screenSize) {
  std::vector<UiItem> out;
  UiCanvasReads reads;
  for (Canvas* c : shownCanvases(scene)) layoutCanvas(scene, *c, screenSize, &out, &reads);
  return out;
}

}  // namespace halvaro
