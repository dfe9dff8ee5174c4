/*
 * Draws text, rectangles and textures through the HUD and checks the result in pixels read back
 * from the screen. Most tests queue items on the shared renderer's HUD, call draw with a sky-only
 * frame, and look for magenta, which the background does not contain. The glyph test draws nothing
 * and instead inspects the texture coordinates the font library lays out. Since draw renders
 * whatever the batch holds, items must be queued before it, and their order decides what lies on
 * top.
 */
#include <algorithm>

#include "RenderFixture.h"

namespace halvaro::render::test {
namespace {

class HudTest : public RenderFixture {
 protected:
  // Only sky behind the HUD: nothing magenta anywhere but what the HUD draws.
  static Frame skyOnly() {
    Frame f;
    f.ground.enabled = false;
    // The view direction is (0, 29, 10), about 71 degrees above the horizon, and the ground is
    // switched off as well.
    f.camera = lookAt({0, 1, 0}, {0, 30, 10});
    return f;
  }
  static bool magenta(const ImageData& img, int x, int y) {
    const glm::u8vec4 p = img.at(x, y);
    // The thresholds are loose so that text edges partly blended with the sky still count as
    // magenta.
    return p.x > 150 && p.z > 150 && p.y < 90;
  }
};

TEST_F(HudTest, TextIsDrawnInsideItsRectangleAndReadableOnPhoneAndDesktopScreens) {
  struct Case {
    glm::ivec2 screen;
    float size;  // pixels
  };
  for (const Case& c : {Case{{800, 400}, 14}, Case{{1920, 1080}, 32}}) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    // The rectangle grows with the font: size 14 gives 280 x 28 pixels and size 32 gives 640 x 64.
    const PixelRect r{40, 40, 20 * c.size, 2 * c.size};
    TextStyle style;
    style.size = c.size;
    style.color = {1, 0, 1, 1};
    style.valign = TextVAlign::Middle;
    renderer().hud().text(r, "HALVARO 42 km/h", style);
    const ImageData img = draw(skyOnly(), c.screen);

    // These starting values make an empty result fail: with no pixel found, bottom - top + 1 is
    // minus the image height.
    int inside = 0, outside = 0, top = img.height, bottom = -1;
    // The search runs past the rectangle's right and bottom edges and starts at the screen's
    // corner, so text spilling over any side is counted as outside.
    for (int y = 0; y < 4 * c.size + 60; ++y)
      for (int x = 0; x < r.x + r.width + 40; ++x) {
        if (!magenta(img, x, y)) continue;
        if (r.contains({x + 0.5f, y + 0.5f})) {
          ++inside;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        } else {
          ++outside;
        }
      }
    EXPECT_GT(inside, 20 * c.size) << "too few text pixels";
    EXPECT_EQ(outside, 0) << "text pixels outside its rectangle";
    EXPECT_GE(bottom - top + 1, 0.65f * c.size) << "capitals should stand about 0.7 of the font size";
  }
}

// Atlases are cut to the rows their glyphs use: every glyph of every size, regular and
// bold, must still lie inside its texture, and no two glyphs may share texels.
TEST_F(HudTest, EveryGlyphLiesInsideItsAtlasAtSmallAndLargeSizes) {
  // Twelve ASCII characters, then five of two UTF-8 bytes and five of three, make the 22 glyphs
  // expected below. No character repeats; a repeated one could rightly share its texels and would
  // fail the overlap check.
  const std::string all = "AaQqgjy_|@W%\xc3\x91\xc3\xb1\xc3\x89\xc2\xbf\xc2\xa1\xe2\x80\xa6\xe2\x86\x90\xe2\x96\xb2\xe2\x97\x8f\xe2\x98\x85";
  FontLibrary& fonts = renderer().fonts();
  for (float size : {6.0f, 13.0f, 29.0f, 42.0f, 120.0f, 200.0f})
    for (bool bold : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (bold ? " bold" : " regular"));
      std::vector<GlyphQuad> quads;
      fonts.layoutLine(all, size, bold, {0, 0}, &quads);
      ASSERT_EQ(quads.size(), 22u);
      for (size_t i = 0; i < quads.size(); ++i) {
        const GlyphQuad& q = quads[i];
        EXPECT_TRUE(q.uvMin.x >= 0 && q.uvMin.y >= 0 && q.uvMax.x <= 1 && q.uvMax.y <= 1) << "glyph " << i;
        EXPECT_TRUE(q.uvMax.x > q.uvMin.x && q.uvMax.y > q.uvMin.y) << "glyph " << i;
        // Comparing only with earlier glyphs visits each pair once. Two rectangles are apart if
        // one ends before the other begins on either axis, and touching edges are allowed.
        for (size_t j = 0; j < i; ++j) {
          const GlyphQuad& o = quads[j];
          const bool apart = q.uvMax.x <= o.uvMin.x || o.uvMax.x <= q.uvMin.x || q.uvMax.y <= o.uvMin.y ||
                             o.uvMax.y <= q.uvMin.y;
          EXPECT_TRUE(apart) << "glyphs " << j << " and " << i << " overlap in the atlas";
        }
      }
    }
}

