/*
 * Checks the visible area Common reports against the director's own numbers for several frame
 * sizes. Each case starts an engine harness with the 1363 x 768 design size and a resolution
 * policy, then asks Common. A wide screen must give a fixed 1363 x 768 area centred across the
 * window, while the others must give exactly what the director gives.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/testing/TestHarness.h"
#include "shell/Common.h"

namespace {

struct Screen {
  engine::Size frame;
  engine::ResolutionPolicy policy;
  bool wide;
};

TEST(CommonVisibleArea, WideScreensGetACentredPlayableArea) {
  const Screen screens[] = {
      {{2160, 1080}, engine::ResolutionPolicy::FIXED_HEIGHT, true},
      {{1080, 2160}, engine::ResolutionPolicy::FIXED_HEIGHT, true},  // long side over short side
      {{1920, 1080}, engine::ResolutionPolicy::NO_BORDER, false},
      {{2048, 1536}, engine::ResolutionPolicy::NO_BORDER, false},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::to_string(int(s.frame.width)) + "x" + std::to_string(int(s.frame.height)));
    engine::TestHarness harness(s.frame, engine::Size(1363, 768), s.policy);
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(Common::isWideScreenDevice(), s.wide);
    if (s.wide) {
      EXPECT_EQ(Common::getVisibleSize(), engine::Size(1363, 768));
      // The surplus width is halved, so a 1536 wide window starts the area at (1536 - 1363) x 0.5
      // = 86.5.
      const float width = director->getWinSize().width;
      EXPECT_FLOAT_EQ(Common::getVisibleOrigin().x, (width - 1363) * 0.5f);
      EXPECT_FLOAT_EQ(Common::getVisibleOrigin().y, 0.f);
    } else {
      // On screens that are not wide, Common must add no offset or size of its own.
      EXPECT_EQ(Common::getVisibleSize(), director->getVisibleSize());
      EXPECT_EQ(Common::getVisibleOrigin(), director->getVisibleOrigin());
    }
  }
}

TEST(CommonVisibleArea, TwoToOneScreenGivesTheDocumentedArea) {
  engine::TestHarness harness(engine::Size(2160, 1080), engine::Size(1363, 768),
                              engine::ResolutionPolicy::FIXED_HEIGHT);
  EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(1536, 768));
  EXPECT_EQ(Common::getVisibleOrigin(), engine::Vec2(86.5f, 0.f));
}

}  // namespace
