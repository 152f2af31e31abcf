/*
 * Runs the garnish stage from the arrival of its board to the last garnish laid. After setUp() has
 * bound the touches, start() chains the sauce board's exit, the new board's entry and a run
 * through the list, and listReady() opens the board for play. A touch passes through
 * onFixingsTouchAble() and onFixingsWillMoveTo() to onFixingsTouchEnded(), which leads to lay() or
 * flyBack(). They share m_bFixingBusy as a lock, so a new way of ending a touch has to clear it
 * too.
 */
#include "scenes/dishes/TartGarnish.h"

#include <string>
#include <utility>

#include "document/SceneLookup.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/TartRecord.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kBoardSeconds = 0.5f;
constexpr float kHintDelay = 3.f;
constexpr const char* kTakeSound = "Common:take";
constexpr const char* kLaidSound = "P010:008";
constexpr float kHoldSeconds = 0.1f;
constexpr float kGarnishHoldScale = 0.75f;
constexpr int kHeldGarnishZOrder = ZOrder::kAboveSiblings;
constexpr float kGarnishLaySeconds = 0.1f;
constexpr float kBarPerGarnish = 12.5f;
constexpr float kScrollThroughSeconds = 0.5f;

}  // namespace

void TartGarnish::setUp(CookingStep* step, VoSprite* mould, engine::Node* mouldCentre, engine::Node* outline,
                        Hooks hooks) {
  step_ = step;
  cakeMould_ = mould;
  cakeO_ = mouldCentre;
  maxEdge_ = outline;
  hooks_ = std::move(hooks);
  if ((foodLayer_ = step->findLayer("foodLayer"))) step->initBoardLayer(foodLayer_);
  scrollLayer_ = step->findScrollLayer("scrollLayer");
  const std::string plate = GameSaveData::getInstance()->getEquipedPlate();
  for (int p = 1; p <= kPlates; ++p) {
    if (VoSprite* picture = step->findSprite(NumberedText::of("plate%d", p).c_str())) {
      picture->loadSpriteTexture(plate, false, true);
    }
    VoLayer* garnishes = step->findLayer(NumberedText::of("plate_garnish%02d", p).c_str());
    if (!garnishes) continue;
    // The tag carries the plate number to lay(), which reads it from the garnish's parent to
    // choose the scale.
    garnishes->setTag(p);
    // There is no fixed number of garnishes: plate 3 is asked for garnish03_01, garnish03_02 and
    // so on until a name is missing. A gap in the numbering therefore leaves those behind it
    // unbound.
    for (int n = 1;; ++n) {
      auto* garnish = SceneLookup("P010_02", nullptr).optionalChildAs<VoSprite>(garnishes, NumberedText::of("garnish%02d_%02d", p, n));
      if (!garnish) break;
      garnish->noClickMoveEffect();
      TouchBinder::bind(garnish, this, &TartGarnish::onFixingsTouchAble, &TartGarnish::onFixingsWillMoveTo,
                        &TartGarnish::onFixingsTouchEnded);
      garnish->setOnTouchCancelled(
          [this](engine::Node* node, VoTouchEvent* event) { onFixingsTouchCancel(node, event); });
      // The list under a garnish takes the same touch, so a garnish not dragged out scrolls it.
      garnish->setTouchSwallowsTouches(false);
    }
  }
}

void TartGarnish::hint() {
  if (hooks_.hint) hooks_.hint(foodLayer_, cakeMould_, kHintDelay);
}

// ----- the board comes -----

void TartGarnish::start(VoLayer* sauceBoard, ProgressDefault* bar) {
  // The lock holds until listReady(), so that no garnish can be picked up while the boards move
  // and the list runs.
  m_bFixingBusy = true;
  bar_ = bar;
  if (sauceBoard) {
    step_->moveBoardLayerOut(sauceBoard, 0.f, kBoardSeconds, engine::CallFunc::create([this] { bringList(); }));
  } else {
    bringList();
  }
}

void TartGarnish::bringList() {
  if (scrollLayer_) {
    scrollLayer_->setPositionY(scrollLayer_->getMaxPosition());
    // The player's scrolling is off until listReady(), or it would work against the automatic run
    // through the list.
    scrollLayer_->setEnabled(false, true);
  }
  auto scrollThrough = [this] {
    if (bar_) bar_->showProgress(true);
    if (scrollLayer_) {
      step_->MadeScrollToLimitPosition(scrollLayer_, engine::CallFunc::create([this] { listReady(); }),
                                       kScrollThroughSeconds);
    } else {
      listReady();
    }
  };
  // Each missing part is skipped by calling the next stage directly, so the chain still reaches
  // listReady() without a board or a list.
  if (foodLayer_) {
    step_->moveBoardLayerIn(foodLayer_, 0.f, kBoardSeconds, engine::CallFunc::create(scrollThrough));
  } else {
    scrollThrough();
  }
}

void TartGarnish::listReady() {
  hint();
  m_bFixingBusy = false;
  if (scrollLayer_) scrollLayer_->setEnabled(true, true);
}

// ----- a garnish in the hand -----

bool TartGarnish::onFixingsTouchAble(engine::Node* node, VoTouchEvent*) {
  // One garnish is held at a time: the lock is taken at the end of this method, and a second
  // finger is refused until the first touch has ended.
  if (m_bFixingBusy) return false;
  auto* garnish = dynamic_cast<VoBase*>(node);
  node->setLocalZOrder(kHeldGarnishZOrder);
  node->runAction(engine::ScaleTo::create(kHoldSeconds, kGarnishHoldScale));
  garnish->setEnabled(false, true);
  step_->stopFingerTip();
  m_bFixingBusy = true;
  return true;
}

