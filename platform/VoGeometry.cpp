/*
 * Answers questions about nodes and points: visibility, scale and rotation along the parent chain,
 * angles, and boxes in world space. It also moves anchors, searches child trees, copies lists of
 * heap points and starts particles. The two-point angles build on each other, from the bare slope
 * to a full turn in radians and then degrees. The one shared value is contentCentreFinder, which
 * setContentCentreFinder swaps and playParticle calls.
 */
#include "platform/VoGeometry.h"

#include <cmath>
#include <cstdarg>

#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/platform/Log.h"
#include "platform/VoUtils.h"

// ----- node queries -----

bool VoGeometry::isVisibleInParent(engine::Node* node) {
  // Tests the node itself as well as its ancestors; a null node gives true.
  for (engine::Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

engine::Vec2 VoGeometry::getNodeToWorldScale(engine::Node* node) {
  engine::Vec2 scale(1.f, 1.f);
  for (engine::Node* n = node; n; n = n->getParent()) {
    scale.x *= n->getScaleX();
    scale.y *= n->getScaleY();
  }
  return scale;
}

float VoGeometry::getNodeToWorldRotation(engine::Node* node) {
  float rotation = 0.f;
  for (engine::Node* n = node; n; n = n->getParent()) rotation += n->getRotationSkewX();
  return rotation;
}

engine::Vec2 VoGeometry::getNodeToWorldRotationXY(engine::Node* node) {
  engine::Vec2 rotation;
  for (engine::Node* n = node; n; n = n->getParent()) {
    rotation.x += n->getRotationSkewX();
    rotation.y += n->getRotationSkewY();
  }
  return rotation;
}

// ----- angles -----

float VoGeometry::radianToDegree(float radians) { return radians * 57.29578f; }

float VoGeometry::degreeToRadian(float degrees) { return degrees * 0.017453292f; }

float VoGeometry::twoPointRadian(const engine::Vec2& p1, const engine::Vec2& p2) {
  // Equal heights, and so equal points, end here with 0; the next test keeps the division below
  // from a zero divisor.
  if (p1.y == p2.y) return 0.f;
  if (p1.x == p2.x) return 1.5707964f;
  return std::atan((p1.y - p2.y) / (p1.x - p2.x));
}

float VoGeometry::twoPointRadianNormal(const engine::Vec2& p1, const engine::Vec2& p2) {
  // Turns the slope into the direction from p2 to p1 within one full turn. With p2 at (0, 0), p1
  // at (1, -1) has slope -pi/4 and gets 2 pi added, which is 315 degrees; p1 at (-1, 1) has the
  // same slope but gets pi, which is 135 degrees.
  const float r = twoPointRadian(p1, p2);
  const bool right = p1.x > p2.x;
  const bool above = p1.y > p2.y;
  if (right && !above) return r < 0.f ? r + 6.2831855f : r;
  if (!right && !above) return r + 3.1415927f;
  if (above && !right) return r < 0.f ? r + 3.1415927f : r;
  return r;
}

float VoGeometry::twoPointDegreeNormal(const engine::Vec2& p1, const engine::Vec2& p2) {
  return twoPointRadianNormal(p1, p2) * 57.29578f;
}

// The smaller angle between two directions, without sign, for inputs from 0 to 360. 10 and 350
// differ by -340, and adding 360 gives 20; 300 and 30 differ by 270, which gives 90.
float VoGeometry::subDegree(float a, float b) {
  const float d = a - b;
  if (d < -180.f) return d + 360.f;
  if (d < 0.f) return -d;
  if (d > 180.f) return 360.f - d;
  return d;
}

// ----- rectangles and bounding boxes -----

void VoGeometry::zoomRect(engine::Rect& rect, float factor) {
  const engine::Size old = rect.size;
  // Half of the growth goes to each side, so the centre stays: width 100 at factor 1.5 moves x by
  // -25 and becomes 150.
  rect.origin.x -= old.width * (factor - 1.f) / 2.f;
  rect.origin.y -= old.height * (factor - 1.f) / 2.f;
  rect.size = engine::Size(old.width * factor, old.height * factor);
}

engine::Rect VoGeometry::calculateAABBInWorld(engine::Node* node) {
  if (!node) return engine::Rect::ZERO;
  const engine::Rect box = node->getBoundingBox();
  engine::Node* parent = node->getParent();
  // The box already lies in the parent's space, so the parent's transform is applied and not the
  // node's own.
  return parent ? parent->getNodeToWorldAffineTransform().applyRect(box) : box;
}

engine::Rect VoGeometry::combineAABBInWorld(const engine::Rect& rect, engine::Node* node) {
  return rect.unionWithRect(calculateAABBInWorld(node));
}

// The list must end with a null node pointer. A null first node gives the zero rectangle, and the
// rest is not read.
engine::Rect VoGeometry::combineAABBInWorld(engine::Node* node, ...) {
  if (!node) return engine::Rect::ZERO;
  engine::Rect result = calculateAABBInWorld(node);
  va_list args;
  va_start(args, node);
  for (engine::Node* next = va_arg(args, engine::Node*); next; next = va_arg(args, engine::Node*)) {
    result = combineAABBInWorld(result, next);
  }
  va_end(args);
  return result;
}

// ----- nodes -----

void VoGeometry::setNodeAnchorPoint(engine::Node* node, const engine::Vec2& anchor) {
  if (!node) return;
  const engine::Vec2 change = anchor - node->getAnchorPoint();
  const engine::Size size = node->getContentSize();
  // Width 100 at scale 2 with the anchor going from 0 to 0.5 adds 100 to x. Rotation is not
  // counted here; setNodeAnchorPoint2 goes through world space instead.
  node->setPosition(node->getPosition() +
                    engine::Vec2(change.x * size.width * node->getScaleX(),
                                 change.y * size.height * node->getScaleY()));
  node->setAnchorPoint(anchor);
}

void VoGeometry::setNodeAnchorPoint2(engine::Node* node, const engine::Vec2& anchor) {
  if (!node) return;
  engine::Node* parent = node->getParent();
  if (parent && !node->isIgnoreAnchorPointForPosition()) {
    const engine::Size size = node->getContentSize();
    // The new anchor's world point is taken while the old anchor still holds; setting the anchor
    // first would change the transform.
    const engine::Vec2 world =
        node->convertToWorldSpace(engine::Vec2(size.width * anchor.x, size.height * anchor.y));
    node->setPosition(parent->convertToNodeSpace(world));
  }
  node->setAnchorPoint(anchor);
}

engine::Node* VoGeometry::findChildByTag(engine::Node* node, int tag) {
  if (!node) return nullptr;
  // Direct children come first, then each child's whole subtree in turn, so a deep match under the
  // first child wins over a shallower one under the second.
  for (engine::Node* child : node->getChildren()) {
    if (child->getTag() == tag) return child;
  }
  for (engine::Node* child : node->getChildren()) {
    if (engine::Node* found = findChildByTag(child, tag)) return found;
  }
  return nullptr;
}

engine::Node* VoGeometry::findChildByNameStartWith(engine::Node* node, const char* prefix) {
  if (!node) return nullptr;
  for (engine::Node* child : node->getChildren()) {
    if (VoUtils::startWith(child->getName(), prefix)) return child;
  }
  for (engine::Node* child : node->getChildren()) {
    if (engine::Node* found = findChildByNameStartWith(child, prefix)) return found;
  }
  return nullptr;
}

// ----- point lists -----

std::vector<engine::Vec2*>* VoGeometry::cloneCcpArray(const std::vector<engine::Vec2*>* list) {
  // The caller owns the list and the points in it and frees both with releaseCcpArray. A null list
  // gives an empty one, a null entry the zero point.
  auto* copy = new std::vector<engine::Vec2*>();
  if (!list) return copy;
  copy->reserve(list->size());
  for (const engine::Vec2* point : *list) copy->push_back(new engine::Vec2(point ? *point : engine::Vec2::ZERO));
  return copy;
}

void VoGeometry::clearCcpArray(std::vector<engine::Vec2*>* list) {
  if (!list) return;
  for (engine::Vec2* point : *list) delete point;
  list->clear();
}

void VoGeometry::releaseCcpArray(std::vector<engine::Vec2*>* list) {
  if (!list) return;
  // The points must go first, since their addresses are read from the list.
  clearCcpArray(list);
  delete list;
}

// ----- particles -----

namespace {

engine::Vec2 halfContentSize(engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return engine::Vec2(size.width / 2.f, size.height / 2.f);
}

// Constant-initialised, so a finder installed while other files are being initialised stays.
VoGeometry::ContentCentreFinder contentCentreFinder = &halfContentSize;

}  // namespace

void VoGeometry::setContentCentreFinder(ContentCentreFinder finder) {
  contentCentreFinder = finder ? finder : &halfContentSize;
}

engine::ParticleSystemQuad* VoGeometry::playParticle(const char* file, engine::Node* parent, int zOrder,
                                                  bool autoRemove, bool atCentre,
                                                  const engine::Vec2& position, float scale,
                                                  float rotation) {
  if (!parent || !file) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "playParticle",
                     "no parent or no file");
    return nullptr;
  }
  engine::ParticleSystemQuad* particle = engine::ParticleSystemQuad::create(file);
  if (!particle) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "playParticle", file);
    return nullptr;
  }
  particle->setAutoRemoveOnFinish(autoRemove);
  if (!atCentre) {
    particle->setPosition(position);
  } else {
    // The position argument is ignored in this case.
    particle->setPosition(contentCentreFinder(parent));
  }
  particle->setScale(scale);
  particle->setRotation(rotation);
  parent->addChild(particle, zOrder, std::string(file));
  return particle;
}
