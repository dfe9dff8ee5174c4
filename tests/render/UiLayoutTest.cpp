// The layout walks each canvas once, handing every element its parent's rectangle,
// rotation and scale. Whatever changes, the rectangles must be the ones each element's
// own RectTransform works out by walking its parents, and the layout kept from the
// frame before must follow the change.
#include <functional>

#include "SceneFixture.h"
#include "engine/render/UiLayoutCache.h"
#include "engine/ui/Ui.h"

namespace halvaro::test {
namespace {

// Two canvases (the second nested under an element of the first, drawn on top), a
// turned panel with a turned child, an element under a plain object, a label.
const char* kPanels = R"({ "objects": [
  { "name": "Hud", "components": [ { "type": "Canvas", "referenceSize": [800, 400] } ], "children": [
    { "name": "Panel", "rotation": [0, 0, 20], "components": [
      { "type": "RectTransform", "anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "anchoredPosition": [30, -10], "size": [300, 200] },
      { "type": "Image" } ], "children": [
      { "name": "Knob", "rotation": [0, 0, -35], "components": [
        { "type": "RectTransform", "anchor": [1, 0], "pivot": [1, 0], "anchoredPosition": [-10, 10], "size": [40, 40] },
        { "type": "Image" }, { "type": "Button" } ] },
      { "name": "Group", "children": [
        { "name": "Label", "components": [
          { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": [5, -5], "size": [120, 30] },
          { "type": "Text", "text": "Load" } ] } ] },
      { "name": "Inner", "components": [
        { "type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "size": [100, 50] },
        { "type": "Canvas", "referenceSize": [1600, 800], "sortOrder": 2 } ], "children": [
        { "name": "Dot", "components": [
          { "type": "RectTransform", "anchor": [0.5, 0.5], "size": [20, 20] }, { "type": "Image" } ] } ] } ] } ] } ] })";

// Ties the kept layout to the elements' own rectangles in two steps: one helper compares a fresh
// layout with what each RectTransform works out, the other compares the kept layout with a fresh
// one.
class UiLayoutTest : public SceneFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(load(kPanels)); }

  // Every element laid out equals what its own RectTransform reports, and the layout
  // holds exactly the elements that are shown.
  void expectLaidOutAsTheirOwnRectangles(Vec2 screen, const std::vector<std::string>& shown) {
    const std::vector<UiItem> items = layoutUi(scene(), screen);
    std::vector<std::string> paths;
    for (const UiItem& item : items) {
      // Paths are gathered in layout order, so the comparison at the end checks the order of the
      // elements as well as which ones are there.
      paths.push_back(item.object->path());
      const RectTransform* rt = item.object->getComponent<RectTransform>();
      const ScreenRect r = rt->screenRect(screen);
      EXPECT_NEAR(item.rect.x, r.min.x, 1e-3f) << item.object->path();
      // The item's y is its top edge counted from the top of the screen, while screenRect counts
      // from the bottom. A rectangle from 150 to 180 on a screen 400 high has y 400 - 180 = 220.
      EXPECT_NEAR(item.rect.y, screen.y - r.max.y, 1e-3f) << item.object->path();
      EXPECT_NEAR(item.rect.width, r.size().x, 1e-3f) << item.object->path();
      EXPECT_NEAR(item.rect.height, r.size().y, 1e-3f) << item.object->path();
      EXPECT_NEAR(item.rotation, rt->screenRotation(), 1e-3f) << item.object->path();
      EXPECT_FLOAT_EQ(item.scale, rt->screenScale(screen)) << item.object->path();
    }
    // An element missing from the layout is never visited by the loop, so only this line can catch
    // it.
    EXPECT_EQ(paths, shown);
  }

