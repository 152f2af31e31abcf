/*
 * Runs a cup chooser: three belt views that wrap around under a drag, and a cup position that
 * displays the cup picked from them. setUp finds and prepares the nodes; moveInCup raises the
 * layout, then lines up the copies and opens the belt to touch. A touch on a cup starts out as a
 * scroll and becomes a lift once the drag goes up or down. Release over the trigger, or a tap,
 * leads to cloneToCupPosition, which updates the chosen cup and the belt and runs the callback.
 * Zero-based tags tie a belt cup to its shadow, its copies and its counterpart at the cup
 * position.
 */
#include "scenes/dishes/CupBelt.h"

#include <cmath>
#include <utility>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"
#include "shell/ParticleSystemQuadEx.h"
#include "shell/ZOrder.h"

namespace {

constexpr const char* kBeltSound = "P070:016";
constexpr float kQuick = 0.1f;
// Both scales multiply the cup's saved scale, not its current one, so going from touched to lifted
// gives 1.3 times the saved size and not 1.1 * 1.3.
constexpr float kTouchScale = 1.1f;
constexpr float kLiftScale = 1.3f;
constexpr int kLiftedCupZOrder = ZOrder::kOverContent;
constexpr float kLiftRatio = 30.f;
constexpr float kLiftCross = 50.f;
constexpr float kLiftDistance = 10.f;
// Sideways distance from the start of the touch, not from the last move, that a drag must exceed
// before the belt sound is asked for.
constexpr float kBeltSoundDistance = 20.f;
constexpr float kGlideSeconds = 0.2f;
constexpr float kGlideRate = 0.5f;
constexpr float kCupHomeSeconds = 0.2f;
// Height at which the two belt copies wait until cloneScrollView puts them beside the original.
constexpr float kParkedBelow = -600.f;
constexpr float kLayoutRise = 128.f;
constexpr float kStageSlideSeconds = 1.f;
constexpr float kBeltDrop = 150.f;
constexpr float kHintLeftOfMiddle = 150.f;
constexpr float kHintBelowCup = 100.f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 5.f;
constexpr float kHintSpeed = 500.f;
constexpr int kBlinkTip = 6;
constexpr float kBlinkPause = 3.f;
constexpr float kFadeInSeconds = 1.f;
constexpr float kFadeFactor = 0.3f;
constexpr int kFadeShow = 1;
const engine::Vec2 kChoiceParticleOffset(0.f, 90.f);

}  // namespace

// ----- set-up -----

void CupBelt::setUp(CookingStep* step, std::function<void()> chosen) {
  step_ = step;
  chosen_ = std::move(chosen);
  // Has to come before the touch layer's set-up, which reads the belt's z-order to place itself
  // one below it.
  setUpBeltCups();
  touchLayer_ = step_->findLayer("touchLayer");
  if (touchLayer_) {
    touchLayer_->noClickMoveEffect();
    touchLayer_->saveCurrentProperties();
    if (beltView_) touchLayer_->setLocalZOrder(beltView_->getLocalZOrder() - 1);
    TouchBinder::bind(touchLayer_, this, &CupBelt::onScrollTouchAble, &CupBelt::onScrollWillMoveTo,
                      &CupBelt::onScrollTouchEnded);
  }
  setUpCupPosition();
}

// Prepares the document's own belt first and copies it afterwards. Without "cupchooseLayer" all
// three entries of beltViews_ stay null, which the loops over them skip.
void CupBelt::setUpBeltCups() {
  beltView_ = step_->findLayer("cupchooseLayer");
  if (!beltView_) return;
  beltCupLayer_ = step_->findChild(beltView_, "cupLayer");
  if (beltCupLayer_) {
    for (int n = 1; n <= kCupCount; ++n) {
      auto* cup = dynamic_cast<VoLayer*>(step_->findChild(beltCupLayer_, NumberedText::of("cup_%02d", n).c_str()));
      if (!cup) continue;
      // Tags are zero-based while names count from one: "cup_03" gets tag 2. The same rule is used
      // at the cup position, so a tag alone finds the counterpart.
      cup->setTag(n - 1);
      cup->noClickMoveEffect();
      cup->saveCurrentProperties();
      TouchBinder::bind(cup, this, &CupBelt::onCupTouchAble, &CupBelt::onCupWillMoveTo, &CupBelt::onCupTouchEnded);
      if (engine::Node* inside = step_->findChild(cup, "cup")) inside->setVisible(false);
    }
    prepareBeltView(beltView_);
  }
  // The original takes the middle place; entries 0 and 2 become its left and right neighbours in
  // cloneScrollView.
  beltViews_[1] = beltView_;
  for (size_t copy : {size_t{0}, size_t{2}}) {
    VoBase* view = beltView_->cloneToNode(step_->sceneJson, beltView_->getLocalZOrder(), true, true);
    beltViews_[copy] = view ? dynamic_cast<VoLayer*>(view) : nullptr;
    if (!beltViews_[copy]) continue;
    beltViews_[copy]->setPositionY(kParkedBelow);
    // Run again for each copy so that its cups point to the shadows inside that same copy.
    prepareBeltView(beltViews_[copy]);
  }
}

