/*
 * Shows short-lived effects on the scene's nodes: particles, a gliding finger hint, a count-in,
 * label text and sounds, slot pictures and a sprite's silhouette. The methods are static and keep
 * no fields; what they must find again lives on the nodes themselves, as action tags and child
 * names, or in the shader program cache. A finger hint first stops the earlier one, then works out
 * its glide time, and only then runs tagged actions, at once or behind a delay. Since restarting
 * and stopping both rely on those tags and names, code that runs or adds something here has to set
 * them.
 */
#include "gameplay/GameEffects.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/skeleton/Skeleton.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/ParticleSystemQuadEx.h"
#include "shell/ZOrder.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/MessageTemplate.h"

namespace {

using engine::Node;
using engine::Vec2;

// Seconds a stroke takes to fade in, and again to fade out, so a one-way stroke lasts its glide
// time plus 0.2 s.
constexpr float kFingerFade = 0.1f;

// The glide time of a hint from its distance and speed, false (with a line) when it is not
// finite: a node placed far off by its document would hand every action after it an endless
// time and NaN progress.
bool glideSeconds(const char* who, const Vec2& from, const Vec2& to, float speed, float& seconds) {
  // A speed of 0 or less gives 0 seconds, so the finger jumps to its goal instead of dividing by
  // zero. 1000 points at 500 points per second give 2 s.
  seconds = speed > 0.f ? from.distance(to) / speed : 0.f;
  if (std::isfinite(seconds)) return true;
  engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: %s", who,
                   "the hint's points lie too far apart for a glide: no hint");
  return false;
}

// One stroke of the finger hint: in, to the end point (and back), out.
engine::FiniteTimeAction* fingerStroke(const Vec2& from, const Vec2& to, float time, bool round) {
  using namespace engine;
  // Place comes first because a one-way stroke ends at the far point; without it the second
  // repetition would fade in there and go nowhere.
  std::vector<FiniteTimeAction*> steps = {Place::create(from), FadeIn::create(kFingerFade),
                                          EaseQuadraticActionOut::create(MoveTo::create(time, to))};
  // The way back takes as long as the way out, so a round stroke with a glide of 1 s lasts 0.1 + 1
  // + 1 + 0.1 = 2.2 s and fades out at its start.
  if (round) steps.push_back(EaseQuadraticActionOut::create(MoveTo::create(time, from)));
  steps.push_back(FadeOut::create(kFingerFade));
  return Sequence::create(steps);
}

// Shared by the one-way and the round hint, which differ only in the last argument. Both points
// are positions in the finger's parent, since they go unconverted into Place and MoveTo.
void playFinger(Node* finger, const Vec2& from, const Vec2& to, float delay, float pause, bool forever, int count,
                float speed, bool round) {
  using namespace engine;
  if (!finger) return;
  // The old hint goes before the new one is checked, so a hint refused for its distance still ends
  // the one before it.
  GameUtils::stopFingerTip(finger);
  float time = 0.f;
  if (!glideSeconds("playFingerTip", from, to, speed, time)) return;
  // The finger is switched on but transparent, so nothing shows during the delay; the fade-in of
  // the first stroke brings it out.
  finger->setVisible(true);
  finger->setOpacity(0);
  const unsigned int strokes = static_cast<unsigned int>(count > 0 ? count : 3);
  FiniteTimeAction* repeated = Repeat::create(fingerStroke(from, to, time, round), strokes);
  // The pause belongs to the endless form alone. With count 2, a glide of 1 s and a pause of 3 s,
  // one round is 2 x 1.2 + 3 = 5.4 s; without forever the strokes run once and the pause is
  // ignored.
  Action* hint = forever ? static_cast<Action*>(RepeatForever::create(
                               Sequence::create(repeated, DelayTime::create(pause))))
                         : static_cast<Action*>(repeated);
  // The tag sits on the outermost action, the one the finger runs itself, because stopFingerTip
  // looks among the finger's own actions.
  hint->setTag(GameUtils::kFingerTipTag);
  if (delay <= 0.f) {
    finger->runAction(hint);
    return;
  }
  // The pending start holds the hint; stopping it first drops the hint unrun.
  engine::RefPtr<Action> held(hint);
  // The hint is not running during the wait, so the captured RefPtr is what keeps it alive until
  // the callback hands it to the finger.
  Action* wrapper = Sequence::create(DelayTime::create(delay),
                                     CallFunc::create([finger, held] { finger->runAction(held.get()); }));
  // A tag of its own lets stopFingerTip cancel a hint that has not begun, when nothing with the
  // running tag exists yet.
  wrapper->setTag(GameUtils::kFingerTipDelayTag);
  finger->runAction(wrapper);
}

