/*
 * Gives a scene its feedback: grade labels, particle bursts, the finger hint, nodes that pop in
 * one after another, and boards and lists that slide. The grade layer, the finger and the pop
 * queue are kept in the PBase passed in; showScore does nothing until initScore has run, while the
 * finger is made on first use. The timed effects built here are action sequences on the node
 * concerned, so they end with that node, and a caller's `end` action comes last in them. Delayed
 * bursts go through runDelayedBurst and finish in the same playParticle as the immediate ones.
 */
#include "shell/SceneFeedback.h"

#include <memory>
#include <string>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/UnionData.h"
#include "shell/Common.h"
#include "shell/PBase.h"
#include "shell/ParticleSystemQuadEx.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/SoundTemplate.h"

namespace {

using engine::Node;
using engine::Vec2;

constexpr const char* kFingerImage = "game/common/finger.png";
constexpr const char* kStepSound = "Candy:tone";

struct Grade {
  const char* label;
  const char* textKey;
};
// The order is fixed: showScore uses the grade's number as the index, and initScore stores the
// label scales in the same order.
constexpr Grade kGrades[4] = {
    {"perfect", "common:perfect"}, {"great", "common:great"}, {"good", "common:good"}, {"ok", "common:ok"}};

// "step01" becomes "particles/step01.plist"; a null name counts as an empty one.
std::string particlePath(const char* name) { return std::string("particles/") + (name ? name : "") + ".plist"; }

void debugLog(const char* where, const std::string& what) {
  engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", where, what.c_str());
}

// Plays a sound key with its row's volume after a start delay, without a time limit or a loop.
void playDelayed(const char* key, float delay) {
  SoundTemplate* row = hasSoundKey(key) ? ConfigDataTemplate<SoundTemplate>::Find(key) : nullptr;
  if (row) Common::sound.play(key, 0.f, delay, false, row, 1.f);
}

}  // namespace

// ----- grade labels -----

void SceneFeedback::initScore(PBase& scene) {
  if (scene.scoreJson) return;
  scene.scoreJson = VoLayerJson::create(PBase::kScoreDocument);
  if (!scene.scoreJson) {
    debugLog("PBase::initScore", std::string("no grade labels in ") + PBase::kScoreDocument);
    return;
  }
  // Parked far off until showScore moves it to the place of the praise.
  scene.scoreJson->setPosition(Vec2(-999, -999));
  scene.addChild(scene.scoreJson, PBase::kScoreZOrder);
  float* scales[4] = {&scene.perfectScale, &scene.greatScale, &scene.goodScale, &scene.okScale};
  for (int i = 0; i < 4; ++i) {
    // Keeps each label's scale from the layout, because showScore changes the label's scale and
    // needs the full size to grow back to. A missing label leaves its stored scale untouched.
    if (engine::Label* label = scene.scoreJson->getSubLabel(kGrades[i].label)) *scales[i] = label->getScale();
  }
}

void SceneFeedback::showScore(PBase& scene, SCORE_TYPE type, const Vec2& position, engine::CallFunc* end) {
  using namespace engine;
  if (!scene.scoreJson) return;
  scene.scoreJson->setVisible(true);
  scene.scoreJson->setPosition(position);
  // Hides all four first, so that an earlier grade does not stay on screen beside the new one.
  for (const Grade& grade : kGrades) {
    if (Label* label = scene.scoreJson->getSubLabel(grade.label)) label->setVisible(false);
  }
  // An unknown grade ends with every label hidden. `end` does not run on this or any other early
  // return.
  if (type < ScoreKind::Perfect || type > ScoreKind::Ok) return;
  Label* label = scene.scoreJson->getSubLabel(kGrades[type].label);
  if (!label) return;
  const float loadScale = type == ScoreKind::Perfect ? scene.perfectScale
                          : type == ScoreKind::Great ? scene.greatScale
                          : type == ScoreKind::Good  ? scene.goodScale
                                                     : scene.okScale;
  label->setVisible(true);
  GameUtils::setLableString(label, kGrades[type].textKey);
  // Undoes the previous run, which left the label transparent and 20 above its place, and starts
  // it at half size.
  label->setScale(loadScale / 2.f);
  label->setPosition(Vec2::ZERO);
  label->setOpacity(255);
  Common::sound.play("Dazer:praise");
  // A label of scale 1 grows from 0.5 to 1 in 0.2 seconds, rises for 0.5 and fades while rising
  // for another 0.5, so `end` runs after about 1.2 seconds.
  label->runAction(Sequence::create(Show::create(), EaseBackOut::create(ScaleTo::create(0.2f, loadScale)),
                                    MoveBy::create(0.5f, Vec2(0, 10)),
                                    Spawn::create(FadeOut::create(0.5f), MoveBy::create(0.5f, Vec2(0, 10))),
                                    Hide::create(), Interaction::orEmpty(end)));
}

