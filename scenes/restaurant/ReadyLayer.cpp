/*
 * Builds the order card, slides it in and out and routes its buttons. create loads the layout,
 * parks it below its resting place, fills it through updateData and leaves the layer hidden.
 * showReadyLayer slides the layout up and remembers where the floor stood, and hideReadyLayer
 * sends the floor back there, so showing must come before hiding. Pressing cook sets handedOver_,
 * which the close path and the leave question both check before they act.
 */
#include "scenes/restaurant/ReadyLayer.h"

#include <algorithm>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/KuToolbar.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/PopDialog.h"
#include "shell/ZOrder.h"
#include "tables/MessageTemplate.h"

namespace {

using engine::Vec2;

constexpr const char* kScene = "ReadyLayer";
constexpr int kLeaveQuestionZOrder = ZOrder::kAboveSiblings;
constexpr float kCardSlideSeconds = 0.3f;
constexpr float kFloorZoomSeconds = 0.5f;
constexpr float kBreathSeconds = 0.8f;
// The cook button's tag while its press still counts, and once the finger slid off it.
constexpr int kCookPressed = 0;
constexpr int kCookSlidOff = 1;
// Actions replaced by the next slide of the card or the floor, so a quick close and reopen
// never leaves an old slide's end (hiding the card) running after the new one.
constexpr int kCardSlideTag = 22071;
constexpr int kFloorZoomTag = 22072;

std::string text(const std::string& key) {
  const MessageTemplate* row = ConfigDataTemplate<MessageTemplate>::Find(key);
  if (!row) engine::log("%s: no text \"%s\"; it shows empty", kScene, key.c_str());
  return row ? row->text : std::string();
}

void breathe(engine::Node* button) { Interaction::idle(button, 0, 0.f, kBreathSeconds, nullptr); }

}  // namespace

ReadyLayer* ReadyLayer::create(int dish, int seat) {
  auto* layer = new ReadyLayer();
  // A layer that failed to build was not yet given to the autorelease pool, so it is deleted
  // directly. A built one is autoreleased, and the caller must add it to a parent to keep it.
  if (!layer->initWithOrder(dish, seat)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool ReadyLayer::isCardOnLeft(int seat) { return seat % 2 == 1; }

float ReadyLayer::cardX(bool onLeft, float visibleWidth) {
  if (onLeft) {
    // The inset is measured from the left edge of the view but never goes beyond 430. A width of
    // 1363 gives 681.5 - 681.5 + 430 = 430; a width of 1500 gives 361.5, further left with the
    // edge.
    return std::min(kViewCentreX - visibleWidth / 2.f + kLeftCardInset, kLeftCardInset);
  }
  // Mirrors the left side, with 930 as the leftmost stop. A width of 1363 gives 681.5 + 681.5 -
  // 282 = 1081; a width of 1000 would give 899.5 and is held at 930.
  return std::max(kViewCentreX + visibleWidth / 2.f - kRightCardInset, kRightCardLeftmost);
}

float ReadyLayer::floorTargetX(bool onLeft, float x) {
  if (onLeft) {
    return kFloorXBesideLeftCard;
  }
  // Summed in double and rounded to float once at the end. For a card at 1081 this is 1081 + 282 -
  // 1417.52 + 1363, about 1308.48.
  return static_cast<float>((static_cast<double>(x) + kRightCardInset - kZoomedFloorWidth) + 1363.0);
}

float ReadyLayer::fittedNameScale(float baseScale, const engine::Size& content, const engine::Size& box) {
  return OrderRecipe::fittedNameScale(baseScale, content, box);
}

bool ReadyLayer::initWithOrder(int dish, int seat) {
  if (!VoLayer::init()) {
    return false;
  }
  visibleRect_ = engine::Rect(Common::getVisibleOrigin(), Common::getVisibleSize());
  document_ = VoLayerJson::create(documentFile());
  if (!document_) {
    engine::log("%s: the order card was not built, its layout document \"%s\" is missing", kScene, documentFile());
    return false;
  }
  document_->setPosition(Vec2::ZERO);
  addChild(document_);
  // The resting place must be saved before the next line moves the card away: hiddenY and both
  // slides are worked out from the saved position.
  document_->saveCurrentPosition();
  document_->setPositionY(hiddenY());

  updateData(dish, seat);

  // The card takes every touch on the window: nothing beneath it may be touched while it shows.
  setTouchSwallowsTouches(true);
  TouchBinder::bind(this, this, &ReadyLayer::onLayerTouchAble, &ReadyLayer::onLayerWillMoveTo,
                    &ReadyLayer::onLayerTouchEnded);
  noClickMoveEffect();
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  setCustomizeTouchRect(engine::Rect(0.f, 0.f, window.width, window.height), true);

  const SceneLookup find(kScene, document_);
  // Both sides are prepared although only one shows, because a later updateData may switch the
  // card to the other side.
  for (const char* side : {"leftLayer", "rightLayer"}) {
    if (VoBase* cook = VoBase::convertToVoBase(sideChild(find.node(side), "bookLayer", "cook_btn"))) {
      cook->saveCurrentScale();
    }
  }

  leaveQuestion_ = PopDialog::create(eButtonNumYesNo, "");
  if (leaveQuestion_) {
    addChild(leaveQuestion_, kLeaveQuestionZOrder);
  } else {
    // A missing question does not fail the card; onExitButtonClicked checks for null.
    engine::log("%s: no leave question; the leave button does nothing", kScene);
  }
  setKeyEscapeClose(true);
  // Hidden until the restaurant shows it, so it neither takes touches nor the back key before.
  setVisible(false);
  return true;
}

float ReadyLayer::hiddenY() const {
  // One full card height below the resting place: resting at 0 with a height of 750 gives -750.
  return document_->getSavedPosition().y - document_->getContentSize().height;
}

engine::Node* ReadyLayer::sideChild(engine::Node* side, const char* part, const char* name) const {
  return OrderRecipe::sideChild(document_, side, part, name);
}

// ----- filling -----

void ReadyLayer::updateData(int dish, int seat) {
  dish_ = dish;
  const SceneLookup find(kScene, document_);
  engine::Node* left = find.node("leftLayer");
  engine::Node* right = find.node("rightLayer");
  // Both sides are hidden first, so that a refill for a guest on the other side does not leave the
  // former side showing.
  if (left) left->setVisible(false);
  if (right) right->setVisible(false);
  onLeft_ = isCardOnLeft(seat);
  shownSide_ = onLeft_ ? left : right;
  cardX_ = cardX(onLeft_, visibleRect_.size.width);
  // If the layout lacks this side, the card stays empty: no buttons are bound and no recipe is
  // filled in.
  if (!shownSide_) {
    return;
  }
  shownSide_->setVisible(true);
  shownSide_->setPositionX(cardX_);

  fillButtons(shownSide_);
  recipe_.fill(document_, shownSide_, dish);
}

void ReadyLayer::fillButtons(engine::Node* side) {
  if (VoBase* close = VoBase::convertToVoBase(sideChild(side, "bookLayer", "close_btn"))) {
    close->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onCloseButtonClicked(node, event); });
  }
  if (VoBase* cook = VoBase::convertToVoBase(sideChild(side, "bookLayer", "cook_btn"))) {
    // The cook button needs the separate touch steps instead of a plain click: the press stops its
    // breathing, and a finger that slides off cancels it.
    TouchBinder::bind(cook, this, &ReadyLayer::onPlayButtonTouchAble, &ReadyLayer::onPlayButtonWillMoveTo,
                      &ReadyLayer::onPlayButtonTouchEnded);
    breathe(cook->nodeInstance());
  }
  if (VoBase* leave = VoBase::convertToVoBase(sideChild(side, "bookLayer", "leave_btn"))) {
    leave->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onExitButtonClicked(node, event); });
  }
}

