/*
 * Keeps the two chefs of the scene, one in front and one behind, and lets a tap or a sideways
 * swipe exchange them. An exchange runs in three steps: exchangeNpc locks the input and saves the
 * choice, moveToOtherPlaces animates both chefs into each other's place, and finishExchange swaps
 * the pointers and unlocks. npcSelected holds the choice and stage_ blocks touches in between. The
 * board uses the run-right and run-left methods to move the chefs aside and back.
 */
#include "scenes/records/StaffChefs.h"

#include <algorithm>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/UserDefault.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "scenes/records/P031.h"
#include "scenes/records/StaffBoard.h"
#include "scenes/records/StaffMenu.h"
#include "scenes/restaurant/Chef.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/SettingsKeys.h"

namespace {

// A sideways drag on a chef: (length ratio, cross limit, distance).
constexpr float kSwipeRatio = 20.f;
constexpr float kSwipeCross = 50.f;
constexpr float kSwipeDistance = 10.f;
// Has to stay below kSwapRolesDelay, because the chefs must be back under their own parents before
// finishExchange changes their roles.
constexpr float kSwapSeconds = 0.5f;
// The roles change a little after the chefs have arrived.
constexpr float kSwapRolesDelay = 0.6f;
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 15;
constexpr float kDesignWidth = 1363.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kFrontAsideX = 304.5f;
constexpr float kBackAsideX = 152.25f;
constexpr float kBackAsideFromEdge = 173.f;
constexpr int kFadeDepth = 3;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

}  // namespace

StaffChefs::StaffChefs(P031& scene) : scene_(scene) {}

// ----- building -----

void StaffChefs::initLayers(const SceneLookup& find) {
  frontLayer = find.layer("frontLayer");
  backLayer = find.layer("backLayer");
  changeLayer = find.layer("changeLayer");
  // These are the home positions to which frontBackLayerRunLeftAction returns, so they are saved
  // before anything moves the layers.
  if (frontLayer) frontLayer->saveCurrentPosition();
  if (backLayer) backLayer->saveCurrentPosition();
  backShadow_ = find.sprite("back_shadow");
  frontShadow = find.sprite("front_shadow");
}

void StaffChefs::readChoice() {
  // Any stored value other than 1 counts as 2, so npcSelected is 1 or 2 from here on.
  npcSelected = settings()->getIntegerForKey(SettingsKeys::kNpcSelected, 1) == 1 ? 1 : 2;
}

// Builds both chefs from the saved choice, the chosen one in front. It returns false when either
// could not be made.
bool StaffChefs::initNpc() {
  readChoice();
  GameSaveData::getInstance()->setPreNpcSelectedIdx(npcSelected);
  const SceneLookup find("P031", scene_.sceneJson);
  npcFrontNode = find.node("npc_front");
  npcBackNode = find.node("npc_back");
  frontNpc = Chef::create(isBoy() ? Model::kBoyChef : Model::kGirlChef);
  backNpc = Chef::create(isBoy() ? Model::kGirlChef : Model::kBoyChef);
  if (!frontNpc || !backNpc) {
    // Both are cleared even if one was made, so the later null tests see either a full pair or
    // none.
    frontNpc = backNpc = nullptr;
    return false;
  }
  placeNpc(frontNpc, npcFrontNode);
  placeNpc(backNpc, npcBackNode);
  frontNpc->setToRight();
  frontNpc->playAniIdleFront();
  backNpc->setToLeft();
  backNpc->playAniIdleBack();
  bindNpc(frontNpc);
  bindNpc(backNpc);
  // onNpcClicked asks this flag whether a tap means a turn or an exchange, so it has to agree with
  // the two pointers.
  frontNpc->setIsFront(true);
  backNpc->setIsFront(false);
  return true;
}

// The layout's node serves as a marker: the chef takes over its position, scale and drawing order
// under the same parent.
void StaffChefs::placeNpc(Chef* chef, engine::Node* place) {
  if (place && place->getParent()) {
    chef->setPosition(place->getPosition());
    chef->setScale(place->getScale());
    place->getParent()->addChild(chef, place->getLocalZOrder());
  } else {
    // Logged by the lookup; the chef still stands, at the middle of the room.
    chef->setPosition(scene_.visibleRect.getMidX(), scene_.visibleRect.getMidY());
    scene_.sceneJson->addChild(chef);
  }
}

void StaffChefs::bindNpc(Chef* chef) {
  chef->noClickMoveEffect();
  // The figure takes the touches: the chef's own layer spans the whole window.
  VoSkeletonAnimation* figure = chef->getSkeleton();
  // A chef without a figure still stands in the scene, but takes no taps or swipes.
  if (!figure) return;
  figure->noClickMoveEffect();
  figure->setTouchSwallowsTouches(true);
  TouchBinder::bind(figure, this, &StaffChefs::onNpcTouchAble, &StaffChefs::onNpcWillMoveTo,
                    &StaffChefs::onNpcTouchEnded);
  figure->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onNpcClicked(node, event); });
}

