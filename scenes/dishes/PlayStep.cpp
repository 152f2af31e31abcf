/*
 * Builds a scene from its layout document, then serves it with drags, hints, places and lookups.
 * The first successful load of the document runs setUpStep. In a drag the original is hidden but
 * stays the thing that moves, while a clone follows it; the original's user reference points to
 * the clone and marks the drag as under way. toolsOut_ lists these originals until they land, are
 * released or are kept, so that onExit can take away the clones still out.
 */
#include "scenes/dishes/PlayStep.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <string>
#include <utility>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoBase.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"

namespace {

// Shared by the swell in holdBoardTool and the move in moveToFinger, so the two end together when
// one touch starts both.
constexpr float kHoldSeconds = 0.1f;

}  // namespace

void PlayStep::preloadDocument(const char* file) {
  VoLayerJsonPreload::getInstance()->asyncPreload(file, nullptr, {});
}

// setUpStep has already run when this returns true, so a derived init that calls it first finds
// its set-up done.
bool PlayStep::init() {
  if (!PBase::init()) {
    return false;
  }
  initSceneJson(getLayoutDocument());
  if (!sceneJson) {
    // Nothing of a scene can run without its document; leaving it to the switch's stand-in keeps
    // the player out of a blank, unleavable scene.
    engine::log("PlayStep: scene %d has no layout document \"%s\"", static_cast<int>(getGameNumber()),
                getLayoutDocument());
    return false;
  }
  return true;
}

void PlayStep::initSceneJson(const char* file) {
  // Read before the base call, since that is where sceneJson gets set. Only the step from no
  // document to a document runs the set-up; a later load with one in place does not run it again.
  const bool first = sceneJson == nullptr;
  PBase::initSceneJson(file);
  if (first && sceneJson) {
    setUpStep();
  }
}

// ----- board tools -----

void PlayStep::holdBoardTool(VoBase* tool, float scale, bool fromSaved, int tag) {
  if (!tool) return;
  engine::Node* node = tool->nodeInstance();
  tool->setEnabled(false, true);
  if (tag >= 0) {
    node->stopActionByTag(tag);
  } else {
    node->stopAllActions();
  }
  // The target is an absolute scale: with a saved 0.8 and a factor of 1.1 the tool goes to 0.88,
  // and holding it again does not make it grow further.
  engine::Action* swell = engine::ScaleTo::create(kHoldSeconds, fromSaved ? tool->getSavedScaleX() * scale : scale,
                                                  fromSaved ? tool->getSavedScaleY() * scale : scale);
  if (tag >= 0) swell->setTag(tag);
  node->runAction(swell);
}

void PlayStep::pickUpBoardTool(VoBase* tool, float scale, int zOrder) {
  if (!tool || !sceneJson || tool->getUserRef()) return;
  engine::Node* node = tool->nodeInstance();
  // A scale of 0 leaves the tool's scale alone, which PumpWare::lift needs because its own swell
  // is already running on the tool.
  if (scale > 0.f) node->setScale(tool->getSavedScaleX() * scale, tool->getSavedScaleY() * scale);
  VoBase* clone = tool->cloneToNode(sceneJson, zOrder, false, true);
  if (!clone) {
    engine::log("PlayStep: the dragged tool could not be cloned; it stays in place");
    return;
  }
  clone->followNode(node, engine::Vec2::ZERO, true, true);
  tool->setUserRef(clone->nodeInstance());
  toolsOut_.push_back(tool);
  node->setVisible(false);
}

// The tool must not be null. Taking it off toolsOut_ is left to the callers, because onExit walks
// that list while calling this and an erase here would break its loop. Without a clone only the
// reference is cleared.
void PlayStep::dropClone(VoBase* tool) {
  if (auto* clone = dynamic_cast<VoBase*>(tool->getUserRef())) {
    clone->followNode(nullptr);
    clone->nodeInstance()->removeFromParent();
  }
  tool->setUserRef(nullptr);
}

void PlayStep::onExit() {
  for (VoBase* tool : toolsOut_) dropClone(tool);
  toolsOut_.clear();
  PBase::onExit();
}