// ----- particles -----

Node* SceneFeedback::burstNode(PBase& scene, Node* node) { return node ? node : scene.sceneJson; }

ParticleSystemQuadEx* SceneFeedback::playParticle(Node* node, const char* name, const Vec2& offset) {
  const std::string path = particlePath(name);
  return GameUtils::playParticle(node, path.c_str(), offset, PBase::kParticleZOrder, true);
}

ParticleSystemQuadEx* SceneFeedback::playStepParticle(PBase& scene, Node* node, const Vec2& offset) {
  Common::sound.play(kStepSound);
  return playParticle(burstNode(scene, node), "step01", offset);
}

ParticleSystemQuadEx* SceneFeedback::playEndParticle(PBase& scene, Node* node, const Vec2& offset) {
  return playParticle(burstNode(scene, node), "finish", offset);
}

ParticleSystemQuadEx* SceneFeedback::playFinishParticle(PBase& scene, Node* node, const Vec2& offset) {
  Node* at = burstNode(scene, node);
  ParticleSystemQuadEx* last = nullptr;
  // Starts "finish_01" to "finish_06" at one place; the caller gets only the sixth emitter back.
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "finish_0" + std::to_string(i);
    last = playParticle(at, name.c_str(), offset);
  }
  return last;
}

ParticleSystemQuadEx* SceneFeedback::playSmallStepParticle1(Node* node, const Vec2& offset, bool sound) {
  if (sound) Common::sound.play(kStepSound);
  return playParticle(node, "correct01", offset);
}

ParticleSystemQuadEx* SceneFeedback::playSmallStepParticle2(Node* node, const Vec2& offset) {
  return playParticle(node, "correct02", offset);
}

void SceneFeedback::runDelayedBurst(float delay, Node* node, const char* name, const Vec2& offset) {
  if (!node) return;
  // Copied because the caller's pointer may be gone when the delay ends: playFinishParticle passes
  // a name that lives for one turn of its loop.
  const std::string burst = name ? name : "";
  // An action of the node: the burst is dropped with the node.
  node->runAction(engine::Sequence::create(
      engine::DelayTime::create(delay),
      engine::CallFunc::create([node, burst, offset] { playParticle(node, burst.c_str(), offset); })));
}

void SceneFeedback::playParticle(float delay, Node* node, const char* name, const Vec2& offset) {
  runDelayedBurst(delay, node, name, offset);
}

void SceneFeedback::playStepParticle(PBase& scene, float delay, Node* node, const Vec2& offset) {
  // Unlike the immediate overload, this one does not play the step sound.
  runDelayedBurst(delay, burstNode(scene, node), "step01", offset);
}

void SceneFeedback::playEndParticle(PBase& scene, float delay, Node* node, const Vec2& offset) {
  runDelayedBurst(delay, burstNode(scene, node), "finish", offset);
}

void SceneFeedback::playFinishParticle(PBase& scene, float delay, Node* node, const Vec2&) {
  Node* at = burstNode(scene, node);
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "finish_0" + std::to_string(i);
    // The caller's offset is ignored here: bursts 1 to 3 start from the bottom left corner of the
    // visible area and 4 to 6 from the bottom right.
    const Vec2 corner(i <= 3 ? scene.visibleRect.getMinX() : scene.visibleRect.getMaxX(), scene.visibleRect.getMinY());
    runDelayedBurst(delay, at, name.c_str(), corner);
  }
}

