#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "engine/render/backend/ShadowMap.h"

namespace halvaro::render::test {
namespace {

class RendererTest : public RenderFixture {
 protected:
  MeshId box(glm::vec3 size) { return renderer().primitive({PrimitiveKind::Box, size}); }
  static glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1), p); }
  static int addMaterial(Frame& f, glm::vec4 colour) {
    Material m;
    m.baseColor = colour;
    f.materials.push_back(m);
    return static_cast<int>(f.materials.size()) - 1;
  }
  static MeshInstance instance(MeshId mesh, glm::vec3 p, int material = kMeshDefault) {
    MeshInstance i;
    i.mesh = mesh;
    i.model = at(p);
    i.materials[0] = material;
    return i;
  }
  // A dim scene so that lamps stand out.
  static Frame dusk() {
    Frame f;
    f.sun.intensity = 0.15f;
    f.sky.ambient = 0.2f;
    return f;
  }

  // A white box before the camera at dusk, for the lamp-choice tests to add lamps to.
  Frame boxAtDusk() {
    Frame f = dusk();
    f.camera = lookAt({0, 2, -5}, {0, 1, 0});
    const int white = addMaterial(f, {0.8f, 0.8f, 0.8f, 1});
    f.instances.push_back(instance(box({1, 1, 1}), {0, 1, 0}, white));
    return f;
  }
  // The box's face toward the camera, drawn with and without a bright red lamp beside
  // it, listed after the lamps `f` has.
  struct Face {
    glm::vec3 on, off;
  };
  Face withAndWithoutARedLampBeside(Frame f) {
    LightDesc red;
    red.position = {0, 1, -1.5f};
    red.range = 3;
    red.intensity = 4;
    red.color = {1, 0, 0};
    f.lights.push_back(red);
    const ImageData lit = draw(f);
    f.lights.back().enabled = false;
    const ImageData unlit = draw(f);
    const glm::vec2 face = project(f.camera, {0, 1, -0.5f});
    return {meanColor(lit, int(face.x), int(face.y)), meanColor(unlit, int(face.x), int(face.y))};
  }
};

TEST_F(RendererTest, KnownSceneHasObjectColoursWhereTheyBelongAndSkyAbove) {
  Frame f;
  f.camera = lookAt({0, 2, -6}, {0, 1, 0});
  const int red = addMaterial(f, {0.9f, 0.1f, 0.1f, 1});
  const int green = addMaterial(f, {0.1f, 0.8f, 0.15f, 1});
  f.instances.push_back(instance(box({2, 2, 2}), {0, 1, 0}, red));
  f.instances.push_back(instance(renderer().primitive({PrimitiveKind::Cylinder, {1, 2, 1}}), {3, 1, 1}, green));
  const ImageData img = draw(f);

  const glm::vec2 b = project(f.camera, {0, 1, -1});  // the box's face towards the camera
  const glm::vec3 boxColour = meanColor(img, int(b.x), int(b.y));
  EXPECT_GT(boxColour.x, 2 * boxColour.y) << "box pixel " << boxColour.x << "," << boxColour.y << "," << boxColour.z;
  EXPECT_GT(boxColour.x, 2 * boxColour.z);

  const glm::vec2 c = project(f.camera, {3, 1, 0.5f});
  const glm::vec3 cylColour = meanColor(img, int(c.x), int(c.y));
  EXPECT_GT(cylColour.y, 1.5f * cylColour.x);
  EXPECT_GT(cylColour.y, 1.5f * cylColour.z);

  const glm::vec3 sky = meanColor(img, kSize.x / 2, 3);
  EXPECT_GT(sky.z, sky.x + 20) << "sky should be blue";
  EXPECT_GT(luminance(sky), 100) << "sky should be bright";

  const glm::vec3 ground = meanColor(img, 20, kSize.y - 5);
  EXPECT_LT(std::abs(ground.x - ground.z), 60) << "ground should be a neutral gravel tone";
  EXPECT_LT(ground.z, sky.z - 30) << "ground should be darker than the sky";

  // The screenshot path: PNG written and read back unchanged.
  const std::string path = ::testing::TempDir() + "/render_known_scene.png";
  std::string error;
  ASSERT_TRUE(writePng(path, img, &error)) << error;
  ImageData back;
  ASSERT_TRUE(loadImage(path, &back, &error)) << error;
  ASSERT_EQ(back.width, img.width);
  EXPECT_EQ(back.rgba, img.rgba);
}

