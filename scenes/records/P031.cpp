#include "scenes/records/P031.h"

#include <algorithm>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/Chef.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/PopDialog.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"
#include "tables/MessageTemplate.h"

namespace {

const PBase::Registration<P031> s_loader(GAME_P031);

// A sideways drag on a chef: (length ratio, cross limit, distance).
constexpr float kSwipeRatio = 20.f;
constexpr float kSwipeCross = 50.f;
constexpr float kSwipeDistance = 10.f;
constexpr float kSwapSeconds = 0.5f;
// The roles change a little after the chefs have arrived.
constexpr float kSwapRolesDelay = 0.6f;
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 15;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

}  // namespace

void P031::asyncLoadSceneResource() { VoLayerJsonPreload::getInstance()->asyncPreload(kDocument, nullptr, {}); }

P031::~P031() = default;

void P031::onEnter() { PBase::onEnter(); }

void P031::onExit() { PBase::onExit(); }

void P031::update(float dt) { PBase::update(dt); }

bool P031::init() {
  if (!PBase::init()) {
    return false;
  }
  npcSelected = 1;
  initSceneJson(kDocument);
  if (!sceneJson) {
    engine::log("P031: no layout document \"%s\"; the staff scene is not built", kDocument);
    return false;
  }
  initUILayer();
  initBoardLayer();
  initNpc();
  if (!frontNpc || !backNpc) {
    engine::log("P031: the chefs could not be built; the staff scene is not built");
    return false;
  }
  initDetailLayer();
  return true;
}

void P031::initSceneJson(const char* file) {
  const bool first = sceneJson == nullptr;
  PBase::initSceneJson(file);
  if (!first || !sceneJson) return;
  const SceneLookup find("P031", sceneJson);
  sceneJson->noClickMoveEffect();
  frontLayer = find.layer("frontLayer");
  backLayer = find.layer("backLayer");
  changeLayer = find.layer("changeLayer");
  if (frontLayer) frontLayer->saveCurrentPosition();
  if (backLayer) backLayer->saveCurrentPosition();
  backShadow = find.sprite("back_shadow");
  frontShadow = find.sprite("front_shadow");
  popDialog = PopDialog::create(eButtonNumClose, "");
  if (popDialog) {
    addChild(popDialog, ZOrder::kPopup);
  } else {
    engine::log("P031: the message dialog could not be built; locked pieces say nothing");
  }
}

void P031::onEnterTransitionDidFinish() {
  PBase::onEnterTransitionDidFinish();
  if (frontNpc) frontNpc->sayClothEffect();
}

std::string P031::messageText(const std::string& key) {
  const MessageTemplate* row = ConfigDataTemplate<MessageTemplate>::Find(key);
  return row ? row->text : std::string();
}

std::string P031::messageWith(const char* key, int number) {
  std::string text = messageText(key);
  VoUtils::replace(text, "%d", NumberedText::of("%d", number));
  return text;
}

void P031::setShown(engine::Node* node, bool shown) {
  if (node) node->setVisible(shown);
}

float P031::randomUnit() { return static_cast<float>(engine::Random::randUnit()); }

// ----- the chefs -----

int P031::getNpcLevel() const {
  const int level = settings()->getIntegerForKey(SettingsKeys::chefLevel(isBoy()), kMinLevel);
  return std::clamp(level, kMinLevel, kMaxLevel);
}

const char* P031::getNpcSex() const { return isBoy() ? "boy" : "girl"; }

void P031::initNpc() {
  // Any stored value but the boy's counts as the girl.
  npcSelected = settings()->getIntegerForKey(SettingsKeys::kNpcSelected, 1) == 1 ? 1 : 2;
  GameSaveData::getInstance()->setPreNpcSelectedIdx(npcSelected);
  const SceneLookup find("P031", sceneJson);
  npcFrontNode = find.node("npc_front");
  npcBackNode = find.node("npc_back");
  frontNpc = Chef::create(isBoy() ? Model::kBoyChef : Model::kGirlChef);
  backNpc = Chef::create(isBoy() ? Model::kGirlChef : Model::kBoyChef);
  if (!frontNpc || !backNpc) {
    frontNpc = backNpc = nullptr;
    return;
  }
  placeNpc(frontNpc, npcFrontNode);
  placeNpc(backNpc, npcBackNode);
  frontNpc->setToRight();
  frontNpc->playAniIdleFront();
  backNpc->setToLeft();
  backNpc->playAniIdleBack();
  bindNpc(frontNpc);
  bindNpc(backNpc);
  frontNpc->setIsFront(true);
  backNpc->setIsFront(false);
}

void P031::placeNpc(Chef* chef, engine::Node* place) {
  if (place && place->getParent()) {
    chef->setPosition(place->getPosition());
    chef->setScale(place->getScale());
    place->getParent()->addChild(chef, place->getLocalZOrder());
  } else {
    // Logged by the lookup; the chef still stands, at the middle of the room.
    chef->setPosition(visibleRect.getMidX(), visibleRect.getMidY());
    sceneJson->addChild(chef);
  }
}

void P031::bindNpc(Chef* chef) {
  chef->noClickMoveEffect();
  // The figure takes the touches: the chef's own layer spans the whole window.
  VoSkeletonAnimation* figure = chef->getSkeleton();
  if (!figure) return;
  figure->noClickMoveEffect();
  figure->setTouchSwallowsTouches(true);
  TouchBinder::bind(figure, this, &P031::onNpcTouchAble, &P031::onNpcWillMoveTo, &P031::onNpcTouchEnded);
  figure->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onNpcClicked(node, event); });
}

