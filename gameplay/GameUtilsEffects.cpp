/*
 * Attaches particle effects to scene nodes, drives a looping finger pointer, copies TTF labels,
 * and offers small sound and random helpers. The finger hint keeps its state in action tags on the
 * node, one for a pending start and one for the running hint, and a new hint begins by stopping
 * both. Particles come in two styles: effects that remove themselves when finished, and effects
 * named on a parent, which later calls find by that name to restart, pause or remove.
 */
#include <memory>
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/ParticleSystemQuadEx.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/MessageTemplate.h"

namespace {

using engine::Node;
using engine::Vec2;

constexpr float kFingerFade = 0.1f;

// One stroke of the finger hint: in, to the end point (and back), out.
engine::FiniteTimeAction* fingerStroke(const Vec2& from, const Vec2& to, float speed, bool round) {
  using namespace engine;
  // 300 units at speed 600 take 0.5 s. A speed of 0 or less gives a time of 0, which avoids the
  // division and makes the finger jump to the end point.
  const float time = speed > 0.f ? from.distance(to) / speed : 0.f;
  // Place comes first because the previous repeat may have left the finger at the end point; the
  // jump back happens while it is faded out.
  std::vector<FiniteTimeAction*> steps = {Place::create(from), FadeIn::create(kFingerFade),
                                          EaseQuadraticActionOut::create(MoveTo::create(time, to))};
  if (round) steps.push_back(EaseQuadraticActionOut::create(MoveTo::create(time, from)));
  steps.push_back(FadeOut::create(kFingerFade));
  return Sequence::create(steps);
}

void playFinger(Node* finger, const Vec2& from, const Vec2& to, float delay, float pause, bool forever, int count,
                float speed, bool round) {
  using namespace engine;
  if (!finger) return;
  // Clears a waiting or running hint so that two of them cannot drive the same position and
  // opacity.
  GameUtils::stopFingerTip(finger);
  finger->setVisible(true);
  // Keeps the finger unseen during the delay, until the first stroke fades it in.
  finger->setOpacity(0);
  const unsigned int strokes = static_cast<unsigned int>(count > 0 ? count : 3);
  FiniteTimeAction* repeated = Repeat::create(fingerStroke(from, to, speed, round), strokes);
  // With count 2 and pause 1 the endless form plays two strokes, waits a second and starts over.
  // The finite form ignores the pause.
  Action* hint = forever ? static_cast<Action*>(RepeatForever::create(
                               Sequence::create(repeated, DelayTime::create(pause))))
                         : static_cast<Action*>(repeated);
  hint->setTag(GameUtils::kFingerTipTag);
  if (delay <= 0.f) {
    finger->runAction(hint);
    return;
  }
  // The pending start holds the hint; stopping it first drops the hint unrun.
  engine::RefPtr<Action> held(hint);
  Action* wrapper = Sequence::create(DelayTime::create(delay),
                                     CallFunc::create([finger, held] { finger->runAction(held.get()); }));
  wrapper->setTag(GameUtils::kFingerTipDelayTag);
  finger->runAction(wrapper);
}

}  // namespace

// ----- particles -----

ParticleSystemQuadEx* GameUtils::playParticle(Node* node, const char* file, const Vec2& offset, int zOrder,
                                              bool playSound) {
  if (!node || !node->getParent()) return nullptr;
  ParticleSystemQuadEx* particle = ParticleSystemQuadEx::create(file, playSound);
  if (!particle) return nullptr;
  // The effect becomes a sibling of the node, so offset is in the parent's space. With a parent X
  // scale of 0.5 the particle gets scale 2.
  Node* parent = node->getParent();
  particle->setPosition(node->getPosition() + offset);
  particle->setAutoRemoveOnFinish(true);
  parent->addChild(particle, zOrder);
  // The parent's scale neither enlarges nor shrinks the effect.
  if (parent->getScaleX() != 0.f) particle->setScale(1.f / parent->getScaleX());
  return particle;
}

ParticleSystemQuadEx* GameUtils::playParticleToNode(Node* node, const char* file, const Vec2& worldPoint,
                                                    bool playSound, int zOrder) {
  if (!node) return nullptr;
  ParticleSystemQuadEx* particle = ParticleSystemQuadEx::create(file, playSound);
  if (!particle) return nullptr;
  particle->setAutoRemoveOnFinish(true);
  node->addChild(particle, zOrder);
  // The point arrives in world coordinates, so the effect appears at that spot however the node is
  // moved or scaled.
  particle->setPosition(node->convertToNodeSpace(worldPoint));
  return particle;
}

