/*
 * Builds a scene's standard buttons, shows and hides them, and answers their clicks. The button
 * pointers live in the PBase passed in, and the click lambdas go back through the scene's own
 * methods, so a scene's override gets the click first. Menus are slid relative to the position
 * saved when they were built, which is why an init has to save before a show or hide can work.
 * Back, home and restart leave the scene through SceneFlow::moveOn with the scene's number and an
 * exit kind. The lambdas capture the scene by reference, so it must outlive its buttons.
 */
#include "shell/SceneButtons.h"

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
#include "shell/SceneSnapshot.h"
#include "shell/TestGameMenu.h"

namespace {

using engine::Vec2;

// The back key clicks the home button as the toolbar's second back button.
constexpr int kHomeTag = KuToolbar::kBackButtonTag2;
constexpr int kMusicTag = KuToolbar::kMusicButtonTag;
// Used by the popup menu's camera entry and by the separate camera button, so both reach the same
// case in onPopupMenuClick. One switch tells all these tags apart, so they must differ from each
// other and from the KuToolbar and KuPopupMenu tags it also handles.
constexpr int kCameraTag = 109;
constexpr int kRateTag = 111;
constexpr int kMoreGamesTag = 125;
// How far left of its saved place a hidden menu rests: one saved at x = 60 waits at x = -90.
constexpr float kMenuShift = 150.f;
constexpr const char* kMakersAppsLink = "https://play.google.com/store/apps/developer?id=Pomel";

// Slides a menu to its saved position shifted by `dx`, then the step after.
void slideMenu(VoBase* menu, float dx, engine::FiniteTimeAction* after) {
  engine::Node* node = menu->nodeInstance();
  // Ends a slide still under way, so a show right after a hide does not leave two moves pulling at
  // the menu. The closing step of the stopped slide is dropped with it.
  node->stopAllActions();
  // The target is computed from the saved position and not from the current one, so interrupted or
  // repeated slides never add up.
  node->runAction(engine::Sequence::create(
      engine::EaseQuadraticActionOut::create(engine::MoveTo::create(0.5f, menu->getSavedPosition() + Vec2(dx, 0))),
      after));
}

}  // namespace

// Off: players never see the debug buttons or the developer's menu. A developer's host may turn
// it on before the first scene is built.
bool DEBUG_APP = false;

// ----- back button -----

void SceneButtons::initBackButton(PBase& scene) {
  const int number = scene.getGameNumber();
  // These two scenes get neither the button nor the back key, which is created at the end of this
  // method.
  if (number == GAME_P054 || number == GAME_P021) return;
  const char* image = number == GAME_P053 || number == GAME_P031 ? "button/home.png" : "button/back.png";
  scene.backButton = VoSprite::createOrPlaceholder(image, true);
  if (!scene.backButton) return;
  scene.backButton->setScale(TO_SCALE_HEIGHT);
  // The anchor is the top left corner, so the 10s below are the gaps from the screen edges to the
  // button itself.
  scene.backButton->setAnchorPoint(Vec2(0, 1));
  // With a window 640 high and a visible origin at y = 40, the top edge lands at 640 - 10 - 40 =
  // 590, which is 10 below the visible top when equal strips are cut off above and below.
  scene.backButton->setPosition(
      Vec2(scene.visibleOrigin.x + 10.f, scene.winSize.height - 10.f - scene.visibleOrigin.y));
  scene.backButton->setOnClick(
      [&scene](engine::Node* node, VoTouchEvent* event) { scene.onBackButtonClick(node, event); });
  scene.backButton->defaultClickMoveEffect();
  scene.uiTopLayer->addChild(scene.backButton, PBase::kButtonZOrder);
  // The back key follows the button: it works only while the button exists and is enabled, so
  // whatever disables the button blocks the key too. It passes null for the node and the event,
  // which an overriding onBackButtonClick has to accept.
  if (KuToolbar* backKey = KuToolbar::createBackKey([&scene] {
        if (scene.backButton && scene.backButton->isEnabled()) scene.onBackButtonClick(nullptr, nullptr);
      })) {
    scene.addChild(backKey);
  }
}