Chef* P031::npcOf(engine::Node* node) const {
  for (Chef* chef : {frontNpc, backNpc}) {
    if (chef && node && (node == chef || node == chef->getSkeleton())) return chef;
  }
  return nullptr;
}

bool P031::onNpcTouchAble(engine::Node*, VoTouchEvent*) { return boardType == kNoBoard; }

bool P031::onNpcWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (!event) return false;
  const bool left = event->isDragOutLeft(kSwipeRatio, kSwipeCross, kSwipeDistance);
  if (left || event->isDragOutRight(kSwipeRatio, kSwipeCross, kSwipeDistance)) {
    // The swipe is no tap: the early end must not bring a click after the swap.
    event->setIsClick(false);
    if (VoBase* figure = VoBase::convertToVoBase(node)) figure->endThisTouch(event->touch);
    exchangeNpc(left);
  }
  return false;
}

void P031::onNpcTouchEnded(engine::Node*, VoTouchEvent*) {}

void P031::onNpcClicked(engine::Node* node, VoTouchEvent*) {
  Chef* chef = npcOf(node);
  if (!chef) return;
  if (!chef->getIsFront()) {
    exchangeNpc(true);
    return;
  }
  Common::sound.play("P031:003");
  chef->turnSide();
}

void P031::exchangeNpc(bool toLeft) {
  if (!frontNpc || !backNpc) return;
  Common::sound.play("P031:001");
  if (frontShadow) frontShadow->setVisible(false);
  if (backShadow) backShadow->setVisible(false);
  for (Chef* chef : {frontNpc, backNpc}) {
    chef->stopAllAni();
    chef->playAniIdleBack();
  }
  sceneJson->setEnabled(false, true);
  npcSelected = isBoy() ? 2 : 1;
  settings()->setIntegerForKey(SettingsKeys::kNpcSelected, npcSelected);

  struct Place {
    engine::Node* parent;
    int zOrder;
    float scale;
    engine::Vec2 position;
  };
  Chef* chefs[2] = {frontNpc, backNpc};
  Place places[2];
  for (int i = 0; i < 2; ++i) {
    places[i] = Place{chefs[i]->getParent(), chefs[i]->getLocalZOrder(), chefs[i]->getScale(), chefs[i]->getPosition()};
  }
  engine::Node* swapParent = changeLayer ? static_cast<engine::Node*>(changeLayer) : sceneJson;
  for (Chef* chef : chefs) GameUtils::layerChange(chef, swapParent, 0.f);
  // The chef coming forward passes in front of the other.
  frontNpc->setLocalZOrder(toLeft ? 1 : 2);
  backNpc->setLocalZOrder(toLeft ? 2 : 1);

  for (int i = 0; i < 2; ++i) {
    Chef* chef = chefs[i];
    const Place& other = places[1 - i];
    const engine::Vec2 target = other.parent ? swapParent->convertToNodeSpace(other.parent->convertToWorldSpace(other.position))
                                             : other.position;
    const engine::Vec2 delta = target - chef->getPosition();
    // Two moves on separate axes, eased each its own way; together they land on the target.
    engine::ActionInterval* alongY = engine::EaseSineIn::create(engine::MoveBy::create(kSwapSeconds, engine::Vec2(0.f, delta.y)));
    engine::ActionInterval* xMove = engine::MoveBy::create(kSwapSeconds, engine::Vec2(delta.x, 0.f));
    engine::ActionInterval* alongX = toLeft ? static_cast<engine::ActionInterval*>(engine::EaseBackIn::create(xMove))
                                            : static_cast<engine::ActionInterval*>(engine::EaseBackOut::create(xMove));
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
  delayExecute(kSwapRolesDelay, [this] { finishExchange(); });
}

void P031::finishExchange() {
  if (frontShadow) frontShadow->setVisible(true);
  if (backShadow) backShadow->setVisible(true);
  std::swap(frontNpc, backNpc);
  frontNpc->setIsFront(true);
  backNpc->setIsFront(false);
  frontNpc->stopAllAni();
  backNpc->stopAllAni();
  frontNpc->playAniIdleFront();
  frontNpc->setToRight();
  backNpc->playAniIdleBack();
  backNpc->setToLeft();
  sceneJson->setEnabled(true, true);
  checkGotNewNode();
  if (randomUnit() > 0.5f) frontNpc->sayInEffect();
}

// ----- photo -----

void P031::onSnapshotBefore() {
  PBase::onSnapshotBefore();
  for (engine::Node* node : {static_cast<engine::Node*>(backButton), static_cast<engine::Node*>(backShadow),
                             static_cast<engine::Node*>(boardLayer), static_cast<engine::Node*>(detailLayer)}) {
    if (node) node->setVisible(false);
  }
}

void P031::onSnapshotAfter() {
  PBase::onSnapshotAfter();
  for (engine::Node* node : {static_cast<engine::Node*>(backButton), static_cast<engine::Node*>(backShadow),
                             static_cast<engine::Node*>(boardLayer)}) {
    if (node) node->setVisible(true);
  }
  if (!detailLayer) return;
  if (!isDetailOut) {
    if (auto* item = dynamic_cast<VoLayer*>(detailLayer->getUserRef())) updateDetailLayer(item);
  }
  detailLayer->setVisible(true);
}