// Speed in points per second for hints over several sprites, measured in world space, so the scale
// of the finger's parent does not change the time.
constexpr float kFromNodesSpeed = 500.f;

// Where a start sprite was saved to stand, in world space.
Vec2 savedWorldPosition(VoSprite* sprite) {
  // The saved position is in the parent's coordinates and is converted through the parent; without
  // one it is taken as a world position. The current position is not used, so a sprite that has
  // been moved away does not shift the hint.
  Node* parent = sprite->getParent();
  return parent ? parent->convertToWorldSpace(sprite->getSavedPosition()) : sprite->getSavedPosition();
}

// One cycle of the hint over several start sprites; with `forever` it ends by starting the next.
void runFromNodesCycle(Node* finger, std::vector<VoSprite*> starts, const Vec2& target, float time, float pause,
                       bool forever, unsigned int strokes) {
  using namespace engine;
  // Both ends are converted anew each cycle, so a parent that moved in between is followed from
  // the next cycle on. The list must not be empty, because its first entry is read unchecked;
  // playFingerTipFromNodes sees to that.
  Node* space = finger->getParent();
  const Vec2 from = space ? space->convertToNodeSpace(savedWorldPosition(starts.front())) : savedWorldPosition(starts.front());
  const Vec2 to = space ? space->convertToNodeSpace(target) : target;
  finger->setPosition(from);
  // The closing Place puts the finger back at the start while it is transparent, so it rests there
  // through the pause.
  FiniteTimeAction* stroke = Sequence::create(Place::create(from), FadeIn::create(kFingerFade),
                                              EaseQuadraticActionOut::create(MoveTo::create(time, to)),
                                              FadeOut::create(kFingerFade), Place::create(from));
  std::vector<FiniteTimeAction*> cycle = {Repeat::create(stroke, strokes)};
  if (forever) {
    cycle.push_back(DelayTime::create(pause));
    // The next cycle is a new action started from the end of this one, not a RepeatForever,
    // because the start sprite has to change between cycles. The list is captured as plain
    // pointers, so the sprites must stay alive as long as an endless hint runs.
    cycle.push_back(CallFunc::create([finger, starts, target, time, pause, strokes] {
      std::vector<VoSprite*> next = starts;
      // The shuffle works on a copy, as the captured list is const inside the lambda. The same
      // sprite can come first twice running.
      GameUtils::MakeRandomVector(next);
      runFromNodesCycle(finger, next, target, time, pause, true, strokes);
    }));
  }
  Action* run = Sequence::create(cycle);
  // Each cycle is tagged afresh, so stopFingerTip finds the hint whichever cycle it is in.
  run->setTag(GameUtils::kFingerTipTag);
  finger->runAction(run);
}

// The named particle "particles/<name>.plist" with its sound, added to the node; null when the
// list does not load.
ParticleSystemQuadEx* addNamedParticle(Node* node, const char* name, const Vec2& position, const std::string& child,
                                       int zOrder) {
  // The name "star" becomes "particles/star.plist".
  const std::string file = std::string("particles/") + name + ".plist";
  ParticleSystemQuadEx* particle = ParticleSystemQuadEx::create(file.c_str(), true);
  if (!particle) return nullptr;
  particle->setPosition(position);
  // This name is the handle by which later calls move, stop, restart or remove the particle.
  particle->setName(child);
  node->addChild(particle, zOrder);
  return particle;
}

}  // namespace

// ----- particles -----

ParticleSystemQuadEx* GameEffects::playParticle(Node* node, const char* file, const Vec2& offset, int zOrder,
                                              bool playSound) {
  // The effect becomes a sibling of the node, so a node without a parent has no place for it and
  // gets null.
  if (!node || !node->getParent()) return nullptr;
  ParticleSystemQuadEx* particle = ParticleSystemQuadEx::create(file, playSound);
  if (!particle) return nullptr;
  Node* parent = node->getParent();
  // The sum is in the parent's coordinates, so the offset is not turned or scaled with the node.
  particle->setPosition(node->getPosition() + offset);
  particle->setAutoRemoveOnFinish(true);
  // The scale set next is the inverse of the parent's X scale, used for both axes: a parent at 0.5
  // gives the particle 2. A scale of 0 is passed over to avoid dividing by it.
  parent->addChild(particle, zOrder);
  // The parent's scale neither enlarges nor shrinks the effect.
  if (parent->getScaleX() != 0.f) particle->setScale(1.f / parent->getScaleX());
  return particle;
}