TEST_F(RendererTest, SunShadowFallsOnTheFarSideOfAPillar) {
  Frame f;
  f.sun.direction = glm::normalize(glm::vec3(1, -1, 0));  // light travels towards +x
  f.camera = lookAt({0, 12, -10}, {0, 0, 0});
  f.instances.push_back(instance(box({0.6f, 4, 0.6f}), {0, 2, 0}));
  const ImageData img = draw(f);
  const glm::vec2 shadowed = project(f.camera, {2.0f, 0, 0});
  const glm::vec2 lit = project(f.camera, {-2.0f, 0, 0});
  const float dark = luminance(meanColor(img, int(shadowed.x), int(shadowed.y)));
  const float bright = luminance(meanColor(img, int(lit.x), int(lit.y)));
  EXPECT_LT(dark, 0.75f * bright) << "shadow " << dark << " vs lit ground " << bright;
}

TEST_F(RendererTest, SpotLightBrightensTheGroundInFrontOfItOnlyWhileEnabled) {
  Frame f = dusk();
  f.camera = lookAt({0, 9, -7}, {0, 0, 5});
  LightDesc spot;
  spot.type = LightType::Spot;
  spot.position = {0, 1, 0};
  spot.direction = glm::normalize(glm::vec3(0, -0.35f, 1));
  spot.range = 15;
  spot.spotAngle = 40;
  spot.intensity = 3;
  f.lights.push_back(spot);
  const glm::vec2 front = project(f.camera, {0, 0, 5});
  const glm::vec2 behind = project(f.camera, {0, 0, -3});

  const ImageData on = draw(f);
  f.lights[0].enabled = false;
  const ImageData off = draw(f);

  const float frontOn = luminance(meanColor(on, int(front.x), int(front.y)));
  const float frontOff = luminance(meanColor(off, int(front.x), int(front.y)));
  EXPECT_GT(frontOn, frontOff + 30) << "lit " << frontOn << " dark " << frontOff;
  EXPECT_NEAR(luminance(meanColor(on, int(behind.x), int(behind.y))),
              luminance(meanColor(off, int(behind.x), int(behind.y))), 3)
      << "the cone must not reach behind the lamp";
}

TEST_F(RendererTest, SixteenPointLightsAtOnceEachLightTheirOwnPatch) {
  Frame f = dusk();
  f.camera = lookAt({0, 14, -4}, {0, 0, 2});
  for (int i = 0; i < 16; ++i) {
    LightDesc l;
    l.position = {-7.5f + i, 0.4f, 2};
    l.range = 0.9f;
    l.intensity = 4;
    l.color = {1, 0.6f, 0.2f};
    f.lights.push_back(l);
  }
  const ImageData img = draw(f);
  const glm::vec2 gap = project(f.camera, {0, 0, 5});
  const float dark = luminance(meanColor(img, int(gap.x), int(gap.y)));
  for (int i = 0; i < 16; ++i) {
    const glm::vec2 p = project(f.camera, {-7.5f + i, 0, 2});
    EXPECT_GT(luminance(meanColor(img, int(p.x), int(p.y), 1)), dark + 25) << "light " << i;
  }
}

// Far more lamps in view than one byte counts: the one beside the box, last in the
// list, is the one that lights it.
TEST_F(RendererTest, TheLastOfThreeHundredLampsInViewLightsWhatItReaches) {
  Frame f = boxAtDusk();
  for (int i = 0; i < 299; ++i) {  // small green lamps on the ground beyond the box
    LightDesc l;
    l.position = {-7.5f + (i % 20) * 0.8f, 0.1f, 8 + (i / 20) * 0.8f};
    l.range = 0.3f;
    l.color = {0, 1, 0};
    f.lights.push_back(l);
  }
  const auto [on, off] = withAndWithoutARedLampBeside(f);
  EXPECT_GT(on.x, off.x + 40) << "red " << on.x << " with the lamp, " << off.x << " without";
  EXPECT_GT(on.x, 2 * on.y);
}

// A draw takes the strongest and nearest lamps of all that reach it: a bright lamp beside
// the box, listed after a hundred faint ones that reach it too, still lights it.
TEST_F(RendererTest, TheStrongestLampLightsADrawThatAHundredFaintOnesReach) {
  Frame f = boxAtDusk();
  for (int i = 0; i < 100; ++i) {  // faint green lamps far beyond the box, reaching it
    LightDesc l;
    l.position = {-5.0f + (i % 10), 0.5f, 12 + (i / 10)};
    l.range = 30;
    l.intensity = 0.01f;
    l.color = {0, 1, 0};
    f.lights.push_back(l);
  }
  const auto [on, off] = withAndWithoutARedLampBeside(f);
  EXPECT_GT(on.x, off.x + 40) << "red " << on.x << " with the lamp, " << off.x << " without";
}