bool TartGarnish::onFixingsWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* garnish = dynamic_cast<VoBase*>(node);
  // A garnish with a user ref follows the finger. Until then the moves are answered with false,
  // and the one that counts as a drag out of the list takes the item.
  if (garnish->getUserRef()) return true;
  if (!CookingStep::isListDragOut(event)) return false;
  Common::sound.play(kTakeSound);
  // The garnish goes above the outline by a fixed step; a missing outline counts as depth 0.
  step_->takeListItem(garnish, scrollLayer_, cakeMould_,
                      (maxEdge_ ? maxEdge_->getLocalZOrder() : 0) + ZOrder::TartGarnish::kGarnishAboveOutline);
  return false;
}

void TartGarnish::onFixingsTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* garnish = dynamic_cast<VoBase*>(node);
  // A short touch can end while the 0.1 s hold scaling still runs, and it would then compete with
  // the scaling started below.
  node->stopAllActions();
  // Without the centre node there is no circle to test, so each release flies back.
  if (cakeO_ && GameUtils::isPointInsideCircle(CookingStep::worldPositionOf(node), cakeO_, TartRules::kMouldRadius)) {
    m_bFixingBusy = false;
    if (garnish->getUserRef()) lay(garnish, node);
    return;
  }
  flyBack(garnish, node);
}

void TartGarnish::onFixingsTouchCancel(engine::Node*, VoTouchEvent*) { m_bFixingBusy = false; }

void TartGarnish::lay(VoBase* garnish, engine::Node* node) {
  Common::sound.play(kLaidSound);
  // This is the number setUp() put on the plate's layer, or 0 when the garnish has no parent.
  const int plate = node->getParent() ? node->getParent()->getTag() : 0;
  VoBase* copy = step_->keepListItemClone(garnish, nullptr, false);
  if (!copy) return;
  copy->nodeInstance()->runAction(engine::ScaleTo::create(kGarnishLaySeconds, TartRules::garnishScaleOf(plate)));
  m_placedGarnish.push_back(copy);
  makeDishType(copy);
  const auto laid = static_cast<int>(m_placedGarnish.size());
  // The bar is set from the count rather than added to: 3 garnishes show 37.5 and the eighth makes
  // 8 * 12.5 = 100.
  if (bar_) bar_->setPercentage(static_cast<float>(laid) * kBarPerGarnish);
  // The first seven give the list back to the player. The eighth locks it and sends the board
  // away, and the done hook waits for that exit.
  if (laid < kGarnishesPerTart) {
    resumeList();
    return;
  }
  if (scrollLayer_) scrollLayer_->setEnabled(false, true);
  auto done = [this] {
    if (hooks_.done) hooks_.done();
  };
  if (foodLayer_) {
    step_->moveBoardLayerOut(foodLayer_, 0.f, kBoardSeconds, engine::CallFunc::create(done));
  } else {
    done();
  }
}

void TartGarnish::flyBack(VoBase* garnish, engine::Node* node) {
  // The lock is lifted by the step's timer as well as at the end of the flight, so it opens even
  // if the garnish's own actions are stopped on the way.
  step_->runActionDelay(kHoldSeconds, [this] { m_bFixingBusy = false; });
  // This undoes the hold scale of 0.75 in the same 0.1 s as the flight.
  garnish->restoreSavedScale(kHoldSeconds);
  node->runAction(engine::Sequence::create(engine::MoveTo::create(kHoldSeconds, garnish->getSavedPosition()),
                                           engine::CallFunc::create([this, garnish, node] {
                                             step_->releaseListItem(garnish, nullptr, false);
                                             m_bFixingBusy = false;
                                             // From here the changes made at pick-up are undone:
                                             // the garnish takes touches again and returns to its
                                             // saved depth, ready for another try.
                                             node->setVisible(true);
                                             garnish->setEnabled(true, true);
                                             garnish->restoreSavedZOrder();
                                             resumeList();
                                             hint();
                                           }),
                                           nullptr));
}

void TartGarnish::resumeList() {
  if (!scrollLayer_) return;
  scrollLayer_->resumeScroll();
  scrollLayer_->updateScrollPosition(0.f, 0);
}

void TartGarnish::makeDishType(VoBase* copy) {
  // Once the type is set, later garnishes are no longer counted, so the counts stay as they were
  // when the rule first held.
  if (m_bDishTypeSet || !copy) return;
  const std::string name = copy->nodeInstance()->getName();
  const int kind = TartRules::garnishKindOf(name);
  // Such a garnish still fills the bar and counts towards the eight, as lay() has already stored
  // it; only the type ignores it.
  if (kind < 1) {
    engine::log("P010_02: the garnish \"%s\" names no kind; it decides nothing", name.c_str());
    return;
  }
  // Kinds start at 1 and the array at 0, so kind 3 raises entry 2.
  ++m_garnishCount[static_cast<size_t>(kind - 1)];
  // A result of 0 means that no rule holds yet. The question is asked after each counted garnish,
  // so the type can be settled before the eighth.
  if (const int type = TartRules::dishTypeOf(m_garnishCount)) {
    TartRecord::current().dishType = type;
    m_bDishTypeSet = true;
  }
}