// Unlike playParticle this needs no parent, and as a child the effect takes on the node's own
// scale and rotation. The returned particle removes itself when done, so the pointer should not be
// kept past that.
ParticleSystemQuadEx* GameEffects::playParticleToNode(Node* node, const char* file, const Vec2& worldPoint,
                                                    bool playSound, int zOrder) {
  if (!node) return nullptr;
  ParticleSystemQuadEx* particle = ParticleSystemQuadEx::create(file, playSound);
  if (!particle) return nullptr;
  particle->setAutoRemoveOnFinish(true);
  node->addChild(particle, zOrder);
  particle->setPosition(node->convertToNodeSpace(worldPoint));
  return particle;
}

void GameEffects::onPlayParticle(Node* node, const char* name, const Vec2& position, const char* childName,
                               int zOrder) {
  if (!node || !name) return;
  const std::string child = childName ? childName : "";
  // A child of that name which is not a particle system is passed over, and a new particle is
  // added beside it.
  if (auto* existing = dynamic_cast<engine::ParticleSystem*>(node->getChildByName(child))) {
    // A particle still emitting is only moved; resetting it on each call would start it over again
    // and again.
    if (!existing->isActive()) existing->resetSystem();
    existing->setPosition(position);
    return;
  }
  addNamedParticle(node, name, position, child, zOrder);
}

void GameEffects::onPlayParticle2(Node* node, const char* name, const Vec2& position, const char* childName,
                                int zOrder) {
  if (!node || !name) return;
  const std::string child = childName ? childName : "";
  // Here a child of whatever type counts as the existing one, since only its position is set.
  if (Node* existing = node->getChildByName(child)) {
    existing->setPosition(position);
    return;
  }
  ParticleSystemQuadEx* particle = addNamedParticle(node, name, position, child, zOrder);
  if (!particle) return;
  // Once it has removed itself the name is free, and the next call builds a new particle.
  particle->setAutoRemoveOnFinish(true);
  // With the parent turned by 30 degrees the particle gets -30. The node's own rotation is not
  // undone.
  if (Node* parent = node->getParent()) particle->setRotation(-parent->getRotation());
}

void GameEffects::updateParticlePostion(Node* node, const Vec2& position, const char* childName) {
  if (!node || !childName) return;
  if (Node* particle = node->getChildByName(childName)) particle->setPosition(position);
}

void GameEffects::pauseParticle(Node* node, const char* childName) {
  if (!node || !childName) return;
  if (auto* particle = dynamic_cast<engine::ParticleSystem*>(node->getChildByName(childName))) {
    // The child keeps its name, so onPlayParticle can find it again and restart it once it is
    // inactive.
    particle->stopSystem();
  }
}

void GameEffects::removeParticle(Node* node, const char* childName) {
  if (!node || !childName) return;
  if (Node* particle = node->getChildByName(childName)) node->removeChild(particle, true);
}

// ----- finger hints -----

void GameEffects::stopFingerTip(Node* finger) {
  if (!finger) return;
  // Cancelling a pending start needs no change of opacity, because the finger was made transparent
  // when the delay began.
  if (finger->getActionByTag(kFingerTipDelayTag)) finger->stopAllActionsByTag(kFingerTipDelayTag);
  // The opacity is cleared only when a hint was running, so calling this on an idle finger leaves
  // its look alone.
  if (finger->getActionByTag(kFingerTipTag)) {
    finger->stopAllActionsByTag(kFingerTipTag);
    finger->setOpacity(0);
  }
}

void GameEffects::playFingerTip(Node* finger, const Vec2& from, const Vec2& to, float delay, float pause,
                              bool forever, int count, float speed) {
  playFinger(finger, from, to, delay, pause, forever, count, speed, false);
}

void GameEffects::playFingerTipRound(Node* finger, const Vec2& from, const Vec2& to, float delay, float pause,
                                   bool forever, int count, float speed) {
  playFinger(finger, from, to, delay, pause, forever, count, speed, true);
}

