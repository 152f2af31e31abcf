/*
 * Builds the on-screen controls of a scene and handles their taps: back or home button, next
 * button, popup menu, camera buttons and debug buttons. Each init method creates a control and
 * adds it to `uiTopLayer`; the show, hide and enable methods then work on the stored pointer and
 * do nothing while it is null. Taps that leave the scene end in `SceneFlow`, while camera taps end
 * in `showSnapshot`. Menus slide in and out relative to a saved position, so that position has to
 * be saved before the first slide.
 */
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/VoActionSetEnabled.h"
#include "framework/VoButton.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/UnionData.h"
#include "platform/KuPopupMenu.h"
#include "platform/KuToolbar.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PBase.h"
#include "shell/SceneFlow.h"
#include "shell/TestGameMenu.h"

namespace {

using engine::Vec2;

// The back key clicks the home button as the toolbar's second back button.
constexpr int kHomeTag = KuToolbar::kBackButtonTag2;
// These tags link the buttons built in `initPopupMenu` and `initOnlySnapshotMenu` to the cases of
// `onPopupMenuClick`, so a new button needs both a distinct tag and a case there.
constexpr int kMusicTag = KuToolbar::kMusicButtonTag;
constexpr int kCameraTag = 109;
constexpr int kRateTag = 111;
constexpr int kMoreGamesTag = 125;
// Distance a menu travels to leave the screen. Menu buttons rest 60 to the right of the visible
// left edge, so after hiding they sit at 60 - 150 = -90 from it.
constexpr float kMenuShift = 150.f;
constexpr const char* kMakersAppsLink = "https://play.google.com/store/apps/developer?id=Pomel";

// Slides a menu to its saved position shifted by `dx`, then the step after.
void slideMenu(VoBase* menu, float dx, engine::FiniteTimeAction* after) {
  engine::Node* node = menu->nodeInstance();
  // A slide still running would compete with the new one for the position. Stopping it also drops
  // its `after` step, so the end callback of a hide that is interrupted by a show does not run.
  node->stopAllActions();
  // The target is absolute, computed from the saved position and not the current one, so repeated
  // or interrupted slides cannot add up to a drift.
  node->runAction(engine::Sequence::create(
      engine::EaseQuadraticActionOut::create(
          engine::MoveTo::create(0.5f, menu->getSavedPosition() + Vec2(dx, 0))),
      after));
}

}  // namespace

// Off: players never see the debug buttons or the developer's menu. A developer's host may turn
// it on before the first scene is built.
bool DEBUG_APP = false;

// ----- back button -----

void PBase::initBackButton() {
  const int number = getGameNumber();
  // These two scenes get no back button and no back key handler, so `backButton` stays as it was
  // and later code has to test it.
  if (number == GAME_P054 || number == GAME_P021) return;
  const char* image = number == GAME_P053 || number == GAME_P031 ? "button/home.png" : "button/back.png";
  backButton = VoSprite::createOrPlaceholder(image, true);
  if (!backButton) return;
  backButton->setScale(TO_SCALE_HEIGHT);
  backButton->setAnchorPoint(Vec2(0, 1));
  // With the anchor at the top left, this point is the button's own corner. For a window 640 high
  // with a visible origin of 20, y is 640 - 10 - 20 = 610, which is 10 below the visible top at
  // 620 when equal strips are cut off above and below.
  backButton->setPosition(Vec2(visibleOrigin.x + 10.f, winSize.height - 10.f - visibleOrigin.y));
  backButton->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onBackButtonClick(node, event); });
  backButton->defaultClickMoveEffect();
  uiTopLayer->addChild(backButton, kButtonZOrder);
  // The device's back key takes the same path as a tap. The handler ignores both arguments, so
  // nulls are fine, and the enabled test makes the key go dead together with the button.
  if (KuToolbar* backKey = KuToolbar::createBackKey([this] {
        if (backButton && backButton->isEnabled()) onBackButtonClick(nullptr, nullptr);
      })) {
    addChild(backKey);
  }
}

void PBase::hideBackButton() {
  if (!backButton) return;
  // Hiding alone would not be enough: the back key looks only at the enabled state, not at
  // visibility, and would still leave the scene.
  backButton->setEnabled(false, true);
  backButton->setVisible(false);
}

