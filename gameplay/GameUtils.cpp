/*
 * Moves nodes between parents, slides panels and zooms framework nodes, mostly by running an
 * action sequence on the node, so calls usually return before the movement is done. The panel
 * slides share one helper. The zooms work as a pair: nodeZoomIn saves the node's properties and
 * its old anchor, and nodeZoomOut scales back to them and then clears the kept anchor. Stopping a
 * node's actions also drops the later steps of its sequence, the end action included.
 */
#include "gameplay/GameUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/Interaction.h"
#include "gameplay/UnionData.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/SoundTemplate.h"

namespace {

using engine::Node;
using engine::Vec2;

constexpr const char* kSlideSound = "Common:itemIn";
constexpr float kSlideSoundDelay = 0.3f;
constexpr const char* kZoomSound = "P007:001";
constexpr float kZoomDuration = 0.5f;

void playKey(const char* key, float delay) {
  // An unknown key or one without a table row stays silent.
  SoundTemplate* row = hasSoundKey(key) ? ConfigDataTemplate<SoundTemplate>::Find(key) : nullptr;
  if (row) Common::sound.play(key, 0.f, delay, false, row, 1.f);
}

// The user data of a node is a bare pointer that nothing frees; the kept anchor rides on the
// framework node's user reference as well, so that a node destroyed mid-zoom takes it along.
class KeptAnchor : public engine::Ref {
 public:
  explicit KeptAnchor(const Vec2& anchor) : value(UnionData::create(anchor)) {}
  std::unique_ptr<UnionData> value;
};

// Gives the kept anchor only while the user reference and the user data still belong together. If
// other code has replaced either one, the result is null, and nodeZoomOut then uses its default
// anchor and leaves that foreign data alone.
KeptAnchor* keptAnchorOf(Node* node, VoBase* vo) {
  auto* kept = dynamic_cast<KeptAnchor*>(vo->getUserRef());
  return kept && node->getUserData() == kept->value.get() ? kept : nullptr;
}

// The slide sound as its own step, so that it starts with the slide, not at the call.
engine::CallFunc* slideSound() {
  return engine::CallFunc::create([] {
    SoundTemplate* row = hasSoundKey(kSlideSound) ? ConfigDataTemplate<SoundTemplate>::Find(kSlideSound) : nullptr;
    if (row) Common::sound.play(kSlideSound, 0.f, kSlideSoundDelay, false, row, 1.f);
  });
}

engine::ActionInterval* scaleOver(float sx, float sy, bool eased) {
  engine::ActionInterval* scale = engine::ScaleTo::create(kZoomDuration, sx, sy);
  return eased ? static_cast<engine::ActionInterval*>(engine::EaseQuadraticActionOut::create(scale)) : scale;
}

void slide(Node* node, const Vec2& target, float delay, float duration, engine::CallFunc* end, bool in) {
  using namespace engine;
  if (!node) return;
  ActionInterval* move = MoveTo::create(duration, target);
  ActionInterval* eased = in ? static_cast<ActionInterval*>(EaseBackOut::create(move))
                             : static_cast<ActionInterval*>(EaseBackIn::create(move));
  // With a delay of 1 s and a duration of 0.5 s, the sound step runs at 1 s and asks for a start
  // 0.3 s later, and the end action follows at 1.5 s.
  node->runAction(Sequence::create(DelayTime::create(delay), slideSound(), eased, Interaction::orEmpty(end)));
}

}  // namespace

// ----- placement -----

void GameUtils::layerChange(Node* node, Node* newParent, float delay) {
  if (!node || !newParent) return;
  if (delay != 0.f) {
    // The new parent is held until the move, so that a parent gone meanwhile is never used.
    engine::RefPtr<Node> parentHeld(newParent);
    // The node is captured bare because it runs the action itself. The inner call passes 0 and so
    // takes the immediate path below.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(std::max(delay, 0.f)),
                                             engine::CallFunc::create([node, parentHeld] {
                                               layerChange(node, parentHeld.get(), 0.f);
                                             })));
    return;
  }
  Node* parent = node->getParent();
  // Held while it has no parent between the two.
  const engine::RefPtr<Node> held(node);
  // Read before the removal, since afterwards there is no parent left to convert from.
  const Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
  const int z = node->getLocalZOrder();
  const std::string name = node->getName();
  // Removed without cleanup, which would stop the node's running actions.
  if (parent) node->removeFromParentAndCleanup(false);
  node->setPosition(newParent->convertToNodeSpace(world));
  newParent->addChild(node, z, name);
}

void GameUtils::GetRotatePos(const Vec2& p, const Vec2& c, float degrees, Vec2& out) {
  const float a = degrees * static_cast<float>(M_PI) / 180.f;
  // Both differences are taken before out is written, so out may be the same object as p or c.
  // Turning (3, 1) about (1, 1) by 90 degrees gives dx 2 and dy 0, hence (1, 3).
  const float dx = p.x - c.x;
  const float dy = p.y - c.y;
  out.x = c.x + dx * std::cos(a) - dy * std::sin(a);
  out.y = c.y + dx * std::sin(a) + dy * std::cos(a);
}

// ----- side panels, boards and selections -----

void GameUtils::moveInSlaverLayer(Node* node, const Vec2& target, float delay, float duration,
                                  engine::CallFunc* end) {
  slide(node, target, delay, duration, end, true);
}

void GameUtils::moveOutSlaverLayer(Node* node, const Vec2& target, float delay, float duration,
                                   engine::CallFunc* end) {
  slide(node, target, delay, duration, end, false);
}

