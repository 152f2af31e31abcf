/*
 * Plays a three-frame animation on a sprite and reads the sprite's texture rectangle to tell which
 * frame is showing. The helper cuts the frames from one strip, the first test samples between the
 * frame changes and again after the end, and the last covers a null animation. Time moves only
 * through the harness's steps, so the samples have to be taken in rising order.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/AnimationCache.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;

namespace {

// Three frames side by side in one texture, the second lasting two delay units.
Animation* threeFrames(Texture2D* texture, float delay) {
  std::vector<AnimationFrame*> frames;
  for (int i = 0; i < 3; ++i) {
    // The frames start at x 0, 4 and 8, so the x of the sprite's rectangle is enough to name the
    // frame.
    SpriteFrame* f = SpriteFrame::createWithTexture(texture, Rect(float(i * 4), 0, 4, 4));
    frames.push_back(AnimationFrame::create(f, i == 1 ? 2.f : 1.f));
  }
  return Animation::create(frames, delay);
}

}  // namespace

TEST(FrameAnimation, ShowsEachFrameForItsDelayUnitsAndRestoresOnRequest) {
  GraphicsHarness gfx;
  Texture2D* texture = rendertest::solidTexture("strip-12x4", 12, 4, Color4B(255, 255, 255, 255));
  ASSERT_NE(texture, nullptr);
  Animation* animation = threeFrames(texture, 0.1f);
  // 1 + 2 + 1 delay units of 0.1 s make 0.4 s.
  EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
  animation->setRestoreOriginalFrame(true);
  AnimationCache::getInstance()->addAnimation(animation, "walk");
  ASSERT_EQ(AnimationCache::getInstance()->getAnimation("walk"), animation);

  Scene* scene = Scene::create();
  // Shares its x with the third frame but is only 2 x 2, so the size tells a restored picture from
  // a last frame left standing.
  Sprite* sprite = Sprite::createWithTexture(texture, Rect(8, 0, 2, 2));
  scene->addChild(sprite);
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  Animate* animate = Animate::create(animation);
  ASSERT_NE(animate, nullptr);
  sprite->runAction(animate);
  // Frame starts: 0 s, 0.1 s (two units), 0.3 s; the whole lasts 0.4 s.
  const struct {
    float at;
    float expectX;
  } table[] = {{0.05f, 0.f}, {0.15f, 4.f}, {0.25f, 4.f}, {0.35f, 8.f}};
  float now = 0.f;
  for (const auto& row : table) {
    SCOPED_TRACE(row.at);
    // Steps only the time since the previous sample: 0.05 s first, then 0.1 s each.
    gfx.stepSeconds(row.at - now, 0.01f);
    now = row.at;
    EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, row.expectX);
    EXPECT_EQ(sprite->getTextureRect().size, Size(4, 4));
  }
  // Goes from 0.35 s to 0.45 s, past the end at 0.4 s.
  gfx.stepSeconds(0.1f, 0.01f);
  // Done and restored to the picture it had before.
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(sprite->getTextureRect(), Rect(8, 0, 2, 2));
  AnimationCache::destroyInstance();
}

TEST(FrameAnimation, NullAnimationGivesNoAction) { EXPECT_EQ(Animate::create(nullptr), nullptr); }