// Leaves the scene. The button is disabled before the move starts, so neither a second tap nor the
// back key can start another one; `onBackNoClick` is the counterpart that enables it again.
void PBase::onBackButtonClick(engine::Node*, VoTouchEvent*) {
  if (!VoUtils::canClick("", 100)) return;
  Common::sound.play("Common:button");
  if (backButton) backButton->setEnabled(false, true);
  setGameUmengBack();
  GameSaveData* save = GameSaveData::getInstance();
  // The visit is counted only for this range of games and before the move, while this scene is
  // still the current one.
  if (isGameP001ToP013()) save->addIntoGameCount();
  SceneFlow::moveOn(getGameNumber(), SceneExit::DishLeft);
}

void PBase::onBackYesClick(engine::Node*, VoTouchEvent*) {}

void PBase::onBackNoClick(engine::Node*, VoTouchEvent*) {
  if (backButton) backButton->setEnabled(true, true);
}

// ----- next button -----

void PBase::initNextButton() {
  VoSprite* next = VoSprite::createOrPlaceholder("button/next.png", true);
  if (!next) return;
  nextButton = next;
  nextButton->setScale(TO_SCALE_HEIGHT);
  nextButton->setAnchorPoint(Vec2(0.5f, 0.5f));
  const engine::Size size = nextButton->getContentSize();
  // The anchor is the centre, so half the size is subtracted as well as the margin of 10. With an
  // origin of 0, a visible width of 960 and a button 100 wide, x is 960 - 50 - 10 = 900.
  nextButton->setPosition(Vec2(visibleOrigin.x + visibleSize.width - size.width / 2.f - 10.f,
                               visibleOrigin.y + visibleSize.height - size.height / 2.f - 10.f));
  // Three touch callbacks together make up a click: the press gives feedback, the move callback
  // refuses to drag the button, and the release decides whether it counts.
  nextButton->setOnTouchAble([this](engine::Node* node, VoTouchEvent* event) {
    return onNextButtonTouchAble(node, event);
  });
  nextButton->setOnWillMoveTo([this](engine::Node* node, VoTouchEvent* event) {
    return onNextButtonWillMoveTo(node, event);
  });
  nextButton->setOnTouchEnded([this](engine::Node* node, VoTouchEvent* event) {
    onNextButtonTouchEnded(node, event);
  });
  nextButton->setVisible(false);
  nextButton->noClickMoveEffect();
  uiTopLayer->addChild(nextButton, kButtonZOrder);
  nextButton->saveCurrentPosition();
  // The button starts both invisible and disabled; `showNextButton` enables it once its entrance
  // has finished.
  nextButton->setEnabled(false, true);
}

void PBase::showNextButton() {
  // The visibility test also protects the photo button, which would otherwise be pushed aside
  // again on every repeated call.
  if (!nextButton || nextButton->isVisible()) return;
  const float w = nextButton->getContentSize().width;
  if (photoButton && photoButton->isVisible()) {
    // Makes room by moving the photo button left by the next button's width plus a gap of 10, so
    // 110 for a width of 100. `hideNextButton` moves it back by the same amount.
    photoButton->runAction(engine::MoveBy::create(0.1f, Vec2(-10.f - w, 0)));
  }
  Common::sound.play("Common:007");
  // The callback keeps the button it was made for. If `nextButton` has been replaced by the time
  // the entrance ends, the old one is enabled but no hint is started on the new one.
  VoSprite* next = nextButton;
  Interaction::showWithEndFunc(nextButton, 0, engine::CallFunc::create([this, next] {
                                 next->setEnabled(true, true);
                                 if (next == nextButton) playNextTip(3.f);
                               }));
}

void PBase::hideNextButton() {
  // A hide already under way counts as hidden even though the button is still visible; without
  // that test a second call would shift the photo button twice.
  if (!nextButton || Interaction::isHide(nextButton) || !nextButton->isVisible()) return;
  const float w = nextButton->getContentSize().width;
  if (photoButton && photoButton->isVisible()) {
    photoButton->runAction(engine::MoveBy::create(0.1f, Vec2(w + 10.f, 0)));
  }
  stopNextTip();
  // Needed besides `stopNextTip` because this call also disables the button, so it takes no taps
  // while it disappears.
  removeNextButtonTip();
  nextButton->stopAllActions();
  Interaction::hide(nextButton, 1, 0.f, 1.f, Vec2(Interaction::kNoPoint, Interaction::kNoPoint), false, nullptr,
                    nullptr);
}