// ----- price -----

std::string ReadyLayer::getFoodPrice(const std::string& options) { return recipe_.price(dish_, options); }

void ReadyLayer::split(const std::string& text, const std::string& separator, std::vector<std::string>& list) {
  GameSaveData::split(text, separator, list);
}

// ----- sliding -----

void ReadyLayer::showReadyLayer(engine::Node* floorBackground, engine::Node* floorLayer) {
  Common::sound.play("Common:itemIn");
  setVisible(true);
  document_->stopActionByTag(kCardSlideTag);
  engine::Action* slide =
      engine::EaseSineOut::create(engine::MoveTo::create(kCardSlideSeconds, document_->getSavedPosition()));
  slide->setTag(kCardSlideTag);
  document_->runAction(slide);

  firstSceneLayer_ = floorBackground;
  secondSceneLayer_ = floorLayer;
  // The position is read before zoomFloor moves anything, because hideReadyLayer returns the floor
  // to it. One layer's position serves for both, the background's if there is one.
  if (engine::Node* reference = firstSceneLayer_ ? firstSceneLayer_ : secondSceneLayer_) {
    scenePosition_ = reference->getPosition();
  } else {
    engine::log("%s: no floor layers to move aside", kScene);
  }
  zoomFloor(kFloorZoom, Vec2(floorTargetX(onLeft_, cardX_), scenePosition_.y));
}

void ReadyLayer::hideReadyLayer() {
  Common::sound.play("Common:itemIn");
  document_->stopActionByTag(kCardSlideTag);
  engine::Action* slide = engine::Sequence::create(
      engine::EaseSineOut::create(
          engine::MoveTo::create(kCardSlideSeconds, Vec2(document_->getSavedPosition().x, hiddenY()))),
      engine::CallFunc::create([this] {
        // Hiding waits for the end of the slide, otherwise the card would vanish before it moved.
        setVisible(false);
        if (closeCallback_) {
          // Run from a copy, so the function being called stays alive even if it sets another
          // close callback or releases the card.
          const std::function<void()> callback = closeCallback_;
          callback();
        }
      }),
      nullptr);
  slide->setTag(kCardSlideTag);
  document_->runAction(slide);
  zoomFloor(1.f, scenePosition_);
}