TEST_F(RendererTest, EmissionSwitchLightsAMaterialOnlyWhileOn) {
  Frame f = dusk();
  f.sun.intensity = 0;
  f.sky.ambient = 0.05f;
  f.camera = lookAt({0, 1, -4}, {0, 1, 0});
  Material lamp;
  lamp.baseColor = {0.2f, 0.2f, 0.2f, 1};
  lamp.emissionColor = {1, 0.1f, 0.05f};
  lamp.emissionEnabled = true;
  f.materials.push_back(lamp);
  f.instances.push_back(instance(box({1, 1, 1}), {0, 1, 0}, 0));
  const glm::vec2 p = project(f.camera, {0, 1, -0.5f});
  const glm::vec3 lit = meanColor(draw(f), int(p.x), int(p.y));
  f.materials[0].emissionEnabled = false;
  const glm::vec3 dark = meanColor(draw(f), int(p.x), int(p.y));
  EXPECT_GT(lit.x, 150);
  EXPECT_GT(lit.x, 3 * lit.y);
  EXPECT_LT(dark.x, 40);
}

TEST_F(RendererTest, PolylineAndDecalAreDrawnWhereTheyArePlaced) {
  Frame f;
  f.camera = lookAt({0, 6, -6}, {0, 0, 0});
  Material rope;
  rope.baseColor = {0.95f, 0.8f, 0.1f, 1};
  rope.unlit = true;
  f.materials.push_back(rope);
  Polyline line;
  line.points = {{-3, 1, 0}, {0, 1.5f, 0}, {3, 1, 0}};
  line.startWidth = 0.3f;
  line.endWidth = 0.1f;
  line.material = 0;
  f.polylines.push_back(line);
  Decal ring;
  ring.position = {0, 0, -2};
  ring.size = {2, 2};
  ring.shape = DecalShape::Ring;
  ring.color = {0.1f, 0.9f, 0.2f, 1};
  ring.emissive = true;
  f.decals.push_back(ring);
  const ImageData img = draw(f);

  const glm::vec2 onLine = project(f.camera, {-1.5f, 1.25f, 0});
  const glm::vec3 lc = meanColor(img, int(onLine.x), int(onLine.y), 1);
  EXPECT_GT(lc.x, 200);
  EXPECT_LT(lc.z, 80);
  const glm::vec2 onRing = project(f.camera, {0.88f, 0, -2});
  const glm::vec3 rc = meanColor(img, int(onRing.x), int(onRing.y), 0);
  EXPECT_GT(rc.y, 180);
  EXPECT_LT(rc.x, 80);
  const glm::vec2 centre = project(f.camera, {0, 0, -2});
  EXPECT_LT(meanColor(img, int(centre.x), int(centre.y)).y, 180) << "a ring leaves its middle unpainted";
}

// Faces turned away from the camera are left out before GL sees them; what the camera
// can see must all stay: a face seen only because it stands off to the side (turned
// away from the view's direction, not from the eye), and the second part of a mesh of
// two, whose triangles start past the first part's vertices.
TEST_F(RendererTest, FacesTheCameraSeesAreDrawnWhereverTheyStandAndInEveryPartOfAMesh) {
  Frame f;
  f.camera = lookAt({0, 1.5f, 0}, {0, 1.5f, 1});  // along +z
  // A long box off to the left, turned so that its right face points 10 degrees past the
  // view's side: the eye still sees that face, at 14 degrees.
  const int green = addMaterial(f, {0.1f, 0.8f, 0.15f, 1});
  MeshInstance side = instance(box({1, 3, 4}), {-4, 1.5f, 9}, green);
  side.model = glm::rotate(side.model, glm::radians(-10.0f), {0, 1, 0});
  f.instances.push_back(side);
  // One mesh of a red and a blue box, side by side ahead.
  MeshData pair = makePrimitive({PrimitiveKind::Box, {1, 1, 1}});
  pair.submeshes = {{0, static_cast<uint32_t>(pair.indices.size()), {}, -1}};
  pair.submeshes[0].material.baseColor = {0.9f, 0.1f, 0.1f, 1};
  MeshData blue = pair;
  blue.submeshes[0].material.baseColor = {0.1f, 0.2f, 0.9f, 1};
  pair.append(blue, glm::translate(glm::mat4(1), {1.5f, 0, 0}));
  f.instances.push_back(instance(renderer().createMesh(pair), {0.5f, 1.5f, 6}));
  const ImageData img = draw(f);

  const glm::vec3 sideFace = glm::vec3(side.model * glm::vec4(0.5f, 0, 0, 1));
  const glm::vec2 s = project(f.camera, sideFace);
  const glm::vec3 g = meanColor(img, int(s.x), int(s.y), 1);
  EXPECT_GT(g.y, 1.5f * g.x) << "the side face at " << s.x << "," << s.y << ": " << g.x << "," << g.y << "," << g.z;
  EXPECT_GT(g.y, 1.5f * g.z);
  const glm::vec2 r = project(f.camera, {0.5f, 1.5f, 5.5f}), b = project(f.camera, {2.0f, 1.5f, 5.5f});
  const glm::vec3 red = meanColor(img, int(r.x), int(r.y)), bl = meanColor(img, int(b.x), int(b.y));
  EXPECT_GT(red.x, 2 * red.z) << "the first part is red";
  EXPECT_GT(bl.z, 2 * bl.x) << "the second part is blue";
}

