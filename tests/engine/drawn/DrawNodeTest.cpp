/*
 * Draws shapes with a DrawNode, puts it on screen through show() and reads single pixels back to
 * see which are covered. The node and pixelAt() use the same coordinates, so a shape's numbers
 * give its probes directly. The second case also moves and scales the node, then empties it while
 * it stays in the running scene.
 */
#include <gtest/gtest.h>

#include "DrawnPixels.h"
#include "engine/nodes/DrawNode.h"
#include "engine/renderer/Renderer.h"

using namespace engine;
using namespace drawntest;

TEST(DrawNode, ShapesLandOnTheirPixels) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  DrawNode* node = DrawNode::create();
  node->drawDot(Vec2(20, 20), 8, Color4F::RED);
  node->drawSegment(Vec2(40, 10), Vec2(40, 60), 3, Color4F::GREEN);
  node->drawSolidRect(Vec2(60, 10), Vec2(80, 30), Color4F::BLUE);
  const Vec2 triangle[3] = {Vec2(90, 10), Vec2(130, 10), Vec2(110, 40)};
  node->drawPolygon(triangle, 3, Color4F::RED, 2, Color4F::WHITE);
  node->drawSolidCircle(Vec2(160, 25), 12, 0, 32, Color4F::GREEN);
  node->setLineWidth(2);
  node->drawCircle(Vec2(160, 70), 15, 0, 48, false, Color4F::BLUE);
  node->drawRect(Vec2(10, 70), Vec2(50, 90), Color4F::RED);
  node->drawLine(Vec2(60, 80), Vec2(120, 80), Color4F::WHITE);
  show(gfx, node);

  struct Probe {
    const char* what;
    int x, y;
    Color4B expected;
  };
  // Probes sit a little inside or outside an edge. The dot of radius 8 at x 20 covers x 26 but not
  // 30; the segment reaches 3 to each side of x 40, so it covers 42 but not 45.
  const Probe probes[] = {
      {"dot centre", 20, 20, kRed},        {"dot edge", 26, 20, kRed},          {"beyond dot", 30, 20, kBlack},
      {"segment", 40, 35, kGreen},         {"segment width", 42, 35, kGreen},   {"beside segment", 45, 35, kBlack},
      {"segment cap", 40, 62, kGreen},     {"rect", 70, 20, kBlue},             {"beyond rect", 82, 20, kBlack},
      {"polygon fill", 110, 20, kRed},     {"polygon border", 110, 10, kWhite}, {"outside polygon", 95, 35, kBlack},
      {"solid circle", 160, 25, kGreen},   {"solid circle edge", 170, 25, kGreen},
      {"circle ring", 175, 70, kBlue},     {"circle hollow", 160, 70, kBlack},
      {"rect outline", 30, 70, kRed},      {"rect hollow", 30, 80, kBlack},     {"line", 90, 80, kWhite},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    EXPECT_PRED3(near, gfx.pixelAt(p.x, p.y), p.expected, 3) << gfx.pixelAt(p.x, p.y);
  }
  // Everything goes out in one draw call.
  EXPECT_EQ(gfx.renderer()->getDrawnBatches(), 1u);
}

TEST(DrawNode, TranslucentColourBlendsAndClearForgetsShapes) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  DrawNode* node = DrawNode::create();
  node->drawSolidRect(Vec2(0, 0), Vec2(50, 50), Color4F(1, 1, 1, 0.5f));
  node->setPosition(Vec2(100, 0));
  node->setScale(2.f);
  show(gfx, node);
  // Position and scale stretch the 50-unit square over x 100..200, y 0..100. White at half alpha
  // over black gives 0.5 x 255, about 128.
  EXPECT_PRED3(near, gfx.pixelAt(190, 90), Color4B(128, 128, 128, 255), 3) << gfx.pixelAt(190, 90);
  EXPECT_PRED3(near, gfx.pixelAt(90, 50), kBlack, 3);
  node->clear();
  EXPECT_EQ(node->getVertexCount(), 0u);
  // The node is still in the scene, so a new frame is needed before the pixels can change.
  gfx.step(1);
  EXPECT_PRED3(near, gfx.pixelAt(150, 50), kBlack, 3);
}