void ReadyLayer::zoomFloor(float scale, const Vec2& target) {
  // Either layer may be null and is then skipped. Both get the same scale and target.
  for (engine::Node* layer : {firstSceneLayer_, secondSceneLayer_}) {
    if (!layer) continue;
    layer->stopActionByTag(kFloorZoomTag);
    engine::Action* zoom =
        engine::Spawn::create(engine::EaseSineOut::create(engine::ScaleTo::create(kFloorZoomSeconds, scale)),
                              engine::EaseSineOut::create(engine::MoveTo::create(kFloorZoomSeconds, target)), nullptr);
    zoom->setTag(kFloorZoomTag);
    layer->runAction(zoom);
  }
}

void ReadyLayer::invokeOrClose() {
  // The close button, the back key and the click outside all end up here, so this one check blocks
  // them all once the order is handed over.
  if (handedOver_) {
    return;
  }
  hideReadyLayer();
}

// ----- buttons -----

void ReadyLayer::onCloseButtonClicked(engine::Node*, VoTouchEvent*) { invokeOrClose(); }

void ReadyLayer::onExitButtonClicked(engine::Node*, VoTouchEvent*) {
  if (handedOver_ || !leaveQuestion_) {
    return;
  }
  Common::sound.play("Dazer:leave");
  leaveQuestion_->updateData(eButtonNumYesNo, text("pop:leave"), "");
  leaveQuestion_->setSureBtnCallback([this] {
    // Checked again at the answer, since the state may have changed after the question opened.
    if (handedOver_ || !leaveCallback_) return;
    const std::function<void()> callback = leaveCallback_;
    callback();
  });
  leaveQuestion_->show();
}

bool ReadyLayer::onPlayButtonTouchAble(engine::Node* node, VoTouchEvent*) {
  // Each press starts afresh, so a finger that slid off last time does not block this one.
  node->setTag(kCookPressed);
  Interaction::stopIdle(node);
  Interaction::change(node, 0, 0.f, 1.f, nullptr);
  return true;
}

bool ReadyLayer::onPlayButtonWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (event && event->touch && !GameUtils::isTouchInsideNode(event->touch, node)) {
    // The tag is set before the touch is ended, because onPlayButtonTouchEnded counts the press
    // only while the tag is still kCookPressed.
    node->setTag(kCookSlidOff);
    if (VoBase* button = VoBase::convertToVoBase(node)) button->endThisTouch(event->touch);
  }
  return false;
}

void ReadyLayer::onPlayButtonTouchEnded(engine::Node* node, VoTouchEvent*) {
  // Breathing resumes only after the release change has finished, so that the two do not overlap.
  Interaction::change(node, 1, 0.f, 1.f, engine::CallFunc::create([node] { breathe(node); }));
  if (node->getTag() == kCookPressed) {
    onPlayButtonClicked(node);
  }
}

void ReadyLayer::onPlayButtonClicked(engine::Node* node) {
  // Disabled before the callback runs, so a second tap cannot send the order twice. Without a
  // callback handedOver_ stays false and the card can still be closed.
  if (VoBase* button = VoBase::convertToVoBase(node)) button->setEnabled(false, true);
  if (!playCallback_) {
    return;
  }
  // From here the order is on its way to the kitchen: nothing on the card may take it back.
  handedOver_ = true;
  const std::function<void()> callback = playCallback_;
  callback();
}

// ----- the card's own touch and keys -----

bool ReadyLayer::onLayerTouchAble(engine::Node*, VoTouchEvent*) { return true; }

bool ReadyLayer::onLayerWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

// Left empty because the card itself only has to take touches away from what lies beneath. Closing
// at a tap is added by setClickOutsideClose.
void ReadyLayer::onLayerTouchEnded(engine::Node*, VoTouchEvent*) {}

void ReadyLayer::setKeyEscapeClose(bool on) {
  if (on) {
    // Switching it on twice keeps the one key. Switching it off clears the pointer, so the next
    // switch on makes a new key.
    if (backKey_) return;
    backKey_ = KuToolbar::createBackKey([this] { invokeOrClose(); });
    if (backKey_) addChild(backKey_, ZOrder::ReadyLayer::kBackKey);
    return;
  }
  if (backKey_) {
    backKey_->removeFromParent();
    backKey_ = nullptr;
  }
}

void ReadyLayer::setClickOutsideClose(bool on) {
  if (on) {
    setOnClick([this](engine::Node*, VoTouchEvent*) { invokeOrClose(); });
  } else {
    setOnClick(nullptr);
  }
}

void ReadyLayer::onEnter() { VoLayer::onEnter(); }

void ReadyLayer::onEnterTransitionDidFinish() { VoLayer::onEnterTransitionDidFinish(); }