// Parts that each bring their own copy of one look are drawn together, as parts that
// share one material are; a part of another colour keeps its own draw and its colour.
TEST_F(RendererTest, PartsOfEqualLooksShareADrawAndOthersKeepTheirColour) {
  auto row = [&](bool ownCopies, glm::vec4 last) {
    Frame f;
    f.camera = lookAt({0, 3, -8}, {0, 0.5f, 0});
    const int shared = addMaterial(f, {0.2f, 0.3f, 0.9f, 1});
    for (int i = 0; i < 8; ++i)
      f.instances.push_back(instance(box({0.6f, 1, 0.6f}), {-3.5f + i, 0.5f, 0}, ownCopies ? addMaterial(f, {0.2f, 0.3f, 0.9f, 1}) : shared));
    f.instances.back().materials[0] = addMaterial(f, last);
    const ImageData img = draw(f);
    const glm::vec2 p = project(f.camera, {3.5f, 0.5f, -0.3f});
    return std::make_pair(renderer().stats().drawCalls, meanColor(img, int(p.x), int(p.y), 1));
  };
  const glm::vec4 blue{0.2f, 0.3f, 0.9f, 1}, red{0.9f, 0.1f, 0.1f, 1};
  const auto [sharedDraws, sharedColour] = row(false, blue);
  const auto [copiedDraws, copiedColour] = row(true, blue);
  EXPECT_EQ(copiedDraws, sharedDraws);
  EXPECT_EQ(copiedColour, sharedColour);
  const auto [redDraws, redColour] = row(true, red);
  EXPECT_EQ(redDraws, sharedDraws + 1);
  EXPECT_GT(redColour.x, 2 * redColour.z) << "the last part is red";
  EXPECT_GT(sharedColour.z, 2 * sharedColour.x) << "the last part is blue";
}

// About one shadow texel per pixel across the screen's larger side, never past the
// renderer's setting; a plain function of sizes, so no context.
TEST(ShadowMapSide, FollowsTheScreenUpToTheSetting) {
  struct Case {
    glm::ivec2 screen;
    int largest, side;
  } cases[] = {
      {{1280, 720}, 2048, 1024}, {{1920, 1080}, 2048, 2048}, {{720, 1280}, 2048, 1024},
      {{800, 400}, 2048, 1024},  {{320, 180}, 2048, 1024},   {{320, 180}, 512, 512},
      {{3840, 2160}, 2048, 2048}, {{1920, 1080}, 1024, 1024}, {{3840, 2160}, 3000, 2048},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShadowMap::sideFor(c.screen, c.largest), c.side) << c.screen.x << "x" << c.screen.y << " at most " << c.largest;
}

// Refused before any GPU work, so this needs no context.
TEST(RendererSettingsCheck, SettingsARendererCannotUseAreRefusedWithTheFieldNamed) {
  struct Case {
    const char* field;
    void (*spoil)(RendererSettings&);
  } cases[] = {
      {"shadowMapSize", [](RendererSettings& s) { s.shadowMapSize = 0; }},
      {"shadowDistance", [](RendererSettings& s) { s.shadowDistance = -5; }},
      {"exposure", [](RendererSettings& s) { s.exposure = 0; }},
      {"font", [](RendererSettings& s) { s.font.clear(); }},
  };
  EXPECT_EQ(validate(RendererSettings{}), "");
  for (const Case& c : cases) {
    RendererSettings s;
    c.spoil(s);
    std::string error;
    EXPECT_EQ(Renderer::create(s, &error), nullptr) << c.field;
    EXPECT_NE(error.find(std::string("RendererSettings: ") + c.field), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace halvaro::render::test
