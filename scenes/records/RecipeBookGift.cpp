/*
 * Compares the hearts held with those the current heart level needs, and opens the gift pop-up
 * when they suffice or the button is tapped. An icon clicked in the pop-up comes back through
 * onGiftFly, which stores the gift's place through placeGift, flies a copy of the icon across the
 * scene and ends in onGiftArrived. That refreshes the count and slides the button back in. The
 * button's saved position is the fixed point for both slides, so initGift saves it before anything
 * can move the button.
 */
#include "scenes/records/RecipeBookGift.h"

#include <sstream>
#include <string>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "scenes/records/P053.h"
#include "scenes/restaurant/GiftLayer.h"
#include "scenes/restaurant/HeartLevel.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"
#include "tables/UpgradeTemplate.h"

namespace {

constexpr int kPressTag = 1;
constexpr float kPressSeconds = 0.1f;
constexpr float kGiftPressScale = 0.95f;
constexpr int kBurstZOrder = ZOrder::kOverPopups;
constexpr float kGiftAside = 168.f;
constexpr float kGiftSlideSeconds = 0.5f;
constexpr int kGiftPopupZOrder = ZOrder::kPopup;
constexpr float kGiftFlightSeconds = 1.f;
constexpr float kGiftShrinkSeconds = 0.5f;
constexpr float kGiftShrink = 0.5f;
const engine::Vec2 kBackButtonOffset(50.f, -50.f);

// The hearts the next heart level needs from a heart level; 0 at the top.
int heartsNeeded(int level) {
  // The no-target marker becomes 0, which updateHeartNum takes as "no level-up possible" and
  // prints as the need.
  const int target = HeartLevel::target(level);
  return target == HeartLevel::kNoTarget ? 0 : target;
}

}  // namespace

RecipeBookGift::RecipeBookGift(P053& scene) : scene_(scene) {}

void RecipeBookGift::initGift(const SceneLookup& find) {
  giftLayer_ = find.layer("layer_gift");
  if (giftLayer_) {
    giftLayer_->saveCurrentPosition();
    giftLayer_->noClickMoveEffect();
    TouchBinder::bind(giftLayer_, this, &RecipeBookGift::onGiftTouchAble, &RecipeBookGift::onGiftWillMoveTo,
                      &RecipeBookGift::onGiftTouchEnded);
  }
  // Comes last because it may find enough hearts at once and call hideGift, which relies on the
  // position saved above.
  updateHeartNum();
}

bool RecipeBookGift::onGiftTouchAble(engine::Node* node, VoTouchEvent*) {
  if (!node) return false;
  node->stopActionByTag(kPressTag);
  // The scales here are absolute, 0.95 and then 1, so the button rests at scale 1 after a tap,
  // whatever scale it had before.
  auto* press = engine::ScaleTo::create(kPressSeconds, kGiftPressScale);
  press->setTag(kPressTag);
  node->runAction(press);
  return true;
}

bool RecipeBookGift::onGiftWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

// No movement is tracked for this button, so the pop-up opens wherever the finger lifts.
void RecipeBookGift::onGiftTouchEnded(engine::Node* node, VoTouchEvent*) {
  if (!node) return;
  node->stopActionByTag(kPressTag);
  auto* release = engine::ScaleTo::create(kPressSeconds, 1.f);
  release->setTag(kPressTag);
  node->runAction(release);
  openGiftLayer();
}

void RecipeBookGift::updateHeartNum() {
  const int level = HeartLevel::level(0);
  if (level > kTopHeartLevel) {
    if (giftLayer_) giftLayer_->setVisible(false);
    return;
  }
  int count = HeartLevel::count();
  const int need = heartsNeeded(level);
  // Without the test for a need above 0, any count would pass at the top level and the pop-up
  // would open on every refresh.
  if (need > 0 && count >= need) {
    hideGift();
    openGiftLayer();
    // Works on the local count read before the pop-up opened, so the label shows what is left
    // over: with 23 hearts and 20 needed it reads "3/20". The need stays that of the level read at
    // the start until the next refresh.
    count -= need;
  }
  VoLayerJson* layout = scene_.sceneJson;
  if (engine::Label* label = layout ? SceneLookup("P053", layout).label("heart_num") : nullptr) {
    label->setString(NumberedText::of("%d/%d", count, need));
  }
}