void SceneButtons::hideBackButton(PBase& scene) {
  if (!scene.backButton) return;
  // Hiding alone would not be enough, because the back key looks at isEnabled and not at
  // visibility.
  scene.backButton->setEnabled(false, true);
  scene.backButton->setVisible(false);
}

void SceneButtons::onBackButtonClick(PBase& scene, engine::Node*, VoTouchEvent*) {
  if (!VoUtils::canClick("", 100)) return;
  Common::sound.play("Common:button");
  // Disabled before the scene change starts, so that neither another tap nor the back key can
  // start a second one. onBackNoClick enables it again.
  if (scene.backButton) scene.backButton->setEnabled(false, true);
  scene.setGameUmengBack();
  GameSaveData* save = GameSaveData::getInstance();
  if (scene.isGameP001ToP013()) save->addIntoGameCount();
  SceneFlow::moveOn(scene.getGameNumber(), SceneExit::DishLeft);
}

void SceneButtons::onBackNoClick(PBase& scene, engine::Node*, VoTouchEvent*) {
  if (scene.backButton) scene.backButton->setEnabled(true, true);
}

// ----- next button -----

void SceneButtons::initNextButton(PBase& scene) {
  VoSprite* next = VoSprite::createOrPlaceholder("button/next.png", true);
  if (!next) return;
  scene.nextButton = next;
  scene.nextButton->setScale(TO_SCALE_HEIGHT);
  scene.nextButton->setAnchorPoint(Vec2(0.5f, 0.5f));
  const engine::Size size = scene.nextButton->getContentSize();
  // The button is placed by its centre, hence the half sizes: with the visible right edge at 960
  // and a width of 100, x is 960 - 50 - 10 = 900.
  scene.nextButton->setPosition(Vec2(scene.visibleOrigin.x + scene.visibleSize.width - size.width / 2.f - 10.f,
                                     scene.visibleOrigin.y + scene.visibleSize.height - size.height / 2.f - 10.f));
  scene.nextButton->setOnTouchAble(
      [&scene](engine::Node* node, VoTouchEvent* event) { return scene.onNextButtonTouchAble(node, event); });
  scene.nextButton->setOnWillMoveTo(
      [&scene](engine::Node* node, VoTouchEvent* event) { return scene.onNextButtonWillMoveTo(node, event); });
  scene.nextButton->setOnTouchEnded(
      [&scene](engine::Node* node, VoTouchEvent* event) { scene.onNextButtonTouchEnded(node, event); });
  // The button starts hidden and, further down, disabled; showNextButton makes it usable when its
  // entrance has ended.
  scene.nextButton->setVisible(false);
  scene.nextButton->noClickMoveEffect();
  scene.uiTopLayer->addChild(scene.nextButton, PBase::kButtonZOrder);
  scene.nextButton->saveCurrentPosition();
  scene.nextButton->setEnabled(false, true);
}

void SceneButtons::showNextButton(PBase& scene) {
  // A button already on screen is left alone, which also keeps the photo button from being pushed
  // aside twice.
  if (!scene.nextButton || scene.nextButton->isVisible()) return;
  const float w = scene.nextButton->getContentSize().width;
  // The photo button makes room by the next button's width plus 10, so a width of 90 moves it 100
  // to the left. hideNextButton moves it back by the same sum, so the two have to change together.
  if (scene.photoButton && scene.photoButton->isVisible()) {
    scene.photoButton->runAction(engine::MoveBy::create(0.1f, Vec2(-10.f - w, 0)));
  }
  Common::sound.play("Common:007");
  // The end step compares this pointer with the scene's current one, so the hint starts only if
  // the scene still has the same next button by then.
  VoSprite* next = scene.nextButton;
  Interaction::showWithEndFunc(scene.nextButton, 0, engine::CallFunc::create([&scene, next] {
                                 next->setEnabled(true, true);
                                 if (next == scene.nextButton) scene.playNextTip(3.f);
                               }));
}

