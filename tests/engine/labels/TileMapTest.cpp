/*
 * Loads small tile maps from fixture files and checks the parsed layers, tile ids, flip flags and
 * tile rectangles, then draws one map and samples a pixel in each cell. The plainly stored map
 * serves as the reference: its cells are checked against literal values first, and the compressed
 * variants are then compared with it cell by cell. Cells count rows from the top while node
 * positions count from the bottom, so several expectations turn y over.
 */
#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TMXLayer.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;
using labeltest::fixture;

TEST(TileMap, ReadsLayersTilesAndProperties) {
  TestHarness harness;
  TMXTiledMap* map = TMXTiledMap::create(fixture("map.tmx"));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getMapSize(), Size(3, 2));
  EXPECT_EQ(map->getTileSize(), Size(16, 16));
  EXPECT_EQ(map->getContentSize(), Size(48, 32));
  EXPECT_EQ(map->getProperty("theme"), "kitchen");
  ASSERT_EQ(map->getChildrenCount(), 3u);
  TMXLayer* floor = map->getLayer("floor");
  TMXLayer* packed = map->getLayer("packed");
  // The layers are dereferenced below, so a missing one has to end the test here.
  ASSERT_TRUE(floor && packed && map->getLayer("top"));
  EXPECT_EQ(map->getLayer("nothing"), nullptr);
  EXPECT_EQ(map->getChildren()[0], floor);
  EXPECT_EQ(floor->getName(), "floor");
  // The last two cells lie outside the three columns and read as empty, like a real cell with id
  // 0. The flipped cell reports the plain id 1, with the flip returned apart from it.
  const struct {
    Vec2 cell;
    uint32_t gid;
    uint32_t flags;
  } cells[] = {{{0, 0}, 1, 0}, {{1, 0}, 2, 0}, {{2, 0}, 0, 0}, {{1, 1}, 1, TMXLayer::FLIPPED_HORIZONTALLY},
               {{2, 1}, 1, 0}, {{3, 0}, 0, 0}, {{-1, 0}, 0, 0}};
  for (const auto& c : cells) {
    SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
    // Starts at a value no row expects, so a lookup that leaves the flags unwritten fails, even
    // for an empty or outside cell.
    uint32_t flags = 99;
    EXPECT_EQ(floor->getTileGIDAt(c.cell, &flags), c.gid);
    EXPECT_EQ(flags, c.flags);
  }
  // Base64 data reads the same ids; the layer's opacity and visibility come from the file.
  EXPECT_EQ(packed->getTileGIDAt(Vec2(0, 0)), 1u);
  EXPECT_EQ(packed->getTileGIDAt(Vec2(2, 1)), 2u);
  EXPECT_FALSE(packed->isVisible());
  EXPECT_NEAR(map->getLayer("top")->getOpacity(), 127, 1);
  // Cell (0, 0) is the top-left one.
  EXPECT_EQ(floor->getPositionAt(Vec2(0, 0)), Vec2(0, 16));
  // 40 / 16 falls in column 2. A height of 5 is in the lower half of the 32-point map, which is
  // row 1 counted from the top.
  EXPECT_EQ(floor->getTileCoordinateAt(Vec2(40, 5)), Vec2(2, 1));
  EXPECT_EQ(map->getTilesets().at(0).rectForGid(2), Rect(16, 0, 16, 16));
}

TEST(TileMap, CompressedLayersReadTheSameIdsAsPlainOnes) {
  TestHarness harness;
  TMXTiledMap* plain = TMXTiledMap::create(fixture("map.tmx"));
  ASSERT_NE(plain, nullptr);
  TMXLayer* reference = plain->getLayer("floor");
  // Base64 with the editor's line breaks and indentation around it, inflated by its framing.
  for (const char* file : {"map_zlib.tmx", "map_gzip.tmx"}) {
    SCOPED_TRACE(file);
    labeltest::LogCapture log;
    TMXTiledMap* map = TMXTiledMap::create(fixture(file));
    ASSERT_NE(map, nullptr);
    // A file that loads but logs a complaint on the way fails here.
    EXPECT_EQ(log.count(), 0u);
    TMXLayer* floor = map->getLayer("floor");
    ASSERT_NE(floor, nullptr);
    // Visits the whole 3 x 2 grid, so the empty and the flipped cells are compared too.
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) {
        uint32_t flags = 0, expectedFlags = 0;
        const Vec2 cell(static_cast<float>(c), static_cast<float>(r));
        EXPECT_EQ(floor->getTileGIDAt(cell, &flags), reference->getTileGIDAt(cell, &expectedFlags)) << c << "," << r;
        EXPECT_EQ(flags, expectedFlags) << c << "," << r;
      }
  }
}

TEST(TileMap, ExternalTileSetsAndSpacedSheets) {
  TestHarness harness;
  TMXTiledMap* map = TMXTiledMap::create(fixture("external.tmx"));
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->getTilesets().size(), 1u);
  const TMXTilesetInfo& set = map->getTilesets()[0];
  EXPECT_EQ(set.name, "shared");
  EXPECT_EQ(set.firstGid, 5u);
  // Ids are counted from the set's first one: 6 - 5 = 1 is the second tile, one tile width to the
  // right. The layer below keeps the map-wide id 6.
  EXPECT_EQ(set.rectForGid(6), Rect(16, 0, 16, 16));
  EXPECT_EQ(map->getLayer("floor")->getTileGIDAt(Vec2(0, 0)), 6u);
  // Margin 1 and spacing 2 in a 37 x 37 sheet: two columns, the second starting at 1 + 18.
  TMXTilesetInfo spaced;
  spaced.firstGid = 1;
  spaced.tileSize = Size(16, 16);
  spaced.margin = 1;
  spaced.spacing = 2;
  spaced.imageSize = Size(37, 37);
  EXPECT_EQ(spaced.rectForGid(2), Rect(19, 1, 16, 16));
  // Id 3 has index 2, and with two columns that is column 0 of row 1: x is the margin 1, y is 1 +
  // 16 + 2 = 19.
  EXPECT_EQ(spaced.rectForGid(3), Rect(1, 19, 16, 16));
}

TEST(TileMap, DrawsEachCellFromItsTile) {
  GraphicsHarness gfx(labeltest::frame(100, 60));
  ASSERT_TRUE(gfx.ok());
  TMXTiledMap* map = TMXTiledMap::create(fixture("map.tmx"));
  ASSERT_NE(map, nullptr);
  // Another visible layer could cover the floor; "packed" is already hidden by the file.
  map->getLayer("top")->setVisible(false);
  Scene* scene = Scene::create();
  scene->addChild(map);
  Director::getInstance()->runWithScene(scene);
  gfx.step(2);
  // Each point is the centre of a 16-point cell. y 24 is the top row, so (24, 24) samples cell (1,
  // 0), whose tile 2 is blue; the cells with id 0 stay black.
  const struct {
    int x, y, r, b;
  } points[] = {{8, 24, 255, 0}, {24, 24, 0, 255}, {40, 24, 0, 0}, {8, 8, 0, 0}, {24, 8, 255, 0}, {40, 8, 255, 0}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    const Color4B c = gfx.pixelAt(p.x, p.y);
    EXPECT_EQ(c.r, p.r);
    EXPECT_EQ(c.b, p.b);
  }
}
