/*
 * Checks what framework nodes add to engine nodes: saved state, timed effects, following, cloning,
 * touch areas and conversions between node spaces. The tests build small trees with addLayer, call
 * an effect, step the harness for longer than the effect lasts, then read the nodes or the touch
 * journal. Many look twice, right after the call and after the steps, because some changes are
 * made within the call and others by running actions. Framework children and plain engine children
 * are often treated differently, so several trees mix both.
 */
#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "framework/VoBase.h"
#include "framework/VoLayer.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace framework_test {
namespace {

using Journal = std::vector<std::string>;

// ----- saved state -----

TEST_F(FrameworkTest, SavedPropertiesRestoreAtOnceOrOverTime) {
  VoLayer* layer = addLayer(Vec2(10, 20));
  layer->setScale(1.5f);
  layer->setRotation(30.f);
  layer->setLocalZOrder(4);
  layer->setGlobalZOrder(2.7f);
  layer->setOpacity(120);
  layer->saveCurrentProperties();
  EXPECT_EQ(layer->getSavedGlobalZOrder(), 2) << "stored truncated";

  // Each saved property gets a different value, so that a restore which did nothing would be
  // noticed.
  layer->setPosition(Vec2(300, 300));
  layer->setScale(3.f);
  layer->setRotation(90.f);
  layer->setLocalZOrder(9);
  layer->setGlobalZOrder(5.f);
  layer->setOpacity(10);
  layer->setVisible(false);

  // With a duration of zero the position is set within the call, with no step in between.
  layer->restoreSavedPosition(0.f);
  EXPECT_EQ(layer->getPosition(), Vec2(10, 20));
  layer->restoreSavedScale();
  EXPECT_FLOAT_EQ(layer->getScaleX(), 1.5f);
  layer->restoreSavedRotation();
  EXPECT_FLOAT_EQ(layer->getRotation(), 30.f);
  layer->restoreSavedZOrder();
  EXPECT_EQ(layer->getLocalZOrder(), 4);
  layer->restoreSavedGlobalZOrder();
  EXPECT_FLOAT_EQ(layer->getGlobalZOrder(), 2.f);
  layer->restoreSavedVisible();
  EXPECT_TRUE(layer->isVisible());
  layer->restoreSavedOpacity();
  EXPECT_EQ(layer->getOpacity(), 120);

  layer->setPosition(Vec2(310, 20));
  layer->restoreSavedPosition(0.5f);
  // The first step of a new action leaves the node at its starting point, so 310 here shows that a
  // move has been started.
  harness.step(1);
  EXPECT_EQ(layer->getPosition(), Vec2(310, 20)) << "a move, not a jump";
  harness.stepSeconds(0.6f);
  EXPECT_NEAR(layer->getPositionX(), 10.f, 1e-3f);
}

TEST_F(FrameworkTest, AnimatedRestoreRefusesTouchesWhileMoving) {
  VoLayer* layer = addLayer(Vec2(100, 100));
  VoLayer* child = addLayer(Vec2(0, 0), layer);
  journalAll(layer, "a");
  layer->saveCurrentPosition();
  layer->setPosition(Vec2(120, 100));
  bool called = false;
  bool enabledWhenCalled = false;
  // The callback notes the enabled state while it runs, which proves that both nodes are enabled
  // again before it is called and not afterwards.
  layer->restoreSavedPosition(0.5f, false, true, true, 0.f, [&] {
    called = true;
    enabledWhenCalled = layer->isEnabled() && child->isEnabled();
  });
  harness.step(2);
  EXPECT_FALSE(layer->isEnabled());
  EXPECT_FALSE(child->isEnabled()) << "recursive reaches framework children";
  // The same touch is made again after the move and does click then, so the empty journal comes
  // from the disabled nodes and not from a missed point.
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_TRUE(journal.empty());
  harness.stepSeconds(0.6f);
  EXPECT_TRUE(called);
  EXPECT_TRUE(enabledWhenCalled);
  EXPECT_EQ(layer->getPosition(), Vec2(100, 100));
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"a:click", "a:ended"}));
}

