/*
 * Checks how a design of 1363 x 768 points is fitted into frames of other shapes. The harness sets
 * up the view with a frame, a design size and a policy; the director then reports the window, the
 * visible part and its origin in design points. The table covers the policies, and the single
 * tests cover conversion between view pixels and design points, later resizing and a refused size.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// One row of the table. The frame is in pixels; the expected sizes and origin are in design
// points, and the scales are frame pixels per design point.
struct ResolutionCase {
  const char* name;
  Size frame;
  ResolutionPolicy policy;
  Size expectedWin;
  Size expectedVisible;
  Vec2 expectedOrigin;
  float expectedScaleX, expectedScaleY;
};

class DesignResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(DesignResolutionTest, FitsTheDesignIntoTheFrame) {
  const ResolutionCase& c = GetParam();
  TestHarness harness(c.frame, Size(1363, 768), c.policy);
  Director* director = Director::getInstance();
  GLView* view = director->getOpenGLView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getFrameSize(), c.frame);
  EXPECT_NEAR(director->getWinSize().width, c.expectedWin.width, 0.01f);
  EXPECT_NEAR(director->getWinSize().height, c.expectedWin.height, 0.01f);
  EXPECT_NEAR(director->getVisibleSize().width, c.expectedVisible.width, 0.01f);
  EXPECT_NEAR(director->getVisibleSize().height, c.expectedVisible.height, 0.01f);
  EXPECT_NEAR(director->getVisibleOrigin().x, c.expectedOrigin.x, 0.01f);
  EXPECT_NEAR(director->getVisibleOrigin().y, c.expectedOrigin.y, 0.01f);
  EXPECT_NEAR(view->getScaleX(), c.expectedScaleX, 1e-4f);
  EXPECT_NEAR(view->getScaleY(), c.expectedScaleY, 1e-4f);
}

// For the rows without a calculation: NoBorderCutsTheSides takes max(1024 / 1363, 768 / 768) = 1,
// so 1024 of 1363 points show and the origin is (1363 - 1024) / 2 = 169.5. SHOW_ALL takes the
// smaller ratio, 1080 / 768 = 1.40625, and EXACT_FIT uses each axis's own. The row's name becomes
// part of the test name, so it must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignResolutionTest,
    ::testing::Values(
        // 1080 / 768 = 1.40625; 2160 / 1.40625 = 1536.
        ResolutionCase{"FixedHeightWideScreen", {2160, 1080}, ResolutionPolicy::FIXED_HEIGHT, {1536, 768},
                       {1536, 768}, {0, 0}, 1.40625f, 1.40625f},
        // 1125 / 768 = 1.464844; 2436 / 1.464844 = 1662.98, which takes a whole 1663 points.
        ResolutionCase{"FixedHeightRoundsTheWidthUp", {2436, 1125}, ResolutionPolicy::FIXED_HEIGHT,
                       {1663, 768}, {1663, 768}, {0, 0}, 1.464844f, 1.464844f},
        // max(1920 / 1363, 1080 / 768) = 1920 / 1363; 1080 * 1363 / 1920 = 766.6875 (766.67 to
        // the nearest point), origin (768 - 766.6875) / 2 = 0.65625.
        ResolutionCase{"NoBorderCutsTopAndBottom", {1920, 1080}, ResolutionPolicy::NO_BORDER, {1363, 768},
                       {1363, 766.6875f}, {0, 0.65625f}, 1.408657f, 1.408657f},
        ResolutionCase{"NoBorderCutsTheSides", {1024, 768}, ResolutionPolicy::NO_BORDER, {1363, 768},
                       {1024, 768}, {169.5f, 0}, 1.f, 1.f},
        ResolutionCase{"ShowAllKeepsTheWholeDesign", {1920, 1080}, ResolutionPolicy::SHOW_ALL, {1363, 768},
                       {1363, 768}, {0, 0}, 1.40625f, 1.40625f},
        ResolutionCase{"ExactFitStretchesEachAxis", {1920, 1080}, ResolutionPolicy::EXACT_FIT, {1363, 768},
                       {1363, 768}, {0, 0}, 1.408657f, 1.40625f},
        ResolutionCase{"DesignSizedFrame", {1363, 768}, ResolutionPolicy::NO_BORDER, {1363, 768},
                       {1363, 768}, {0, 0}, 1.f, 1.f}),
    [](const ::testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

TEST(GLViewTest, ViewPixelsMapToDesignPointsAndBack) {
  TestHarness harness(Size(1920, 1080), Size(1363, 768), ResolutionPolicy::NO_BORDER);
  GLView* view = Director::getInstance()->getOpenGLView();
  // The top-left pixel is above the visible origin; the centre is the design centre.
  const Vec2 centre = view->convertViewToDesign(Vec2(960, 540));
  EXPECT_NEAR(centre.x, 681.5f, 0.01f);
  EXPECT_NEAR(centre.y, 384.f, 0.01f);
  const Vec2 topLeft = view->convertViewToDesign(Vec2(0, 0));
  EXPECT_NEAR(topLeft.x, 0.f, 0.01f);
  // The visible part starts at y 0.65625 and is 766.6875 points high, so its top edge lies at
  // 767.34375, not at 768.
  EXPECT_NEAR(topLeft.y, 767.34375f, 0.01f);
  const Vec2 back = view->convertDesignToView(Vec2(100, 200));
  const Vec2 again = view->convertViewToDesign(back);
  EXPECT_NEAR(again.x, 100.f, 1e-3f);
  EXPECT_NEAR(again.y, 200.f, 1e-3f);
}

TEST(GLViewTest, WindowIsTheFrameUntilADesignResolutionIsSet) {
  TestHarness harness;
  Director* director = Director::getInstance();
  GLView* view = GLView::create("Pomel Game", Size(2436, 1125));
  // This view has no design size yet, so the window is the frame itself. Setting one afterwards
  // changes getWinSize() without handing the view to the director again.
  director->setOpenGLView(view);
  EXPECT_EQ(view->getViewName(), "Pomel Game");
  EXPECT_EQ(director->getWinSize(), Size(2436, 1125));
  view->setDesignResolutionSize(1363, 768, ResolutionPolicy::FIXED_HEIGHT);
  EXPECT_EQ(director->getWinSize(), Size(1663, 768));
}

TEST(GLViewTest, FixedHeightViewHasNoBorders) {
  TestHarness harness(Size(2160, 1080), Size(1363, 768), ResolutionPolicy::FIXED_HEIGHT);
  GLView* view = Director::getInstance()->getOpenGLView();
  EXPECT_TRUE(view->getViewPortRect().equals(Rect(0, 0, 2160, 1080)));
  // View pixels count down from the top and design points up from the bottom, so the bottom-right
  // corner becomes (2160 / 1.40625, 0) = (1536, 0).
  const Vec2 bottomRight = view->convertViewToDesign(Vec2(2160, 1080));
  EXPECT_NEAR(bottomRight.x, 1536.f, 0.01f);
  EXPECT_NEAR(bottomRight.y, 0.f, 0.01f);
}

TEST(GLViewTest, ResizingTheFrameRefitsTheDesign) {
  TestHarness harness(Size(2160, 1080), Size(1363, 768), ResolutionPolicy::FIXED_HEIGHT);
  GLView* view = Director::getInstance()->getOpenGLView();
  // The height stays 768 points over 1080 pixels, a scale of 1.40625, so the width becomes 1080 /
  // 1.40625 = 768 points without another call to setDesignResolutionSize().
  view->setFrameSize(1080, 1080);
  EXPECT_NEAR(Director::getInstance()->getWinSize().width, 768.f, 0.01f);
}

TEST(GLViewTest, BadDesignSizeIsRefused) {
  TestHarness harness(Size(1920, 1080), Size(1363, 768), ResolutionPolicy::NO_BORDER);
  GLView* view = Director::getInstance()->getOpenGLView();
  // A width of 0 allows no scale. The whole call is dropped, so the policy passed with it must not
  // stick either.
  view->setDesignResolutionSize(0, 768, ResolutionPolicy::EXACT_FIT);
  EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
  EXPECT_EQ(view->getDesignResolutionSize(), Size(1363, 768));
}

TEST(GLViewTest, WindowSizeInPixelsCountsDesignPoints) {
  TestHarness harness(Size(2160, 1080), Size(1363, 768), ResolutionPolicy::FIXED_HEIGHT);
  EXPECT_EQ(Director::getInstance()->getWinSizeInPixels(), Size(1536, 768));
}

}  // namespace