void GameEffects::playFingerTipFromNodes(Node* finger, const std::vector<VoSprite*>& starts, const Vec2& target,
                                       float delay, float pause, bool forever, int count) {
  using namespace engine;
  if (!finger) return;
  stopFingerTip(finger);
  std::vector<VoSprite*> list;
  for (VoSprite* sprite : starts) {
    // Null entries are dropped here, as savedWorldPosition reads its sprite unchecked.
    if (sprite) list.push_back(sprite);
  }
  if (list.empty()) return;
  // Shuffling before the time is worked out makes the sprite that is measured the one the first
  // cycle starts from.
  GameUtils::MakeRandomVector(list);
  float time = 0.f;
  // Later cycles reuse this time: if the first sprite is 1000 points away it is 2 s, and one 250
  // points away then also takes 2 s.
  if (!glideSeconds("playFingerTipFromNodes", savedWorldPosition(list.front()), target, kFromNodesSpeed, time)) return;
  const unsigned int strokes = static_cast<unsigned int>(count > 0 ? count : 3);
  Node* space = finger->getParent();
  const Vec2 first = savedWorldPosition(list.front());
  finger->setPosition(space ? space->convertToNodeSpace(first) : first);
  finger->setVisible(true);
  finger->setOpacity(0);
  // Everything is captured by value, because with a delay this runs after the method has returned.
  auto start = [finger, list, target, time, pause, forever, strokes] {
    runFromNodesCycle(finger, list, target, time, pause, forever, strokes);
  };
  if (delay <= 0.f) {
    start();
    return;
  }
  Action* wrapper = Sequence::create(DelayTime::create(delay), CallFunc::create(start));
  // The running tag is set later, in runFromNodesCycle, so during the wait this is the only tag to
  // cancel by.
  wrapper->setTag(kFingerTipDelayTag);
  finger->runAction(wrapper);
}

// ----- labels, sounds, random picks -----

engine::Label* GameEffects::cloneTTFLabel(engine::Label* label, const char* gradeKey, bool useText,
                                        const engine::Color3B&, int) {
  if (!label) return nullptr;
  const std::string grade = gradeKey ? gradeKey : "";
  std::string text = label->getString();
  if (useText) {
    // The grade "great" looks up "common:great". A key without a row leaves the clone with no
    // text, not with the original's.
    const MessageTemplate* row = ConfigDataTemplate<MessageTemplate>::Find("common:" + grade);
    text = row ? row->text : std::string();
  }
  const engine::TTFConfig& config = label->getTTFConfig();
  engine::Label* clone = engine::Label::createWithTTF(text, config.fontFilePath, config.fontSize,
                                                      label->getDimensions(), label->getHorizontalAlignment(),
                                                      label->getVerticalAlignment());
  if (!clone) return nullptr;
  // Creation took only the font file and size; passing the whole config brings over its other
  // settings.
  clone->setTTFConfig(config);
  int outline = -1;
  // Another grade, or a null key, falls to 4. Without useText the size stays -1 whatever the
  // grade.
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
  return clone;
}

void GameEffects::setLableString(engine::Label* label, const char* key) {
  if (!label || !key) return;
  const MessageTemplate* row = ConfigDataTemplate<MessageTemplate>::Find(key);
  // A key without a row clears the label, while a null key leaves its text as it was.
  label->setString(row ? row->text : std::string());
}

void GameEffects::playSound(const char* key) {
  if (!key) return;
  // Calls made while the key still sounds are dropped, not queued.
  if (Common::sound.isPlaying(key)) return;
  Common::sound.play(key);
}

// ----- count-in -----

