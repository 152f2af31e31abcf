/*
 * Checks what a texture keyframe does when it is entered: it passes its name to a hook shared by
 * the whole class, and the default hook changes what a sprite shows. The first test swaps the hook
 * to record names and needs no graphics. The second keeps the default one and judges the result by
 * the sprite's content size, since a cached frame, a whole image and an unknown name each give a
 * different size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/testing/GraphicsHarness.h"
#include "engine/timeline/ActionTimeline.h"
#include "engine/timeline/Frame.h"
#include "engine/timeline/Timeline.h"

using namespace engine;

namespace {

TextureFrame* texture(unsigned index, const std::string& name) {
  TextureFrame* frame = TextureFrame::create();
  frame->setFrameIndex(index);
  frame->setTextureName(name);
  return frame;
}

// Binds one track to the nodes tagged 5 under root, which must already be in the tree. The
// returned action is not retained, so a caller that clears the pool and still needs it must hold a
// reference.
ActionTimeline* timelineOn(Node* root, std::vector<Frame*> frames) {
  Timeline* track = Timeline::create();
  track->setActionTag(5);
  for (Frame* f : frames) track->addFrame(f);
  ActionTimeline* action = ActionTimeline::create();
  action->setDuration(10);
  action->addTimeline(track);
  action->startWithTarget(root);
  return action;
}

}  // namespace

TEST(TextureFrame, HookReceivesTheNameOnEntering) {
  std::vector<std::string> seen;
  // The hook is static and refers to the local seen, so it has to be replaced before this test
  // returns, or later texture keyframes would call into a dead vector.
  TextureFrame::setTextureHook([&](Node*, const std::string& name) { seen.push_back(name); });
  Node* root = Node::create();
  Node* child = Node::create();
  child->setTag(5);
  root->addChild(child);
  ActionTimeline* action = timelineOn(root, {texture(0, "a.png"), texture(3, "b.png")});
  action->gotoFrameAndPlay(0, 5, false);
  for (int i = 0; i < 5; ++i) action->step(1.f / 60.f);
  TextureFrame::setTextureHook(nullptr);  // back to the sprite hook
  // At least two, not exactly two: a name may be reported more than once, and the test fixes just
  // the first and the last.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), "a.png");
  EXPECT_EQ(seen.back(), "b.png");
  AutoreleasePool::getInstance()->clear();
}

TEST(TextureFrame, SpritesShowACachedFrameOrAWholeImage) {
  GraphicsHarness gfx;
  ASSERT_TRUE(gfx.ok());
  const std::string image = std::string(POMEL_FIXTURES_DIR) + "/skeleton/hero.png";
  Sprite* sprite = Sprite::create(image);
  ASSERT_TRUE(sprite);
  sprite->retain();
  sprite->setTag(5);
  // Set before any keyframe applies, so that the later check shows the blend function surviving
  // the change from a cached frame to an image.
  sprite->setBlendFunc(BlendFunc::ADDITIVE);
  Node* root = Node::create();
  root->retain();
  root->addChild(sprite);
  // The cut-out is 16 by 16 but the original size is 20 by 24. The differing numbers show which of
  // the two becomes the content size.
  SpriteFrame* frame = SpriteFrame::create(image, Rect(0, 0, 16, 16), false, Vec2::ZERO, Size(20, 24));
  SpriteFrameCache::getInstance()->addSpriteFrame(frame, "timeline-test-frame");

  ActionTimeline* action = timelineOn(root, {texture(0, "timeline-test-frame"), texture(2, image),
                                             texture(4, "no-such-texture")});
  action->retain();
  action->gotoFrameAndPause(0);
  EXPECT_EQ(sprite->getContentSize(), Size(20, 24));  // the frame's original size
  action->gotoFrameAndPause(2);
  EXPECT_EQ(sprite->getContentSize(), Size(64, 64));  // the whole image
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ADDITIVE);  // kept across texture changes
  action->gotoFrameAndPause(4);
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));  // neither: nothing to draw

  // A texture keyframe bound to a plain node does nothing.
  Node* plain = Node::create();
  plain->setTag(5);
  Node* other = Node::create();
  other->addChild(plain);
  ActionTimeline* onPlain = timelineOn(other, {texture(0, image)});
  onPlain->gotoFrameAndPause(0);
  EXPECT_EQ(plain->getContentSize(), Size(0, 0));

  // The frame cache is shared by the process, so the test takes its entry out again.
  SpriteFrameCache::getInstance()->removeSpriteFrameByName("timeline-test-frame");
  // The test's own references go before the pool is cleared, so that the clear can free the
  // objects while the graphics harness still exists.
  action->release();
  root->release();
  sprite->release();
  AutoreleasePool::getInstance()->clear();
}
