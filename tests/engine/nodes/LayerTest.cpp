/*
 * Checks the size, placement and per-corner colours of plain, coloured and gradient layers. No
 * frame is drawn: the tests set properties and read the corner vertices and colours straight back,
 * so these must be up to date after every setter. Corners are indexed bottom-left, bottom-right,
 * top-left, top-right throughout. Expected colours are fractions of 1, so an opacity of 51 appears
 * as 51 / 255 = 0.2.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

class LayerTest : public ::testing::Test {
 protected:
  // Fixed height keeps 768 and derives the width from the window's shape: 768 * 2160 / 1080 =
  // 1536, not the 1363 asked for. The full-size checks below depend on it.
  TestHarness harness{Size(2160, 1080), Size(1363, 768), ResolutionPolicy::FIXED_HEIGHT};
};

// The tolerance is finer than one 8-bit step, about 0.0039, so a colour that is off by one level
// fails.
void expectColor(const Color4F& actual, float r, float g, float b, float a) {
  EXPECT_NEAR(actual.r, r, 1e-3f);
  EXPECT_NEAR(actual.g, g, 1e-3f);
  EXPECT_NEAR(actual.b, b, 1e-3f);
  EXPECT_NEAR(actual.a, a, 1e-3f);
}

TEST_F(LayerTest, LayerCoversTheWindowFromItsCorner) {
  Layer* layer = Layer::create();
  EXPECT_EQ(layer->getContentSize(), Size(1536, 768));
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
  layer->setPosition(10, 20);
  // With the anchor ignored, the position places the corner itself, with no shift by part of the
  // size.
  const Vec2 corner = layer->convertToWorldSpace(Vec2::ZERO);
  EXPECT_NEAR(corner.x, 10.f, 1e-4f);
  EXPECT_NEAR(corner.y, 20.f, 1e-4f);
}

TEST_F(LayerTest, ColorLayerKeepsColourOpacityAndCorners) {
  LayerColor* full = LayerColor::create(Color4B(255, 0, 0, 128));
  EXPECT_EQ(full->getContentSize(), Size(1536, 768));
  EXPECT_EQ(full->getColor(), Color3B(255, 0, 0));
  EXPECT_EQ(full->getOpacity(), 128);

  LayerColor* layer = LayerColor::create(Color4B(0, 255, 0, 255), 40, 30);
  EXPECT_EQ(layer->getContentSize(), Size(40, 30));
  // Index 3 is the corner opposite the origin, so it equals the layer's size.
  EXPECT_EQ(layer->getSquareVertices()[3], Vec2(40, 30));
  expectColor(layer->getSquareColors()[0], 0, 1, 0, 1);
  layer->changeWidthAndHeight(10, 20);
  EXPECT_EQ(layer->getSquareVertices()[1], Vec2(10, 0));
  EXPECT_EQ(layer->getSquareVertices()[2], Vec2(0, 20));
  layer->setOpacity(51);
  // Opacity goes into alpha alone; green stays at 1 and is not multiplied down.
  expectColor(layer->getSquareColors()[2], 0, 1, 0, 0.2f);
}

TEST_F(LayerTest, ColorLayerCornersFollowTheCascade) {
  Node* parent = Node::create();
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255), 10, 10);
  parent->addChild(layer);
  parent->setOpacity(102);
  parent->setColor(Color3B(255, 0, 0));
  // White times the parent's red gives red, and 102 / 255 gives 0.4. The child's own values were
  // not touched, so the corners must be recomputed when the parent changes.
  expectColor(layer->getSquareColors()[1], 1, 0, 0, 0.4f);
}

TEST_F(LayerTest, GradientRunsFromStartAtTheTopToEndAtTheBottom) {
  LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
  // The direction used when none is given: straight down, with y pointing up.
  EXPECT_EQ(layer->getVector(), Vec2(0, -1));
  EXPECT_TRUE(layer->isCompressedInterpolation());
  // Corners: bottom-left, bottom-right, top-left, top-right.
  expectColor(layer->getSquareColors()[0], 0, 0, 1, 1);
  expectColor(layer->getSquareColors()[1], 0, 0, 1, 1);
  expectColor(layer->getSquareColors()[2], 1, 0, 0, 1);
  expectColor(layer->getSquareColors()[3], 1, 0, 0, 1);
}

TEST_F(LayerTest, GradientAlongADiagonal) {
  // From the top-left corner to the bottom-right one.
  LayerGradient* layer =
      LayerGradient::create(Color4B(255, 255, 255, 255), Color4B(0, 0, 0, 255), Vec2(1, -1));
  // Compressed: the two far corners take the two colours exactly, the others the middle.
  expectColor(layer->getSquareColors()[2], 1, 1, 1, 1);
  expectColor(layer->getSquareColors()[1], 0, 0, 0, 1);
  // Both remaining corners lie halfway along the diagonal, so they get equal parts of each colour.
  expectColor(layer->getSquareColors()[0], 0.5f, 0.5f, 0.5f, 1);
  expectColor(layer->getSquareColors()[3], 0.5f, 0.5f, 0.5f, 1);
  // Uncompressed on an axis direction leaves part of the range unused.
  layer->setVector(Vec2(0, -1));
  layer->setCompressedInterpolation(false);
  const float reach = std::sqrt(2.f);
  // The range spans the diagonal's reach of about 1.414 each way, but a vertical direction gets
  // just 1 of it. The top therefore stops at 2.414 / 2.828, about 0.854, and the bottom at 0.146.
  const float top = (reach + 1.f) / (2.f * reach);
  expectColor(layer->getSquareColors()[2], top, top, top, 1);
  expectColor(layer->getSquareColors()[0], 1 - top, 1 - top, 1 - top, 1);
}

TEST_F(LayerTest, GradientOpacitiesScaleWithTheLayerOpacity) {
  LayerGradient* layer = LayerGradient::create(Color4B(255, 255, 255, 255), Color4B(255, 255, 255, 0));
  EXPECT_EQ(layer->getStartOpacity(), 255);
  EXPECT_EQ(layer->getEndOpacity(), 0);
  expectColor(layer->getSquareColors()[3], 1, 1, 1, 1);
  // The two ends share one colour and differ in alpha, so a mix-up of start and end shows here.
  expectColor(layer->getSquareColors()[0], 1, 1, 1, 0);
  layer->setOpacity(51);
  expectColor(layer->getSquareColors()[3], 1, 1, 1, 0.2f);
  layer->setEndColor(Color3B(0, 0, 0));
  layer->setEndOpacity(255);
  // The layer opacity of 51 set earlier still applies: a full end opacity times 0.2 gives 0.2.
  expectColor(layer->getSquareColors()[0], 0, 0, 0, 0.2f);
  layer->setStartColor(Color3B(0, 255, 0));
  EXPECT_EQ(layer->getStartColor(), Color3B(0, 255, 0));
  expectColor(layer->getSquareColors()[2], 0, 1, 0, 0.2f);
}

TEST_F(LayerTest, GradientWithAZeroVectorKeepsItsColours) {
  LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
  layer->setVector(Vec2(0, 0));
  // A zero vector has no direction and cannot be normalised. The top-left corner must still hold
  // the start colour from the default vector, not an invalid number.
  expectColor(layer->getSquareColors()[2], 1, 0, 0, 1);
}

}  // namespace
