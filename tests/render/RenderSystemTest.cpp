/*
 * Loads small JSON scenes through the shared fixture, steps them with frame() or builds one frame
 * directly, then checks the result in two ways: the data in lastFrame() and the pixels read back
 * from the context. Probe components in the scene count GUI clicks and tie a rope to a moving
 * object. A test has to load first, leave if the load was skipped, and make a frame before it
 * looks at lastFrame() or the image. Object names and positions in the scene text are repeated in
 * the checks, so the two must change together.
 */
#include <algorithm>

#include "SceneFixture.h"

namespace halvaro::test {
namespace {

using Mode = RenderHostSettings::Mode;
using render::ImageData;

// Draws a button with the immediate-mode GUI and counts its clicks.
class GuiProbe : public Component {
 public:
  int clicks = 0;
  // Starts inside the slider's range of 50 to 150. It is a member because the slider is given its
  // address on every GUI pass.
  float value = 75;
  void onGui() override {
    render::GuiLayer* gui = scene().system<RenderSystem>()->gui();
    if (!gui) return;
    gui->label({25, 25, 150, 50}, "Camera Top Limit");
    gui->slider({250, 30, 100, 20}, &value, 50, 150);
    // Read as x, y, width and height, this spans 220 to 295 across and 25 to 75 down, so the click
    // test's pointer at (257, 50) is in its middle. Moving the button means moving that pointer
    // too.
    if (gui->button({220, 25, 75, 50}, "Sphere\nOrbit")) ++clicks;
  }
  // Empty because the scene text sets no field of the probe, only its type.
  static void describe(ClassInfo<GuiProbe>&) {}
};

// A red crate in front of the camera, a lamp box with a shared material, a sun, a
// headlight and a mover.
const char* kYard = R"({ "objects": [
  { "name": "Materials", "components": [
    { "type": "Material", "color": [50, 50, 50, 255], "emissionColor": [255, 30, 10, 255], "emission": false } ] },
  { "name": "Cam", "tag": "MainCamera", "position": [0, 2, -6], "rotation": [10, 0, 0],
    "components": [ { "type": "Camera", "fieldOfView": 60 } ] },
  { "name": "Sun", "rotation": [50, -30, 0], "components": [ { "type": "Light", "kind": "directional" } ] },
  { "name": "Crate", "position": [-1.5, 1, 0],
    "components": [ { "type": "MeshRenderer", "primitive": "box", "size": [2, 2, 2], "color": [230, 30, 30, 255] } ] },
  { "name": "Lamp", "position": [2, 1, -1],
    "components": [ { "type": "MeshRenderer", "primitive": "box", "size": [1, 1, 1], "material": "Materials" } ] },
  { "name": "Headlight", "position": [0, 1, -2],
    "components": [ { "type": "Light", "kind": "spot", "range": 15, "spotAngle": 40, "intensity": 2 } ] },
  { "name": "Mover", "position": [-50, 0, 40],
    "components": [ { "type": "MeshRenderer", "size": [0.5, 0.5, 0.5] }, { "type": "FixedMover" } ] },
  { "name": "Probe", "components": [ { "type": "GuiProbe" } ] },
  { "name": "Post", "position": [-45, 0, 40], "components": [ { "type": "LineRenderer" }, { "type": "RopeProbe" } ] } ],
  "render": { "sky": { "fogDistance": 500 }, "ground": { "texture": "concrete" } } })";

// A rope from the mover to a fixed post, set each frame from the two objects.
class RopeProbe : public Component {
 public:
  void onUpdate(float) override {
    // The probe must share its object with a LineRenderer, as Post does in the yard.
    auto* line = object().getComponent<LineRenderer>();
    // The order matters: the rope test expects point 0 at the mover and point 1 at this object.
    // Passing objects rather than positions lets the ends follow the poses the objects are drawn
    // at.
    line->setPositionsAt({scene().find("Mover"), &object()});
  }
  static void describe(ClassInfo<RopeProbe>&) {}
};

