// The street view of the restaurant: the title, the actor and the start button, and the scroll
// into the hall that every arrival ends in.
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/ToolBarAndDialog.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/SettingsKeys.h"

namespace {

using engine::Vec2;

constexpr int kStartButtonZOrder = 100;
// The start button's tag while the press still counts; a finger that left it marks it off.
constexpr int kStartPressed = 0;
constexpr int kStartSlidOff = 1;
constexpr float kBreathSeconds = 0.8f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kTitleOutSeconds = 0.5f;
constexpr float kToolbarSlideSeconds = 0.2f;
// At 100 times normal speed a one-second entrance takes a hundredth of a second, so the title
// appears to be standing in its end pose already.
constexpr float kTitleTimeScaleAtOnce = 100.f;
constexpr float kStreetTitleDelay = 1.f;
constexpr float kStreetButtonsDelay = 2.f;
// The sky and the far layer move a third and two thirds of the street's width.
const Vec2 kHallSky(-454.33334f, 0.f);
// Both offsets are literals: 454.33 is a third of 1363 and 908.67 is two thirds. Only kHallScene
// follows P051::kStreetWidth, so a new street width needs these two worked out again, or the
// layers lose their parallax.
const Vec2 kHallFar(-908.6667f, 0.f);
const Vec2 kHallScene(-P051::kStreetWidth, 0.f);

void breathe(engine::Node* button) {
  Interaction::idle(button, 0, 0.f, kBreathSeconds, nullptr);
}

// Sets both wings at once, without a fade: 0 before the entrance, 255 when the street is restored
// as it stood. A null layout or a missing wing is skipped.
void setWingsOpacity(VoLayerJson* layout, uint8_t opacity) {
  for (const char* name : {"wingLeft", "wingRight"}) {
    if (engine::Node* wing = layout ? layout->getSubNode(name) : nullptr) wing->setOpacity(opacity);
  }
}

void fadeWings(VoLayerJson* layout, bool in) {
  for (const char* name : {"wingLeft", "wingRight"}) {
    VoBase* wing = layout ? layout->getSubBase(name) : nullptr;
    if (!wing) continue;
    if (in) {
      wing->runActionFadeTo(kFadeSeconds, 255);
    } else {
      wing->runActionFadeOut(kFadeSeconds, 0.f, false);
    }
  }
}

}  // namespace

// The document's "play" node only marks the place: the button gets its position and joins its
// parent, so the coordinates agree. If the node or its parent is missing, no button is made, which
// is why the other methods test startButton before using it.
void P051::initStartButton() {
  engine::Node* play = findNode("play");
  if (!play || !play->getParent()) {
    return;
  }
  startButton = VoSprite::createOrPlaceholder("game/p051_scene/play.png", true);
  if (!startButton) {
    return;
  }
  startButton->setName("startButton");
  startButton->noClickMoveEffect();
  startButton->setOnTouchAble([this](engine::Node* node, VoTouchEvent* event) { return onStartButtonTouchAble(node, event); });
  startButton->setOnWillMoveTo(
      [this](engine::Node* node, VoTouchEvent* event) { return onStartButtonWillMoveTo(node, event); });
  startButton->setOnTouchEnded([this](engine::Node* node, VoTouchEvent* event) { onStartButtonTouchEnded(node, event); });
  startButton->setPosition(play->getPosition());
  play->getParent()->addChild(startButton, kStartButtonZOrder);
}

// Resets the tag at the start of each touch; otherwise a slide-off from an earlier touch would
// still block the click. The breathing is stopped before the press effect starts.
bool P051::onStartButtonTouchAble(engine::Node* node, VoTouchEvent*) {
  node->setTag(kStartPressed);
  Interaction::stopIdle(node);
  Interaction::change(node, 0, 0.f, 1.f, nullptr);
  return true;
}