void GameUtils::changeBoardKind(Node* node, const Vec2& in, const Vec2& out, engine::CallFunc* between,
                                engine::CallFunc* end) {
  using namespace engine;
  if (!node) return;
  // The slide out ends at 0.5 s, where between runs; the way back starts 0.5 s after that step,
  // and end follows another 0.5 s later. Content swapped in between thus changes while the node is
  // away.
  node->runAction(Sequence::create(slideSound(), EaseBackIn::create(MoveTo::create(0.5f, out)),
                                   Interaction::orEmpty(between), DelayTime::create(0.5f), slideSound(),
                                   EaseBackOut::create(MoveTo::create(0.5f, in)), Interaction::orEmpty(end)));
}

void GameUtils::moveOutSelectItem(int index, const std::vector<VoSprite*>& sprites) {
  using namespace engine;
  for (VoSprite* sprite : sprites) {
    if (!sprite) continue;
    // Earlier moves are stopped first, so that quick changes of selection do not leave two moves
    // pulling at one sprite.
    sprite->stopAllActions();
    sprite->runAction(MoveTo::create(0.3f, sprite->getSavedPosition()));
  }
  // An index outside the list selects nothing, yet the sprites are already on their way home by
  // then.
  if (index < 0 || static_cast<size_t>(index) >= sprites.size() || !sprites[static_cast<size_t>(index)]) return;
  VoSprite* chosen = sprites[static_cast<size_t>(index)];
  // Cancels the move home that the loop has just given this sprite.
  chosen->stopAllActions();
  chosen->runAction(EaseQuadraticActionOut::create(MoveTo::create(0.3f, chosen->getSavedPosition() + Vec2(50, 0))));
}

std::vector<std::vector<engine::FiniteTimeAction*>> GameUtils::readBezierAction(Node*, const char* file,
                                                                               float duration, bool closed) {
  if (!file) return {};
  return VoUtils::readBezierActionPlist(file, duration, closed);
}

// ----- zooms -----

void GameUtils::nodeZoomIn(Node* node, Node* target, engine::CallFunc* end, const Vec2& factors, bool eased) {
  // The type check has to pass before convertToVoBase, as only framework nodes have saved
  // properties.
  if (!node || !target || VoBase::nodeVoInstanceType(node) == 0) return;
  VoBase* vo = VoBase::convertToVoBase(node);
  playKey(kZoomSound, 0.f);
  // Must come before the anchor and position change below: nodeZoomOut returns to these values,
  // and the factors multiply the saved scale.
  vo->saveCurrentProperties();
  // A zoom in again replaces (and frees) the kept anchor: the saved position now matches the
  // anchor the node has at this moment.
  const auto kept = engine::RefPtr<KeptAnchor>::adopt(new KeptAnchor(node->getAnchorPoint()));
  // Set before the user reference, whose replacement lets go of an earlier kept anchor, so the
  // bare pointer does not go on naming a freed value.
  node->setUserData(kept->value.get());
  vo->setUserRef(kept);
  const engine::Size size = node->getContentSize();
  Node* targetSpace = target->getParent();
  const Vec2 world = targetSpace ? targetSpace->convertToWorldSpace(target->getPosition()) : target->getPosition();
  const Vec2 inside = node->convertToNodeSpace(world);
  // A node without an area cannot express the place as a fraction of its size; it keeps its anchor
  // and scales about that.
  if (size.width > 0.f && size.height > 0.f) {
    const Vec2 before = node->convertToWorldSpace(inside);
    // Scaling happens about the anchor, so the anchor goes to the target's place: (150, 50) inside
    // a node of 200 x 100 gives (0.75, 0.5). A target outside the node gives values beyond 0 to 1.
    node->setAnchorPoint(Vec2(inside.x / size.width, inside.y / size.height));
    // Measured rather than derived, so that nodes that ignore their anchor for placement stay too.
    const Vec2 after = node->convertToWorldSpace(inside);
    Node* parent = node->getParent();
    // Positions are in the parent's space, so both world points are converted before they are
    // subtracted.
    const Vec2 shift = parent ? parent->convertToNodeSpace(before) - parent->convertToNodeSpace(after) : before - after;
    node->setPosition(node->getPosition() + shift);
  }
  node->stopAllActions();
  node->runAction(engine::Sequence::create(
      scaleOver(factors.x * vo->getSavedScaleX(), factors.y * vo->getSavedScaleY(), eased), Interaction::orEmpty(end)));
}

void GameUtils::nodeZoomOut(Node* node, engine::CallFunc* end, bool eased) {
  if (!node || VoBase::nodeVoInstanceType(node) == 0 || node->getActionByTag(kZoomOutTag)) return;
  VoBase* vo = VoBase::convertToVoBase(node);
  playKey(kZoomSound, 0.f);
  // Ends a zoom in that is still running, whose end action then does not run.
  node->stopAllActions();
  // Waits until the scaling is over, because the zoom's anchor must stay in place for the node to
  // shrink about the same point.
  auto putBack = engine::CallFunc::create([node, vo] {
    Vec2 anchor(0.5f, 0.5f);
    if (KeptAnchor* kept = keptAnchorOf(node, vo)) {
      if (kept->value->isVec2()) anchor = kept->value->getVec2();
      // The anchor is copied out and the bare pointer cleared before the reference that owns the
      // value is dropped.
      node->setUserData(nullptr);
      vo->setUserRef(nullptr);
    }
    node->setAnchorPoint(anchor);
    // The saved position belongs to the old anchor, so the two are put back in the same step.
    node->setPosition(vo->getSavedPosition());
  });
  auto* sequence = engine::Sequence::create(scaleOver(vo->getSavedScaleX(), vo->getSavedScaleY(), eased), putBack,
                                            Interaction::orEmpty(end));
  // This tag is what the check at the top looks for; without it a second call would restart the
  // zoom.
  sequence->setTag(kZoomOutTag);
  node->runAction(sequence);
}