class RenderSystemTest : public SceneFixture {
 protected:
  // Loads the yard, with `extra` put into its render settings. A failure or skip in here returns
  // only from this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE and then test
  // IsSkipped().
  void loadYard(Mode mode = Mode::Headless, const std::string& extra = "", bool startInBackground = false) {
    // The types must be known before the text that names them is loaded. Some tests load the yard
    // twice with one registry, hence the check before adding.
    if (!registry_.find("GuiProbe")) registry_.add<GuiProbe>("GuiProbe");
    if (!registry_.find("RopeProbe")) registry_.add<RopeProbe>("RopeProbe");
    std::string text = kYard;
    // The searched text is 11 characters long, so `extra` lands just after the opening brace. It
    // goes in before "sky", which is why a comma follows it.
    if (!extra.empty()) text.replace(text.rfind("\"render\": {") + 11, 0, extra + ", ");
    ASSERT_NO_FATAL_FAILURE(load(text, mode, {320, 180}, startInBackground));
    if (host_ && host_->hasGpu()) host_->setDrawEveryFrame(true);
  }
  // Gives the red, green and blue bytes where a world point falls on the screen. The image must
  // come from the last frame, whose camera is used here. Depth is not compared, so a nearer object
  // covering the point gives its own colour.
  glm::vec3 pixelAt(const render::ImageData& img, glm::vec3 world) {
    const render::CameraView& cam = render().lastFrame().camera;
    const glm::mat4 vp = render::Renderer::projectionMatrix(cam, float(img.width) / img.height) * render::Renderer::viewMatrix(cam);
    const glm::vec4 c = vp * glm::vec4(world, 1);
    // Dividing by w gives -1 to 1, which is scaled to pixels: 0 becomes column 160 of 320. The y
    // sign is turned because image rows count down from the top, so +1 is row 0.
    const int x = int((c.x / c.w * 0.5f + 0.5f) * img.width), y = int((0.5f - c.y / c.w * 0.5f) * img.height);
    // A point exactly on the right edge gives column 320, one past the last, so the result is
    // clamped. Points off the screen read the nearest edge pixel.
    const glm::u8vec4 p = img.at(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
    return {p.x, p.y, p.z};
  }
  // Instances are matched by distance because the search has no name to go by. This holds while
  // the object is nearer its own drawn pose than to any other mesh, as the mover is, some 40 m
  // from the crate and lamp. With no instances the result is 0.
  float drawnX(const std::string& name) {
    const Mat4 m = scene().find(name)->localToWorld();
    // The instance of that object: the one nearest its true pose.
    float best = 1e9f, x = 0;
    for (const render::MeshInstance& i : render().lastFrame().instances)
      if (float d = glm::length(Vec3(i.model[3]) - Vec3(m[3])); d < best) best = d, x = i.model[3].x;
    return x;
  }
};

TEST_F(RenderSystemTest, SceneIsDrawnFromItsMainCameraWithItsMaterials) {
  ASSERT_NO_FATAL_FAILURE(loadYard());
  if (IsSkipped()) return;
  frame();
  const ImageData img = host_->context()->readPixels();
  // The crate is 2 m deep around z = 0, so its face toward the camera is at z = -1. The lamp's, 1
  // m deep around z = -1, is at -1.5.
  const glm::vec3 crate = pixelAt(img, {-1.5f, 1, -1});
  EXPECT_GT(crate.x, 2 * crate.y) << "the crate's face is red";
  const glm::vec3 lamp = pixelAt(img, {2, 1, -1.5f});
  EXPECT_LT(lamp.x, 90) << "the lamp starts dark";
  // This point is 10 m above the eye and 66 m ahead, about 8.6 degrees above eye level.
  EXPECT_GT(pixelAt(img, {0, 12, 60}).z, 150) << "sky above the horizon";
  // The world's +x is the camera's right: the crate (x < 0) shows on the left half.
  int redLeft = 0, redRight = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // A pixel counts as red only if it beats twice the green and twice the blue by 40, which
      // leaves out dark pixels: (50, 5, 5) needs more than 50 and fails.
      const glm::u8vec4 p = img.at(x, y);
      if (p.x > 2 * p.y + 40 && p.x > 2 * p.z + 40) (x < img.width / 2 ? redLeft : redRight)++;
    }
  EXPECT_GT(redLeft, 200);
  EXPECT_LT(redRight, redLeft / 10);
  std::string error;
  EXPECT_EQ(host_->renderer()->takeGlErrors(&error), 0) << error;
}