// Moves add up: a way home started again while the first still runs replaces it, whichever form
// starts either, so the node ends at home and not past it; the animated form refuses a touch
// from the moment it is asked, before its first step.
TEST_F(FrameworkTest, AWayHomeStartedAgainInFlightReplacesTheFirstAndEndsAtHome) {
  const struct {
    const char* what;
    bool firstAnimated, againAnimated;
  } cases[] = {{"plain twice", false, false},
               {"animated twice", true, true},
               {"plain, then animated", false, true},
               {"animated, then plain", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VoLayer* layer = addLayer(Vec2(100, 100));
    layer->saveCurrentPosition();
    layer->setPosition(Vec2(400, 100));
    // Both forms take half a second to the same saved position; the animated one also disables the
    // node and its framework children for that time.
    const auto home = [&](bool animated) {
      if (animated) {
        layer->restoreSavedPosition(0.5f, false, true, true);
      } else {
        layer->restoreSavedPosition(0.5f);
      }
    };
    home(c.firstAnimated);
    // Halfway home, near x = 250. If the second move were added to the first, each would still
    // take off 150 and the node would end near -50 instead of 100.
    harness.stepSeconds(0.25f);
    ASSERT_GT(layer->getPositionX(), 110.f);
    home(c.againAnimated);
    // Checked before any step, because a touch arriving in the same frame must already be refused.
    if (c.againAnimated) {
      EXPECT_FALSE(layer->isEnabled());
    }
    harness.stepSeconds(1.f);
    EXPECT_NEAR(layer->getPositionX(), 100.f, 1e-3f);
    EXPECT_NEAR(layer->getPositionY(), 100.f, 1e-3f);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(layer->isEnabled()) << "a replaced animated way home still enables the node";
    // Clears the scene for the next case, so that its layer starts alone.
    layer->removeFromParent();
  }
}

TEST_F(FrameworkTest, SavedEnabledReachesOneLevelOrAll) {
  VoLayer* top = addLayer();
  VoLayer* middle = addLayer(Vec2(0, 0), top);
  VoLayer* bottom = addLayer(Vec2(0, 0), middle);
  // The saved value is separate from the enabled state: this changes what a later restore will
  // use, on the node and its direct framework children.
  top->setSavedEnabled(false, true);
  EXPECT_FALSE(top->getSavedEnabled());
  EXPECT_FALSE(middle->getSavedEnabled());
  EXPECT_TRUE(bottom->getSavedEnabled()) << "one level only";

  middle->setEnabled(false);
  // Each node saves its own state, so the disabled middle layer saves false between two layers
  // that save true.
  top->saveCurrentEnabled(true);
  EXPECT_TRUE(top->getSavedEnabled());
  EXPECT_FALSE(middle->getSavedEnabled());
  EXPECT_TRUE(bottom->getSavedEnabled());
  // Unlike setSavedEnabled above, the recursive form reaches the bottom layer, two levels down.
  top->setEnabled(false, true);
  EXPECT_FALSE(bottom->isEnabled());
  // The restore goes just as deep and gives each node its own saved value back, so the middle
  // layer stays disabled.
  top->restoreSavedEnabled(true);
  EXPECT_TRUE(top->isEnabled());
  EXPECT_FALSE(middle->isEnabled());
  EXPECT_TRUE(bottom->isEnabled());
}

// ----- fades, moves and delays -----

TEST_F(FrameworkTest, FadeInOfANonCascadingLayerShowsDepthLevels) {
  VoLayer* layer = addLayer();
  // Without cascading, the layer's opacity does not reach its children, so the fade has to run on
  // each node below it.
  layer->setCascadeOpacityEnabled(false);
  TestSprite* child = TestSprite::create();
  layer->addChild(child);
  ASSERT_FALSE(child->isCascadeOpacityEnabled());
  engine::Sprite* grandchild = engine::Sprite::create();
  child->addChild(grandchild);
  child->setVisible(false);
  grandchild->setVisible(false);
  // The depth of 1 limits which nodes are made visible, not which are faded. The child is at level
  // 1 and is shown; the grandchild at level 2 reaches full opacity but stays hidden.
  layer->runActionFadeIn(0.3f, 0.f, true, 1, false);
  EXPECT_EQ(child->getOpacity(), 0);
  harness.stepSeconds(0.4f);
  EXPECT_TRUE(child->isVisible());
  EXPECT_EQ(child->getOpacity(), 255);
  EXPECT_EQ(grandchild->getOpacity(), 255) << "faded";
  EXPECT_FALSE(grandchild->isVisible()) << "but not shown";
}

TEST_F(FrameworkTest, FadeOutOfANonCascadingLayerHidesByDepth) {
  VoLayer* layer = addLayer();
  layer->setCascadeOpacityEnabled(false);
  VoLayer* frameworkChild = addLayer(Vec2(0, 0), layer);
  engine::Sprite* plainChild = engine::Sprite::create();
  layer->addChild(plainChild);
  // With a depth of 0 the plain child is hidden at the end, while the framework child keeps its
  // visible flag and merely has opacity 0.
  layer->runActionFadeOut(0.3f, 0.f, true, 0, false);
  // The fade lasts 0.3 seconds: at 0.2 the layer must still be visible, and at 0.4 it must be
  // hidden.
  harness.stepSeconds(0.2f);
  EXPECT_TRUE(layer->isVisible());
  harness.stepSeconds(0.2f);
  EXPECT_FALSE(layer->isVisible());
  EXPECT_EQ(plainChild->getOpacity(), 0);
  EXPECT_FALSE(plainChild->isVisible());
  EXPECT_EQ(frameworkChild->getOpacity(), 0);
  EXPECT_TRUE(frameworkChild->isVisible());
}

TEST_F(FrameworkTest, FadeToSavedAndCurrentOpacity) {
  VoLayer* layer = addLayer();
  layer->setOpacity(100);
  layer->saveCurrentOpacity();
  layer->setOpacity(200);
  // The target is the saved 100, not the 200 set since. The opacity drops to 0 within the call,
  // before any step.
  layer->runActionFadeInSavedOpacity(0.2f);
  EXPECT_EQ(layer->getOpacity(), 0) << "starts from nothing";
  harness.stepSeconds(0.3f);
  EXPECT_EQ(layer->getOpacity(), 100);
  // The first fade left the opacity at 100, and this one takes that value as its target before it
  // starts again from nothing.
  layer->runActionFadeInCurrentOpacity(0.2f);
  harness.stepSeconds(0.3f);
  EXPECT_EQ(layer->getOpacity(), 100);
}

TEST_F(FrameworkTest, MoveInAndMoveOut) {
  VoLayer* layer = addLayer(Vec2(100, 100));
  // The vector is an offset, not a destination: the layer heads for x = 150, is hidden there and
  // is then put back at 100. A later effect can therefore start from the same home position.
  layer->runActionMoveOut(0.2f, Vec2(50, 0));
  harness.stepSeconds(0.1f);
  EXPECT_GT(layer->getPositionX(), 100.f);
  harness.stepSeconds(0.2f);
  EXPECT_FALSE(layer->isVisible());
  EXPECT_EQ(layer->getPosition(), Vec2(100, 100)) << "hidden where it started";

  // The layer is placed at home plus the offset at once, 100 - 300 = -200, and stays hidden
  // through the delay. It then moves home, so delay and move take 0.3 seconds together.
  layer->runActionMoveIn(0.2f, Vec2(0, -300), 0.1f);
  EXPECT_FALSE(layer->isVisible());
  EXPECT_EQ(layer->getPosition(), Vec2(100, -200));
  harness.stepSeconds(0.4f);
  EXPECT_TRUE(layer->isVisible());
  EXPECT_EQ(layer->getPosition(), Vec2(100, 100));

  // Here the vector is the destination itself, not an offset.
  engine::Action* move = layer->runActionMoveTo(0.1f, Vec2(0, 0), 0.f);
  EXPECT_NE(move, nullptr);
  harness.stepSeconds(0.2f);
  EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
}

TEST_F(FrameworkTest, DelayRepeatAndRemoveSelf) {
  VoLayer* layer = addLayer();
  int once = 0, repeated = 0, forever = 0;
  layer->runActionDelay(0.1f, [&] { ++once; });
  layer->runActionRepeat(0.1f, 3, [&] { ++repeated; });
  layer->runActionRepeatForever(0.1f, [&] { ++forever; });
  // The repeats fall due at about 0.1, 0.2, 0.3, 0.4 and 0.5 seconds. The limited one ends after
  // three, and the extra 0.05 seconds keeps rounding from losing the fifth.
  harness.stepSeconds(0.55f);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 3);
  EXPECT_GE(forever, 5);
  layer->stopAllActions();
  // The count is kept because stopAllActions must end the endless repeat as well, and 0.3 seconds
  // would give it about three more calls.
  const int stopped = forever;
  harness.stepSeconds(0.3f);
  EXPECT_EQ(forever, stopped);

  layer->runActionDelayRemoveSelf(0.1f);
  harness.stepSeconds(0.2f);
  // The layer was the scene's single child, so an empty scene means that it removed itself.
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// ----- enabled, grey, user data -----

TEST_F(FrameworkTest, EnableAndGreyReachFrameworkChildren) {
  VoLayer* layer = addLayer();
  TestSprite* sprite = TestSprite::create();
  layer->addChild(sprite);
  layer->setEnabled(false, true);
  EXPECT_FALSE(sprite->isEnabled());
  // Without the recursive flag just the layer is enabled again; a child disabled along with it
  // stays disabled until it is enabled itself.
  layer->setEnabled(true, false);
  EXPECT_FALSE(sprite->isEnabled());
  layer->setGrayEnabled(true, false);
  EXPECT_TRUE(layer->isGrayEnabled());
  EXPECT_FALSE(sprite->isGrayEnabled());
  layer->setGrayEnabled(true, true);  // already grey, still greys the children
  EXPECT_TRUE(sprite->isGrayEnabled());
  layer->setGrayEnabled(false, true);
  EXPECT_FALSE(sprite->isGrayEnabled());
}

TEST_F(FrameworkTest, UserRefHoldsOneReference) {
  VoLayer* layer = addLayer();
  engine::Node* object = engine::Node::create();
  // The test's own reference keeps the object alive after the layer lets go, so that its count can
  // still be read.
  object->retain();
  const unsigned int before = object->getReferenceCount();
  layer->setUserRef(object);
  // Setting the same object again must neither add a second reference nor drop the one already
  // held.
  layer->setUserRef(object);
  EXPECT_EQ(object->getReferenceCount(), before + 1);
  EXPECT_EQ(layer->getUserRef(), object);
  layer->setUserRef(nullptr);
  EXPECT_EQ(object->getReferenceCount(), before);
  object->release();
  // -1 is the user tag of a layer on which none was set.
  EXPECT_FLOAT_EQ(layer->getUserTag(), -1.f);
}

// ----- following -----

TEST_F(FrameworkTest, FollowTracksPositionScaleAndRotation) {
  engine::Node* holder = engine::Node::create();
  holder->setScale(2.f);
  scene->addChild(holder);
  engine::Node* target = engine::Node::create();
  target->setPosition(Vec2(50, 40));
  target->setRotation(20.f);
  holder->addChild(target);
  VoLayer* follower = addLayer(Vec2(0, 0));
  // The target is at (50, 40) under a holder scaled by 2, which is (100, 80) in the world. The
  // offset is added unscaled, giving (105, 85). The follower also takes the world scale, 2 * 1,
  // and the rotation of 20.
  follower->followNode(target, Vec2(5, 5), true, true);
  harness.step();
  EXPECT_EQ(follower->getPosition(), Vec2(105, 85));
  EXPECT_FLOAT_EQ(follower->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(follower->getRotationSkewX(), 20.f);
  target->setPosition(Vec2(60, 40));
  harness.step();
  EXPECT_EQ(follower->getPosition(), Vec2(125, 85));
  // Passing null ends the following. The follower keeps its last position and does not go back to
  // where it was before.
  follower->followNode(nullptr);
  target->setPosition(Vec2(0, 0));
  harness.step();
  EXPECT_EQ(follower->getPosition(), Vec2(125, 85));
}

TEST_F(FrameworkTest, FollowedNodeRemovedMeanwhileIsNeverTouchedDead) {
  engine::Node* target = engine::Node::create();
  scene->addChild(target);
  VoLayer* follower = addLayer(Vec2(0, 0));
  follower->followNode(target);
  harness.step();
  target->removeFromParent();  // the tree's reference goes; the follower keeps its own
  harness.step(3);
  // The target is out of the scene but still a live object, since the follower holds a reference.
  // Whoever uses the followed node should not take it to be running.
  EXPECT_EQ(follower->getFollowingNode(), target);
  EXPECT_FALSE(target->isRunning());
  follower->removeFromParent();  // the follower dies with its hold on the target
  harness.step(2);
}

// ----- cloning -----

TEST_F(FrameworkTest, CloneCopiesPropertiesAndFrameworkChildren) {
  VoLayer* layer = addLayer(Vec2(30, 40));
  layer->setName("panel");
  layer->setUserTag(3.f);
  layer->setUserString("kind=tool");
  layer->setDoubleClickSpeed(400);
  layer->setCustomizeTouchRect(engine::Rect(1, 2, 3, 4), true);
  int clicks = 0;
  layer->setOnClick([&clicks](engine::Node*, VoTouchEvent*) { ++clicks; });
  TestSprite* sprite = TestSprite::create();
  sprite->setTag(11);
  layer->addChild(sprite, 3);
  engine::Sprite* plain = engine::Sprite::create();
  plain->setTag(12);
  layer->addChild(plain, -1);
  engine::Scale9Sprite* nine = engine::Scale9Sprite::create();
  nine->setCapInsets(engine::Rect(1, 1, 2, 2));
  nine->setContentSize(engine::Size(30, 40));
  nine->setTag(13);
  layer->addChild(nine);
  engine::LayerColor* colour = engine::LayerColor::create(engine::Color4B(10, 20, 30, 40), 5, 6);
  layer->addChild(colour);

  // With both flags on, the clone takes over the callbacks and all four children. With both off,
  // as further down, just the framework sprite comes along and there is no click callback.
  auto* withAll = dynamic_cast<VoLayer*>(layer->clone(true, true));
  ASSERT_NE(withAll, nullptr);
  EXPECT_EQ(withAll->getName(), "panel");
  EXPECT_EQ(withAll->getPosition(), Vec2(30, 40));
  EXPECT_FLOAT_EQ(withAll->getUserTag(), 3.f);
  EXPECT_EQ(withAll->getUserString(), "kind=tool");
  EXPECT_EQ(withAll->getDoubleClickSpeed(), 250) << "not copied";
  EXPECT_TRUE(withAll->isClickAble());
  EXPECT_EQ(withAll->getCustomizeTouchRect(), engine::Rect(1, 2, 3, 4));
  ASSERT_EQ(withAll->getChildrenCount(), 4u);
  auto* nineCopy = dynamic_cast<engine::Scale9Sprite*>(withAll->getChildByTag(13));
  ASSERT_NE(nineCopy, nullptr);
  EXPECT_EQ(nineCopy->getContentSize(), engine::Size(30, 40));
  EXPECT_EQ(nineCopy->getCapInsets(), engine::Rect(1, 1, 2, 2));
  EXPECT_NE(dynamic_cast<TestSprite*>(withAll->getChildByTag(11)), nullptr);
  EXPECT_EQ(withAll->getChildByTag(11)->getLocalZOrder(), 3);
  EXPECT_NE(dynamic_cast<engine::Sprite*>(withAll->getChildByTag(12)), nullptr);
  // The colour layer has no tag, so it is found as the last child added. That works because the
  // clone's children are still in the order of adding; sorted by z order, the sprite with 3 would
  // be last.
  auto* colourCopy = dynamic_cast<engine::LayerColor*>(withAll->getChildren().back());
  ASSERT_NE(colourCopy, nullptr);
  EXPECT_EQ(colourCopy->getColor(), engine::Color3B(10, 20, 30));
  EXPECT_EQ(colourCopy->getContentSize(), engine::Size(5, 6));

  auto* frameworkOnly = dynamic_cast<VoLayer*>(layer->clone(false, false));
  ASSERT_NE(frameworkOnly, nullptr);
  EXPECT_EQ(frameworkOnly->getChildrenCount(), 1u);
  EXPECT_FALSE(frameworkOnly->isClickAble()) << "no events without copyEvents";

  // A clone placed elsewhere looks the same on screen.
  VoLayer* other = addLayer(Vec2(200, 0));
  other->setScale(2.f);
  // With -99999 the copy keeps the source's z order of 3, while an ordinary number such as 7 is
  // used as given. The copy's scale becomes 1 / 2 = 0.5, which cancels the new parent's scale of 2
  // so that it looks the same size.
  VoBase* placed = sprite->cloneToNode(other, -99999, false, false);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->nodeInstance()->getLocalZOrder(), 3);
  EXPECT_EQ(placed->getPositionWorld(), sprite->getPositionWorld());
  EXPECT_FLOAT_EQ(placed->nodeInstance()->getScale(), 0.5f);
  VoBase* placedAt = sprite->cloneToNode(other, 7, false, false);
  EXPECT_EQ(placedAt->nodeInstance()->getLocalZOrder(), 7);
}

TEST_F(FrameworkTest, KindsOfFrameworkNodes) {
  VoLayer* layer = addLayer();
  TestSprite* sprite = TestSprite::create();
  // The result is 2 for a layer, 1 for a sprite and 0 for a node outside the framework. Null also
  // gives 0, so callers need no check of their own before asking.
  EXPECT_EQ(VoBase::nodeVoInstanceType(layer), 2);
  EXPECT_EQ(VoBase::nodeVoInstanceType(sprite), 1);
  EXPECT_EQ(VoBase::nodeVoInstanceType(scene), 0);
  EXPECT_EQ(VoBase::nodeVoInstanceType(nullptr), 0);
  EXPECT_EQ(VoBase::convertToVoBase(scene), nullptr);
  EXPECT_EQ(VoBase::convertToVoBase(layer)->nodeInstance(), layer);
}

// ----- the layer's touch area -----

TEST_F(FrameworkTest, LayerIsHitWhereItsFrameworkChildrenAre) {
  VoLayer* layer = addLayer(Vec2(0, 0));
  layer->setContentSize(engine::Size(100, 100));
  journalAll(layer, "a");
  TestSprite* sprite = TestSprite::create();
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->setTextureRect(engine::Rect(0, 0, 50, 60));
  sprite->setPosition(Vec2(200, 200));
  layer->addChild(sprite);
  // The area is that of the framework child, (200, 200) to (250, 260). The layer's own content
  // size of 100 by 100 no longer counts once such a child exists.
  EXPECT_EQ(layer->getContentRectInWorld(), engine::Rect(200, 200, 50, 60));
  // This point is inside the layer's content size but outside the sprite, and must miss.
  harness.touchBegin(0, Vec2(50, 50));
  harness.touchEnd(0, Vec2(50, 50));
  EXPECT_TRUE(journal.empty());
  harness.touchBegin(0, Vec2(220, 230));
  harness.touchEnd(0, Vec2(220, 230));
  EXPECT_EQ(journal, (Journal{"a:click", "a:ended"}));

  VoLayer* plainOnly = addLayer(Vec2(500, 0));
  plainOnly->setContentSize(engine::Size(100, 100));
  plainOnly->addChild(engine::Sprite::create());
  // A framework sprite below the protected node is not counted, so the area falls back to the
  // layer's own content rectangle.
  plainOnly->getProtectedNode()->addChild(TestSprite::create());
  EXPECT_EQ(plainOnly->getContentRectInWorld(), engine::Rect(500, 0, 100, 100))
      << "plain children and the protected node do not count";
  // The protected node is held apart from the tree and has no parent, so nothing reaches it
  // through ordinary parent and child links.
  EXPECT_EQ(plainOnly->getProtectedNode()->getParent(), nullptr);
}

TEST_F(FrameworkTest, ProtectedNodeFollowsTheLayerLifeCycleAndOpacity) {
  VoLayer* layer = addLayer();
  engine::Node* protectedNode = layer->getProtectedNode();
  // As the protected node is nobody's child, the layer itself has to pass on entering, leaving and
  // its opacity. Without that the node would not run, and its displayed opacity would not follow
  // the layer's 100.
  EXPECT_TRUE(protectedNode->isRunning());
  layer->setOpacity(100);
  EXPECT_EQ(protectedNode->getDisplayedOpacity(), 100);
  layer->removeFromParent();
  EXPECT_FALSE(protectedNode->isRunning());
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

TEST_F(FrameworkTest, SpacesBetweenNodes) {
  engine::Node* a = engine::Node::create();
  a->setPosition(Vec2(100, 0));
  a->setScale(2.f);
  a->setRotation(10.f);
  scene->addChild(a);
  engine::Node* target = engine::Node::create();
  target->setPosition(Vec2(10, 0));
  target->setScale(3.f);
  target->setRotation(5.f);
  a->addChild(target);

  engine::Node* b = engine::Node::create();
  b->setPosition(Vec2(0, 50));
  b->setScale(0.5f);
  scene->addChild(b);
  VoLayer* layer = addLayer(Vec2(0, 0), b);

  // The target's position is in the space of its parent a, so a does the conversion. The rotation
  // of 10 degrees makes the results inexact, hence the comparisons with a tolerance.
  const Vec2 targetWorld = a->convertToWorldSpace(target->getPosition());
  layer->setPositionFromNode(target);
  EXPECT_NEAR(layer->getPositionWorld().x, targetWorld.x, 1e-3f);
  EXPECT_NEAR(layer->getPositionWorld().y, targetWorld.y, 1e-3f);
  EXPECT_EQ(layer->getPositionFromNode(target), layer->getPosition());
  EXPECT_EQ(layer->getScaleFromNode(target), Vec2(12, 12)) << "6 in the world over the parent's 0.5";
  // Rotations add up along the parents: 10 + 5 = 15 for the target, less the 0 of the layer's
  // parent b.
  EXPECT_FLOAT_EQ(layer->getRotationFromNode(target), 15.f);
  // The layer's world scale is 0.5, and 0.5 / 2 = 0.25 in the space of a. In the same way its
  // rotation there is 0 - 10 = -10.
  EXPECT_EQ(layer->getScaleInNode(a), Vec2(0.25f, 0.25f));
  EXPECT_FLOAT_EQ(layer->getRotationInNode(a), -10.f);
  // Relative to b at (0, 50) this is (10, 10), and dividing by the scale of 0.5 gives the local
  // (20, 20).
  layer->setPositionWorld(Vec2(10, 60));
  EXPECT_EQ(layer->getPosition(), Vec2(20, 20));
  EXPECT_EQ(layer->getPositionInNode(b), Vec2(20, 20));
}

}  // namespace
}  // namespace framework_test