void PlayStep::flyBoardToolBack(VoBase* tool, float duration) {
  FlyBack home;
  home.moveSeconds = duration;
  flyBoardToolBack(tool, home);
}

void PlayStep::flyBoardToolBack(VoBase* tool, const FlyBack& how) {
  if (!tool) return;
  engine::Node* node = tool->nodeInstance();
  const float scaleX = how.scale > 0.f ? how.scale : tool->getSavedScaleX();
  const float scaleY = how.scale > 0.f ? how.scale : tool->getSavedScaleY();
  if (how.scaleSeconds > 0.f) {
    node->runAction(engine::ScaleTo::create(how.scaleSeconds, scaleX, scaleY));
  } else {
    node->setScale(scaleX, scaleY);
  }
  if (how.rotateSeconds > 0.f) {
    node->runAction(engine::RotateTo::create(how.rotateSeconds, tool->getSavedRotation()));
  } else {
    node->setRotation(tool->getSavedRotation());
  }
  // A copy, because the style passed in may be gone when the flight lands: the overload above
  // passes a local that ends with its call.
  std::function<void()> arrived = how.arrived;
  // With moveAfterTurn, 0.1 s of scaling and 0.3 s of turning hold the move back for 0.3 s;
  // otherwise the move does not wait.
  const float moveDelay = how.moveAfterTurn ? std::max(how.scaleSeconds, how.rotateSeconds) : 0.f;
  Interaction::move(node, how.moveType, tool->getSavedPosition(), moveDelay, how.moveSeconds, engine::Vec2::ZERO, 1.f,
                    nullptr, engine::CallFunc::create([this, tool, node, arrived] {
                      dropClone(tool);
                      std::erase(toolsOut_, tool);
                      node->setVisible(true);
                      tool->setEnabled(true, true);
                      // Last, after the tool is on again, so that the callback can turn it off
                      // once more, as PumpWare does.
                      if (arrived) arrived();
                    }));
}

// ----- list items -----

bool PlayStep::isListDragOut(const VoTouchEvent* event) {
  return event && event->isDragOutLeft(kDragOutRatio, kDragOutCross, kDragOutDistance);
}

VoBase* PlayStep::takeListItem(VoBase* item, VoScrollLayer* list, engine::Node* container, int zOrder) {
  engine::Node* parent = container ? container : sceneJson;
  // An item whose clone is still out gives null as well, so one item never has two clones.
  if (!item || !parent || item->getUserRef()) return nullptr;
  VoBase* clone = item->cloneToNode(parent, zOrder, false, true);
  if (!clone) {
    engine::log("PlayStep: a list item could not be cloned; it stays in its list");
    return nullptr;
  }
  // Paused only once the clone exists, so a failed take leaves the list scrolling.
  if (list) list->pauseScroll();
  clone->followNode(item->nodeInstance(), engine::Vec2::ZERO, true, true);
  item->setUserRef(clone->nodeInstance());
  toolsOut_.push_back(item);
  item->nodeInstance()->setVisible(false);
  return clone;
}

void PlayStep::releaseListItem(VoBase* item, VoScrollLayer* list, bool resumeList) {
  if (!item) return;
  dropClone(item);
  std::erase(toolsOut_, item);
  item->nodeInstance()->setVisible(true);
  if (list && resumeList) list->resumeScroll();
}

VoBase* PlayStep::keepListItemClone(VoBase* item, VoScrollLayer* list, bool resumeList) {
  if (!item) return nullptr;
  auto* clone = dynamic_cast<VoBase*>(item->getUserRef());
  if (clone) clone->followNode(nullptr);
  item->setUserRef(nullptr);
  std::erase(toolsOut_, item);
  if (list && resumeList) list->resumeScroll();
  return clone;
}

// ----- the tapping finger -----

void PlayStep::stopTapHint(VoSkeletonAnimation* finger) {
  if (!finger) return;
  finger->stopAllActions();
  finger->stopAllAnimation();
  finger->setVisible(false);
}

