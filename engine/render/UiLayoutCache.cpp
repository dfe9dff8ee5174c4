#include "engine/render/UiLayoutCache.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace halvaro {

const std::vector<UiItem>& UiLayoutCache::layout(Scene& scene, Vec2 screen) {
  laidOut_ = 0;
  const uint64_t structure = scene.structureChanges(), switches = scene.switchChanges(),
                 visibility = scene.controls().visibilityChanges();
  bool whole = &scene != scene_ || structure != structure_ || switches != switches_ || visibility != visibility_ ||
               screen != screen_;
  // With the structure unchanged, every canvas kept is still alive.
  if (!whole)
    for (const Laid& l : canvases_) whole = whole || l.canvas->sortOrder != l.sortOrder;
  if (whole) {
    scene_ = &scene;
    structure_ = structure, switches_ = switches, visibility_ = visibility;
    screen_ = screen;
    canvases_.clear();
    for (Canvas* c : shownCanvases(scene)) canvases_.push_back({c, c->sortOrder, {}, {}});
  }
  for (Laid& l : canvases_) {
    if (!whole && l.reads.same(*l.canvas, screen)) continue;
    l.items.clear();
    layoutCanvas(scene, *l.canvas, screen, &l.items, &l.reads);
    ++laidOut_;
  }
  if (laidOut_ > 0 || whole) {
    items_.clear();
    for (const Laid& l : canvases_) items_.insert(items_.end(), l.items.begin(), l.items.end());
  }
  return items_;
}

}  // namespace halvaro