void SceneButtons::hideNextButton(PBase& scene) {
  // Leaving early for a button that is already hidden keeps the photo button from being moved back
  // twice.
  if (!scene.nextButton || Interaction::isHide(scene.nextButton) || !scene.nextButton->isVisible()) return;
  const float w = scene.nextButton->getContentSize().width;
  if (scene.photoButton && scene.photoButton->isVisible()) {
    scene.photoButton->runAction(engine::MoveBy::create(0.1f, Vec2(w + 10.f, 0)));
  }
  scene.stopNextTip();
  // This also disables the button, so it takes no more taps while it leaves.
  scene.removeNextButtonTip();
  // Clears what still runs on the button, so an unfinished entrance does not work against the
  // hide.
  scene.nextButton->stopAllActions();
  Interaction::hide(scene.nextButton, 1, 0.f, 1.f, Vec2(Interaction::kNoPoint, Interaction::kNoPoint), false, nullptr,
                    nullptr);
}

// The base's reaction only hides the button; no scene change starts here.
void SceneButtons::onNextButtonClick(PBase& scene) { scene.hideNextButton(); }

void SceneButtons::playNextTip(PBase& scene, float delay) {
  Interaction::tip(scene.nextButton, 0, delay, 0, true, 5.f, 1.f, nullptr, nullptr);
}

void SceneButtons::stopNextTip(PBase& scene) { Interaction::stopTip(scene.nextButton); }

void SceneButtons::addNextButtonTip(PBase& scene) {
  if (!scene.nextButton) return;
  // Enabling comes with the hint and disabling with its removal, so this method and
  // removeNextButtonTip also switch the button on and off.
  scene.nextButton->setEnabled(true, false);
  // Both values are freed when this method returns, so tipDefault may use the pointers only during
  // the call.
  std::unique_ptr<UnionData> delay(UnionData::create(3.f));
  std::unique_ptr<UnionData> pause(UnionData::create(3.f));
  Interaction::tipDefault(scene.nextButton, 0, delay.get(), nullptr, nullptr, pause.get());
}

void SceneButtons::removeNextButtonTip(PBase& scene) {
  if (!scene.nextButton) return;
  scene.nextButton->setEnabled(false, true);
  Interaction::stopTip(scene.nextButton);
}

void SceneButtons::updateNextButtonPosition(PBase& scene, const Vec2& offset) {
  if (!scene.nextButton) return;
  scene.nextButton->setPosition(scene.nextButton->getPosition() + offset);
  // Saving makes the shifted place the new resting place, so offsets add up: (10, 0) and then (5,
  // 0) leave the button 15 further right.
  scene.nextButton->saveCurrentPosition();
}

bool SceneButtons::onNextButtonTouchAble(PBase& scene, engine::Node*, VoTouchEvent*) {
  Common::sound.play("Common:button");
  // A press ends the hint at once, while the click itself waits for the release in
  // onNextButtonTouchEnded.
  Interaction::stopTip(scene.nextButton);
  scene.nextButton->setScale(1.1f);
  return true;
}

bool SceneButtons::onNextButtonWillMoveTo(PBase& scene, engine::Node* node, VoTouchEvent* event) {
  // The button never moves; a finger that leaves it ends the touch there.
  if (event && event->touch && !GameUtils::isTouchInsideNode(event->touch, node)) {
    scene.nextButton->endThisTouch(event->touch);
  }
  return false;
}

void SceneButtons::onNextButtonTouchEnded(PBase& scene, engine::Node* node, VoTouchEvent* event) {
  scene.nextButton->setScale(1.f);
  // Only a release inside the button counts as a click, so a player can cancel by sliding off. A
  // touch without an event is no click either.
  if (event && event->touch && GameUtils::isTouchInsideNode(event->touch, node)) scene.onNextButtonClick();
}

// ----- popup menu and camera button -----

