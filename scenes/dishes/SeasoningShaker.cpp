/*
 * Lets a shaker in hand pour over the food and gain progress by it. A stroke that passes the
 * stage's gates looks up the bottle inside the clone, takes the kind from its name and starts a
 * particle of that kind; the gain, the shake and the mark come only with such a start. The
 * particle's own presence under its node is the state that tells a new pour from one still
 * running. The shadow on the board is hidden on lifting and shown again on landing.
 */
#include "scenes/dishes/SeasoningShaker.h"

#include <utility>

#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "shell/Common.h"
#include "shell/ParticleSystemQuadEx.h"

namespace {

constexpr const char* kBottlePrefix = "bottle_";
constexpr const char* kParticlePoint = "particle_pos";
constexpr const char* kShadow = "shadow";
constexpr const char* kPourSound = "Common:salt";
constexpr const char* kMarkPrefix = "s_";
constexpr float kShakeSeconds = 0.1f;
// The bottle drops this far and rises as much again, so a shake leaves it where it was.
constexpr float kShakeDrop = 10.f;

}  // namespace

std::string SeasoningShaker::bottleName(const std::string& layerName) {
  return CookingStep::derivedName(layerName, kBottlePrefix);
}

std::string SeasoningShaker::kindOf(const std::string& bottleName) {
  const std::string prefix = kBottlePrefix;
  // rfind() from position 0 only tests the start of the name: "bottle_salt" gives "salt", and a
  // name without the prefix comes back whole.
  return bottleName.rfind(prefix, 0) == 0 ? bottleName.substr(prefix.size()) : bottleName;
}

std::unique_ptr<SeasoningShaker> SeasoningShaker::create(SeasoningStage& stage, VoLayer* layer,
                                                         const std::string& bottleImage, SeasoningToolStyle style) {
  VoSprite* sprite = nullptr;
  engine::Node* point = findWorkingPart(layer, kBottlePrefix, sprite);
  if (!point) return nullptr;
  if (!bottleImage.empty()) sprite->loadSpriteTexture(bottleImage, false, true);
  // The whole layer, not the bottle sprite, becomes the touch node, which keeps the shadow within
  // reach as its direct child.
  return std::unique_ptr<SeasoningShaker>(new SeasoningShaker(stage, layer, point, std::move(style)));
}

SeasoningShaker::SeasoningShaker(SeasoningStage& stage, VoLayer* layer, engine::Node* workingPoint,
                                 SeasoningToolStyle style)
    : SeasoningTool(stage, layer, workingPoint, std::move(style)) {}

void SeasoningShaker::showShadow(bool shown) {
  if (engine::Node* shadow = touchNode_->nodeInstance()->getChildByName(kShadow)) shadow->setVisible(shown);
}

void SeasoningShaker::lifted() { showShadow(false); }

void SeasoningShaker::landed() { showShadow(true); }

void SeasoningShaker::stroke(const engine::Vec2& worldPoint, VoBase* clone, engine::Touch* touch) {
  doBottlePickle(worldPoint, clone, touch);
}

void SeasoningShaker::doBottlePickle(const engine::Vec2& worldPoint, VoBase* clone, engine::Touch* touch) {
  if (!clone || !stage_.passesTimeGate()) return;
  // The sound is started only when it is not already playing, so quick strokes do not pile it up.
  if (style_.soundBeforePlaceGates && !Common::sound.isPlaying(kPourSound)) Common::sound.play(kPourSound);
  engine::Vec2 inTarget;
  if (!stage_.passesPlaceGates(worldPoint, style_.minDistance, inTarget)) return;
  engine::Node* copy = clone->nodeInstance();
  // The clone carries the layer's name, so "layer_salt" leads to the child "bottle_salt" and from
  // there to the kind "salt".
  const std::string bottle = bottleName(copy->getName());
  engine::Node* copyBottle = copy->getChildByName(bottle);
  engine::Node* particlePoint = copyBottle ? copyBottle->getChildByName(kParticlePoint) : nullptr;
  if (!particlePoint) {
    engine::log("SeasoningShaker: the shaker in hand has no \"%s\" with a \"%s\"; it pours nothing", bottle.c_str(),
                kParticlePoint);
    return;
  }
  const std::string kind = kindOf(bottle);
  // The kind serves as both file name and child name; under that child name the next stroke finds
  // the particle while it still runs.
  qePlayParticle(copyBottle, particlePoint, kind, engine::Vec2::ZERO, kind, worldPoint, kParticleRotation, touch);
  // Noted even when the particle was already running, so the time and distance gates count from
  // this stroke. A shaker without its particle point has returned earlier and is not noted.
  stage_.noteStroke(inTarget);
}

void SeasoningShaker::qePlayParticle(engine::Node* bottle, engine::Node* particleNode, const std::string& file,
                                     const engine::Vec2& offset, const std::string& childName,
                                     const engine::Vec2& worldPoint, float rotation, engine::Touch* touch) {
  // The early return skips the sound, the gain, the shake and the mark.
  if (engine::Node* pouring = particleNode->getChildByName(childName)) {
    pouring->setPosition(offset);
    return;
  }
  // When the sound comes before the place gates, doBottlePickle() has already seen to it.
  if (!style_.soundBeforePlaceGates && !(style_.pourSoundOnlyWhenSilent && Common::sound.isPlaying(kPourSound))) {
    Common::sound.play(kPourSound);
  }
  const std::string list = "particles/" + file + ".plist";
  if (ParticleSystemQuadEx* particle = ParticleSystemQuadEx::create(list.c_str(), true)) {
    particle->setPosition(offset);
    particle->setName(childName);
    // A finished particle must leave its node; if it stayed, its name would still be found and no
    // later stroke would gain.
    particle->setAutoRemoveOnFinish(true);
    particle->setRotation(rotation);
    particleNode->addChild(particle, kParticleZOrder);
  } else {
    engine::log("SeasoningShaker: no particle \"%s\"; the shaker pours without one", list.c_str());
  }
  // Reached without a particle too. No child then holds the next stroke back, so each one that
  // passes the gates gains.
  stage_.gain(style_.gain, touchNode_->nodeInstance(), touch);
  bottle->runAction(engine::Sequence::create(engine::MoveBy::create(kShakeSeconds, engine::Vec2(0.f, -kShakeDrop)),
                                             engine::MoveBy::create(kShakeSeconds, engine::Vec2(0.f, kShakeDrop)),
                                             nullptr));
  stage_.addMark(std::string(kMarkFolder) + kMarkPrefix + file + ".png", worldPoint);
}