// A completed click only hides the button here; it does not start a scene change.
void PBase::onNextButtonClick() { hideNextButton(); }

void PBase::playNextTip(float delay) { Interaction::tip(nextButton, 0, delay, 0, true, 5.f, 1.f, nullptr, nullptr); }

void PBase::stopNextTip() { Interaction::stopTip(nextButton); }

// Enables the button as well as starting the hint, and `removeNextButtonTip` undoes both. The
// delay and pause values belong to this method and are freed when it returns, so the raw pointers
// are valid only during the `tipDefault` call.
void PBase::addNextButtonTip() {
  if (!nextButton) return;
  nextButton->setEnabled(true, false);
  std::unique_ptr<UnionData> delay(UnionData::create(3.f));
  std::unique_ptr<UnionData> pause(UnionData::create(3.f));
  Interaction::tipDefault(nextButton, 0, delay.get(), nullptr, nullptr, pause.get());
}

void PBase::removeNextButtonTip() {
  if (!nextButton) return;
  nextButton->setEnabled(false, true);
  Interaction::stopTip(nextButton);
}

// The offset is relative and adds up: two calls with (10, 0) move the button by 20. The new place
// is saved too, so it becomes the resting position.
void PBase::updateNextButtonPosition(const Vec2& offset) {
  if (!nextButton) return;
  nextButton->setPosition(nextButton->getPosition() + offset);
  nextButton->saveCurrentPosition();
}

// Runs on press, so sound and enlargement come at once, before it is known whether the touch will
// end as a click. The hint is stopped first so that it does not animate the button while it is
// held.
bool PBase::onNextButtonTouchAble(engine::Node*, VoTouchEvent*) {
  Common::sound.play("Common:button");
  Interaction::stopTip(nextButton);
  nextButton->setScale(1.1f);
  return true;
}

bool PBase::onNextButtonWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  // The button never moves; a finger that leaves it ends the touch there.
  if (event && event->touch && !GameUtils::isTouchInsideNode(event->touch, node)) {
    nextButton->endThisTouch(event->touch);
  }
  return false;
}

void PBase::onNextButtonTouchEnded(engine::Node* node, VoTouchEvent* event) {
  // The size is restored wherever the finger lifts, but only a release inside the button counts as
  // a click. A missing event or touch counts as no click.
  nextButton->setScale(1.f);
  if (event && event->touch && GameUtils::isTouchInsideNode(event->touch, node)) onNextButtonClick();
}

// ----- popup menu and camera button -----

void PBase::initPopupMenu() {
  initOnlySnapshotMenu();
  if (getGameNumber() != GAME_P051) {
    initBackButton();
    return;
  }
  if (popupMenu) return;
  popupMenu = KuPopupMenu::create([this](engine::Node* node, VoTouchEvent* event) { onPopupMenuClick(node, event); });
  if (!popupMenu) return;
  popupMenu->setAutoCloseMenu(true);
  std::vector<VoButton*> buttons;
  buttons.push_back(popupMenu->setMainButton("button/menu.png", visibleOrigin.x + 60.f, visibleRect.getMaxY() - 60.f,
                                             KuPopupMenu::kMainButtonTag, 1.f, nullptr, nullptr, 100, 0));
  buttons.push_back(popupMenu->addHorizontalButton("button/home.png", kHomeTag));
  buttons.push_back(popupMenu->addVerticalButton("button/music_on.png", kMusicTag));
  buttons.push_back(popupMenu->addVerticalButton("button/camera.png", kCameraTag));
  const std::string store = VoUtils::getPlatformStoreName();
  // In these two stores the rate button is left out altogether, so the info dialog cannot be
  // reached through this menu.
  if (store != "Huawei_InTouch" && store != "AIYOUXI") {
    buttons.push_back(popupMenu->addVerticalButton("button/rate.png", kRateTag));
  }
  if (VoUtils::isMoreGameEnabled()) {
    buttons.push_back(popupMenu->addFixedVerticalButton("button/moregame.png", kMoreGamesTag));
  }
  // The builder calls may yield null entries, which are skipped so that one missing button does
  // not prevent the others from being set up.
  for (VoButton* button : buttons) {
    if (!button) continue;
    button->setClickAniType(2);
    button->noClickMoveEffect();
  }
  popupMenu->setMusicButtonFile("button/music_on.png", "button/music_off.png");
  popupMenu->saveCurrentPosition();
  uiTopLayer->addChild(popupMenu, kButtonZOrder);
}