void GameUtils::onPlayParticle(Node* node, const char* name, const Vec2& position, const char* childName,
                               int zOrder) {
  if (!node || !name) return;
  const std::string child = childName ? childName : "";
  // A particle child of this name is reused: a finished one restarts, an active one is only moved.
  // A child of another type does not count as a match.
  if (auto* existing = dynamic_cast<engine::ParticleSystem*>(node->getChildByName(child))) {
    if (!existing->isActive()) existing->resetSystem();
    existing->setPosition(position);
    return;
  }
  const std::string file = std::string("particles/") + name + ".plist";
  ParticleSystemQuadEx* particle = ParticleSystemQuadEx::create(file.c_str(), true);
  if (!particle) return;
  particle->setPosition(position);
  // The name is what later calls search for. Auto removal is not requested here, so the finished
  // effect can be restarted.
  particle->setName(child);
  node->addChild(particle, zOrder);
}

void GameUtils::pauseParticle(Node* node, const char* childName) {
  if (!node || !childName) return;
  if (auto* particle = dynamic_cast<engine::ParticleSystem*>(node->getChildByName(childName))) {
    // The child stays attached, so onPlayParticle can reset it later.
    particle->stopSystem();
  }
}

void GameUtils::removeParticle(Node* node, const char* childName) {
  if (!node || !childName) return;
  if (Node* particle = node->getChildByName(childName)) node->removeChild(particle, true);
}

// ----- finger hints -----

void GameUtils::stopFingerTip(Node* finger) {
  if (!finger) return;
  if (finger->getActionByTag(kFingerTipDelayTag)) finger->stopAllActionsByTag(kFingerTipDelayTag);
  // Opacity is cleared just for a started hint; a pending one was already set to 0 by playFinger.
  if (finger->getActionByTag(kFingerTipTag)) {
    finger->stopAllActionsByTag(kFingerTipTag);
    finger->setOpacity(0);
  }
}

void GameUtils::playFingerTip(Node* finger, const Vec2& from, const Vec2& to, float delay, float pause,
                              bool forever, int count, float speed) {
  playFinger(finger, from, to, delay, pause, forever, count, speed, false);
}

void GameUtils::playFingerTipRound(Node* finger, const Vec2& from, const Vec2& to, float delay, float pause,
                                   bool forever, int count, float speed) {
  playFinger(finger, from, to, delay, pause, forever, count, speed, true);
}

// ----- labels, sounds, random picks -----

engine::Label* GameUtils::cloneTTFLabel(engine::Label* label, const char* gradeKey, bool useText,
                                        const engine::Color3B&, int) {
  if (!label) return nullptr;
  const std::string grade = gradeKey ? gradeKey : "";
  std::string text = label->getString();
  if (useText) {
    // The key "great" reads the row "common:great". If the row is missing the clone gets an empty
    // text, not the source label's text.
    const MessageTemplate* row = ConfigDataTemplate<MessageTemplate>::Find("common:" + grade);
    text = row ? row->text : std::string();
  }
  const engine::TTFConfig& config = label->getTTFConfig();
  engine::Label* clone = engine::Label::createWithTTF(text, config.fontFilePath, config.fontSize,
                                                      label->getDimensions(), label->getHorizontalAlignment(),
                                                      label->getVerticalAlignment());
  if (!clone) return nullptr;
  // Creation took only the font path and size, so the whole config is applied afterwards.
  clone->setTTFConfig(config);
  int outline = -1;
  if (useText) outline = grade == "perfect" ? 8 : grade == "great" ? 6 : grade == "good" ? 5 : 4;
  clone->enableOutline(engine::Color4B(255, 255, 255, 255), outline);
  clone->setTextColor(label->getTextColor());
  clone->setOpacity(label->getOpacity());
  clone->setBlendFunc(label->getBlendFunc());
  clone->setContentSize(label->getContentSize());
  clone->setScaleX(label->getScaleX());
  clone->setScaleY(label->getScaleY());
  clone->setRotationSkewX(label->getRotationSkewX());
  clone->setRotationSkewY(label->getRotationSkewY());
  // Position and parent are not copied; the caller has to place the clone and add it.
  return clone;
}

void GameUtils::playSound(const char* key) {
  if (!key) return;
  // A sound that is still playing is left to finish, so quick repeated calls do not restart or
  // stack it.
  if (Common::sound.isPlaying(key)) return;
  Common::sound.play(key);
}

bool GameUtils::randomBool() { return VoUtils::randomInt(2) == 1; }

Vec2 GameUtils::randomPostion(int min, int max) {
  // The sizes are drawn first and the signs separately, so the point can land in each quadrant:
  // min 10 and a draw of 5 give 15 or -15.
  float x = static_cast<float>(min + VoUtils::randomInt(max - min));
  float y = static_cast<float>(min + VoUtils::randomInt(max - min));
  if (!randomBool()) x = -x;
  if (!randomBool()) y = -y;
  return Vec2(x, y);
}
