/*
 * Builds the restaurant's right-edge display from a JSON layout and drives its chef head, recipe
 * book and gift item. The layout is loaded first, then each item's shown place is saved on its
 * node; later slides, presses and heart flights aim at that saved place. Levels, hearts and the
 * badge setting are read afresh at each refresh and not kept here. The three items share one set
 * of touch handlers and one moved_ and touchStart_ pair, which relies on the restaurant's lock
 * admitting one touch at a time. Taps and a full heart counter leave through the two callbacks.
 */
#include "scenes/restaurant/UILayer.h"

#include <string>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/RestaurantTouchLock.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"
#include "tables/LevelTemplate.h"

namespace {

using engine::Node;
using engine::Vec2;

// The head and the gift item stand this far inside the playable area's right edge when shown
// and as far outside when hidden; the book stands further in.
constexpr float kItemInset = 84.f;
constexpr float kBookInset = 223.f;
// Press and badge actions carry different tags, so replacing one look leaves the other, and the
// untagged slides, running.
constexpr int kPressTag = 1;
constexpr float kPressSeconds = 0.1f;
constexpr float kPressedScale = 0.95f;
constexpr float kBookPressDrop = 10.f;
constexpr float kSlideInSeconds = 0.3f;
constexpr float kBookDropDelay = 0.2f;
constexpr float kBookDropTimeScale = 1.8f;
constexpr float kGiftSlideSeconds = 0.5f;
constexpr float kHeartFlightSeconds = 0.5f;
constexpr float kHeartArrivedScale = 0.8f;
constexpr int kParticleZ = ZOrder::kOverPopups;
constexpr int kBadgeTag = 2;
// The ring is drawn from the bottom, like the picture's opening.
constexpr float kRingRotation = -180.f;
constexpr int kTopChefLevel = 14;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The playable area need not begin at x 0, so its origin counts too: origin 20 and width 1000 give
// 1020.
float rightEdge() { return Common::getVisibleOrigin().x + Common::getVisibleSize().width; }

}  // namespace

UILayer* UILayer::create() { return create(kDocument); }