// Leaves the cup layers themselves visible but hides their parts, ornaments and straws, so the
// position looks empty until a preview or a choice shows something.
void CupBelt::setUpCupPosition() {
  cupPosition_ = step_->findLayer("cupPosition");
  if (!cupPosition_) return;
  cupPosition_->setVisible(true);
  for (int n = 1; n <= kCupCount; ++n) {
    auto* cup = dynamic_cast<VoLayer*>(step_->findChild(cupPosition_, NumberedText::of("cup%02dLayer", n).c_str()));
    if (!cup) continue;
    cup->setVisible(true);
    cup->setTag(n - 1);
    for (const char* part : {"cup", "cup_f", "cup_b", "shadow", "ani_milkshake"}) {
      if (engine::Node* node = step_->findChild(cup, part)) node->setVisible(false);
    }
    for (auto [layerName, itemFormat] : {std::pair{"ornaLayer", "orna_%02d"}, std::pair{"strawLayer", "straw_%02d"}}) {
      engine::Node* layer = step_->findChild(cup, layerName);
      if (!layer) continue;
      for (int k = 1; k <= kItemCount; ++k) {
        if (engine::Node* item = step_->findChild(layer, NumberedText::of(itemFormat, k).c_str())) item->setVisible(false);
      }
    }
    // Cups that were not found leave no gap here, so an index into this list need not equal a tag;
    // positionCupOf searches by tag for that reason. The list is only appended to, so set-up is
    // meant to run once.
    positionCups_.push_back(cup);
  }
  // Neither result is kept: isOnTrigger looks up "trigger" by name at each test, and CupOrnaments
  // does the same with "trigger_2" while an item is dragged.
  step_->findChild(cupPosition_, "trigger");
  step_->findChild(cupPosition_, "trigger_2");
}

// Accepts a null view and returns an empty list for it, so setCupPosNull can pass every entry of
// beltViews_ unchecked. A cup and its shadow are listed one after the other and share a tag.
std::vector<engine::Node*> CupBelt::beltCupsOf(VoLayer* view) const {
  std::vector<engine::Node*> cups;
  engine::Node* layer = view ? view->getChildByName("cupLayer") : nullptr;
  if (!layer) return cups;
  for (int n = 1; n <= kCupCount; ++n) {
    for (const char* format : {"cup_%02d", "shadow_%02d"}) {
      if (engine::Node* node = layer->getChildByName(NumberedText::of(format, n))) cups.push_back(node);
    }
  }
  return cups;
}

// Gives a cup and its shadow the same tag and stores the shadow as the cup's user data, where
// onCupWillMoveTo and flyCupBack fetch it to hide and show it. The user data is null if the view
// has no such shadow, and the saved properties are what the cup later returns to.
void CupBelt::prepareBeltView(VoLayer* view) {
  engine::Node* layer = step_->findChild(view, "cupLayer");
  if (!layer) return;
  for (int n = 1; n <= kCupCount; ++n) {
    auto* cup = dynamic_cast<VoLayer*>(step_->findChild(layer, NumberedText::of("cup_%02d", n).c_str()));
    engine::Node* shadow = step_->findChild(layer, NumberedText::of("shadow_%02d", n).c_str());
    if (shadow) shadow->setTag(n - 1);
    if (!cup) continue;
    cup->setTag(n - 1);
    cup->saveCurrentProperties();
    cup->setUserData(shadow);
  }
}