// A texture's pixels replaced at the same size keep its storage; at another size they
// take new storage: either way the HUD shows the new pixels.
TEST_F(HudTest, ReplacedTexturePixelsShowAtTheSameAndAtAnotherSize) {
  auto solid = [](int w, int h, glm::u8vec4 c) {
    ImageData img{w, h, {}};
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {c.x, c.y, c.z, c.w});
    return img;
  };
  TextureStore& textures = renderer().textures();
  const TextureId id = textures.create(solid(4, 4, {255, 0, 0, 255}), {});
  struct Case {
    glm::ivec2 size;
    glm::u8vec4 color;
  };
  // The steps keep size and colour, change only the colour, grow to a non-square size, then
  // shrink, all on one texture id.
  for (const Case& c : {Case{{4, 4}, {255, 0, 0, 255}}, Case{{4, 4}, {0, 255, 0, 255}}, Case{{16, 8}, {0, 0, 255, 255}},
                        Case{{2, 2}, {255, 255, 0, 255}}}) {
    SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
    textures.update(id, solid(c.size.x, c.size.y, c.color));
    EXPECT_EQ(textures.size(id), c.size);
    // The white tint leaves the texture's colour as it is, and the pixel read below is the centre
    // of this rectangle.
    renderer().hud().rect({100, 100, 200, 100}, {1, 1, 1, 1}, 0, id);
    const ImageData img = draw(skyOnly(), {640, 360});
    const glm::u8vec4 p = img.at(200, 150);
    EXPECT_NEAR(p.x, c.color.x, 2);
    EXPECT_NEAR(p.y, c.color.y, 2);
    EXPECT_NEAR(p.z, c.color.z, 2);
  }
  // The renderer outlives the test, so the texture would otherwise stay in its store for the tests
  // that follow.
  textures.destroy(id);
}

TEST_F(HudTest, RotatedImageCoversTheRotatedRectangle) {
  struct Case {
    float rotation;
    glm::ivec2 point;
    bool covered;
  };
  // A 200 x 40 bar centred on (400, 200).
  const Case cases[] = {
      {0, {320, 200}, true},   {0, {400, 120}, false},  {90, {400, 120}, true},  {90, {320, 200}, false},
      {90, {400, 200}, true},  {-90, {400, 285}, true}, {45, {450, 150}, true},  {45, {450, 250}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rotation " + std::to_string(c.rotation) + " at " + std::to_string(c.point.x) + "," +
                 std::to_string(c.point.y));
    renderer().hud().rect({300, 180, 200, 40}, {1, 0, 1, 1}, c.rotation);
    const ImageData img = draw(skyOnly(), {800, 400});
    EXPECT_EQ(magenta(img, c.point.x, c.point.y), c.covered);
  }
}

TEST_F(HudTest, RoundedRectangleLeavesItsCornersOpenAndLaterItemsDrawOnTop) {
  renderer().hud().roundedRect({100, 100, 200, 100}, 30, {1, 0, 1, 1});
  renderer().hud().rect({180, 130, 40, 40}, {0, 1, 0, 1});
  const ImageData img = draw(skyOnly(), {800, 400});
  // The corner's arc is centred on (130, 130) with radius 30. This pixel is about 38 away from
  // that centre, so it lies outside the arc.
  EXPECT_FALSE(magenta(img, 103, 103)) << "corner should be cut";
  EXPECT_TRUE(magenta(img, 150, 105)) << "top edge between the corners";
  EXPECT_TRUE(magenta(img, 130, 150));
  const glm::u8vec4 mid = img.at(200, 150);
  EXPECT_GT(mid.y, 200);
  EXPECT_LT(mid.x, 50);
}

}  // namespace
}  // namespace halvaro::render::test