// Shared by the popup menu and the separate camera button; the sender's tag alone decides what
// happens. Music taps have no case and fall through to the default.
void PBase::onPopupMenuClick(engine::Node* node, VoTouchEvent*) {
  if (!node) return;
  switch (node->getTag()) {
    case kCameraTag:
      // Camera taps share one `canClick` key, so the popup entry and the separate button are
      // limited together.
      if (VoUtils::canClick("camera", 2000)) showSnapshot(nullptr);
      break;
    case kRateTag:
      showInfoDialog();
      break;
    case kMoreGamesTag:
      if (DEBUG_APP) {
        TestGameMenu::show();
      } else {
        VoUtils::showMoreGameDialog(appConstant("Google:THIS_APP_ID").c_str(), kMakersAppsLink);
      }
      break;
    case KuPopupMenu::kMainButtonTag:
    case KuToolbar::kBackButtonTag:
      Common::sound.play("Common:button");
      break;
    case kHomeTag: {
      Common::sound.play("Common:button");
      GameSaveData* save = GameSaveData::getInstance();
      // The flag ends up true only when the previous game was `GAME_P051`; clearing it first
      // removes a value left over from an earlier trip home.
      save->setLoadingP051NeedWhite(false);
      if (save->getPreGameNumber() == GAME_P051) save->setLoadingP051NeedWhite(true);
      // Set before `moveOn` so that code run by the transition can already see it.
      g_isGoToHome = true;
      SceneFlow::moveOn(getGameNumber(), SceneExit::Home);
      break;
    }
    default:
      break;
  }
}

void PBase::showPopupMenu() {
  if (!popupMenu) return;
  popupMenu->setVisible(true);
  slideMenu(popupMenu, 0.f, VoActionSetEnabled::create(true, true));
}

// Taps are disabled at once, before the slide, while `end` runs only after it. In `showPopupMenu`
// the order is reversed: the menu becomes usable only once it has arrived.
void PBase::hidePopupMenu(engine::CallFunc* end) {
  if (!popupMenu) return;
  popupMenu->setEnabled(false, true);
  slideMenu(popupMenu, -kMenuShift, Interaction::orEmpty(end));
}

void PBase::setPopupMenuEnable(bool enabled) {
  if (popupMenu) popupMenu->setEnabled(enabled, true);
}

void PBase::setPopupMenuVisible(bool visible) {
  if (popupMenu) popupMenu->setVisible(visible);
}

void PBase::initOnlySnapshotMenu() {
  if (snapshotButton) return;
  snapshotButton = VoButton::create("button/camera.png");
  if (!snapshotButton) return;
  snapshotButton->setClickAniType(2);
  snapshotButton->noClickMoveEffect();
  snapshotButton->setPosition(Vec2(visibleOrigin.x + 60.f, visibleRect.getMaxY() - 60.f));
  // The on-screen place is saved first and the button is moved away afterwards. `showPopupMenu2`
  // slides it back to the saved spot, so swapping these steps would leave it off screen.
  snapshotButton->saveCurrentPosition();
  snapshotButton->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onPopupMenuClick(node, event); });
  snapshotButton->setTag(kCameraTag);
  uiTopLayer->addChild(snapshotButton, kButtonZOrder);
  snapshotButton->setPosition(snapshotButton->getSavedPosition() - Vec2(kMenuShift, 0));
  snapshotButton->setVisible(false);
}

void PBase::showPopupMenu2() {
  if (!snapshotButton) return;
  snapshotButton->setVisible(true);
  slideMenu(snapshotButton, 0.f, VoActionSetEnabled::create(true, true));
}

void PBase::hidePopupMenu2(engine::CallFunc* end) {
  if (!snapshotButton) return;
  snapshotButton->setEnabled(false, true);
  slideMenu(snapshotButton, -kMenuShift, Interaction::orEmpty(end));
}

void PBase::setPopupMenu2Enable(bool enabled) {
  if (snapshotButton) snapshotButton->setEnabled(enabled, true);
}

// ----- photo button -----