// ----- the chef in front -----

int StaffChefs::getNpcLevel() const {
  const int level = settings()->getIntegerForKey(SettingsKeys::chefLevel(isBoy()), kMinLevel);
  return std::clamp(level, kMinLevel, kMaxLevel);
}

const char* StaffChefs::getNpcSex() const { return isBoy() ? "boy" : "girl"; }

// Read through the save data, which refuses a stored figure outside what play can reach.
int StaffChefs::getNpcExp() const { return GameSaveData::getInstance()->getChefExp(isBoy()); }

// Gives the path of a picture with the name on it, not a text; StaffBoard::updateLevel loads it
// into a sprite.
const char* StaffChefs::getNpcName() const {
  return isBoy() ? "game/p031_information/boy.png" : "game/p031_information/girl.png";
}

// ----- swapping and turning -----

Chef* StaffChefs::npcOf(engine::Node* node) const {
  for (Chef* chef : {frontNpc, backNpc}) {
    if (chef && node && (node == chef || node == chef->getSkeleton())) return chef;
  }
  return nullptr;
}

// Touches count only while the chefs stand still and no board is open. This keeps a second
// exchange from starting during the first, and keeps the chefs' roles fixed while the board has
// them moved aside.
bool StaffChefs::onNpcTouchAble(engine::Node*, VoTouchEvent*) {
  return stage_ == Stage::kStanding && scene_.board().boardType() == StaffBoard::BoardType::kNoBoard;
}

// Turns a sideways drag into an exchange in the direction of the drag. The return value is false
// whether or not a swipe was recognised.
bool StaffChefs::onNpcWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (!event) return false;
  const bool left = event->isDragOutLeft(kSwipeRatio, kSwipeCross, kSwipeDistance);
  if (left || event->isDragOutRight(kSwipeRatio, kSwipeCross, kSwipeDistance)) {
    // The swipe is no tap: the early end must not bring a click after the swap.
    event->setIsClick(false);
    // The touch is ended before the exchange starts, so further movement of the same finger does
    // not set off another one.
    if (VoBase* figure = VoBase::convertToVoBase(node)) figure->endThisTouch(event->touch);
    exchangeNpc(left);
  }
  return false;
}

void StaffChefs::onNpcTouchEnded(engine::Node*, VoTouchEvent*) {}

void StaffChefs::onNpcClicked(engine::Node* node, VoTouchEvent*) {
  Chef* chef = npcOf(node);
  if (!chef) return;
  // A tap on the chef behind brings it forward with the same motion as a swipe to the left; a tap
  // on the one in front just turns it.
  if (!chef->getIsFront()) {
    exchangeNpc(true);
    return;
  }
  Common::sound.play("P031:003");
  chef->turnSide();
}

// Starts an exchange; without both chefs nothing happens. The new choice is stored at once, while
// frontNpc and backNpc change only 0.6 s later in finishExchange. In between, npcSelected already
// names the chef coming forward although frontNpc still points to the old one.
void StaffChefs::exchangeNpc(bool toLeft) {
  if (!frontNpc || !backNpc) return;
  stage_ = Stage::kSwapping;
  Common::sound.play("P031:001");
  if (frontShadow) frontShadow->setVisible(false);
  if (backShadow_) backShadow_->setVisible(false);
  for (Chef* chef : {frontNpc, backNpc}) {
    chef->stopAllAni();
    chef->playAniIdleBack();
  }
  // Input to the whole scene is off until finishExchange turns it on again, so the menu cannot
  // open a board in the middle of the exchange.
  scene_.sceneJson->setEnabled(false, true);
  npcSelected = isBoy() ? 2 : 1;
  settings()->setIntegerForKey(SettingsKeys::kNpcSelected, npcSelected);
  moveToOtherPlaces(toLeft);
  scene_.delayExecute(kSwapRolesDelay, [this] { finishExchange(); });
}