// A layer whose init fails is deleted here, before it enters the autorelease pool. On success the
// caller gets an autoreleased layer and must add it to a parent or retain it to keep it.
UILayer* UILayer::create(const char* document) {
  auto* layer = new UILayer();
  if (!layer->init(document)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

UILayer::~UILayer() = default;

bool UILayer::init() { return init(kDocument); }

// The head is set up before the gift because initGift reads hiddenX_ and the head's x values. A
// missing layout fails init, but a missing item does not: its pointer stays null and the later
// methods test for that.
bool UILayer::init(const char* document) {
  if (!VoLayer::init()) return false;
  if (!initJson(document)) return false;
  initNpcHead();
  initBook();
  initGift();
  setVisible(false);
  return true;
}

bool UILayer::initJson(const char* document) {
  // A null document takes the same failure path as one that cannot be built. On success the layout
  // becomes a child, so layout_ is a plain pointer into the node tree.
  layout_ = document ? VoLayerJson::create(document) : nullptr;
  if (!layout_) {
    engine::logPrint(engine::LogPriority::WARN, "UILayer", "cannot build the display's document %s",
                     document ? document : "(none)");
    return false;
  }
  layout_->setPosition(Vec2::ZERO);
  addChild(layout_);
  return true;
}

void UILayer::bindItem(VoBase* item, const char* name) {
  // onUIItemTouchEnded reads this string back to tell which item was tapped, so the names in both
  // places must agree.
  item->setUserString(name);
  item->noClickMoveEffect();
  // The floors beneath still receive the touch, so a drag that starts on an item scrolls.
  item->setTouchSwallowsTouches(false);
  TouchBinder::bind(item, this, &UILayer::onUIItemTouchAble, &UILayer::onUIItemWillMoveTo,
                    &UILayer::onUIItemTouchEnded);
}

void UILayer::initNpcHead() {
  const float right = rightEdge();
  hiddenX_ = right + kItemInset;
  const SceneLookup find("UILayer", layout_);
  head_ = find.layer("layer_head");
  if (head_) {
    bindItem(head_, "npcHead");
    // The shown place is saved before the head is moved out, since saving records where the node
    // stands. With a right edge of 1000 the head is shown at 916 and waits at 1084.
    head_->setPositionX(right - kItemInset);
    head_->saveCurrentPosition();
    head_->setPositionX(hiddenX_);
  }
  // The rest pose has to be saved before the first updateLevelUpBadge, which puts both nodes back
  // to their saved scale and position.
  if (VoBase* light = find.layer("layer_light")) light->saveCurrentScale();
  if (VoBase* up = find.sprite("up")) up->saveCurrentPosition();
  updateLevelUpBadge();
}

void UILayer::initBook() {
  book_ = SceneLookup("UILayer", layout_).skeleton("ani_book");
  if (!book_) return;
  bindItem(book_, "book");
  book_->setPositionX(rightEdge() - kBookInset);
  book_->saveCurrentPosition();
  // Unlike the head and the gift, the book waits hidden at its final place, because it enters by a
  // drop animation and not by a slide.
  book_->setVisible(false);
}

void UILayer::initGift() {
  const SceneLookup find("UILayer", layout_);
  gift_ = find.layer("layer_gift");
  if (!gift_) return;
  bindItem(gift_, "gift");
  // The gift borrows the head's x values so that both slide between the same two places. Without a
  // head the same figures come from the right edge and hiddenX_, which initNpcHead sets in either
  // case.
  gift_->setPositionX(head_ ? head_->getSavedPosition().x : rightEdge() - kItemInset);
  gift_->saveCurrentPosition();
  gift_->setPositionX(head_ ? head_->getPositionX() : hiddenX_);
  // Starts from the look below the top level. updateHeartNum changes to the cup when the top is
  // reached but does not change back, so this reset must come before it.
  for (const char* name : {"gift_icon", "heartLayer"}) {
    if (Node* child = find.child(gift_, name)) child->setVisible(true);
  }
  if (Node* cup = find.child(gift_, "cup_icon")) cup->setVisible(false);
  updateHeartNum();
}

// ---------------------------------------------------------------- the chef's head

float UILayer::ringPercentage(int level, int experience) {
  if (level > kTopChefLevel) return 100.f;
  const LevelTemplate* row = ConfigDataTemplate<LevelTemplate>::Find(VoUtils::stringAddInt("level", level, 2));
  // A level without a row (none is stored below 1) shows the ring at its start.
  const float needed = row && row->exp > 0 ? static_cast<float>(row->exp) : 0.f;
  // Experience fills 300 degrees and a fixed 30 are added after it. With 50 of 100 points that is
  // 150 + 30 = 180 degrees, or 50 percent; with no points it is 30 degrees, about 8.3 percent. The
  // test on needed avoids a division by zero.
  const float degrees = needed > 0.f ? static_cast<float>(experience) * 300.f / needed : 0.f;
  return (degrees + 30.f) / 360.f * 100.f;
}

void UILayer::updateNpcHead() {
  GameSaveData* save = GameSaveData::getInstance();
  // Level and experience are kept per chef, so the selected chef is settled first and then decides
  // both the numbers and the face.
  const bool boy = save->getNpcSelected(1) == 1;
  const int level = save->getChefLevel(boy);
  const int experience = save->getChefExp(boy);
  const SceneLookup find("UILayer", layout_);
  if (Node* face = find.sprite("boy")) face->setVisible(boy);
  if (Node* face = find.sprite("girl")) face->setVisible(!boy);
  if (engine::Label* label = find.label("level")) label->setString(std::to_string(level));
  updateRing(level, experience);
  updateLevelUpBadge();
}

void UILayer::updateRing(int level, int experience) {
  // The layout's picture is the source for a radial timer that takes its place. The timer is
  // rebuilt on each call, and the previous one is found by name and removed first so that rings do
  // not pile up. The picture itself stays in the tree, hidden, because the next call reads its
  // parent and transform again.
  VoSprite* picture = SceneLookup("UILayer", layout_).sprite("frame_progress_02");
  Node* parent = picture ? picture->getParent() : nullptr;
  if (!parent) return;
  if (Node* old = parent->getChildByName("progressNode")) old->removeFromParentAndCleanup(true);
  engine::ProgressTimer* ring = engine::ProgressTimer::create(picture);
  if (!ring) return;
  ring->setType(engine::ProgressTimer::Type::RADIAL);
  ring->setScaleX(picture->getScaleX());
  ring->setScaleY(picture->getScaleY());
  ring->setAnchorPoint(picture->getAnchorPoint());
  ring->setPosition(picture->getPosition());
  ring->setRotation(kRingRotation);
  ring->setName("progressNode");
  parent->addChild(ring, picture->getLocalZOrder());
  picture->setVisible(false);
  ring->setPercentage(ringPercentage(level, experience));
}

void UILayer::updateLevelUpBadge() {
  const SceneLookup find("UILayer", layout_);
  VoLayer* light = find.layer("layer_light");
  VoSprite* up = find.sprite("up");
  // A badge already running starts over from its rest pose rather than doubling its motions.
  if (light) {
    light->stopActionByTag(kBadgeTag);
    light->setScale(light->getSavedScale());
    light->setVisible(false);
  }
  if (up) {
    up->stopActionByTag(kBadgeTag);
    up->setPosition(up->getSavedPosition());
    up->setVisible(false);
  }
  // Without the setting the badge stays hidden in its rest pose; a key not yet stored counts as
  // false.
  if (!settings()->getBoolForKey(SettingsKeys::kIsRoleUpdate, false)) return;
  if (light) {
    light->setVisible(true);
    light->saveCurrentScale();
    engine::Action* turn = engine::RepeatForever::create(engine::RotateBy::create(10.f, 360.f));
    turn->setTag(kBadgeTag);
    light->runAction(turn);
    // One pulse takes two seconds. It returns to the saved scale and not to 1, so a light laid out
    // at another size keeps that size.
    engine::Action* pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(1.f, 0.75f), engine::ScaleTo::create(1.f, light->getSavedScale())));
    pulse->setTag(kBadgeTag);
    light->runAction(pulse);
  }
  if (up) {
    up->setVisible(true);
    // Three hops of 0.3 seconds and a pause of 3 seconds make a cycle of 3.9 seconds. The two
    // moves cancel out, so a completed hop ends where it began; one cut short does not, hence the
    // return to the saved position above.
    engine::Action* hop = engine::RepeatForever::create(engine::Sequence::create(
        engine::Repeat::create(engine::Sequence::create(engine::MoveBy::create(0.15f, Vec2(0.f, 10.f)),
                                                        engine::MoveBy::create(0.15f, Vec2(0.f, -10.f))),
                               3),
        engine::DelayTime::create(3.f)));
    hop->setTag(kBadgeTag);
    up->runAction(hop);
  }
}

