/*
 * Turns the circling of a finger about a placed bulb into a small vertical movement, and counts
 * the bulbs that have gone deep enough. The arrows are made first and stay hidden until the
 * touches are bound. From then on the touch handlers drive everything: a move event becomes an
 * angle, the angle a new height, and the height is compared with the bulb's saved position. When a
 * finger lifts, either the hints return or, with all three bulbs tight, the scene brings down the
 * shades.
 */
#include "scenes/minigames/BulbTightening.h"

#include <cmath>

#include "document/VoLayerJson.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoBase.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "scenes/minigames/P011.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;

}  // namespace

BulbTightening::BulbTightening(P011& scene) : scene_(scene) {}

void BulbTightening::init() {
  for (int n = 1; n <= kLamps; ++n) {
    VoSprite* placeholder = scene_.findSprite(NumberedText::of("arrowBend_%02d", n).c_str());
    Node* parent = placeholder ? placeholder->getParent() : nullptr;
    TipArrowSprite* arrow = parent ? TipArrowSprite::create(placeholder) : nullptr;
    // A lamp without a placeholder leaves its slot null, which is why the loops over the arrows
    // test each one.
    if (!arrow) continue;
    parent->addChild(arrow);
    arrow->setVisible(false);
    bendArrows_[static_cast<size_t>(n - 1)] = arrow;
  }
}

void BulbTightening::start() {
  for (VoBase* bulb : scene_.getPlacedBulbs()) {
    bulb->setCustomizeTouchRect(engine::Rect(-55.f, -10.f, 200.f, 200.f), true);
    bulb->noClickMoveEffect();
    TouchBinder::bind(bulb, this, &BulbTightening::onRepairBulbTouchBegin, &BulbTightening::onRepairBulbTouchMove,
                      &BulbTightening::onRepairBulbTouchEnd);
    bulb->setEnabled(true, true);
  }
  showBlendArrowTip();
}

void BulbTightening::showBlendArrowTip() {
  for (TipArrowSprite* arrow : bendArrows_) {
    if (arrow) arrow->playTipAni(KuAniTypeArrowSwing, true, 1.f, 4.f, 1.f);
  }
}

void BulbTightening::hideBlendArrowTip() {
  for (TipArrowSprite* arrow : bendArrows_) {
    if (arrow) arrow->stopTipAni();
  }
}

float BulbTightening::turnAbout(const Vec2& pivot, const Vec2& previous, const Vec2& current) {
  Vec2 from = previous - pivot;
  Vec2 to = current - pivot;
  // A finger exactly on the pivot has no direction, so it counts as no turn.
  if (from.length() <= 0.f || to.length() <= 0.f) return 0.f;
  from = from.getNormalized();
  to = to.getNormalized();
  // Cross and dot product give the signed shorter way round: from (1, 0) to (0, 1) they are 1 and
  // 0, hence +90 degrees.
  const float angle = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
  if (std::fabs(angle) < 1.1920929e-7f) return 0.f;
  return angle * 57.29578f;
}

float BulbTightening::getDtDegree(engine::Touch* touch, Node* bulb) {
  if (!touch || !bulb || !bulb->getParent()) return 0.f;
  const Vec2 pivot = bulb->getParent()->convertToWorldSpace(bulb->getPosition()) +
                     Vec2(0.f, bulb->getContentSize().height / 2.f);
  return turnAbout(pivot, touch->getPreviousLocation(), touch->getLocation());
}

bool BulbTightening::onRepairBulbTouchBegin(Node*, VoTouchEvent*) {
  if (scene_.getPhase() != P011::Phase::Tightening) return false;
  hideBlendArrowTip();
  return true;
}

bool BulbTightening::onRepairBulbTouchMove(Node* node, VoTouchEvent* event) {
  auto* bulb = VoBase::convertToVoBase(node);
  if (!bulb || !event || !bulb->isEnabled()) return false;
  // Clockwise angles are negative and lower the bulb: -360 degrees takes 7 off its height, so
  // passing a depth of 25 needs about 3.6 turns.
  const float proposed = node->getPositionY() + kSinkPerTurn * getDtDegree(event->touch, node) / 360.f;
  const float depth = bulb->getSavedPosition().y - proposed;
  // Unscrewing above the saved height is refused, and the bulb stays where it was.
  if (depth <= 0.f) return false;
  if (depth <= kTightDepth) {
    if (!Common::sound.isPlaying("P020:004")) Common::sound.play("P020:004");
    node->setPositionY(proposed);
    return false;
  }
  const int lamp = node->getTag();
  if (lamp >= 1 && lamp <= kLamps) {
    if (TipArrowSprite* arrow = bendArrows_[static_cast<size_t>(lamp - 1)]) arrow->stopTipAni();
    // With its slot emptied, this lamp's arrow no longer returns when the hints are shown again.
    bendArrows_[static_cast<size_t>(lamp - 1)] = nullptr;
  }
  // The enabled test at the top of this handler now turns away further moves, so a bulb is counted
  // once.
  bulb->setEnabled(false, true);
  const Vec2 pivot = node->getParent()->convertToWorldSpace(node->getPosition()) +
                     Vec2(0.f, node->getContentSize().height / 2.f);
  GameUtils::playParticleToNode(scene_.sceneJson, "particles/correct01.plist", pivot, true, ZOrder::kOverPopups);
  bulb->endThisTouch(event->touch);
  ++tightened_;
  Common::sound.play("P020:007");
  return false;
}

void BulbTightening::onRepairBulbTouchEnd(Node*, VoTouchEvent*) {
  if (scene_.getPhase() != P011::Phase::Tightening) return;
  if (tightened_ < kLamps) {
    showBlendArrowTip();
    return;
  }
  scene_.bringDownShades();
}