// Moves each chef to the other's place through a shared parent, so that their drawing orders can
// be compared and their paths share one space. A swap to the left draws the chef that was behind
// on top, a swap to the right the one that was in front.
void StaffChefs::moveToOtherPlaces(bool toLeft) {
  struct Place {
    engine::Node* parent;
    int zOrder;
    float scale;
    engine::Vec2 position;
  };
  Chef* chefs[2] = {frontNpc, backNpc};
  Place places[2];
  // Both places are noted before either chef is moved, because layerChange alters the parent that
  // the other chef's target depends on.
  for (int i = 0; i < 2; ++i) {
    places[i] = Place{chefs[i]->getParent(), chefs[i]->getLocalZOrder(), chefs[i]->getScale(), chefs[i]->getPosition()};
  }
  engine::Node* swapParent = changeLayer ? static_cast<engine::Node*>(changeLayer) : scene_.sceneJson;
  for (Chef* chef : chefs) GameUtils::layerChange(chef, swapParent, 0.f);
  // The chef coming forward passes in front of the other.
  frontNpc->setLocalZOrder(toLeft ? 1 : 2);
  backNpc->setLocalZOrder(toLeft ? 2 : 1);

  for (int i = 0; i < 2; ++i) {
    Chef* chef = chefs[i];
    const Place& other = places[1 - i];
    // The other place is given in its own parent's space, so it goes through world space into the
    // shared parent. A chef at (300, 100) with a target of (500, 180) gets a delta of (200, 80).
    const engine::Vec2 target = other.parent ? swapParent->convertToNodeSpace(other.parent->convertToWorldSpace(other.position))
                                             : other.position;
    const engine::Vec2 delta = target - chef->getPosition();
    // Two moves on separate axes, eased each its own way; together they land on the target.
    engine::ActionInterval* alongY = engine::EaseSineIn::create(engine::MoveBy::create(kSwapSeconds, engine::Vec2(0.f, delta.y)));
    engine::ActionInterval* xMove = engine::MoveBy::create(kSwapSeconds, engine::Vec2(delta.x, 0.f));
    engine::ActionInterval* alongX = toLeft ? static_cast<engine::ActionInterval*>(engine::EaseBackIn::create(xMove))
                                            : static_cast<engine::ActionInterval*>(engine::EaseBackOut::create(xMove));
    // The place is captured by value, since the array is gone by the time the chef arrives. The
    // chef then joins the other's old parent and takes the noted position, scale and order
    // exactly, which also removes any rounding left by the moves.
    auto arrive = engine::CallFunc::create([chef, other] {
      if (!other.parent) return;
      GameUtils::layerChange(chef, other.parent, 0.f);
      chef->setPosition(other.position);
      chef->setScale(other.scale);
      chef->setLocalZOrder(other.zOrder);
    });
    chef->runAction(engine::Sequence::create(
        engine::Spawn::create(alongY, alongX, engine::ScaleTo::create(kSwapSeconds, other.scale)), arrive));
  }
}

// Ends the exchange once both chefs have arrived. It relies on the null test in exchangeNpc and
// uses both pointers directly.
void StaffChefs::finishExchange() {
  if (frontShadow) frontShadow->setVisible(true);
  if (backShadow_) backShadow_->setVisible(true);
  // The swap comes first, so everything below already speaks of the new front and back chef.
  std::swap(frontNpc, backNpc);
  frontNpc->setIsFront(true);
  backNpc->setIsFront(false);
  frontNpc->stopAllAni();
  backNpc->stopAllAni();
  frontNpc->playAniIdleFront();
  frontNpc->setToRight();
  backNpc->playAniIdleBack();
  backNpc->setToLeft();
  scene_.sceneJson->setEnabled(true, true);
  stage_ = Stage::kStanding;
  // Called after the swap, so the menu's marks are checked with the new chef in front.
  scene_.menu().checkGotNewNode();
  if (P031::randomUnit() > 0.5f) frontNpc->sayInEffect();
}

// ----- stepping aside for the board -----

void StaffChefs::frontBackLayerRunRightAction() {
  // The smaller value wins. At a visible width of 1363 the edge term is 173, so 152.25 is used; at
  // 1463 it is -50 + 173 = 123 and takes over. The change comes at a width of 1404.5.
  const float backX = std::min(kBackAsideX, (kDesignWidth - scene_.visibleRect.size.width) / 2.f + kBackAsideFromEdge);
  if (frontLayer) {
    frontLayer->runAction(engine::EaseSineOut::create(
        engine::MoveTo::create(kSlideSeconds, engine::Vec2(kFrontAsideX, frontLayer->getSavedPosition().y))));
  }
  if (backLayer) {
    backLayer->runAction(engine::EaseSineOut::create(
        engine::MoveTo::create(kSlideSeconds, engine::Vec2(backX, backLayer->getSavedPosition().y))));
  }
  // The chef behind and its shadow fade out while the layers move, which leaves the front chef
  // alone beside the board.
  if (backNpc) backNpc->runActionFadeTo(kSlideSeconds, 0, 0.f, true, kFadeDepth, true);
  if (backShadow_) backShadow_->runActionFadeTo(kSlideSeconds, 0, 0.f, true, kFadeDepth, true);
}

// Undoes frontBackLayerRunRightAction over the same time: both layers return to their saved
// positions, and the back chef and its shadow fade in to 255.
void StaffChefs::frontBackLayerRunLeftAction() {
  for (VoLayer* layer : {frontLayer, backLayer}) {
    if (layer) layer->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kSlideSeconds, layer->getSavedPosition())));
  }
  if (backNpc) backNpc->runActionFadeTo(kSlideSeconds, 255, 0.f, true, kFadeDepth, true);
  if (backShadow_) backShadow_->runActionFadeTo(kSlideSeconds, 255, 0.f, true, kFadeDepth, true);
}