// ---------------------------------------------------------------- showing

void UILayer::showUILayer(bool animated) {
  // Refreshed before the display becomes visible, so that an old level or ring does not show.
  updateNpcHead();
  setVisible(true);
  if (animated) {
    if (book_) {
      book_->setVisible(false);
      book_->stopAllAnimation();
    }
    for (VoLayer* item : {head_, gift_}) {
      if (item) {
        item->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kSlideInSeconds, item->getSavedPosition())));
      }
    }
    if (book_) {
      VoSkeletonAnimation* book = book_;
      // The book appears 0.2 seconds in, while the 0.3 second slide of the others is still
      // running. It becomes visible in the same step that starts the drop, so it is not seen
      // standing there beforehand.
      book_->runActionDelay(kBookDropDelay, [book] {
        book->setVisible(true);
        book->setTimeScale(kBookDropTimeScale);
        book->playAnimation("aniDrop", false, 0);
      });
    }
    return;
  }
  for (VoLayer* item : {head_, gift_}) {
    if (item) item->setPosition(item->getSavedPosition());
  }
  if (!book_) return;
  book_->setVisible(true);
  // A negative index leaves the book at rest; zero or above loops "aniNew" instead.
  if (GameSaveData::getInstance()->getLastPokedexGotFoodIdx() < 0) {
    // At rest: the drop's last pose.
    if (engine::skel::TrackEntry* drop = book_->playAnimation("aniDrop", false, 1)) {
      const engine::skel::Animation* animation = book_->getAnimation("aniDrop");
      book_->seekAnimation(drop, animation ? animation->getDuration() : 0.f);
    }
  } else {
    book_->playAnimation("aniNew", true, 0);
  }
}

// ---------------------------------------------------------------- hearts

bool UILayer::canGetHeart() const { return HeartLevel::canGetHeart(); }

void UILayer::addHeartNum(int n) { HeartLevel::addHearts(n); }

void UILayer::heartMove(Node* heart) {
  if (!canGetHeart()) return;
  // The heart is counted before it flies, so the count does not depend on the flight finishing.
  // The label, the burst and the full check wait for its arrival half a second later.
  addHeartNum(1);
  Node* parent = gift_ ? gift_->getParent() : nullptr;
  if (!heart || !parent) {
    // Counted all the same: the guest did leave it.
    engine::logPrint(engine::LogPriority::WARN, "UILayer", "a heart arrives without %s; counted at once",
                     heart ? "a gift item to fly to" : "its node");
    if (heart) heart->removeFromParentAndCleanup(true);
    updateHeartNum();
    checkHeartIsFull();
    return;
  }
  // The target is given in the coordinates of the gift's parent, so the heart must move under that
  // parent first. The flight aims at the gift's saved place because the gift may still be parked
  // or sliding.
  GameUtils::layerChange(heart, parent, 0.f);
  heart->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(kHeartFlightSeconds, kHeartArrivedScale),
                            engine::EaseSineOut::create(engine::MoveTo::create(kHeartFlightSeconds, gift_->getSavedPosition()))),
      engine::CallFunc::create([this] {
        // The full check comes last, so the label already shows the new count when the scene's
        // callback runs.
        updateHeartNum();
        GameUtils::playParticle(gift_, "particles/heart.plist", Vec2::ZERO, kParticleZ, true);
        checkHeartIsFull();
      }),
      engine::RemoveSelf::create(true)));
}