// The rise lasts exactly as long as the "cupIn" animation, so both end together and the callback
// finds the layout at rest.
void CupBelt::moveInCup() {
  const float length = step_->sceneJson->getAnimationDuration("cupIn");
  step_->sceneJson->playAnimation("cupIn", false, false, nullptr, {});
  step_->sceneJson->runAction(engine::Sequence::create(
      engine::EaseQuadraticActionOut::create(engine::MoveBy::create(length, engine::Vec2(0.f, kLayoutRise))),
      engine::CallFunc::create([this] {
        // These steps wait for the rise because they read final positions: the copies are aligned
        // to the belt, and the hint's start is taken in world coordinates. With the belt at x 0
        // and 1000 wide, the hint starts at 0 + 500 - 150 = 350. Touches are let in last, when the
        // belt is complete.
        cloneScrollView();
        if (beltView_) {
          const engine::Vec2 belt = CookingStep::worldPositionOf(beltView_);
          hintStartPoint_ = engine::Vec2(belt.x + beltView_->getContentSize().width / 2.f - kHintLeftOfMiddle, belt.y);
        }
        playBeltHint();
        beltTouchAllowed_ = true;
      }),
      nullptr));
}

void CupBelt::playBeltHint() {
  if (!cupPosition_) return;
  step_->playFingerTip(hintStartPoint_, CookingStep::worldPositionOf(cupPosition_) - engine::Vec2(0.f, kHintBelowCup),
                       kHintDelay, kHintPause, true, 0, kHintSpeed);
}

// Places the copies one belt width to either side at the belt's height: for a belt at x 0 and 1000
// wide they go to -1000 and 1000.
void CupBelt::cloneScrollView() {
  if (!beltView_) return;
  const engine::Vec2 at = beltView_->getPosition();
  const float width = beltView_->getContentSize().width;
  if (beltViews_[0]) beltViews_[0]->setPosition(at.x - width, at.y);
  if (beltViews_[2]) beltViews_[2]->setPosition(at.x + width, at.y);
}

// Finds the rightmost view by its x, since wrapping changes the order: index 2 at the start, index
// 0 once that view has been moved to the right end. Returns -1 when there is no view; the wrap
// code calls it only after finding one, so its result can be used as an index there.
int CupBelt::getLastScrollViewIndex() const {
  int last = -1;
  for (int i = 0; i < kBeltViews; ++i) {
    VoLayer* view = beltViews_[static_cast<size_t>(i)];
    if (view && (last < 0 || view->getPositionX() > beltViews_[static_cast<size_t>(last)]->getPositionX())) last = i;
  }
  return last;
}

int CupBelt::getFirstScrollViewIndex() const {
  int first = -1;
  for (int i = 0; i < kBeltViews; ++i) {
    VoLayer* view = beltViews_[static_cast<size_t>(i)];
    if (view && (first < 0 || view->getPositionX() < beltViews_[static_cast<size_t>(first)]->getPositionX())) first = i;
  }
  return first;
}

// Moves a view that has gone more than one width past zero to the right end, at most one per call.
// With width 1000 and views at -1001, -1 and 999, the first goes to 999 + 1000 = 1999. A view at
// exactly -1000 stays.
bool CupBelt::changeLeftScrollViewPos() {
  for (VoLayer* view : beltViews_) {
    if (!view) continue;
    const float width = view->getContentSize().width;
    if (view->getPositionX() < -width) {
      view->setPositionX(beltViews_[static_cast<size_t>(getLastScrollViewIndex())]->getPositionX() + width);
      return true;
    }
  }
  return false;
}

// The mirror case for a rightward drag: with width 1000 and views at 1001, 1 and -999, the first
// goes to -999 - 1000 = -1999.
bool CupBelt::changeRightScrollViewPos() {
  for (VoLayer* view : beltViews_) {
    if (!view) continue;
    const float width = view->getContentSize().width;
    if (view->getPositionX() > width) {
      view->setPositionX(beltViews_[static_cast<size_t>(getFirstScrollViewIndex())]->getPositionX() - width);
      return true;
    }
  }
  return false;
}