void SceneButtons::initPopupMenu(PBase& scene) {
  // Every scene that comes here gets the hidden camera button first. Only GAME_P051 goes on to the
  // popup menu; the others get a back button instead.
  scene.initOnlySnapshotMenu();
  if (scene.getGameNumber() != GAME_P051) {
    scene.initBackButton();
    return;
  }
  // A second call keeps the existing menu and its buttons.
  if (scene.popupMenu) return;
  scene.popupMenu =
      KuPopupMenu::create([&scene](engine::Node* node, VoTouchEvent* event) { scene.onPopupMenuClick(node, event); });
  if (!scene.popupMenu) return;
  scene.popupMenu->setAutoCloseMenu(true);
  std::vector<VoButton*> buttons;
  buttons.push_back(scene.popupMenu->setMainButton("button/menu.png", scene.visibleOrigin.x + 60.f,
                                                   scene.visibleRect.getMaxY() - 60.f, KuPopupMenu::kMainButtonTag, 1.f,
                                                   nullptr, nullptr, 100, 0));
  buttons.push_back(scene.popupMenu->addHorizontalButton("button/home.png", kHomeTag));
  buttons.push_back(scene.popupMenu->addVerticalButton("button/music_on.png", kMusicTag));
  buttons.push_back(scene.popupMenu->addVerticalButton("button/camera.png", kCameraTag));
  const std::string store = VoUtils::getPlatformStoreName();
  // On these two stores the menu goes without its rating entry.
  if (store != "Huawei_InTouch" && store != "AIYOUXI") {
    buttons.push_back(scene.popupMenu->addVerticalButton("button/rate.png", kRateTag));
  }
  if (VoUtils::isMoreGameEnabled()) {
    buttons.push_back(scene.popupMenu->addFixedVerticalButton("button/moregame.png", kMoreGamesTag));
  }
  for (VoButton* button : buttons) {
    // The list takes whatever the menu returned, so a button that could not be made shows up here
    // as null.
    if (!button) continue;
    button->setClickAniType(2);
    button->noClickMoveEffect();
  }
  scene.popupMenu->setMusicButtonFile("button/music_on.png", "button/music_off.png");
  // This is the shown place, from which slideMenu measures both directions.
  scene.popupMenu->saveCurrentPosition();
  scene.uiTopLayer->addChild(scene.popupMenu, PBase::kButtonZOrder);
}

void SceneButtons::onPopupMenuClick(PBase& scene, engine::Node* node, VoTouchEvent*) {
  if (!node) return;
  switch (node->getTag()) {
    case kCameraTag:
      // The popup menu's camera entry and the separate camera button share the "camera" key, so a
      // click on one also counts against the other. A refused click is dropped silently.
      if (VoUtils::canClick("camera", 2000)) scene.showSnapshot(nullptr);
      break;
    case kRateTag:
      scene.showInfoDialog();
      break;
    case kMoreGamesTag:
      // In a debug build of the menu the same entry opens the developer's menu in place of the
      // dialog.
      if (DEBUG_APP) {
        TestGameMenu::show();
      } else {
        VoUtils::showMoreGameDialog(SceneSnapshot::appConstant("Google:THIS_APP_ID").c_str(), kMakersAppsLink);
      }
      break;
    // These two tags get only the click sound here.
    case KuPopupMenu::kMainButtonTag:
    case KuToolbar::kBackButtonTag:
      Common::sound.play("Common:button");
      break;
    case kHomeTag: {
      Common::sound.play("Common:button");
      GameSaveData* save = GameSaveData::getInstance();
      // Cleared first and set again only when the previous scene was GAME_P051, so a value left
      // from an earlier visit cannot survive. This flag and g_isGoToHome are set before moveOn, so
      // they are in place when the change begins.
      save->setLoadingP051NeedWhite(false);
      if (save->getPreGameNumber() == GAME_P051) save->setLoadingP051NeedWhite(true);
      g_isGoToHome = true;
      SceneFlow::moveOn(scene.getGameNumber(), SceneExit::Home);
      break;
    }
    default:
      break;
  }
}

void SceneButtons::showPopupMenu(PBase& scene) {
  if (!scene.popupMenu) return;
  scene.popupMenu->setVisible(true);
  // Enabling is the last step of the slide, and hidePopupMenu disables before its slide starts, so
  // a menu coming back from hiding takes no taps until it has arrived.
  slideMenu(scene.popupMenu, 0.f, VoActionSetEnabled::create(true, true));
}