void UILayer::updateHeartNum() {
  const SceneLookup find("UILayer", layout_);
  const int level = HeartLevel::level();
  // Below the top level the label reads like 3/10 for 3 hearts toward a target of 10. At the top
  // there is no target to show, and the cup replaces the icon and the hearts.
  if (level < HeartLevel::kTopLevel) {
    if (engine::Label* label = find.label("heart_num")) {
      label->setString(NumberedText::of("%d/%d", HeartLevel::count(), HeartLevel::target(level)));
    }
    return;
  }
  if (!gift_) return;
  for (const char* name : {"gift_icon", "heartLayer"}) {
    if (Node* child = find.child(gift_, name)) child->setVisible(false);
  }
  if (Node* cup = find.child(gift_, "cup_icon")) cup->setVisible(true);
}

void UILayer::checkHeartIsFull() {
  if (!HeartLevel::isFull() || !heartUpgradeCallBack_) return;
  // The copy keeps the function alive during the call even if the scene replaces the callback or
  // removes the display from inside it. No member is used afterwards.
  const std::function<void()> callback = heartUpgradeCallBack_;
  callback();
}

void UILayer::showGiftItem() {
  updateHeartNum();
  if (gift_) {
    gift_->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kGiftSlideSeconds, gift_->getSavedPosition())));
  }
}

void UILayer::hideGiftItem() {
  if (!gift_) return;
  // Half a second of waiting and half a second of sliding put the gift out of view one second
  // after the call.
  gift_->runAction(engine::Sequence::create(
      engine::DelayTime::create(kGiftSlideSeconds),
      engine::EaseBackIn::create(engine::MoveTo::create(kGiftSlideSeconds, Vec2(hiddenX_, gift_->getPositionY())))));
}

// ---------------------------------------------------------------- touches on the items

void UILayer::pressItem(Node* item, bool down) {
  // Stopping the earlier press action first keeps a quick release from competing with a press that
  // is still running.
  item->stopActionByTag(kPressTag);
  engine::Action* look = nullptr;
  // The book sinks by 10 units where the other items shrink. Both of its ends are computed from
  // the saved place, so repeated taps cannot make it wander.
  if (item == book_) {
    const Vec2 rest = book_->getSavedPosition();
    look = engine::MoveTo::create(kPressSeconds, down ? rest - Vec2(0.f, kBookPressDrop) : rest);
  } else {
    look = engine::ScaleTo::create(kPressSeconds, down ? kPressedScale : 1.f);
  }
  look->setTag(kPressTag);
  item->runAction(look);
}

bool UILayer::onUIItemTouchAble(Node* node, VoTouchEvent* event) {
  // The lock is asked before the press look starts, so an item whose touch is refused does not
  // react.
  if (!node || !RestaurantTouchLock::takeFor(event, moved_, touchStart_)) return false;
  pressItem(node, true);
  return true;
}

bool UILayer::onUIItemWillMoveTo(Node* node, VoTouchEvent* event) {
  RestaurantTouchLock::endOnDrift(node, event, moved_, touchStart_);
  return false;
}

void UILayer::onUIItemTouchEnded(Node* node, VoTouchEvent*) {
  VoBase* item = VoBase::convertToVoBase(node);
  if (!item) return;
  // The look is released for a drag as well as for a tap, so it comes before the test on moved_.
  pressItem(node, false);
  if (moved_) {
    RestaurantTouchLock::release();
    return;
  }
  // The scene may remove the display from inside the callback.
  engine::RefPtr<UILayer> keep(this);
  RestaurantTouchLock::releaseAfterTap(node);
  const std::string& name = item->getUserString();
  // A name that is neither of the first two counts as the gift. A fourth bound item would need its
  // own case here.
  const RestaurantEntry number = name == "npcHead" ? kHeadItem : name == "book" ? kBookItem : kGiftItem;
  if (itemClickCallBack_) {
    const std::function<void(RestaurantEntry)> callback = itemClickCallBack_;
    callback(number);
  }
}