// The scene loads while its display is made on a start-up thread: once taken over, it
// draws the same frames, GUI included, as a display made before the scene.
TEST_F(RenderSystemTest, ASceneLoadedWhileItsDisplayStartsIsDrawnAsOnAReadyOne) {
  ImageData shots[2];
  // The flag also picks the slot: 0 for the ready display, 1 for the one started in the
  // background.
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "display started in the background" : "display made at once");
    ASSERT_NO_FATAL_FAILURE(loadYard(Mode::Headless, "", background));
    if (IsSkipped()) return;
    // Both runs must take the same number of frames, since the mover and its rope change place
    // from frame to frame and the images are compared exactly.
    frame();
    frame();
    shots[background] = host_->context()->readPixels();
    std::string error;
    EXPECT_EQ(host_->renderer()->takeGlErrors(&error), 0) << error;
  }
  EXPECT_TRUE(shots[0].rgba == shots[1].rgba);
}

TEST_F(RenderSystemTest, LampsFollowTheirEnabledFlagAndTheEmissionKeyword) {
  ASSERT_NO_FATAL_FAILURE(loadYard());
  if (IsSkipped()) return;
  frame();
  // The yard has two lights, but the directional one goes to `sun`, leaving the headlight alone in
  // this list.
  EXPECT_EQ(render().lastFrame().lights.size(), 1u);
  EXPECT_GT(render().lastFrame().sun.intensity, 2) << "the directional light is the sun";
  component<Light>("Headlight")->setEnabled(false);
  frame();
  EXPECT_TRUE(render().lastFrame().lights.empty());
  // Enabled again first, so that the next check depends on the object's active flag alone.
  component<Light>("Headlight")->setEnabled(true);
  scene().find("Headlight")->setActive(false);
  frame();
  EXPECT_TRUE(render().lastFrame().lights.empty());

  // The lamp box uses this material by name, so switching the keyword here changes the box. The
  // headlight's object is still inactive and adds no light to these pixels.
  component<Material>("Materials")->EnableKeyword("_EMISSION");
  frame();
  const glm::vec3 lit = pixelAt(host_->context()->readPixels(), {2, 1, -1.5f});
  EXPECT_GT(lit.x, 180);
  EXPECT_GT(lit.x, 2 * lit.y);
  component<Material>("Materials")->DisableKeyword("_EMISSION");
  frame();
  const glm::vec3 unlit = pixelAt(host_->context()->readPixels(), {2, 1, -1.5f});
  EXPECT_LT(unlit.x, lit.x / 2) << "switched off again, the glass no longer glows";
}

TEST_F(RenderSystemTest, BodiesMovedInFixedStepsAreDrawnMovingSmoothly) {
  for (bool interpolate : {true, false}) {
    SCOPED_TRACE(interpolate ? "interpolated" : "as stepped");
    ASSERT_NO_FATAL_FAILURE(loadYard(Mode::Headless, interpolate ? "" : "\"interpolate\": false"));
    if (IsSkipped()) return;
    std::vector<float> xs;
    for (int i = 0; i < 14; ++i) {
      frame();
      xs.push_back(drawnX("Mover"));
    }
    // 50 steps of 1 m a second, drawn at 60 frames a second: 0.83 m a frame.
    int uneven = 0;
    // Counts the frame-to-frame moves that are more than 0.1 m off 0.83 m, leaving out the first
    // two. Without interpolation a move of 1 m is off by 0.17 and one of 0 by 0.83, so all 11
    // moves checked would count.
    for (size_t i = 3; i < xs.size(); ++i) uneven += std::abs(xs[i] - xs[i - 1] - 50 / 60.0f) > 0.1f;
    if (interpolate) EXPECT_EQ(uneven, 0);
    else EXPECT_GT(uneven, 5) << "steps of 0 or 1 m";
  }
}