// Direction is -1 for left, 1 for right, and 0 leaves the views where they are. Every view gets
// the same offset and duration, which keeps them edge to edge. Nothing wraps during the glide;
// that is left to the next drag move.
void CupBelt::moveCupByInertia(int direction) {
  for (VoLayer* view : beltViews_) {
    if (!view) continue;
    view->stopAllActions();
    const engine::Vec2 to = view->getPosition() + engine::Vec2(kGlideDistance * static_cast<float>(direction), 0.f);
    view->runAction(engine::EaseIn::create(engine::MoveTo::create(kGlideSeconds, to), kGlideRate));
  }
}

bool CupBelt::onScrollTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!beltTouchAllowed_ || !event || !event->touch) return false;
  // A new touch halts a glide that is still running, so the drag continues from where the belt
  // stands.
  for (VoLayer* view : beltViews_) {
    if (view) view->stopAllActions();
  }
  // The two points start out equal and then part: the start point stays fixed for the sound's
  // distance, while the last point follows each move.
  touchStartPoint_ = lastTouchPoint_ = event->touch->getLocation();
  return true;
}

bool CupBelt::onScrollWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!beltTouchAllowed_ || !event || !event->touch) return false;
  const engine::Vec2 now = event->touch->getLocation();
  // The shift is measured from the last point handled here, while the touch's own previous
  // location only decides the direction below.
  const float dx = now.x - lastTouchPoint_.x;
  // The belt's sound has no row of its own, so this asks for nothing unless one is added.
  if (std::fabs(touchStartPoint_.x - now.x) > kBeltSoundDistance && !Common::sound.isPlaying(kBeltSound)) {
    Common::sound.play(kBeltSound);
  }
  // The wrap comes before this move's shift; a step without any x change counts as rightward.
  if (now.x - event->touch->getPreviousLocation().x < 0.f) {
    beltDirection_ = -1;
    changeLeftScrollViewPos();
  } else {
    beltDirection_ = 1;
    changeRightScrollViewPos();
  }
  for (VoLayer* view : beltViews_) {
    if (view) view->setPositionX(view->getPositionX() + dx);
  }
  lastTouchPoint_ = now;
  return false;
}

void CupBelt::onScrollTouchEnded(engine::Node*, VoTouchEvent* event) {
  // A click gives no glide, so a plain tap on the belt leaves it where the touch stopped it.
  if (event && event->isClick()) return;
  moveCupByInertia(beltDirection_);
}

// Serves both the preview during a drag and the decision on release, so the two agree. Without a
// cup position or its trigger it is false: a lifted cup then flies back, and only a tap can
// choose.
bool CupBelt::isOnTrigger(engine::Node* cup) {
  engine::Node* trigger = cupPosition_ ? cupPosition_->getChildByName("trigger") : nullptr;
  return trigger && GameUtils::isNodeIntersectOtherNode(cup, trigger, engine::Size(1.f, 1.f), engine::Size(1.f, 1.f));
}

bool CupBelt::onCupTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* cup = dynamic_cast<VoLayer*>(node);
  if (!beltTouchAllowed_ || !cup) return false;
  step_->stopFingerTip();
  // Each touch starts unlifted. The scroll's start points are recorded as well, because until it
  // is lifted a drag on a cup moves the belt.
  cupLifted_ = false;
  onScrollTouchAble(touchLayer_, event);
  cup->runAction(engine::ScaleTo::create(kQuick, cup->getSavedScaleX() * kTouchScale, cup->getSavedScaleY() * kTouchScale));
  previewedCup_ = -1;
  return true;
}