  // The kept layout equals a fresh one, item by item, and is kept while nothing changes.
  void expectKeptLayoutFresh(UiLayoutCache& kept, Vec2 screen) {
    const std::vector<UiItem> fresh = layoutUi(scene(), screen);
    const std::vector<UiItem>& items = kept.layout(scene(), screen);
    // The loop indexes both lists with one counter, so a difference in length has to end the
    // helper here.
    ASSERT_EQ(items.size(), fresh.size());
    for (size_t i = 0; i < items.size(); ++i) {
      const UiItem &a = items[i], &b = fresh[i];
      SCOPED_TRACE(b.object->path());
      EXPECT_EQ(a.object, b.object);
      // Compared exactly, without the tolerance used against the RectTransform: a kept item has to
      // be the same result as a fresh one, not a close one.
      EXPECT_EQ(glm::vec4(a.rect.x, a.rect.y, a.rect.width, a.rect.height),
                glm::vec4(b.rect.x, b.rect.y, b.rect.width, b.rect.height));
      EXPECT_EQ(a.rotation, b.rotation);
      EXPECT_EQ(a.scale, b.scale);
      // Some changes move no rectangle, such as marking the label as a press target, so what an
      // item shows and how it takes presses is compared too.
      EXPECT_EQ(a.image, b.image);
      EXPECT_EQ(a.text, b.text);
      EXPECT_EQ(a.button, b.button);
      EXPECT_EQ(a.control, b.control);
      EXPECT_EQ(a.pressButton, b.pressButton);
      EXPECT_EQ(a.catchesPress, b.catchesPress);
    }
    // The call above may have laid canvases out again, but this one must do no work. Without this
    // check, a cache that rebuilt everything on each call would pass.
    kept.layout(scene(), screen);
    EXPECT_EQ(kept.canvasesLaidOut(), 0) << "nothing changed since";
  }
};