TEST_F(RenderSystemTest, RopeEndsOnMovingObjectsAreDrawnWhereTheObjectsAreDrawn) {
  ASSERT_NO_FATAL_FAILURE(loadYard());
  if (IsSkipped()) return;
  for (int i = 0; i < 14; ++i) {
    frame();
    const render::Frame& f = render().lastFrame();
    ASSERT_EQ(f.polylines.size(), 1u);
    const std::vector<Vec3>& rope = f.polylines[0].points;
    ASSERT_EQ(rope.size(), 2u);
    // Compared with the drawn box, not its true pose: between fixed steps of 1 m the two can
    // differ by far more than this tolerance.
    EXPECT_NEAR(rope[0].x, drawnX("Mover"), 1e-4f) << "frame " << i << ": the rope meets the moving box";
    EXPECT_NEAR(glm::length(rope[1] - Vec3(-45, 0, 40)), 0, 1e-4f);
  }
}

// Drawn or not, the GUI's button clicks and holds the pointer while it is over it; once
// no component draws any GUI, the pointer is the camera's again.
TEST_F(RenderSystemTest, GuiButtonClicksAndTakesThePointerWithoutGlErrors) {
  for (Mode mode : {Mode::Headless, Mode::Off}) {
    SCOPED_TRACE(mode == Mode::Off ? "not drawn" : "drawn");
    ASSERT_NO_FATAL_FAILURE(loadYard(mode));
    if (IsSkipped()) return;
    const glm::vec2 over{257, 50};
    const auto mouse = keyFromName("Mouse0");
    auto at = [&](bool down) {
      // The GUI measures y from the top and the raw pointer from the bottom, so 50 becomes 130 in
      // a view 180 high.
      engine().input().raw().pointer = Vec2(over.x, 180 - over.y);
      engine().input().raw().keys[mouse->code] = down;
      frame();
    };
    // The pointer rests over the button before the press, and the frame after the release must not
    // count the click again.
    at(false);
    at(false);
    at(true);
    at(false);
    at(false);
    EXPECT_EQ(component<GuiProbe>("Probe")->clicks, 1);
    EXPECT_TRUE(engine().input().pointerTakenByUi) << "the pointer over a GUI widget is not the camera's";
    // The pointer stays where it was, so only the missing GUI can free it.
    component<GuiProbe>("Probe")->setEnabled(false);
    at(false);
    at(false);
    EXPECT_FALSE(engine().input().pointerTakenByUi) << "no GUI is drawn under the pointer now";
    if (mode == Mode::Headless) {
      std::string error;
      EXPECT_EQ(host_->renderer()->takeGlErrors(&error), 0) << error;
    }
  }
}

TEST_F(RenderSystemTest, AMeshRenderersOwnLookIsDrawnLikeTheSameMaterial) {
  // Every look value, none at its default, on a shared Material (drawn by two renderers)
  // and as a renderer's own.
  const std::string look = R"("color": [10, 20, 30, 128], "roughness": 0.25, "metalness": 0.75, "uvScale": [2, 3],
      "emissionColor": [255, 0, 0, 255], "emissionIntensity": 3, "emission": true, "doubleSided": true, "unlit": true)";
  ASSERT_NO_FATAL_FAILURE(load(R"({ "objects": [
    { "name": "Look", "components": [ { "type": "Material", )" + look + R"( } ] },
    { "name": "Shared", "components": [ { "type": "MeshRenderer", "material": "Look" } ] },
    { "name": "Own", "components": [ { "type": "MeshRenderer", )" + look + R"( } ] },
    { "name": "AlsoShared", "components": [ { "type": "MeshRenderer", "material": "Look" } ] } ] })"));
  render().buildFrame();
  const render::Frame& f = render().lastFrame();
  // The indices below rely on instances following the order of the objects: 0 is Shared, 1 is Own,
  // 2 is AlsoShared. Look has no mesh and adds none.
  ASSERT_EQ(f.instances.size(), 3u);
  EXPECT_EQ(f.instances[2].materials[0], f.instances[0].materials[0]) << "a shared material is in the frame once";
  EXPECT_NE(f.instances[1].materials[0], f.instances[0].materials[0]);
  const render::Material& shared = f.materials.at(f.instances[0].materials[0]);
  const render::Material& own = f.materials.at(f.instances[1].materials[0]);
  for (const render::Material* m : {&shared, &own}) {
    SCOPED_TRACE(m == &own ? "own look" : "shared material");
    // Colour bytes reach the frame as fractions of 255, so an alpha of 128 becomes about 0.502.
    EXPECT_EQ(m->baseColor, glm::vec4(10, 20, 30, 128) / 255.0f);
    EXPECT_EQ(m->roughness, 0.25f);
    EXPECT_EQ(m->metalness, 0.75f);
    EXPECT_EQ(m->uvScale, glm::vec2(2, 3));
    EXPECT_EQ(m->emissionColor, glm::vec3(3, 0, 0)) << "the emission colour times its intensity";
    EXPECT_TRUE(m->emissionEnabled);
    EXPECT_TRUE(m->doubleSided);
    EXPECT_TRUE(m->unlit);
  }
}