bool P051::onStartButtonWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (event && event->touch && !GameUtils::isTouchInsideNode(event->touch, node)) {
    // The tag is set before the touch is ended, so a touch-ended handler run from there already
    // sees the slide-off. Bringing the finger back does not restore the press: only a new touch
    // resets the tag.
    node->setTag(kStartSlidOff);
    if (VoBase* button = VoBase::convertToVoBase(node)) button->endThisTouch(event->touch);
  }
  return false;
}

// The release effect runs for a slid-off finger too, and the breathing resumes through its
// callback. Only a tag still at kStartPressed counts as a click.
void P051::onStartButtonTouchEnded(engine::Node* node, VoTouchEvent*) {
  Interaction::change(node, 1, 0.f, 1.f, engine::CallFunc::create([node] { breathe(node); }));
  if (node->getTag() == kStartPressed) {
    onStartButtonClicked();
  }
}

void P051::onStartButtonClicked() {
  Common::hideHuaweiSignInButton();
  if (moreButton) {
    moreButtonUsed = true;
    moreButton->setVisible(false);
  }
  Common::sound.play("P051:030");
  // Blocks further taps while the guest is on the way, so one press adds one guest.
  // onHallScrollEnded() enables the scene again.
  sceneJson->setEnabled(false, true);
  if (startButton) startButton->setEnabled(false, true);
  fadeWings(sceneJson, false);
  VoUtils::hideMoreGameButton();
  // A negative answer means that no chef has been chosen; the values 1 and 2 that P059 stores both
  // give false. onHallScrollEnded() reads the flag later to decide between the chef choice and the
  // normal menu.
  chefNotChosen = GameSaveData::getInstance()->getNpcSelected(-1) < 0;
  g_isGoToHome = false;
  if (VoUtils::getPlatformStoreName() != "Oppo") {
    Common::showChartBoostOnPlayButton();
  }
  if (startButton) startButton->runActionFadeOut(kFadeSeconds);
  addOneGuest();
}

// Hides everything on the street first, then splits on the previous game. Coming from GAME_P051,
// it puts the items straight into their final state; otherwise it returns and leaves the entrance
// to showFirstSceneItems(), which skips that same case. The two tests must stay opposite, or the
// street stays empty or is animated twice.
void P051::initFirstSceneItems() {
  if (startButton) startButton->setVisible(false);
  actorSkeleton = findAs<VoSkeletonAnimation>("actor_sk");
  titleSkeleton = findAs<VoSkeletonAnimation>("title_sk");
  for (VoSkeletonAnimation* skeleton : {actorSkeleton, titleSkeleton}) {
    if (!skeleton) continue;
    skeleton->stopAllAnimation();
    skeleton->saveCurrentPosition();
    skeleton->setVisible(false);
  }
  setWingsOpacity(sceneJson, 0);
  setPopupMenuVisible(false);
  hidePopupMenu(nullptr);
  if (GameSaveData::getInstance()->getPreGameNumber() != GAME_P051) {
    return;
  }
  // Back from the restaurant itself: the street stands as it was left, without a sound.
  if (actorSkeleton) {
    actorSkeleton->setVisible(true);
    actorSkeleton->playAnimation("aniIdle", true);
  }
  if (titleSkeleton) {
    titleSkeleton->setVisible(true);
    titleSkeleton->setTimeScale(kTitleTimeScaleAtOnce);
    titleSkeleton->playAnimation("aniAction", false);
  }
  if (toolBar) toolBar->playBottomAni(false, 0.f);
  setWingsOpacity(sceneJson, 255);
  if (startButton) {
    startButton->setVisible(true);
    breathe(startButton);
  }
}

