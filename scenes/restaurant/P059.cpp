/*
 * Builds and runs a modal pop-up in which the player picks one of two chefs. Building fills the
 * two entries of heads_ from a layout document and leaves the frames and names disabled; show()
 * plays the entrance and enables them when it is over. A touch on a frame or a name goes through
 * onRoleTouchAble(), where the tag of frameBack tells a first tap, which selects, from a second,
 * which stores the choice. The ok button stores it as well. Both routes end in
 * completeSelectRole(), which plays the exit and calls the close callback, so that must be set by
 * then.
 */
#include "scenes/restaurant/P059.h"

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/QeClippingNode.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/Chef.h"
#include "shell/Common.h"
#include "shell/SettingsKeys.h"

namespace {

using engine::Node;
using engine::Vec2;

constexpr const char* kFolder = "game/p059_choose/";
constexpr float kShowDelay = 0.3f;
constexpr float kLeaveDelay = 0.3f;
constexpr float kDimmingSeconds = 0.5f;
constexpr uint8_t kDimmingOpacity = 128;

std::string picture(const char* name) { return std::string(kFolder) + name; }

}  // namespace

// Returns an autoreleased layer: the caller has to add it to a parent or retain it, or it is freed
// soon after. If building fails, the half-made layer is deleted and the result is null.
P059* P059::create() {
  auto* layer = new P059();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool P059::init() { return VoLayer::init() && initScence(); }

void P059::onEnter() { VoLayer::onEnter(); }

void P059::onEnterTransitionDidFinish() { VoLayer::onEnterTransitionDidFinish(); }

// Compares text, not pointers, so a side read back from a node's user string matches. Anything but
// "boy" or "girl" gives null, and the getters and touch handlers rely on that to turn away unknown
// sides.
P059::Head* P059::head(const std::string& side) {
  for (Head& h : heads_) {
    if (side == h.side) return &h;
  }
  return nullptr;
}

// Drops const only to share the lookup above, which changes nothing.
const P059::Head* P059::head(const std::string& side) const { return const_cast<P059*>(this)->head(side); }

Chef* P059::getChef(const std::string& side) const { return head(side) ? head(side)->chef : nullptr; }
VoSprite* P059::getFrameBack(const std::string& side) const { return head(side) ? head(side)->frameBack : nullptr; }
VoSprite* P059::getFrameFront(const std::string& side) const { return head(side) ? head(side)->frameFront : nullptr; }
VoSprite* P059::getName(const std::string& side) const { return head(side) ? head(side)->name : nullptr; }
VoSprite* P059::getOk(const std::string& side) const { return head(side) ? head(side)->ok : nullptr; }
QeClippingNode* P059::getWindow(const std::string& side) const { return head(side) ? head(side)->window : nullptr; }

// ---------------------------------------------------------------- building

bool P059::initScence() {
  layout_ = VoLayerJson::create(kDocument);
  if (!layout_) {
    engine::logPrint(engine::LogPriority::WARN, "P059", "cannot build the chef choice's document %s", kDocument);
    return false;
  }
  layout_->noClickMoveEffect();
  // The layout itself takes the touches that reach it. Its touch rectangle is widened to the whole
  // window, so a tap beside the drawn pop-up does not fall through to the scene behind.
  TouchBinder::bind(layout_, this, &P059::onScenceTouchAble, &P059::onScenceWillMoveTo, &P059::onScenceTouchEnded);
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  layout_->setCustomizeTouchRect(engine::Rect(0.f, 0.f, window.width, window.height), true);
  addChild(layout_);

  initHead(heads_[0], "layer_head01", "aniBoy", Model::kBoyChef);
  initHead(heads_[1], "layer_head02", "aniGirl", Model::kGirlChef);

  // The two name labels are children of the heads' name sprites, so this lookup has to follow
  // initHead(). The texts are set once all the labels have been looked up.
  const SceneLookup find("P059", layout_);
  if (VoSprite* titleSprite = find.sprite("title")) title_ = find.childAs<engine::Label>(titleSprite, "fonts");
  if (heads_[0].name) boyName_ = find.childAs<engine::Label>(heads_[0].name, "boy_name");
  if (heads_[1].name) girlName_ = find.childAs<engine::Label>(heads_[1].name, "girl_name");
  setScenceLabel();

  // Starts fully transparent; show() fades it to 128 of 255, about half dark. Order -1 draws it
  // behind the document's children of order 0 and above.
  dimming_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
  layout_->addChild(dimming_, -1);
  return true;
}

// Frames and names share one set of handlers, so the user string tells them which head was
// touched. The target starts disabled, and a tap during the entrance does nothing until show()
// enables it.
void P059::bindRoleTarget(VoSprite* target, const char* side) {
  target->setEnabled(false, true);
  target->setUserString(side);
  target->noClickMoveEffect();
  TouchBinder::bind(target, this, &P059::onRoleTouchAble, &P059::onRoleWillMoveTo, &P059::onRoleTouchEnded);
}

// Without its layer the whole head stays empty. The other parts may be missing one by one, and the
// rest of the class tests each pointer before use.
void P059::initHead(Head& h, const char* layerName, const char* placeholderName, int modelNO) {
  const SceneLookup find("P059", layout_);
  h.layer = find.layer(layerName);
  if (!h.layer) return;
  h.frameBack = find.childAs<VoSprite>(h.layer, "frame_back");
  h.frameFront = find.childAs<VoSprite>(h.layer, "frame_front");
  h.name = find.childAs<VoSprite>(h.layer, "name");
  h.ok = find.childAs<VoSprite>(h.layer, "ok");
  if (h.frameBack) {
    // Tag 0 means not selected and 1 selected; setSelectState() keeps the tag and the pictures in
    // step.
    h.frameBack->setTag(0);
    bindRoleTarget(h.frameBack, h.side);
  }

  // The placeholder is never shown: it lends the chef its position and scale, and the window its
  // drawing order.
  Node* placeholder = find.child(h.layer, placeholderName);
  if (placeholder) placeholder->setVisible(false);
  VoSprite* mask = find.childAs<VoSprite>(h.layer, "mask");
  if (mask && mask->getParent()) {
    mask->setVisible(false);
    // The mask's picture gives the clipping window its shape. The window stands where the mask
    // stood and stays hidden until show() has finished the entrance.
    h.window = QeClippingNode::create(mask->getSpriteFileName(), false);
    if (h.window) {
      h.window->setPosition(mask->getPosition());
      mask->getParent()->addChild(h.window, placeholder ? placeholder->getLocalZOrder() : mask->getLocalZOrder());
      h.window->setVisible(false);
    }
  }
  h.chef = Chef::create(modelNO);
  if (h.chef && h.window && placeholder) {
    h.chef->setPosition(placeholder->getPosition());
    h.chef->setScaleX(placeholder->getScaleX());
    h.chef->setScaleY(placeholder->getScaleY());
    h.window->getContentLayer()->addChild(h.chef);
    h.chef->playAnimationIdle();
  } else {
    engine::logPrint(engine::LogPriority::WARN, "P059", "the %s's figure has no window to stand in", h.side);
    // The head holds a plain pointer, so a figure that was not added to a window is dropped here
    // and later calls skip it.
    h.chef = nullptr;
  }

  if (h.frameBack) h.frameBack->loadSpriteTexture(picture("frame_back_normal.png"), false, true);
  if (h.frameFront) h.frameFront->loadSpriteTexture(picture("frame_front_normal.png"), false, true);
  if (h.ok) {
    h.ok->setVisible(false);
    h.ok->noClickMoveEffect();
    h.ok->setUserString(h.side);
    h.ok->setOnClick([this](Node* node, VoTouchEvent* event) { onOkClick(node, event); });
  }
  if (h.name) bindRoleTarget(h.name, h.side);
}

void P059::setScenceLabel() {
  GameUtils::setLableString(title_, "p059:choose");
  GameUtils::setLableString(boyName_, "common:boy");
  GameUtils::setLableString(girlName_, "common:girl");
}

// ---------------------------------------------------------------- entrance and exit

void P059::playThen(const char* animation, const std::function<void()>& call) {
  if (!layout_) return;
  // A missing animation is logged but does not stop the chain; otherwise the entrance would never
  // enable the heads and the exit would never reach the close callback.
  if (!layout_->playAnimation(animation, false, false, nullptr, nullptr)) {
    engine::logPrint(engine::LogPriority::WARN, "P059", "the document has no animation %s", animation);
  }
  // Calling an empty std::function throws, so an empty one is replaced by a function that does
  // nothing.
  const std::function<void()> next = call ? call : [] {};
  runAction(engine::Sequence::create(engine::DelayTime::create(layout_->getAnimationDuration(animation)),
                                     engine::CallFunc::create(next)));
}

void P059::playjsonAniIn01(const std::function<void()>& call) { playThen("aniIn01", call); }
void P059::playjsonAniIn02(const std::function<void()>& call) { playThen("aniIn02", call); }
void P059::playjsonAniOut(const std::function<void()>& call) { playThen("aniOut", call); }

// Runs in strict order: a pause of 0.3 seconds, the sound and the dimming, "aniIn01", then
// "aniIn02". Only after both do the chefs' windows appear and the heads take taps.
void P059::show() {
  runActionDelay(kShowDelay, [this] {
    Common::sound.play("Dazer:choose");
    if (dimming_) dimming_->runAction(engine::FadeTo::create(kDimmingSeconds, kDimmingOpacity));
    playjsonAniIn01([this] {
      playjsonAniIn02([this] {
        for (Head& h : heads_) {
          if (h.window) h.window->setVisible(true);
          if (h.frameBack) h.frameBack->setEnabled(true, true);
          if (h.name) h.name->setEnabled(true, true);
        }
      });
    });
  });
}

void P059::completeSelectRole() {
  // Disabled first, so that no further tap can change or repeat the choice during the pause and
  // the exit animation.
  if (layout_) layout_->setEnabled(false, true);
  runAction(engine::Sequence::create(engine::DelayTime::create(kLeaveDelay), engine::CallFunc::create([this] {
                                       playjsonAniOut([this] {
                                         if (closeCallBack_) {
                                           // The callback may remove this pop-up and
                                           // closeCallBack_ with it. The local copy keeps the
                                           // running function alive until it returns.
                                           const std::function<void()> callback = closeCallBack_;
                                           callback();
                                         }
                                       });
                                     })));
}

// ---------------------------------------------------------------- touches

// The pop-up is modal: it takes every touch on the window and lets none through.
bool P059::onScenceTouchAble(Node*, VoTouchEvent*) { return true; }
bool P059::onScenceWillMoveTo(Node*, VoTouchEvent*) { return false; }
void P059::onScenceTouchEnded(Node*, VoTouchEvent*) {}

// Stores 1 for "boy" and 2 for any other text, so both callers check the side with head() first.
void P059::storeChoice(const std::string& side) {
  VoUtils::umengEvent1("choose", side.c_str());
  engine::UserDefault* settings = engine::UserDefault::getInstance();
  settings->setIntegerForKey(SettingsKeys::kNpcSelected, side == "boy" ? 1 : 2);
  // The choice is the player's first progress: kept even if the game stops right after.
  settings->flush();
}

bool P059::onRoleTouchAble(Node* node, VoTouchEvent* event) {
  auto* target = dynamic_cast<VoSprite*>(node);
  if (!target || !event || !event->touch) return false;
  // Only the drawn part of a frame or a name counts, not its transparent corners.
  const Vec2 point = node->convertToNodeSpace(event->touch->getLocation());
  if (!GameUtils::isOpacityPoint(node, point, Vec2(1.f, 1.f), true)) return false;
  const std::string side = target->getUserString();
  Head* chosen = head(side);
  if (!chosen) return false;
  // Tapping the boy finds tag 0 and selects him, which sets his tag to 1; tapping him again finds
  // 1 and confirms. Tapping the girl in between puts his tag back to 0, so he needs two taps
  // again. A head without a frame can be confirmed only with its ok button.
  if (chosen->frameBack && chosen->frameBack->getTag() != 0) {
    confirmed_ = true;
    storeChoice(side);
    return true;
  }
  if (chosen->ok) Interaction::show(chosen->ok, 0, 0.f, 1.f, 0.3f, nullptr, nullptr);
  for (Head& other : heads_) {
    if (&other != chosen && other.ok) other.ok->setVisible(false);
  }
  if (chosen->chef) chosen->chef->sayNameEffect();
  setSelectState(side);
  if (chosen->chef) chosen->chef->playAnimationHello();
  return true;
}

bool P059::onRoleWillMoveTo(Node*, VoTouchEvent*) { return false; }

// The release of the first tap already finds tag 1, since the selection was made when the touch
// began. Only confirmed_ tells it from the second tap and keeps the pop-up open.
void P059::onRoleTouchEnded(Node* node, VoTouchEvent*) {
  auto* target = dynamic_cast<VoSprite*>(node);
  const Head* touched = target ? head(target->getUserString()) : nullptr;
  if (touched && touched->frameBack && touched->frameBack->getTag() == 1 && confirmed_) completeSelectRole();
}

void P059::onOkClick(Node* node, VoTouchEvent*) {
  auto* ok = dynamic_cast<VoSprite*>(node);
  if (!ok || !head(ok->getUserString())) return;
  // Both ok buttons are disabled before anything is stored, so a quick second click cannot store
  // the choice twice. This route leaves confirmed_ as it is.
  for (Head& h : heads_) {
    if (h.ok) h.ok->setEnabled(false, true);
  }
  Common::sound.play("Common:button");
  storeChoice(ok->getUserString());
  completeSelectRole();
}

void P059::setSelectState(const std::string& side) {
  // An unknown side must stop here: the loop below would match neither head and deselect both.
  if (!head(side)) return;
  for (Head& h : heads_) {
    const bool selected = side == h.side;
    if (h.frameBack) {
      h.frameBack->setTag(selected ? 1 : 0);
      h.frameBack->loadSpriteTexture(picture(selected ? "frame_back_click.png" : "frame_back_normal.png"), false, true);
    }
    if (h.frameFront) {
      h.frameFront->loadSpriteTexture(picture(selected ? "frame_front_click.png" : "frame_front_normal.png"), false,
                                      true);
    }
  }
}