// Lays the scene out once, applies a change and checks both the fresh and the kept layout, for one
// kind of change at a time.
TEST_F(UiLayoutTest, FollowsEveryKindOfChange) {
  // Hud, Group and Inner are absent because they have nothing to draw or press themselves. Dot
  // comes last because its canvas has sort order 2.
  const std::vector<std::string> all = {"Hud/Panel", "Hud/Panel/Knob", "Hud/Panel/Group/Label",
                                        "Hud/Panel/Inner/Dot"};
  struct Change {
    const char* name;
    std::function<void(Scene&)> apply;
    std::vector<std::string> shown;
    // The size used after the change. The kept layout is first made at 800 x 400, so another size
    // here is itself a change it must follow.
    Vec2 screen{800, 400};
    // `shown` is checked again after this second change, so it must not alter which elements
    // appear. An entry that sets `then` has to spell out the screen as well, since the fields are
    // filled in order.
    std::function<void(Scene&)> then = nullptr;  // a second change, once the first is laid out
  };
  const Change changes[] = {
      {"as loaded", [](Scene&) {}, all},
      {"a wider screen", [](Scene&) {}, all, {1280, 720}},
      {"a narrow one", [](Scene&) {}, all, {400, 800}},
      {"the panel resized", [](Scene& s) { s.find("Hud/Panel")->getComponent<RectTransform>()->size = {500, 90}; }, all},
      {"the panel anchored elsewhere",
       [](Scene& s) {
         // With anchor and pivot both at the top-left, the panel's own corner lies 12 right of and
         // 40 below the canvas's corner.
         auto* rt = s.find("Hud/Panel")->getComponent<RectTransform>();
         rt->anchor = {0, 1};
         rt->pivot = {0, 1};
         rt->anchoredPosition = {12, -40};
       },
       all},
      {"the panel turned", [](Scene& s) { s.find("Hud/Panel")->setLocalEulerAngles({0, 0, -50}); }, all},
      {"the knob turned", [](Scene& s) { s.find("Hud/Panel/Knob")->setLocalEulerAngles({0, 0, 15}); }, all},
      {"the label moved, then the knob turned",
       [](Scene& s) { s.find("Hud/Panel/Group/Label")->getComponent<RectTransform>()->anchoredPosition = {9, -2}; }, all,
       {800, 400}, [](Scene& s) { s.find("Hud/Panel/Knob")->setLocalEulerAngles({0, 0, 70}); }},
      {"the knob resized, then the panel turned with it",
       [](Scene& s) { s.find("Hud/Panel/Knob")->getComponent<RectTransform>()->size = {60, 20}; }, all, {800, 400},
       [](Scene& s) {
         // Parent and child change together here, so the knob must be placed from the panel's new
         // turn and its own new pivot at once.
         s.find("Hud/Panel")->setLocalEulerAngles({0, 0, 5});
         s.find("Hud/Panel/Knob")->getComponent<RectTransform>()->pivot = {0, 0};
       }},
      {"the label's text switched off, then the knob moved",
       [](Scene& s) { s.find("Hud/Panel/Group/Label")->getComponent<Text>()->setEnabled(false); },
       {"Hud/Panel", "Hud/Panel/Knob", "Hud/Panel/Inner/Dot"}, {800, 400},
       [](Scene& s) { s.find("Hud/Panel/Knob")->getComponent<RectTransform>()->anchor = {0.5f, 0.5f}; }},
      {"the label's text changed", [](Scene& s) { s.find("Hud/Panel/Group/Label")->getComponent<Text>()->text = "Unload"; },
       all},
      {"the label's group moved under the knob",
       [](Scene& s) { s.find("Hud/Panel/Group")->setParent(s.find("Hud/Panel/Knob"), false); },
       {"Hud/Panel", "Hud/Panel/Knob", "Hud/Panel/Knob/Group/Label", "Hud/Panel/Inner/Dot"}},
      {"the knob's image and button disabled",
       [](Scene& s) {
         // The object stays active, but with both components off it has nothing left to show and
         // must leave the layout.
         s.find("Hud/Panel/Knob")->getComponent<Image>()->setEnabled(false);
         s.find("Hud/Panel/Knob")->getComponent<Button>()->setEnabled(false);
       },
       {"Hud/Panel", "Hud/Panel/Group/Label", "Hud/Panel/Inner/Dot"}},
      {"the group hidden", [](Scene& s) { s.find("Hud/Panel/Group")->setActive(false); },
       {"Hud/Panel", "Hud/Panel/Knob", "Hud/Panel/Inner/Dot"}},
      {"the inner canvas switched off",
       [](Scene& s) { s.find("Hud/Panel/Inner")->getComponent<Canvas>()->setEnabled(false); },
       {"Hud/Panel", "Hud/Panel/Knob", "Hud/Panel/Group/Label"}},
      {"the outer canvas rescaled", [](Scene& s) { s.find("Hud")->getComponent<Canvas>()->referenceSize = {1000, 500}; },
       all},
      {"the inner canvas drawn below the outer", [](Scene& s) { s.find("Hud/Panel/Inner")->getComponent<Canvas>()->sortOrder = -1; },
       {"Hud/Panel/Inner/Dot", "Hud/Panel", "Hud/Panel/Knob", "Hud/Panel/Group/Label"}},
      {"the label marked as a press target",
       [](Scene& s) { s.find("Hud/Panel/Group/Label")->getComponent<Text>()->pressTarget = true; }, all},
      {"the inner canvas's dot moved", [](Scene& s) { s.find("Hud/Panel/Inner/Dot")->getComponent<RectTransform>()->anchoredPosition = {7, 3}; },
       all},
      {"an image added to the group",
       [](Scene& s) {
         // The check reads a RectTransform from every element laid out, so the group needs one
         // beside its image.
         s.find("Hud/Panel/Group")->addComponent<RectTransform>();
         s.find("Hud/Panel/Group")->addComponent<Image>();
       },
       {"Hud/Panel", "Hud/Panel/Knob", "Hud/Panel/Group", "Hud/Panel/Group/Label", "Hud/Panel/Inner/Dot"}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // Loads the scene anew, so that no change carries over into the next case.
    SetUp();
    // Made after the load and gone at the end of the round, so it never holds elements of a scene
    // that the next load destroys.
    UiLayoutCache kept;
    // Fills the cache before the change. Without this call the first layout would be made after
    // it, and nothing kept would be put to the test.
    kept.layout(scene(), {800, 400});
    c.apply(scene());
    expectLaidOutAsTheirOwnRectangles(c.screen, c.shown);
    expectKeptLayoutFresh(kept, c.screen);
    if (!c.then) continue;
    // By now the kept layout has been updated once, so this change tests an update on top of an
    // update.
    c.then(scene());
    expectLaidOutAsTheirOwnRectangles(c.screen, c.shown);
    expectKeptLayoutFresh(kept, c.screen);
  }
}

}  // namespace
}  // namespace halvaro::test