void SceneFeedback::playSmallStepParticle1(float delay, Node* node, const Vec2& offset) {
  runDelayedBurst(delay, node, "correct01", offset);
}

void SceneFeedback::playSmallStepParticle2(float delay, Node* node, const Vec2& offset) {
  runDelayedBurst(delay, node, "correct02", offset);
}

// ----- finger hint -----

void SceneFeedback::initFingerTip(PBase& scene) {
  if (scene.fingerTip) return;
  if (!scene.sceneJson) {
    // Without its document the scene shows no hint rather than a finger in the wrong space.
    debugLog("PBase::initFingerTip", "no layout document for the hint finger");
    return;
  }
  scene.fingerTip = VoSprite::create(kFingerImage, true);
  if (!scene.fingerTip) return;
  scene.fingerTip->setAnchorPoint(Vec2(0, 1));
  // Fully transparent, so adding the finger shows nothing until a hint plays.
  scene.fingerTip->setOpacity(0);
  scene.sceneJson->addChild(scene.fingerTip, PBase::kFingerZOrder);
}

void SceneFeedback::playFingerTip(PBase& scene, const Vec2& from, const Vec2& to, float delay, float pause, bool loop,
                                  int count, float speed) {
  // Creates the finger on first use. It can still be null afterwards, when the scene has no layout
  // document or the image fails to load.
  scene.initFingerTip();
  GameUtils::playFingerTip(scene.fingerTip, from, to, delay, pause, loop, count, speed);
}

void SceneFeedback::playFingerTipRound(PBase& scene, const Vec2& from, const Vec2& to, float delay, float pause,
                                       bool loop, int count, float speed) {
  scene.initFingerTip();
  GameUtils::playFingerTipRound(scene.fingerTip, from, to, delay, pause, loop, count, speed);
}

void SceneFeedback::stopFingerTip(PBase& scene) { GameUtils::stopFingerTip(scene.fingerTip); }

// ----- pop-in queue -----

void SceneFeedback::pushPopNodeToList(PBase& scene, Node* node, int order) {
  // `order` sets the moment and not the place in the queue, so nodes with the same order appear
  // together.
  scene.popNodeList.emplace_back(node, order);
}

void SceneFeedback::showPopNode(PBase& scene, const std::function<void()>& callback) {
  const size_t n = scene.popNodeList.size();
  for (size_t i = 0; i < n; ++i) {
    Node* node = scene.popNodeList[i].first;
    if (!node) continue;
    const float order = static_cast<float>(scene.popNodeList[i].second);
    // The sound's delay grows by 0.25 for each order and the node's by 0.3, so order 4 sounds at
    // 1.0 and appears at 1.2 seconds.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(order * 0.25f),
                                             engine::CallFunc::create([] { Common::sound.play("Common:popIn"); })));
    // The callback belongs to the entry pushed last, not to the one with the highest order. After
    // pushing orders 2 and 0 it runs when the node of order 0 is done, so the latest node has to
    // be pushed last for it to come after everything. A null last entry means no callback.
    const bool last = i + 1 == n;
    std::unique_ptr<UnionData> delay(UnionData::create(order * 0.3f));
    std::unique_ptr<UnionData> end(UnionData::create(engine::CallFunc::create([last, callback] {
      if (last && callback) callback();
    })));
    Interaction::showDefault(node, 3, delay.get(), nullptr, nullptr, nullptr, end.get());
  }
}

void SceneFeedback::showPopIn1(VoSprite* sprite, float delay, engine::CallFunc* end) {
  using namespace engine;
  if (!sprite) return;
  sprite->runActionFadeInSavedOpacity(0.3f, 0.f, true, 0, false);
  // Both scales are read before the animation, so a mirrored or uneven sprite keeps its shape: 0.8
  // goes to 0.88 and back to 0.8. `delay` is the wait between this pop and `end`, not one before
  // the start.
  const float sx = sprite->getScaleX();
  const float sy = sprite->getScaleY();
  sprite->runAction(Sequence::create(Show::create(), EaseOut::create(ScaleTo::create(0.15f, 1.1f * sx, 1.1f * sy), 1.f),
                                     EaseOut::create(ScaleTo::create(0.15f, sx, sy), 1.f), DelayTime::create(delay),
                                     Interaction::orEmpty(end)));
}