// Staggers the entrance: the actor at once, the title after 1 second, then the toolbar, the wings
// and the start button after 2 seconds. It relies on initFirstSceneItems() having found the
// skeletons and hidden the items.
void P051::showFirstSceneItems() {
  const int previous = GameSaveData::getInstance()->getPreGameNumber();
  if (previous == GAME_P051) {
    return;
  }
  if (previous == GAME_P054) {
    Common::sound.play("Title:title");
  }
  if (actorSkeleton) {
    actorSkeleton->setVisible(true);
    actorSkeleton->playAnimation("aniAction", false);
    // Queued behind "aniAction", so the idle loop takes over when the entrance ends instead of
    // cutting it off.
    actorSkeleton->addAnimation("aniIdle", true);
  }
  delayExecute(kStreetTitleDelay, [this] {
    Common::sound.play("P051:027");
    if (titleSkeleton) {
      titleSkeleton->setVisible(true);
      titleSkeleton->playAnimation("aniAction", false);
    }
  });
  delayExecute(kStreetButtonsDelay, [this] {
    if (toolBar) toolBar->playBottomAni(false, kToolbarSlideSeconds);
    fadeWings(sceneJson, true);
    if (startButton) {
      VoSprite* button = startButton;
      Interaction::show(button, 0, 0.f, 1.f, 0.3f, nullptr, engine::CallFunc::create([button] { breathe(button); }));
    }
  });
}

// Undoes the entrance: the actor plays its action backwards, the title leaves upwards and the
// toolbar slides out. It does nothing while streetShown is false.
void P051::FirstSceneAniOut() {
  if (!streetShown) {
    return;
  }
  if (actorSkeleton) actorSkeleton->playAnimationReverse("aniAction", false);
  if (titleSkeleton) {
    const float up = engine::Director::getInstance()->getWinSize().height;
    // The move is relative and as long as the window is high: in a window 720 high the title rises
    // by 720 from wherever it stands.
    titleSkeleton->runAction(engine::EaseBackIn::create(engine::MoveBy::create(kTitleOutSeconds, Vec2(0.f, up))));
  }
  if (toolBar) toolBar->playBottomAni(true, kToolbarSlideSeconds);
}

// ----- arrivals -----

void P051::scrollIntoHall(float delay, float duration, bool withGuest) {
  // All layers share one delay and one duration but have different targets, so they start and
  // arrive together while the nearer ones cover more ground. A null end adds nothing after the
  // move.
  auto scroll = [delay, duration](engine::Node* layer, const Vec2& target, engine::FiniteTimeAction* end) {
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                              engine::EaseSineInOut::create(engine::MoveTo::create(duration, target)),
                                              end, nullptr));
  };
  if (skyLayer) scroll(skyLayer, kHallSky, nullptr);
  if (farLayer) scroll(farLayer, kHallFar, nullptr);
  if (tree) scroll(tree, kHallScene, nullptr);
  if (sceneLayer) {
    // Only the scene layer carries the end callback, so the arrival is handled once, however many
    // layers scroll.
    scroll(sceneLayer, kHallScene, engine::CallFunc::create([this, withGuest] { onHallScrollEnded(withGuest); }));
  } else {
    // Without the scene layer the visit still reaches the hall, on time.
    delayExecute(delay + duration, [this, withGuest] { onHallScrollEnded(withGuest); });
  }
}

void P051::onHallScrollEnded(bool withGuest) {
  // Read before changeSceneIndex(), because transportStop() below still has to know where the
  // visit began.
  const bool fromStreet = sceneIndex == kStreet;
  if (fromStreet) {
    changeSceneIndex(kHall, true);
    // On a first visit the chef choice takes the place of the menu and the interface. The chef's
    // greeting is kept for an arrival without a guest.
    if (chefNotChosen && chefChoice) {
      showChefChoice();
    } else {
      showPopupMenu();
      if (uiLayer) uiLayer->showUILayer(true);
      if (!withGuest && chef) chef->sayHelloEffect();
    }
  }
  sceneJson->setEnabled(true, true);
  if (withGuest) {
    transportStop(arrivingGuest_.get(), fromStreet, nextCarIdx == kOnFoot, nextCarIdx == kFlyingSaucer);
  }
}