void SceneButtons::hidePopupMenu(PBase& scene, engine::CallFunc* end) {
  if (!scene.popupMenu) return;
  scene.popupMenu->setEnabled(false, true);
  // orEmpty lets callers pass null for `end`. The menu stays visible and is merely moved out to
  // the left.
  slideMenu(scene.popupMenu, -kMenuShift, Interaction::orEmpty(end));
}

void SceneButtons::setPopupMenuEnable(PBase& scene, bool enabled) {
  if (scene.popupMenu) scene.popupMenu->setEnabled(enabled, true);
}

void SceneButtons::setPopupMenuVisible(PBase& scene, bool visible) {
  // Changes visibility alone; the position and the enabled state stay as the last show or hide
  // left them.
  if (scene.popupMenu) scene.popupMenu->setVisible(visible);
}

void SceneButtons::initOnlySnapshotMenu(PBase& scene) {
  // initPopupMenu calls this too, so a scene calling both still gets a single camera button.
  if (scene.snapshotButton) return;
  scene.snapshotButton = VoButton::create("button/camera.png");
  if (!scene.snapshotButton) return;
  scene.snapshotButton->setClickAniType(2);
  scene.snapshotButton->noClickMoveEffect();
  scene.snapshotButton->setPosition(Vec2(scene.visibleOrigin.x + 60.f, scene.visibleRect.getMaxY() - 60.f));
  // Saved at the shown place, before the button is moved out below; the other way round,
  // showPopupMenu2 would slide it to its hidden place. With a visible origin at x = 0 it saves 60
  // and waits at -90.
  scene.snapshotButton->saveCurrentPosition();
  scene.snapshotButton->setOnClick(
      [&scene](engine::Node* node, VoTouchEvent* event) { scene.onPopupMenuClick(node, event); });
  scene.snapshotButton->setTag(kCameraTag);
  scene.uiTopLayer->addChild(scene.snapshotButton, PBase::kButtonZOrder);
  scene.snapshotButton->setPosition(scene.snapshotButton->getSavedPosition() - Vec2(kMenuShift, 0));
  scene.snapshotButton->setVisible(false);
}

void SceneButtons::showPopupMenu2(PBase& scene) {
  if (!scene.snapshotButton) return;
  scene.snapshotButton->setVisible(true);
  slideMenu(scene.snapshotButton, 0.f, VoActionSetEnabled::create(true, true));
}

void SceneButtons::hidePopupMenu2(PBase& scene, engine::CallFunc* end) {
  if (!scene.snapshotButton) return;
  // Disabled before the slide begins, so a tap on the leaving button does nothing.
  scene.snapshotButton->setEnabled(false, true);
  slideMenu(scene.snapshotButton, -kMenuShift, Interaction::orEmpty(end));
}

void SceneButtons::setPopupMenu2Enable(PBase& scene, bool enabled) {
  if (scene.snapshotButton) scene.snapshotButton->setEnabled(enabled, true);
}

// ----- photo button -----

void SceneButtons::initPhotoButton(PBase& scene, const Vec2& position) {
  scene.photoButton = VoButton::create("button/camera.png");
  if (!scene.photoButton) return;
  scene.photoButton->setClickAble(true);
  scene.photoButton->setOnClick(
      [&scene](engine::Node* node, VoTouchEvent* event) { scene.onClickPhotoButton(node, event); });
  // A position of zero means the next button's place, so initNextButton has to run before this for
  // the default to work. While a next button exists, the point (0, 0) itself cannot be asked for.
  scene.photoButton->setPosition(position == Vec2::ZERO && scene.nextButton ? scene.nextButton->getPosition()
                                                                            : position);
  scene.photoButton->saveCurrentPosition();
  scene.photoButton->setClickAniType(1);
  scene.photoButton->setNormalAniType(3);
  scene.uiTopLayer->addChild(scene.photoButton, PBase::kPhotoButtonZOrder);
  scene.photoButton->saveCurrentPosition();
}