// ----- side boards and scroll lists -----

namespace {
// The width of a board's "sidebar", or a negative one (logged) when it has none.
float sidebarWidth(VoLayer* board) {
  Node* sidebar = board->getChildByName("sidebar");
  if (!sidebar) {
    debugLog("PBase side board", "the board has no child \"sidebar\"");
    // No real width is negative, so callers take this as a sign to leave the board where it is,
    // without running `end`.
    return -1.f;
  }
  return sidebar->getContentSize().width;
}
}  // namespace

void SceneFeedback::initBoardLayer(PBase& scene, VoLayer* board) {
  if (!board) return;
  const float w = sidebarWidth(board);
  if (w < 0.f) return;
  board->setPositionX(scene.visibleRect.getMaxX() - w / 2.f);
  // Saves the shown place and then parks the board outside: with the visible right edge at 960 and
  // a sidebar 200 wide, it saves x = 860 and waits at x = 1060.
  board->saveCurrentPosition();
  board->setPositionX(scene.visibleRect.getMaxX() + w / 2.f);
}

void SceneFeedback::slideBoard(VoLayer* board, const Vec2& target, float delay, float duration,
                               engine::CallFunc* end, bool in) {
  using namespace engine;
  // Pointers to string literals stay valid, so the lambda below can keep this one until the delay
  // is over.
  const char* sound = in ? "Common:uiIn" : "Common:uiOut";
  ActionInterval* move = MoveTo::create(duration, target);
  // Coming in, the board runs slightly past its target and settles; going out, it first draws back
  // a little. The casts give both branches one pointer type.
  ActionInterval* eased = in ? static_cast<ActionInterval*>(EaseBackOut::create(move))
                             : static_cast<ActionInterval*>(EaseBackIn::create(move));
  board->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([sound] { playDelayed(sound, 0.3f); }),
                                    eased, Interaction::orEmpty(end)));
}

void SceneFeedback::moveBoardLayerIn(PBase& scene, VoLayer* board, float delay, float duration, engine::CallFunc* end) {
  if (!board) return;
  const float w = sidebarWidth(board);
  if (w < 0.f) return;
  Vec2 target(scene.visibleRect.getMaxX() - w / 2.f, board->getPositionY());
  // The target is worked out from the visible area, while MoveTo works in the parent's space,
  // hence the conversion.
  if (Node* parent = board->getParent()) target = parent->convertToNodeSpace(target);
  slideBoard(board, target, delay, duration, end, true);
}

void SceneFeedback::moveBoardLayerOut(PBase& scene, VoLayer* board, float delay, float duration,
                                      engine::CallFunc* end) {
  if (!board) return;
  const float w = sidebarWidth(board);
  if (w < 0.f) return;
  // Ends half a sidebar width beyond the right edge, the same x at which initBoardLayer parks the
  // board.
  slideBoard(board, Vec2(scene.visibleRect.getMaxX() + w / 2.f, board->getPositionY()), delay, duration, end,
             false);
}

void SceneFeedback::MadeScrollToLimitPosition(VoScrollLayer* list, engine::CallFunc* end,
                                              float duration) {
  using namespace engine;
  if (!list) return;
  const float range = list->getMaxPosition() - list->getMinPosition();
  // With limits of -300 and 0 a horizontal list moves 300 to the right and a vertical one 300
  // down. The move is relative, so it ends on the limit only when the list starts from the
  // opposite one.
  const Vec2 by = list->isHScrollbox() ? Vec2(range, 0) : Vec2(0, -range);
  list->runAction(Sequence::create(EaseSineOut::create(MoveBy::create(duration, by)), Interaction::orEmpty(end)));
}
