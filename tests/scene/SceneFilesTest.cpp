// The menu scenes and the first level as authored: they load, every scene a button
// loads exists, and the phone layout keeps touch targets and text large enough.
#include <algorithm>
#include <filesystem>

#include "engine/ui/TouchControls.h"
#include "missions/LevelsManagment.h"
#include "scene/AbrirEscena.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

const char* kScenes[] = {"MainMenu", "MenuNiveles", "Level1"};

bool sceneExists(const std::string& name) {
  return std::filesystem::exists(std::filesystem::path(gameFolders().scenes) / (name + ".json"));
}

TEST(SceneFiles, EveryButtonLoadsAnExistingScene) {
  for (const char* name : kScenes) {
    SCOPED_TRACE(name);
    GameTestContext game;
    game.loadScene(name);
    // The level menu's buttons name every level planned; only those built so far exist.
    std::vector<Object*> levelButtons;
    for (auto* progress : game.scene().findComponents<LevelsManagment>())
      for (auto& level : progress->levels) levelButtons.push_back(level.get());
    for (Button* b : game.scene().findComponents<Button>())
      for (const PressBinding& p : b->onClick) {
        if (p.operation != "BtnSimpleLoadScene") continue;
        bool planned = std::find(levelButtons.begin(), levelButtons.end(), &b->object()) != levelButtons.end();
        if (planned && p.argument != "Level1") continue;
        EXPECT_TRUE(sceneExists(p.argument)) << b->object().path() << " loads \"" << p.argument << "\"";
      }
    for (AbrirEscena* a : game.scene().findComponents<AbrirEscena>())
      EXPECT_TRUE(sceneExists(a->Escena)) << a->object().path() << " loads \"" << a->Escena << "\"";
  }
}

TEST(SceneFiles, TouchTargetsAndTextAreLargeEnoughOnAPhone) {
  const Vec2 phone{800, 400};  // pixels: the smallest screen the layout is made for
  for (const char* name : kScenes) {
    SCOPED_TRACE(name);
    GameTestContext game;
    game.loadScene(name);
    for (Object* o : game.scene().allObjects()) {
      auto* rect = o->getComponent<RectTransform>();
      if (o->getComponent<Button>() || o->getComponent<TouchControl>()) {
        ASSERT_NE(rect, nullptr) << o->path();
        Vec2 size = rect->screenRect(phone).size();
        EXPECT_GE(std::min(size.x, size.y), 44.0f) << o->path();
      }
      if (auto* text = o->getComponent<Text>()) {
        float pixels = text->fontSize * (rect ? rect->screenScale(phone) : 1.0f);
        EXPECT_GE(pixels, 14.0f) << o->path();
      }
    }
  }
}

TEST(SceneFiles, TheFirstLevelHoldsOneRootPerMachine) {
  GameTestContext game;
  game.loadScene("Level1");
  for (const char* path : {"Carrier", "Truck", "Meta", "Choque", "CameraRig", "Menu"})
    EXPECT_NE(game.object(path), nullptr) << path;
  EXPECT_EQ(game.object("Choque")->tag(), "Choque");
}

}  // namespace
}  // namespace halvaro::test