// Handles a drag in three stages: before the lift it is passed on as a scroll, the move that first
// counts as a lift picks the cup up, and later moves carry the cup along and test it against the
// trigger.
bool CupBelt::onCupWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* cup = dynamic_cast<VoLayer*>(node);
  if (!beltTouchAllowed_ || !cup || !event || !event->touch) return false;
  const bool lift = event->isDragOutUp(kLiftRatio, kLiftCross, kLiftDistance) ||
                    event->isDragOutDown(kLiftRatio, kLiftCross, kLiftDistance);
  const engine::Vec2 finger = event->touch->getLocation();
  if (lift && !cupLifted_) {
    // Set once per touch, so the sound and the pick-up happen a single time, and the belt stops
    // scrolling even if the finger turns sideways again.
    cupLifted_ = true;
    Common::sound.play("Common:grab_glass");
    CookingStep::moveToFinger(cup, finger);
    cup->runAction(engine::ScaleTo::create(kQuick, cup->getSavedScaleX() * kLiftScale, cup->getSavedScaleY() * kLiftScale));
    step_->pickUpBoardTool(cup, 0.f, kLiftedCupZOrder);
    return false;
  }
  if (!cupLifted_) return onScrollWillMoveTo(touchLayer_, event);
  Common::sound.stop(kBeltSound);
  if (auto* shadow = static_cast<engine::Node*>(cup->getUserData())) shadow->setVisible(false);
  if (isOnTrigger(cup)) {
    // Compared with the last previewed tag so that the tip is not restarted on every move while
    // the cup hovers. Leaving the trigger resets the tag, so coming back starts it anew.
    if (previewedCup_ != cup->getTag()) {
      previewedCup_ = cup->getTag();
      showCupTip(previewedCup_);
    }
  } else {
    // A preview already shown stays until the cup is let go.
    previewedCup_ = -1;
  }
  CookingStep::placeAtFinger(cup, finger);
  return false;
}

// Expects touches to be blocked by the caller, which keeps a second cup from being grabbed during
// the flight. The callback restores the shadow, releases the cup and then opens the belt again.
// The finger hint returns only while no cup has been chosen.
void CupBelt::flyCupBack(VoLayer* cup) {
  cup->runAction(engine::Sequence::create(
      engine::MoveTo::create(kCupHomeSeconds, cup->getSavedPosition()), engine::CallFunc::create([this, cup] {
        if (auto* shadow = static_cast<engine::Node*>(cup->getUserData())) shadow->setVisible(true);
        step_->releaseListItem(cup, nullptr, false);
        if (!chosenCup_) playBeltHint();
        cup->setVisible(true);
        beltTouchAllowed_ = true;
      }),
      nullptr));
}

// Has four outcomes: a lifted cup over the trigger is chosen, a lifted cup elsewhere flies home,
// an unlifted drag ends as a belt glide, and a click chooses the cup directly.
void CupBelt::onCupTouchEnded(engine::Node* node, VoTouchEvent* event) {
  auto* cup = dynamic_cast<VoLayer*>(node);
  if (!beltTouchAllowed_ || !cup) return;
  // Stops the touch or lift scaling first, so it does not compete with the return to the saved
  // scale.
  cup->stopAllActions();
  cup->restoreSavedScale(kQuick);
  if (cupLifted_ && isOnTrigger(cup)) {
    // The cup goes back to its belt place, visible, before the choice is made. If the cup position
    // has no counterpart it simply remains there; otherwise setCupPosNull hides it.
    step_->releaseListItem(cup, nullptr, false);
    cup->setPosition(cup->getSavedPosition());
    cup->setVisible(true);
    hideCupTip();
    Common::sound.play("P005:012");
    cloneToCupPosition(cup);
  } else if (cupLifted_) {
    // After a first choice this is skipped, because hideCupTip hides every cup at the position,
    // the chosen one included.
    if (previewsAllowed_) hideCupTip();
    beltTouchAllowed_ = false;
    if (chosenCup_) {
      if (engine::Node* shadow = chosenCup_->getChildByName("shadow")) shadow->setVisible(true);
    }
    Common::sound.play("Common:006");
    flyCupBack(cup);
  } else if (!event || !event->isClick()) {
    onScrollTouchEnded(touchLayer_, event);
  } else {
    hideCupTip();
    Common::sound.play("Common:grab_glass");
    cloneToCupPosition(cup);
  }
}

void CupBelt::showCupTip(int tag) {
  if (!previewsAllowed_) return;
  for (VoLayer* cup : positionCups_) {
    if (cup->getTag() != tag) {
      Interaction::stopTip(cup);
      cup->setVisible(false);
      continue;
    }
    cup->setVisible(true);
    // Showing all children also shows the ornament and straw layers, but their items were hidden
    // one by one in set-up, so the preview has none of them.
    for (engine::Node* child : cup->getChildren()) child->setVisible(true);
    for (const char* part : {"cup", "ani_milkshake"}) {
      if (engine::Node* node = cup->getChildByName(part)) node->setVisible(false);
    }
    Interaction::tip(cup, kBlinkTip, 0.f, 0, true, kBlinkPause, 1.f, nullptr, nullptr);
  }
}

