/*
 * Drives the table game as a state machine: `nextStep` reads `stage_`, moves it on and starts the
 * work of the stage it enters. The dirty plates are handled here by touch callbacks, which count
 * boxed plates and step on at the second one. From then on the work goes to `wiping_` and
 * `setting_`, and control comes back through callbacks, through `update` while the table is wiped,
 * or through the next button. Set-up must find the nodes and park the ware box off screen before
 * the opening transition ends, because the box slides in at that point and the plates take touches
 * after it arrives.
 */
#include "scenes/minigames/P012.h"

#include <algorithm>
#include <string>


#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/minigames/MiniGameEnding.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;

// A static object, so the scene is registered under its game number during static initialisation.
const PBase::Registration<P012> s_loader(GAME_P012);

constexpr int kSecondFloor = 2;
constexpr int kThirdFloor = 3;
// What a floor's table shows before the player ever chose a cloth for it.
constexpr int kSecondFloorDefaultCloth = 2;
constexpr int kThirdFloorDefaultCloth = 1;
constexpr float kAboveScreen = 300.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kHoldScale = 1.1f;
constexpr int kHeldPlateZOrder = ZOrder::kOverContent;
constexpr float kBoxedScale = 0.6f;
constexpr float kIntoBoxSeconds = 0.2f;
constexpr float kFloorFadeSeconds = 0.5f;
constexpr float kStartHintDelay = 1.f;
constexpr float kRetryHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;
constexpr float kEndingLeadIn = 1.f;

}  // namespace

P012::~P012() = default;

// ----- the rules -----

int P012::storedFloor(int floor) { return floor == kSecondFloor ? kSecondFloor : kThirdFloor; }

int P012::firstSeat(int floor) { return floor == kSecondFloor ? 0 : 2; }

// ----- set-up and opening -----

void P012::initScenceData() {
  // -1 means no room was handed over, and `room_` then keeps its default of 3.
  const int room = GameSaveData::getInstance()->getRoomIdxIntoGame();
  if (room != -1) room_ = room;

  floor_ = findSprite("floor");
  if (floor_) floor_->setVisible(true);
  wareBox_ = findSprite("wareBox");
  if (wareBox_ && wareBox_->getParent()) {
    const Vec2 world = worldPositionOf(wareBox_);
    // Only y changes, parking the box above the visible top. The saved position is not overwritten
    // here, because `moveInRecyclingBox` uses it as the place to slide to.
    wareBox_->setPositionY(
        wareBox_->getParent()->convertToNodeSpace(Vec2(world.x, visibleRect.getMaxY() + kAboveScreen)).y);
  }
  initDirtyPlates();
  initDirtSpots();
  initTableCloth();
  // Both helpers are handed nodes that the calls above look up, so they come after `initDirtSpots`
  // and `initTableCloth`.
  wiping_.init(tableCloth_);
  setting_.init(tableCloth_, clothDirt_);
}

void P012::initDirtSpots() {
  clothDirt_ = findLayer("layer_tablecloth");
  if (clothDirt_) {
    for (int n = 1; n <= kDirtSpots; ++n) {
      Node* spot = findChild(clothDirt_, NumberedText::of("dirty%02d", n).c_str());
      if (!spot) continue;
      spot->setVisible(false);
      dirtSpots_.push_back(spot);
    }
    // At most one spot is shown. The number is drawn from `kDirtSpots`, not from the spots found,
    // hence the range check: with two spots found, a draw of 2 shows none.
    const int shown = VoUtils::randomInt(kDirtSpots);
    if (shown >= 0 && shown < static_cast<int>(dirtSpots_.size())) dirtSpots_[static_cast<size_t>(shown)]->setVisible(true);
  }
}

void P012::initTableCloth() {
  tableCloth_ = findSprite("tablecloth");
  if (tableCloth_) {
    const int floor = storedFloor(room_);
    const int cloth = GameSaveData::getInstance()->getDeskCloth(
        floor, floor == kSecondFloor ? kSecondFloorDefaultCloth : kThirdFloorDefaultCloth);
    tableCloth_->loadSpriteTexture(NumberedText::of(kTableClothPicture, cloth), false, true);
  }
}

void P012::onEnterTransitionDidFinish() {
  PlayStep::onEnterTransitionDidFinish();
  // The plates were disabled at set-up and are enabled here, once the box has arrived, so none can
  // be dragged while there is nowhere to drop it.
  moveInRecyclingBox(kSlideSeconds, engine::CallFunc::create([this] {
                       hintDirtyPlateToBox(kStartHintDelay);
                       for (VoLayer* plate : dirtyPlates_) plate->setEnabled(true, true);
                     }));
}

void P012::onNextButtonClick() {
  PBase::onNextButtonClick();
  nextStep();
}

void P012::onExit() {
  stopUpdates();
  PlayStep::onExit();
}

Vec2 P012::middleOfScreen() const { return worldPositionOf(sceneJson); }