void RecipeBookGift::hideGift() {
  if (!giftLayer_) return;
  // The target is reckoned from the saved position, not the current one, so hiding twice does not
  // push the button further away.
  giftLayer_->runAction(
      engine::MoveTo::create(kGiftSlideSeconds, giftLayer_->getSavedPosition() + engine::Vec2(kGiftAside, 0.f)));
}

void RecipeBookGift::showGift() {
  if (!giftLayer_) return;
  giftLayer_->runAction(engine::MoveTo::create(kGiftSlideSeconds, giftLayer_->getSavedPosition()));
}

void RecipeBookGift::openGiftLayer() {
  // Counts requests, including one for which the pop-up could not be made.
  ++giftOpenings_;
  openGiftPopup();
}

void RecipeBookGift::openGiftPopup() {
  if (giftPopup_) {
    giftPopup_->setP053In(true);
  } else {
    giftPopup_ = GiftLayer::create();
    // giftPopup_ stays null on failure, so the next request tries to make it again.
    if (!giftPopup_) {
      engine::log("P053: the gift pop-up cannot be made; the gift waits for the next opening");
      return;
    }
    giftPopup_->setOnIconClick([this](engine::Node* icon) {
      giftPopup_->setP053In(true);
      onGiftFly(icon);
    });
    scene_.addChild(giftPopup_, kGiftPopupZOrder);
  }
  giftPopup_->show();
}

void RecipeBookGift::placeGift() {
  GameSaveData* save = GameSaveData::getInstance();
  const int level = HeartLevel::level(1);
  // Stored before the row is looked up, so the mark is set even when that level has no row.
  if (level > kTopHeartLevel) save->setMaxLvInP053(true);
  const UpgradeTemplate* row = ConfigDataTemplate<UpgradeTemplate>::Find(NumberedText::of("level%02d", level));
  if (!row) {
    engine::log("P053: heart level %d has no row; the gift is placed nowhere", level);
    return;
  }
  std::string node;
  // Keeps the text before the first colon: "a:b:c" gives "a", and a text without a colon is taken
  // whole.
  std::getline(std::istringstream(row->nodes), node, ':');
  engine::UserDefault::getInstance()->setIntegerForKey(row->placementKey.c_str(), level);
  save->setRoomIdxIntoGame(row->floor);
  // The list is positional: node, gift kind, x offset, y offset. The offsets are written as text
  // with six decimals, so 12.5 becomes "12.500000".
  save->setShowNodeName(GameSaveData::StringList{node, row->giftKind, NumberedText::of("%f", row->giftOffsetX),
                                                 NumberedText::of("%f", row->giftOffsetY)});
}

void RecipeBookGift::onGiftArrived() {
  updateHeartNum();
  showGift();
  if (VoSprite* back = scene_.backButton) {
    GameUtils::playParticle(back, "particles/getfree.plist", kBackButtonOffset, kBurstZOrder, true);
  }
}

void RecipeBookGift::onGiftFly(engine::Node* icon) {
  // The gift is stored before the flight, so it is not lost when the icon cannot be copied or the
  // flight is cut short.
  placeGift();
  auto* base = dynamic_cast<VoBase*>(icon);
  VoBase* copy = base && icon->getParent() ? base->cloneToNode(&scene_, kBurstZOrder, false, true) : nullptr;
  if (!copy) {
    onGiftArrived();
    return;
  }
  engine::Node* flying = copy->nodeInstance();
  flying->setPosition(scene_.convertToNodeSpace(base->getPositionWorld()));
  flying->setVisible(true);
  icon->setVisible(false);
  VoSprite* back = scene_.backButton;
  // The offset is added in world space before the conversion. Without a back button the copy
  // shrinks where it is, and the closing callback still runs.
  const engine::Vec2 target =
      back ? scene_.convertToNodeSpace(back->getPositionWorld() + kBackButtonOffset) : flying->getPosition();
  // The two actions start together and the longer sets the length: the copy is at half size after
  // 0.5 seconds and lands after 1 second.
  flying->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::EaseSineOut::create(engine::MoveTo::create(kGiftFlightSeconds, target)),
                            engine::ScaleTo::create(kGiftShrinkSeconds, kGiftShrink)),
      engine::CallFunc::create([this, flying] {
        // The removal comes last, since it may free the copy together with the action that holds
        // this callback.
        onGiftArrived();
        flying->removeFromParent();
      })));
}