// Hides all cups at the position and sets their opacity back to full, whatever the tip left. It
// does not spare the chosen cup, so a choice calls it before cloneToCupPosition, which shows the
// right cup again.
void CupBelt::hideCupTip() {
  step_->stopFingerTip();
  for (VoLayer* cup : positionCups_) {
    Interaction::stopTip(cup);
    cup->setOpacity(255);
    cup->setVisible(false);
    if (engine::Node* shadow = cup->getChildByName("shadow")) shadow->setVisible(false);
  }
}

VoLayer* CupBelt::positionCupOf(int tag) const {
  for (VoLayer* cup : positionCups_) {
    if (cup->getTag() == tag) return cup;
  }
  return nullptr;
}

// Clones nothing: it shows the ready-made cup that has the same tag. Previews end here for good,
// since nothing sets previewsAllowed_ back to true.
void CupBelt::cloneToCupPosition(VoLayer* beltCup) {
  const int i = beltCup->getTag();
  // The cup position's document lacks that cup (its lookup named it): the belt keeps it.
  VoLayer* cup = positionCupOf(i);
  if (!cup) return;
  previewsAllowed_ = false;
  cup->setVisible(true);
  if (engine::Node* drink = cup->getChildByName("cup")) {
    drink->setVisible(false);
    drink->setOpacity(255);
  }
  for (const char* part : {"cup_f", "cup_b", "shadow"}) {
    if (engine::Node* node = cup->getChildByName(part)) node->setVisible(true);
  }
  // The cup chosen before goes; choosing the same cup again keeps it.
  if (chosenCup_ && chosenCup_ != cup) chosenCup_->setVisible(false);
  chosenCup_ = cup;
  if (engine::Node* anchor = step_->findNode("particle_Node01")) {
    const int zOrder = cupPosition_ ? cupPosition_->getLocalZOrder() + 1 : 0;
    ParticleSystemQuadEx* first =
        GameUtils::playParticle(anchor, "particles/change01.plist", kChoiceParticleOffset, zOrder, true);
    // The second effect follows when the first one has run its length, or without a wait if the
    // first did not start. The anchor is looked up again because it may be gone by then.
    step_->delayExecute(first ? first->getDuration() : 0.f, [this, zOrder] {
      if (engine::Node* again = step_->sceneJson->getSubNode("particle_Node01")) {
        GameUtils::playParticle(again, "particles/change02.plist", kChoiceParticleOffset, zOrder, true);
      }
    });
  }
  // The belt and chosenCup_ are up to date before the callback runs, so it can already read the
  // new choice.
  setCupPosNull(beltCup);
  if (chosen_) chosen_();
}

// Works on all three views, so the chosen cup is missing wherever the belt is scrolled. Choosing
// tag 4 after tag 2 hides the cups and shadows tagged 4 in each view and fades those tagged 2 back
// in.
void CupBelt::setCupPosNull(VoLayer* beltCup, bool, bool) {
  const int i = beltCup->getTag();
  for (VoLayer* view : beltViews_) {
    for (engine::Node* node : beltCupsOf(view)) {
      if (node->getTag() == i) {
        node->setVisible(false);
      } else if (!node->isVisible()) {
        Interaction::show(node, kFadeShow, 0.f, kFadeInSeconds, kFadeFactor, nullptr, nullptr);
      }
    }
  }
}

// Blocks touches before the slide starts. The views sink together and hide at the end; the chosen
// cup is not among them and stays in place.
void CupBelt::stopAllScroll() {
  beltTouchAllowed_ = false;
  if (touchLayer_) touchLayer_->setEnabled(false, true);
  for (VoLayer* view : beltViews_) {
    if (!view) continue;
    view->setEnabled(false, true);
    view->runAction(engine::Sequence::create(
        engine::EaseQuadraticActionOut::create(engine::MoveBy::create(kStageSlideSeconds, engine::Vec2(0.f, -kBeltDrop))),
        engine::Hide::create(), nullptr));
  }
}

void CupBelt::showFrontCup() {
  // Without a choice there is no front to show, so the call does nothing.
  if (!chosenCup_) return;
  if (engine::Node* front = chosenCup_->getChildByName("cup_f")) front->setVisible(true);
}