void GameEffects::playBeginNum(Node* parent, const std::function<void()>& done) {
  using namespace engine;
  // On this return, and when the first picture cannot be made, the callback does not run, so a
  // caller must not count on it in those cases.
  if (!parent) return;
  VoSprite* number = VoSprite::create("game/k01_ui/count/num3.png", true);
  if (!number) return;
  const Vec2 origin = Common::getVisibleOrigin();
  const engine::Size size = Common::getVisibleSize();
  number->setPosition(Vec2(origin.x + size.width / 2.f, origin.y + size.height / 2.f));
  // The number starts shrunk almost to nothing, so it is barely there during the first second,
  // before its first step shows it.
  number->setScale(0.01f);
  parent->addChild(number, ZOrder::kAboveSiblings);
  // Builds one step: sound, picture, then the show animation. The lambda keeps bare char pointers,
  // which works because the callers pass string literals; a temporary string's pointer would
  // dangle.
  auto next = [number](const char* sound, const char* image) {
    return CallFunc::create([number, sound, image] {
      Common::sound.play(sound);
      // The first step passes null, as "3" was loaded at creation and is already shrunk. The
      // others shrink the sprite again before the new picture appears.
      if (image) {
        number->setScale(0.01f);
        number->loadSpriteTexture(image, false, true);
      }
      Interaction::show(number, 0, 0.f, 1.f, 0.3f, nullptr, nullptr);
    });
  };
  // Counted from the call, "3" comes at 1 s, "2" at 2 s, "1" at 3 s, "go" at 4 s and the callback
  // at 5 s.
  number->runAction(Sequence::create(
      DelayTime::create(1.f), next("Common:020", nullptr), DelayTime::create(1.f),
      next("Common:019", "game/k01_ui/count/num2.png"), DelayTime::create(1.f),
      next("Common:018", "game/k01_ui/count/num1.png"), DelayTime::create(1.f),
      next("Common:021", "game/k01_ui/count/go.png"), DelayTime::create(1.f), CallFunc::create([done] {
        // The callback may be empty. It runs before RemoveSelf, so the number is still in its
        // parent at that moment.
        if (done) done();
      }),
      RemoveSelf::create(true)));
}

// ----- skeleton slots -----

namespace {

// Whether the skeleton's slot shows an attachment; otherwise a message box names what is missing.
bool slotShowsAttachment(VoSkeletonAnimation* skeleton, const char* slot) {
  // Null arguments give false without a message; the box is kept for a slot or attachment that was
  // looked up and not found.
  if (!skeleton || !slot) return false;
  const engine::skel::Slot* found = skeleton->findSlot(slot);
  const char* format = nullptr;
  if (!found) {
    format = "skeleton : [%s] \nslot: [%s] \nnot found!";
  } else if (!found->getAttachment()) {
    format = "skeleton : [%s] \nspRegionAttachment : [%s] \nnot found!";
  } else {
    return true;
  }
  char text[512];
  // Both formats take the same two strings in the same order, file then slot. A longer message is
  // cut at 511 characters.
  std::snprintf(text, sizeof text, format, skeleton->getSkeletonDataFile(), slot);
  VoUtils::showMessage(text);
  return false;
}

}  // namespace

void GameEffects::setSlotTexture(VoSkeletonAnimation* skeleton, const char* slot, const char* image) {
  // The image is tested first, so a null one returns without a message box even when the slot is
  // missing too.
  if (!image || !slotShowsAttachment(skeleton, slot)) return;
  skeleton->clearSlotTexture(slot);
  skeleton->setSlotTexture(slot, image, "RGBA8888", false);
}

void GameEffects::setSlotTexture(VoSkeletonAnimation* skeleton, const char* slot, engine::Texture2D* texture) {
  // The same order as for an image file: null texture first, then the slot check, then the old
  // picture cleared before the new one is set.
  if (!texture || !slotShowsAttachment(skeleton, slot)) return;
  skeleton->clearSlotTexture(slot);
  skeleton->setSlotTexture(slot, texture, false);
}

VoSprite* GameEffects::changeSpriteToBlack(VoSprite* sprite, uint8_t opacity) {
  constexpr const char* kBlackShader = "shader/black.fsh";
  if (!sprite) return nullptr;
  // Set before the program is looked up, so it holds on each of the early returns below.
  sprite->setOpacity(opacity);
  engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
  engine::GLProgram* program = cache->getGLProgram(kBlackShader);
  if (!program) {
    const std::string fragment = engine::FileUtils::getInstance()->getStringFromFile(kBlackShader);
    if (fragment.empty()) {
      engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "changeSpriteToBlack",
                       (std::string("no fragment shader ") + kBlackShader).c_str());
      return sprite;
    }
    program = engine::GLProgram::createWithByteArrays(engine::GLProgram::positionTextureColorNoMvpVert(),
                                                      fragment.c_str());
    // A failed build is not cached, so the next call tries again.
    if (!program) return sprite;
    cache->addGLProgram(program, kBlackShader);
  }
  // Sprites darkened this way share the one cached program. The sprite's former program is not
  // remembered here, so a caller who wants it back must keep it.
  sprite->setGLProgram(program);
  return sprite;
}