void PBase::initPhotoButton(const Vec2& position) {
  photoButton = VoButton::create("button/camera.png");
  if (!photoButton) return;
  photoButton->setClickAble(true);
  photoButton->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onClickPhotoButton(node, event); });
  // `Vec2::ZERO` means "use the next button's place", which requires `initNextButton` to have run;
  // without a next button the zero position is used as it is.
  photoButton->setPosition(position == Vec2::ZERO && nextButton ? nextButton->getPosition() : position);
  photoButton->saveCurrentPosition();
  photoButton->setClickAniType(1);
  photoButton->setNormalAniType(3);
  uiTopLayer->addChild(photoButton, kPhotoButtonZOrder);
  photoButton->saveCurrentPosition();
}

void PBase::showPhotoButton() {
  if (!photoButton || photoButton->isVisible()) return;
  if (nextButton) {
    // Stands clear of the next button: from a shared x of 900 and a width of 100, the photo button
    // goes to 900 - 110 = 790.
    photoButton->setPositionX(photoButton->getPositionX() - (nextButton->getContentSize().width + 10.f));
  }
  VoButton* photo = photoButton;
  Interaction::showWithEndFunc(photoButton, 0, engine::CallFunc::create([photo] { photo->setEnabled(true, true); }));
}

void PBase::hidePhotoButton() {
  // The photo button itself goes; the next button and its hint are left as they are.
  if (!photoButton) return;
  photoButton->setEnabled(false, true);
  photoButton->setVisible(false);
}

void PBase::onClickPhotoButton(engine::Node*, VoTouchEvent*) { showSnapshot(nullptr); }

// ----- debug buttons -----

void PBase::initWin32ResetButton() {
  if (!DEBUG_APP) return;
  struct Item {
    const char* image;
    const char* title;
    float extraY;
    // Height of the button's centre in units of its own height, with `extraY` added. For buttons
    // 60 high the centres lie at 30 + 130 = 160 and 90 + 140 = 230, which leaves a gap of 10
    // between them.
    float heights;
  };
  const Item items[2] = {{"store/button_001.png", "Restart", 130.f, 0.5f},
                         {"store/button_002.png", "Show Menu", 140.f, 1.5f}};
  for (int i = 0; i < 2; ++i) {
    VoButton* button = VoButton::create(items[i].image);
    if (!button) continue;
    button->setOpacity(150);
    button->defaultClickMoveEffect();
    button->setTitle(items[i].title);
    button->setName(items[i].title);
    const engine::Size size = button->getContentRectInWorld().size;
    button->setPosition(Vec2(visibleRect.getMaxX() - size.width / 2.f - 10.f,
                             visibleRect.getMinY() + items[i].heights * size.height + items[i].extraY));
    if (i == 0) {
      button->setOnClick([this](engine::Node*, VoTouchEvent*) { SceneFlow::moveOn(getGameNumber(), SceneExit::Restart); });
    } else {
      button->setOnClick([](engine::Node*, VoTouchEvent*) { TestGameMenu::show(); });
    }
    uiTopLayer->addChild(button, kButtonZOrder);
    Interaction::idleDefault(button, 0);
  }
}

void PBase::initTestGameButton() {
  const int number = getGameNumber();
  if (number == GAME_P053 || number == GAME_P031 || number == GAME_P054 || number == GAME_P021) return;
  // The button copies anchor, parent and draw order from the back button, so `initBackButton` has
  // to come first and have succeeded.
  if (!backButton || !backButton->getParent()) return;
  VoButton* button = VoButton::create("button/menu_opened.png");
  if (!button) return;
  button->setAnchorPoint(backButton->getAnchorPoint());
  button->setPosition(
      Vec2(backButton->getPositionX(), backButton->getPositionY() - button->getContentSize().height - 30.f));
  button->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onClickTestGameButton(node, event); });
  backButton->getParent()->addChild(button, backButton->getLocalZOrder() + 1);
}

void PBase::onClickTestGameButton(engine::Node* node, VoTouchEvent*) {
  // The jump is delayed by half a second; disabling the button now keeps a second tap from
  // scheduling another jump.
  if (VoBase* base = VoBase::convertToVoBase(node)) base->setEnabled(false, true);
  delayExecute(0.5f, [] { SceneFlow::jumpTo(GAME_P021); });
}
