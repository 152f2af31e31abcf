/*
 * Plays the closing part of the lamp repair as a chain in which each step starts the next. init
 * parks the shades and locks the switch; moveInLampShade lowers the shades, and the last one's
 * callback brings the switch in through offerSwitch. Touching the switch colours the shades from
 * the bulbs the scene has placed, then ends the game. The scene's phase is shared state: it is
 * moved to Switch here, and the touch handler checks it.
 */
#include "scenes/minigames/LampShades.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/platform/Log.h"
#include "framework/VoBase.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "scenes/minigames/P011.h"
#include "shell/Common.h"

namespace {

using engine::Node;
using engine::Vec2;

}  // namespace

LampShades::LampShades(P011& scene) : scene_(scene) {}

void LampShades::init() {
  initSwitch();
  initShades();
}

void LampShades::initSwitch() {
  switch_ = scene_.findSprite("switchoff");
  if (switch_) {
    switch_->noClickMoveEffect();
    switch_->setEnabled(false, true);
    switch_->setMoveAble(true);
    switch_->setOnTouchAble([this](Node* node, VoTouchEvent* event) { return onSwitchOffTouchBegin(node, event); });
    switchedOn_ = false;
  }
  switchPlace_ = scene_.findNode("pos_control");
}

void LampShades::initShades() {
  for (int n = 1; n <= kLamps; ++n) {
    VoSprite* shade = scene_.findSprite(NumberedText::of("lampshade_%02d", n).c_str());
    shades_[static_cast<size_t>(n - 1)] = shade;
    if (shade && shade->getParent()) {
      shade->setVisible(true);
      const Vec2 world = shade->getParent()->convertToWorldSpace(shade->getPosition());
      // The parking height is worked out in world space, since the screen edge is known there, and
      // then turned back into the parent's space. With a visible top of 800 and a shade 200 high,
      // the shade's position goes to a world height of 1000.
      const Vec2 parked(world.x, scene_.visibleRect.getMaxY() + shade->getContentSize().height);
      shade->setPositionY(shade->getParent()->convertToNodeSpace(parked).y);
    }
  }
}

void LampShades::moveInLampShade() {
  // The end callback must hang on the last shade that exists, not on the last slot, or a missing
  // third shade would keep the switch from coming.
  VoSprite* last = nullptr;
  for (VoSprite* shade : shades_) {
    if (shade) last = shade;
  }
  float delay = 0.f;
  for (VoSprite* shade : shades_) {
    if (shade) {
      engine::CallFunc* end = nullptr;
      if (shade == last) {
        end = engine::CallFunc::create([this] { offerSwitch(); });
      }
      GameUtils::moveInSlaverLayer(shade, shade->getSavedPosition(), delay, 0.4f, end);
    }
    // The delay grows for a missing shade too, so each lamp keeps its own start: 0, 0.3 and 0.6
    // seconds.
    delay += 0.3f;
  }
  if (!last) engine::log("P011: no lamp shades to bring down");
}

void LampShades::offerSwitch() {
  if (!switch_ || !switchPlace_) {
    engine::log("P011: no switch or no place for it; the lamps cannot be lit");
    return;
  }
  GameUtils::moveInSlaverLayer(switch_, switch_->getPositionFromNode(switchPlace_), 0.f, 0.5f,
                               engine::CallFunc::create([this] {
                                 // The phase changes before the switch is unlocked, because
                                 // onSwitchOffTouchBegin refuses touches in any other phase.
                                 scene_.enterPhase(P011::Phase::Switch);
                                 switch_->setEnabled(true, true);
                                 // The arrow is placed from the switch's position in its parent,
                                 // so it must become a child of that same parent.
                                 switchArrow_ = TipArrowSprite::create("game/common/arrowSmall.png",
                                                                       switch_->getPosition() + Vec2(50.f, 50.f), 0.f, 1.f);
                                 if (switchArrow_ && switch_->getParent()) {
                                   switch_->getParent()->addChild(switchArrow_, switch_->getLocalZOrder() + 1);
                                   switchArrow_->updateRotation(-45.f);
                                   switchArrow_->playTipAni(KuAniTypeArrowNudge, true, 1.f, 3.f, 1.f);
                                 }
                               }));
}

// All the work happens as the touch begins, and each path returns false. Locking the switch and
// setting switchedOn_ keep a second touch from ending the game twice.
bool LampShades::onSwitchOffTouchBegin(Node*, VoTouchEvent*) {
  if (!switch_ || scene_.getPhase() != P011::Phase::Switch) return false;
  switch_->setEnabled(false, true);
  if (switchArrow_) switchArrow_->stopTipAni();
  if (switchedOn_) return false;
  switch_->loadSpriteTexture(std::string(P011::kImages) + "control_green.png", false, true);
  switchedOn_ = true;
  Common::sound.play("P020:001");
  showBulbLighting();
  scene_.pFinshGame();
  return false;
}

std::string LampShades::litShadeFor(const std::string& itemName) {
  const struct {
    const char* digits;
    const char* picture;
  } groups[] = {{"147", "lampshade_bright01.png"}, {"258", "lampshade_bright03.png"}, {"369", "lampshade_bright02.png"}};
  for (const auto& group : groups) {
    // One matching digit is enough, and the groups are tried in order: "bulb_05" gives bright03,
    // while "bulb_24" gives bright01, because its 4 belongs to the first group.
    if (itemName.find_first_of(group.digits) != std::string::npos) return std::string(P011::kImages) + group.picture;
  }
  return "";
}

void LampShades::showBulbLighting() {
  std::vector<VoBase*> bulbs = scene_.getPlacedBulbs();
  // The tag is the socket number the scene gave the bulb. The sort is stable, so of two bulbs with
  // one tag the later in the list loads its picture last and decides the colour.
  std::stable_sort(bulbs.begin(), bulbs.end(),
                   [](VoBase* a, VoBase* b) { return a->nodeInstance()->getTag() < b->nodeInstance()->getTag(); });
  for (VoBase* bulb : bulbs) {
    const int socket = bulb->nodeInstance()->getTag();
    if (socket < 1 || socket > kLamps) continue;
    VoSprite* shade = shades_[static_cast<size_t>(socket - 1)];
    const std::string picture = litShadeFor(bulb->getUserString());
    if (shade && !picture.empty()) shade->loadSpriteTexture(picture, false, true);
  }
}
