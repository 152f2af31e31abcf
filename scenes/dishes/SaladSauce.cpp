/*
 * Turns the drag of a bottle into marked grid cells, sauce counts and spot pictures. setUp binds
 * the bottles and prepares the grid. A touch then has two phases, split by draggedOut_: first the
 * bottle is still in the list and takeBottle waits for it to be pulled out, afterwards each move
 * tries pourAt. A newly marked cell raises the coverage, which goes to the covered hook, and at
 * 100 percent sauceComplete_ stops further pouring. The release flies the bottle home before its
 * clone is given back.
 */
#include "scenes/dishes/SaladSauce.h"

#include <utility>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SaladMoves.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

using engine::CallFunc;
using engine::Node;
using engine::Vec2;

namespace {

constexpr int kListTouchPriority = 128;
constexpr float kQuickSeconds = 0.1f;
constexpr float kReturnSeconds = 0.3f;
constexpr float kHeldBottleScale = 1.5f;
constexpr float kHeldBottleRotation = -90.f;
constexpr float kSpotStartScale = 0.65f;
constexpr float kSpotGrowSeconds = 0.2f;

}  // namespace

void SaladSauce::setUp(CookingStep* step, VoLayer* bowl, float bowlRadius, Node* spotLayer, VoSprite* circle,
                       Hooks hooks) {
  step_ = step;
  bowl_ = bowl;
  spotLayer_ = spotLayer;
  circle_ = circle;
  hooks_ = std::move(hooks);
  sauceUses_.fill(0);
  if ((sauceList_ = step->findScrollLayer("saueceScroll"))) {
    sauceList_->setTouchSwallowsTouches(false);
    for (VoScrollItem* item : sauceList_->getItems()) {
      VoBase* bottle = item ? item->getContentBase() : nullptr;
      if (!bottle) continue;
      // Position, scale and rotation are saved because swell, the tilt and the flight home all
      // work from them.
      bottle->saveCurrentPosition();
      bottle->saveCurrentScale();
      bottle->saveCurrentRotation();
      bottle->noClickMoveEffect();
      bottle->setTouchSwallowsTouches(true);
      bottle->setTouchPriority(kListTouchPriority);
      TouchBinder::bind(bottle, this, &SaladSauce::onSpotTouchAble, &SaladSauce::onSpotWillMoveTo,
                        &SaladSauce::onSpotTouchEnded);
    }
    sauceList_->setVisible(false);
  }
  // Comes after bowl_ is stored, since the grid is measured from the bowl's size.
  initSpotRect(bowlRadius);
}

// Clears the grid, then marks the cells outside the circle. Both counters rise together, so the
// coverage starts at 0 percent. Without a bowl the grid stays empty.
void SaladSauce::initSpotRect(float bowlRadius) {
  for (auto& column : cells_) column.fill(false);
  preMarkedCells_ = 0;
  markedCells_ = 0;
  if (!bowl_) return;
  const engine::Size size = bowl_->getContentSize();
  for (int c = 0; c < SaladRules::kGridColumns; ++c) {
    for (int r = 0; r < SaladRules::kGridRows; ++r) {
      if (SaladRules::isCellPreMarked(c, r, size.width, size.height, bowlRadius)) {
        cells_[c][r] = true;
        ++preMarkedCells_;
        ++markedCells_;
      }
    }
  }
}

bool SaladSauce::onSpotTouchAble(Node* node, VoTouchEvent*) {
  auto* bottle = VoBase::convertToVoBase(node);
  // A user reference means the bottle's clone is still out. The touch is refused until
  // onSpotTouchEnded has released it.
  if (!bottle || bottle->getUserRef()) return false;
  draggedOut_ = false;
  SaladMoves::swell(bottle);
  return true;
}

bool SaladSauce::onSpotWillMoveTo(Node* node, VoTouchEvent* event) {
  auto* bottle = VoBase::convertToVoBase(node);
  if (!bottle || !bowl_) return false;
  // The move that pulls the bottle out doesn't pour; pouring starts with the next one.
  if (!draggedOut_) return takeBottle(bottle, event);
  // The node's tag serves as the sauce's index. Moves that reach no new cell end here, so the
  // covered hook runs only when the coverage has changed.
  if (sauceComplete_ || !pourAt(dynamic_cast<Node*>(bottle->getUserRef()), node->getTag())) return true;
  float percent = SaladRules::coveragePercent(markedCells_, preMarkedCells_);
  if (percent >= 100.f) {
    // The flag is set before the touch is ended, because the release step reads it to decide what
    // it passes to releaseListItem.
    sauceComplete_ = true;
    if (event && event->touch) bottle->endThisTouch(event->touch);
    percent = 100.f;
  }
  if (hooks_.covered) hooks_.covered(percent);
  return true;
}