// Each kind of drawable reaches the frame where its object is, and none on an inactive
// object does.
TEST_F(RenderSystemTest, EveryKindOfDrawableIsInTheFrameWhileActive) {
  // The same parts go on both objects, so a count of one for each kind means the hidden copy was
  // left out, and the position shows that the right one stayed.
  const char* parts = R"({ "type": "MeshRenderer" }, { "type": "Light", "kind": "point" },
      { "type": "LineRenderer", "positions": [[0, 0, 0], [0, 1, 0]], "material": "Look" }, { "type": "Decal" })";
  ASSERT_NO_FATAL_FAILURE(load(std::string(R"({ "objects": [
    { "name": "Look", "components": [ { "type": "Material", "color": [1, 2, 3, 255] } ] },
    { "name": "Shown", "position": [3, 0, 4], "components": [ )") + parts + R"( ] },
    { "name": "Hidden", "active": false, "components": [ )" + parts + R"( ] } ] })"));
  render().buildFrame();
  const render::Frame& f = render().lastFrame();
  const glm::vec3 at(3, 0, 4);
  ASSERT_EQ(f.instances.size(), 1u);
  EXPECT_EQ(glm::vec3(f.instances[0].model[3]), at);
  ASSERT_EQ(f.lights.size(), 1u);
  EXPECT_EQ(f.lights[0].position, at);
  ASSERT_EQ(f.polylines.size(), 1u);
  // Stops the test before a negative index is used to look up the material.
  ASSERT_GE(f.polylines[0].material, 0);
  EXPECT_EQ(f.materials.at(f.polylines[0].material).baseColor, glm::vec4(1, 2, 3, 255) / 255.0f);
  ASSERT_EQ(f.decals.size(), 1u);
  EXPECT_EQ(f.decals[0].position, at);
}

TEST_F(RenderSystemTest, BadAssetNamesStopTheSceneNamingFileObjectAndField) {
  struct Case {
    const char* component;
    const char* named;
  };
  const Case cases[] = {
      {R"({ "type": "MeshRenderer", "texture": "no_such_texture.png" })", "texture"},
      {R"({ "type": "MeshRenderer", "model": "models/missing.gltf" })", "model"},
      {R"({ "type": "MeshRenderer", "primitive": "pyramid" })", "primitive"},
      {R"({ "type": "Light", "kind": "laser" })", "kind"},
      {R"({ "type": "Decal", "texture": "nowhere.png" })", "texture"},
  };
  // An empty scene starts the engine, which then takes each broken text in turn.
  ASSERT_NO_FATAL_FAILURE(load(R"({ "objects": [] })"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    std::string error;
    const std::string text = std::string(R"({ "objects": [ { "name": "Thing", "components": [ )") + c.component + " ] } ] }";
    EXPECT_FALSE(engine().loadSceneText("Broken.json", text, &error));
    // The message must name the file, the object and the field, so that an author can find the bad
    // value from it alone.
    for (const char* part : {"Broken.json", "Thing", c.named}) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
  std::string error;
  // A colour with two numbers. Render settings belong to no object, so the field is looked for by
  // its path inside the block.
  EXPECT_FALSE(engine().loadSceneText("Broken.json", R"({ "objects": [], "render": { "sky": { "zenith": [1, 2] } } })", &error));
  EXPECT_NE(error.find("sky.zenith"), std::string::npos) << error;
}

}  // namespace
}  // namespace halvaro::test