void PlayStep::playTapHint(VoSkeletonAnimation* finger, float delay) {
  if (!finger) return;
  // Also cancels an earlier start still waiting for its delay, so repeated calls never leave two
  // pending.
  stopTapHint(finger);
  auto start = [finger] {
    finger->setVisible(true);
    finger->playAnimation("aniClick", true);
  };
  if (delay > 0.f) {
    // An action of the finger: it goes with the finger.
    finger->runActionDelay(delay, start);
  } else {
    start();
  }
}

// ----- physics -----

void PlayStep::setBodyBitMask(b2Body* body, int value) {
  if (!body) return;
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    b2Filter filter;
    // By Box2D's default rule for group 0, two fixtures meet when each one's category is in the
    // other's mask. With one value in both, bodies set here meet if their values share a bit: 2
    // and 6 do, 2 and 4 do not. Only the low 16 bits of the value are kept.
    filter.categoryBits = static_cast<uint16>(value);
    filter.maskBits = static_cast<uint16>(value);
    filter.groupIndex = 0;
    fixture->SetFilterData(filter);
  }
}

// ----- places -----

engine::Vec2 PlayStep::worldPositionOf(const engine::Node* node) {
  if (!node) return engine::Vec2::ZERO;
  const engine::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

engine::Vec2 PlayStep::inParentSpace(const engine::Node* node, const engine::Vec2& worldPoint) {
  const engine::Node* parent = node ? node->getParent() : nullptr;
  return parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
}

void PlayStep::moveToFinger(engine::Node* node, const engine::Vec2& worldPoint) {
  if (!node) return;
  engine::Action* toFinger = engine::MoveTo::create(kHoldSeconds, inParentSpace(node, worldPoint));
  toFinger->setTag(kToFingerTag);
  node->runAction(toFinger);
}

void PlayStep::placeAtFinger(engine::Node* node, const engine::Vec2& worldPoint) {
  if (!node) return;
  // A move still running would pull the node off its new position on the next frame.
  node->stopActionByTag(kToFingerTag);
  node->setPosition(inParentSpace(node, worldPoint));
}

bool PlayStep::isWorldPointOn(engine::Node* node, const engine::Vec2& worldPoint) {
  if (!node || !node->getParent()) return false;
  return GameUtils::isPointInsideNode(node->getParent()->convertToNodeSpace(worldPoint), node);
}

// ----- lookups -----

SceneLookup PlayStep::lookup() {
  const std::string scene =
      NumberedText::of("PlayStep: scene %d on \"%s\"", static_cast<int>(getGameNumber()), getLayoutDocument());
  return SceneLookup(scene.c_str(), sceneJson);
}

engine::Node* PlayStep::findNode(const char* name) { return lookup().node(name); }

VoSprite* PlayStep::findSprite(const char* name) { return lookup().sprite(name); }

VoLayer* PlayStep::findLayer(const char* name) { return lookup().layer(name); }

VoScrollLayer* PlayStep::findScrollLayer(const char* name) { return lookup().scrollLayer(name); }

VoSkeletonAnimation* PlayStep::findSkeleton(const char* name) { return lookup().skeleton(name); }

engine::Node* PlayStep::findChild(engine::Node* parent, const char* name) { return lookup().child(parent, name); }

// With "steak%02d", number 2 and count 3, steak02 is shown and steak01 and steak03 are hidden.
// Gaps in the numbering are skipped. A number outside 1 to count hides every child found and gives
// null.
engine::Node* PlayStep::showOnlyNumberedChild(engine::Node* parent, const char* format, int number, int count) {
  engine::Node* shown = nullptr;
  for (int n = 1; n <= count; ++n) {
    engine::Node* child = findChild(parent, NumberedText::of(format, n).c_str());
    if (!child) continue;
    child->setVisible(n == number);
    if (n == number) shown = child;
  }
  if (!shown && parent) {
    engine::log("PlayStep: scene %d has no \"%s\" numbered %d", static_cast<int>(getGameNumber()), format, number);
  }
  return shown;
}