// Pulled out of the list, a bottle's clone tips over the bowl while the circle blinks.
bool SaladSauce::takeBottle(VoBase* bottle, VoTouchEvent* event) {
  if (!CookingStep::isListDragOut(event)) return false;
  // Saved again at the moment of pulling out, before the flight to the finger moves the bottle, so
  // the way back leads to this spot.
  bottle->saveCurrentPosition();
  VoBase* clone = step_->takeListItem(bottle, sauceList_, bowl_, ZOrder::SaladSauce::kSauceClone);
  // draggedOut_ is still false here, so the next move tries again.
  if (!clone) return false;
  draggedOut_ = true;
  Common::sound.play("Common:grab_item");
  if (Node* shadow = step_->findChild(clone->nodeInstance(), "sShadow")) shadow->setVisible(false);
  Node* node = bottle->nodeInstance();
  // Runs under the drag tag and so replaces the swell. The target is taken in the parent's space,
  // because that is where the bottle's position is measured.
  SaladMoves::runTagged(
      node, engine::Spawn::create(engine::MoveTo::create(kQuickSeconds, SaladMoves::touchIn(node->getParent(), event)),
                                  engine::RotateTo::create(kQuickSeconds, kHeldBottleRotation),
                                  engine::ScaleTo::create(kQuickSeconds, bottle->getSavedScaleX() * kHeldBottleScale,
                                                          bottle->getSavedScaleY() * kHeldBottleScale),
                                  nullptr));
  SaladMoves::repeatFade(circle_, 255, true, 0.f);
  return true;
}

// Takes the clone's "sPos" node as the pouring point and brings it through world space into the
// bowl's space. Each cell is poured on once at most, so holding the bottle still adds nothing.
bool SaladSauce::pourAt(Node* clone, int sauce) {
  Node* mouth = step_->findChild(clone, "sPos");
  if (!mouth || !mouth->getParent()) return false;
  const Vec2 point = bowl_->convertToNodeSpace(mouth->getParent()->convertToWorldSpace(mouth->getPosition()));
  const engine::Size size = bowl_->getContentSize();
  int column = 0, row = 0;
  // Cells outside the circle were set in initSpotRect and are refused here too, so they get
  // neither a spot nor a sauce count.
  if (!SaladRules::cellAt(point, size.width, size.height, column, row) || cells_[column][row]) return false;
  if (hooks_.poured) hooks_.poured();
  GameUtils::playSound("Common:spot");
  cells_[column][row] = true;
  addCountToVecSpotCount(sauce);
  // The first spot ends the circle's blinking; it fades out although the bottle is still held.
  SaladMoves::repeatFade(circle_, 0, false, kReturnSeconds);
  ++markedCells_;
  addSpot(point, sauce);
  return true;
}

void SaladSauce::addSpot(const Vec2& point, int sauce) {
  // By now the cell is already marked and counted, so a missing layer or picture costs the spot's
  // look but not the progress.
  if (!spotLayer_) return;
  VoSprite* spot = VoSprite::create(NumberedText::of("game/p001_salad/spot/spot%02d.png", sauce + 1), false);
  if (!spot) return;
  // The point is in the bowl's space and the spot lies on another node, hence the way through
  // world space. It keeps the exact pouring point and isn't centred in its cell.
  spot->setPosition(spotLayer_->convertToNodeSpace(bowl_->convertToWorldSpace(point)));
  spot->setRotation(static_cast<float>(VoUtils::randomInt(360)));
  spotLayer_->addChild(spot);
  spot->setScale(kSpotStartScale);
  spot->runAction(engine::EaseSineIn::create(engine::ScaleTo::create(kSpotGrowSeconds, 1.f)));
}

void SaladSauce::onSpotTouchEnded(Node* node, VoTouchEvent*) {
  auto* bottle = VoBase::convertToVoBase(node);
  if (!bottle) return;
  draggedOut_ = false;
  SaladMoves::repeatFade(circle_, 0, false, kReturnSeconds);
  // Replaces whatever the bottle was running under the drag tag and restores all three saved
  // values at once.
  SaladMoves::runTagged(
      node,
      engine::Sequence::create(
          engine::Spawn::create(
              engine::MoveTo::create(kReturnSeconds, bottle->getSavedPosition()),
              engine::RotateTo::create(kReturnSeconds, bottle->getSavedRotation()),
              engine::ScaleTo::create(kReturnSeconds, bottle->getSavedScaleX(), bottle->getSavedScaleY()), nullptr),
          CallFunc::create([this, bottle] {
            // Read when the flight ends, before the release. The last argument is true only if a
            // clone was out and the bowl isn't yet covered.
            const bool hadClone = bottle->getUserRef() != nullptr;
            step_->releaseListItem(bottle, sauceList_, hadClone && !sauceComplete_);
          }),
          nullptr));
}

void SaladSauce::addCountToVecSpotCount(int sauce) {
  // A sauce the document numbers outside the five still pours, but counts for no recipe.
  if (sauce < 0 || sauce >= SaladRules::kSauceCount) return;
  // Counts spots, not bottles taken, so the most used sauce is the one that marked the most cells.
  ++sauceUses_[static_cast<size_t>(sauce)];
}