void P012::hintFrom(Node* node, float delay) {
  if (!node) return;
  playFingerTip(worldPositionOf(node), middleOfScreen(), delay, kHintPause, true, 0, kHintSpeed);
}

void P012::hintDirtyPlateToBox(float delay) {
  if (dirtyPlates_.empty() || !wareBox_) return;
  VoLayer* plate = dirtyPlates_[static_cast<size_t>(VoUtils::randomInt(static_cast<int>(dirtyPlates_.size())))];
  playFingerTip(worldPositionOf(plate), worldPositionOf(wareBox_), delay, kHintPause, true, 0, kHintSpeed);
}

void P012::startUpdates() { scheduleUpdate(); }

void P012::update(float dt) {
  // The wiping is advanced before the stage is looked at, so it runs on every frame that updates
  // are on. The stage check keeps a finished wiping from ending a later stage.
  if (!wiping_.update(dt) || stage_ != Stage::Wiping) return;
  wiping_.markDone();
  nextStep();
  wiping_.stopHint();
}

void P012::stopUpdates() { unscheduleUpdate(); }

// ----- the stages -----

void P012::nextStep() {
  // A stage that hands `nextStep` on as a callback must set `stage_` first. `LastCutlery` does so:
  // the callback after the iron plate's slide then finds `Ending` and finishes the game instead of
  // repeating the slide.
  switch (stage_) {
    case Stage::DirtyPlates:
      stage_ = Stage::Wiping;
      VoUtils::hideAds();
      // The steps are chained: the box leaves, then the floor fades and the wiping cloth comes in,
      // and per-frame updates start when that is done.
      moveOutRecyclingBox(boxedPlates_, engine::CallFunc::create([this] {
                            if (floor_) floor_->runActionFadeOut(kFloorFadeSeconds, 0.f, false, 0, false);
                            wiping_.bringInCloth([this] { startUpdates(); });
                          }));
      break;
    case Stage::Wiping:
      stage_ = Stage::TableCloth;
      stopUpdates();
      Common::showAds(false);
      wiping_.hideVail();
      setting_.offerCloths();
      break;
    case Stage::TableCloth:
      stage_ = Stage::Plates;
      setting_.offerPlates();
      break;
    case Stage::Plates:
      // The choices are stored as the plates stage ends, before the cutlery, so they do not depend
      // on the player finishing the game.
      setPlateIndex();
      stage_ = Stage::FirstCutlery;
      setting_.offerCutlery();
      break;
    case Stage::FirstCutlery:
      stage_ = Stage::LastCutlery;
      setting_.dealCutleryAgain();
      break;
    case Stage::LastCutlery:
      stage_ = Stage::Ending;
      if (floor_) floor_->runActionFadeIn(kFloorFadeSeconds, 0.f, false, 0, false);
      setting_.takeOutIronPlate([this] { nextStep(); });
      break;
    case Stage::Ending:
      finishGame();
      break;
  }
}

void P012::finishGame() {
  // `nextStep` stays in `Ending`, so a further call arrives here again. The flag keeps the game
  // from being recorded twice and the return from being started twice.
  if (ending_) return;
  ending_ = true;
  if (sceneJson) sceneJson->setEnabled(false, true);
  MiniGameEnding::recordMiniGameFinished(this);
  MiniGameEnding::returnToRestaurant(this, kEndingLeadIn);
}

void P012::setPlateIndex() {
  const int floor = storedFloor(room_);
  engine::UserDefault::getInstance()->setIntegerForKey(NumberedText::of(SettingsKeys::kDeskCloth, floor).c_str(),
                                                       setting_.getClothNumber());
  const int seat = firstSeat(room_);
  for (int s = 0; s < TableSetting::kSettings; ++s) {
    Node* setting = setting_.getSetting(s);
    if (!setting) continue;
    for (Node* child : setting->getChildren()) {
      const std::string& name = child->getName();
      // A child counts as a plate if its name is '0' followed by a digit from 1 to `kBoardItems`.
      // The test reads a single digit, so it holds for up to nine items.
      if (name.size() != 2 || name[0] != '0' || name[1] < '1' || name[1] > '0' + TableSetting::kBoardItems) continue;
      // On floor 3, a child named "04" in the second setting (s = 1) stores plate 4 for seat 2 + 1
      // = 3.
      GameSaveData::getInstance()->setUsedPlateByIdx(seat + s, name[1] - '0');
    }
  }
}

// ----- dirty plates -----

void P012::initDirtyPlates() {
  for (int n = 1; n <= 2; ++n) {
    VoLayer* plate = findLayer(NumberedText::of("layer_dirtyPlate%02d", n).c_str());
    if (!plate) continue;
    // The tag, counted from 0, later picks the plate's own place in the box: tag 0 goes to
    // "pos_01", tag 1 to "pos_02".
    plate->setTag(n - 1);
    plate->setEnabled(false, true);
    plate->noClickMoveEffect();
    TouchBinder::bind(plate, this, &P012::onDirtyWareTouchAble, &P012::onDirtyWareWillMoveTo,
                      &P012::onDirtyWareTouchEnded);
    dirtyPlates_.push_back(plate);
  }
}