void SceneButtons::showPhotoButton(PBase& scene) {
  if (!scene.photoButton || scene.photoButton->isVisible()) return;
  if (scene.nextButton) {
    // Steps left by the next button's width plus 10, whether or not that button is visible at the
    // moment: from x = 900 with a width of 90 it goes to 800.
    scene.photoButton->setPositionX(scene.photoButton->getPositionX() -
                                    (scene.nextButton->getContentSize().width + 10.f));
  }
  // The end step needs only the button, so the lambda holds that pointer and not the scene.
  VoButton* photo = scene.photoButton;
  Interaction::showWithEndFunc(scene.photoButton, 0,
                               engine::CallFunc::create([photo] { photo->setEnabled(true, true); }));
}

void SceneButtons::hidePhotoButton(PBase& scene) {
  // The photo button itself goes; the next button and its hint are left as they are.
  if (!scene.photoButton) return;
  scene.photoButton->setEnabled(false, true);
  scene.photoButton->setVisible(false);
}

void SceneButtons::onClickPhotoButton(PBase& scene, engine::Node*, VoTouchEvent*) { scene.showSnapshot(nullptr); }

// ----- debug buttons -----

void SceneButtons::initWin32ResetButton(PBase& scene) {
  // The flag is read while the scene builds its buttons, so switching it on later adds none to a
  // scene already built.
  if (!DEBUG_APP) return;
  struct Item {
    const char* image;
    const char* title;
    float extraY;
    float heights;
  };
  // A button's centre stands at `heights` times its own height plus `extraY` above the visible
  // bottom. For buttons 80 high that is 40 + 130 = 170 and 120 + 140 = 260, which leaves a gap of
  // 10 between them.
  const Item items[2] = {{"store/button_001.png", "Restart", 130.f, 0.5f},
                         {"store/button_002.png", "Show Menu", 140.f, 1.5f}};
  for (int i = 0; i < 2; ++i) {
    VoButton* button = VoButton::create(items[i].image);
    if (!button) continue;
    button->setOpacity(150);
    button->defaultClickMoveEffect();
    button->setTitle(items[i].title);
    button->setName(items[i].title);
    // The size is taken in world space, so it includes the scaling that applies to the button.
    const engine::Size size = button->getContentRectInWorld().size;
    button->setPosition(Vec2(scene.visibleRect.getMaxX() - size.width / 2.f - 10.f,
                             scene.visibleRect.getMinY() + items[i].heights * size.height + items[i].extraY));
    if (i == 0) {
      button->setOnClick(
          [&scene](engine::Node*, VoTouchEvent*) { SceneFlow::moveOn(scene.getGameNumber(), SceneExit::Restart); });
    } else {
      button->setOnClick([](engine::Node*, VoTouchEvent*) { TestGameMenu::show(); });
    }
    scene.uiTopLayer->addChild(button, PBase::kButtonZOrder);
    Interaction::idleDefault(button, 0);
  }
}

void SceneButtons::initTestGameButton(PBase& scene) {
  const int number = scene.getGameNumber();
  if (number == GAME_P053 || number == GAME_P031 || number == GAME_P054 || number == GAME_P021) return;
  // The button is placed relative to the back button and added to the same parent, so
  // initBackButton has to come first.
  if (!scene.backButton || !scene.backButton->getParent()) return;
  VoButton* button = VoButton::create("button/menu_opened.png");
  if (!button) return;
  button->setAnchorPoint(scene.backButton->getAnchorPoint());
  // Both share one anchor, and the step down is this button's own height plus 30: below a back
  // button at y = 590, a button 80 high goes to 480.
  button->setPosition(Vec2(scene.backButton->getPositionX(),
                           scene.backButton->getPositionY() - button->getContentSize().height - 30.f));
  button->setOnClick([&scene](engine::Node* node, VoTouchEvent* event) { scene.onClickTestGameButton(node, event); });
  scene.backButton->getParent()->addChild(button, scene.backButton->getLocalZOrder() + 1);
}

void SceneButtons::onClickTestGameButton(PBase& scene, engine::Node* node, VoTouchEvent*) {
  // Disabled at once, so that a second tap during the half second of waiting cannot queue another
  // jump.
  if (VoBase* base = VoBase::convertToVoBase(node)) base->setEnabled(false, true);
  scene.delayExecute(0.5f, [] { SceneFlow::jumpTo(GAME_P021); });
}