bool P012::onDirtyWareTouchAble(Node* node, VoTouchEvent* event) {
  auto* plate = dynamic_cast<VoLayer*>(node);
  if (!plate || !event || !event->touch) return false;
  Node* picture = findChild(plate, "plate_dirty");
  if (!picture) return false;
  const Vec2 pixel = picture->convertToNodeSpace(event->touch->getLocation());
  // The layer is larger than what is drawn on it, so a touch failing the opacity test on the
  // picture is refused before any state changes.
  if (!GameUtils::isOpacityPoint(picture, pixel, Vec2(1.f, 1.f), true)) return false;
  Common::sound.play("Common:grab_plate");
  node->setLocalZOrder(kHeldPlateZOrder);
  stopFingerTip();
  // The plate stays disabled while held. It is enabled again when it has flown back; a boxed plate
  // stays disabled.
  plate->setEnabled(false, true);
  node->setUserData(nullptr);
  node->runAction(engine::ScaleTo::create(kQuick, plate->getSavedScaleX() * kHoldScale, plate->getSavedScaleY() * kHoldScale));
  if (Node* parent = node->getParent()) {
    node->runAction(engine::MoveTo::create(kQuick, parent->convertToNodeSpace(event->touch->getLocation())));
  }
  return true;
}

bool P012::onDirtyWareWillMoveTo(Node* node, VoTouchEvent* event) {
  const bool over = event && event->touch && wareBox_ && GameUtils::isTouchInsideNode(event->touch, wareBox_);
  // The user data serves as a flag for the touch's end: non-null means the finger was over the box
  // at the last move.
  node->setUserData(over ? node : nullptr);
  return true;
}

void P012::onDirtyWareTouchEnded(Node* node, VoTouchEvent*) {
  auto* plate = dynamic_cast<VoLayer*>(node);
  if (!plate) return;
  // The pick-up's scale and move may still be running and would pull against the actions started
  // below.
  node->stopAllActions();
  node->runAction(engine::ScaleTo::create(kQuick, plate->getSavedScaleX(), plate->getSavedScaleY()));
  if (node->getUserData()) {
    moveDirtyWareToBox(plate);
    // The plate leaves the list before the next hint, since the hint picks at random from those
    // still listed.
    removeDirtyFromList(plate);
    ++boxedPlates_;
    if (!dirtyPlates_.empty()) hintDirtyPlateToBox(kRetryHintDelay);
    if (boxedPlates_ > 1) nextStep();
    return;
  }
  // The plate is enabled and drops to its own z-order on landing, so it stays on top and cannot be
  // grabbed during the flight.
  Interaction::move(node, 2, plate->getSavedPosition(), 0.f, kQuick, Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this, plate] {
                      plate->setUserRef(nullptr);
                      plate->setEnabled(true, true);
                      plate->restoreSavedZOrder();
                      hintDirtyPlateToBox(kRetryHintDelay);
                    }));
}

void P012::moveDirtyWareToBox(VoLayer* plate) {
  if (!plate) return;
  Common::sound.play("P012:001");
  Node* place =
      wareBox_ ? findChild(wareBox_, NumberedText::of("pos_%02d", plate->getTag() + 1).c_str()) : nullptr;
  if (!place || !plate->getParent()) return;
  // The target is converted into the plate's present parent, because the plate changes over to the
  // box after the flight, not before it.
  const Vec2 target = plate->getParent()->convertToNodeSpace(worldPositionOf(place));
  VoSprite* box = wareBox_;
  plate->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::EaseSineIn::create(engine::MoveTo::create(kIntoBoxSeconds, target)),
                            engine::ScaleTo::create(kIntoBoxSeconds, plate->getSavedScaleX() * kBoxedScale,
                                                    plate->getSavedScaleY() * kBoxedScale)),
      engine::CallFunc::create([plate, box] { GameUtils::layerChange(plate, box, 0.f); })));
}

void P012::removeDirtyFromList(VoLayer* plate) { std::erase(dirtyPlates_, plate); }

void P012::moveInRecyclingBox(float delay, engine::CallFunc* action) {
  if (!wareBox_) return;
  GameUtils::moveInSlaverLayer(wareBox_, wareBox_->getSavedPosition(), delay, kSlideSeconds, action);
}

void P012::moveOutRecyclingBox(int, engine::CallFunc* action) {
  if (!wareBox_ || !wareBox_->getParent()) return;
  const Vec2 world = worldPositionOf(wareBox_);
  const Vec2 away = wareBox_->getParent()->convertToNodeSpace(Vec2(world.x, visibleRect.getMaxY() + kAboveScreen));
  // The half-second delay lets the last plate finish first: it needs 0.2 seconds to reach its
  // place and join the box, and so leaves with it.
  GameUtils::moveOutSlaverLayer(wareBox_, Vec2(wareBox_->getPositionX(), away.y), kSlideSeconds, kSlideSeconds, action);
}
