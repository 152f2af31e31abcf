/*
 * Answers whether points, touches and nodes meet, by bringing both sides into one coordinate space
 * before comparing. The tests between nodes take a node's world rectangle, carry it into the
 * chosen space and scale it about its centre. Touch and circle tests convert the point instead,
 * and differ in whose space they use, which decides whether a radius or an edge follows the node's
 * scale and rotation. It also reads polygons from shape files and draws a coloured overlay of a
 * collide rectangle. Nothing is stored between calls except that overlay, found again by its tag.
 */
#include "gameplay/GameHitTests.h"

#include "document/VoSkeletonAnimation.h"
#include "engine/base/Mat4.h"
#include "engine/core/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonBounds.h"
#include "framework/VoLayer.h"
#include "platform/VoUtils.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

// The rectangle's four corners carried by the transform, as their bounding box.
Rect boundsOf(const Rect& r, const engine::Mat4& transform) {
  // All four corners are needed, since a rotation changes which are outermost. A 2 by 1 rectangle
  // at the origin turned 90 degrees counterclockwise has corners (0,0), (0,2), (-1,0) and (-1,2),
  // giving origin (-1,0) and size 1 by 2.
  const Vec2 corners[4] = {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()),
                           Vec2(r.getMinX(), r.getMaxY()), Vec2(r.getMaxX(), r.getMaxY())};
  float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = transform.transformPoint(corners[i]);
    // The first corner seeds all four limits; starting from 0 would wrongly pull the origin into
    // the box.
    if (i == 0 || p.x < minX) minX = p.x;
    if (i == 0 || p.y < minY) minY = p.y;
    if (i == 0 || p.x > maxX) maxX = p.x;
    if (i == 0 || p.y > maxY) maxY = p.y;
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The node's collide rectangle in world space.
Rect collideRectInWorld(Node* node) {
  const int kind = VoBase::nodeVoInstanceType(node);
  // These kinds supply their own world rectangle. Other nodes use their bounding box, which is in
  // the parent's coordinates and is carried to the world through the parent.
  if (kind == 1 || kind == 2 || kind == 3) return VoBase::convertToVoBase(node)->getContentRectInWorld();
  Node* parent = node->getParent();
  const Rect box = node->getBoundingBox();
  return parent ? parent->getNodeToWorldAffineTransform().applyRect(box) : box;
}

// Scales about the centre: width 100 with factor 0.8 moves the origin by 10 and leaves 80. The
// origin must be moved first, while the full size is still there.
void shrink(Rect& r, const engine::Size& factors) {
  r.origin.x += r.size.width * (1.f - factors.width) / 2.f;
  r.origin.y += r.size.height * (1.f - factors.height) / 2.f;
  r.size.width *= factors.width;
  r.size.height *= factors.height;
}

}  // namespace

Rect GameHitTests::getCollideRectInNode(Node* node, Node* space, const engine::Size& factors) {
  if (!node) return Rect::ZERO;
  Rect r = collideRectInWorld(node);
  // The whole rectangle is carried into the space: its origin alone, with world-unit sides,
  // would misjudge overlaps under a scaled parent.
  if (space) r = boundsOf(r, space->getWorldToNodeTransform());
  // Scaling comes last, so the factors apply along the axes of the target space. Without a space
  // the result stays in world coordinates.
  shrink(r, factors);
  return r;
}

// The point must be in the coordinates of the node's parent, as the bounding box is. Points on the
// edge count as inside, and the size argument has no effect.
bool GameHitTests::isPointInsideNode(const Vec2& point, Node* node, const engine::Size&) {
  if (!node) return false;
  const Rect box = node->getBoundingBox();
  return point.x >= box.getMinX() && point.x <= box.getMaxX() && point.y >= box.getMinY() &&
         point.y <= box.getMaxY();
}

bool GameHitTests::isTouchInsideNode(engine::Touch* touch, Node* node, const engine::Size& size) {
  if (!touch || !node || !node->getParent()) return false;
  // Converting through the parent gives the point in the space that isPointInsideNode expects.
  return isPointInsideNode(node->getParent()->convertTouchToNodeSpace(touch), node, size);
}

bool GameHitTests::isTouchInsideNode(engine::Touch* touch, Node* node, float radius, const engine::Size& size) {
  // This also turns away a null touch or node before they are used below.
  if (!isTouchInsideNode(touch, node, size)) return false;
  const Vec2 local = node->convertToNodeSpace(touch->getLocation());
  const engine::Size content = node->getContentSize();
  // The circle is centred on the content and measured in the node's own units, so at scale 2 a
  // radius of 50 reaches 100 points in the parent.
  return local.distance(Vec2(content.width / 2.f, content.height / 2.f)) <= radius;
}

bool GameHitTests::isNodeIntersectOtherNode(Node* a, Node* b, const engine::Size& factorsA,
                                         const engine::Size& factorsB) {
  if (!a || !b) return false;
  // Both rectangles are compared in the space of b's parent, or in the world when b has none.
  // Rectangles that only touch at an edge count as meeting.
  Node* space = b->getParent();
  const Rect ra = getCollideRectInNode(a, space, factorsA);
  const Rect rb = getCollideRectInNode(b, space, factorsB);
  return ra.getMinX() <= rb.getMaxX() && rb.getMinX() <= ra.getMaxX() && ra.getMinY() <= rb.getMaxY() &&
         rb.getMinY() <= ra.getMaxY();
}

bool GameHitTests::isPointInsideCircle(const Vec2& worldPoint, Node* node, float radius) {
  if (!node || radius < 0.f) return false;
  Node* parent = node->getParent();
  const Vec2 p = parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
  // Here the centre is the node's position and the radius is in the parent's units, so the node's
  // own scale does not change the circle.
  return p.distance(node->getPosition()) <= radius;
}

bool GameHitTests::isTouchInsideCircle(engine::Touch* touch, Node* node, float radius) {
  return touch && isPointInsideCircle(touch->getLocation(), node, radius);
}

// ----- nearness -----

bool GameHitTests::isNodeCloseToOtherNode(Node* a, Node* b, float distance) {
  // Works because a hit returns a square, which is at least 0, and a miss returns -1.
  return getNodeCloseToOtherNode(a, b, distance) >= 0.f;
}

// Returns the squared distance, not the distance: positions 3 and 4 apart with a limit of 10 give
// 25. The limit itself is a miss, and lengths are in the units of a's parent.
float GameHitTests::getNodeCloseToOtherNode(Node* a, Node* b, float distance) {
  if (!a || !b || !a->getParent() || !b->getParent()) return -1.f;
  Node* space = a->getParent();
  const Vec2 pa = space->convertToNodeSpace(space->convertToWorldSpace(a->getPosition()));
  const Vec2 pb = space->convertToNodeSpace(b->getParent()->convertToWorldSpace(b->getPosition()));
  const float squared = pa.distanceSquared(pb);
  return squared < distance * distance ? squared : -1.f;
}

bool GameHitTests::isNodeInsideOtherNode(Node* a, Node* b, const engine::Size& factors) {
  if (!a || !b || !a->getParent() || !b->getParent()) return false;
  Node* space = b->getParent();
  // Only a's position is tested, not its extent, so a large node overlapping b with its position
  // outside is not inside.
  const Vec2 p = space->convertToNodeSpace(a->getParent()->convertToWorldSpace(a->getPosition()));
  return getCollideRectInNode(b, space, factors).containsPoint(p);
}

bool GameHitTests::isCollideForRotateRect(Node*, Node*) { return false; }

bool GameHitTests::TouchInNode(Node* node, engine::Touch* touch) {
  if (!node || !touch) return false;
  // The touch is tested in the node's own space against its content size, so a rotated node is hit
  // by its true shape, not by its bounding box.
  const Vec2 p = node->convertTouchToNodeSpace(touch);
  const engine::Size size = node->getContentSize();
  return Rect(0, 0, size.width, size.height).containsPoint(p);
}

// ----- skeletons, shape files, debugging overlays -----

bool GameHitTests::isClickInSkeleton(VoSkeletonAnimation* skeleton, const Vec2& point, const char* slotName) {
  if (!skeleton || !slotName || !skeleton->getSkeleton()) return false;
  const engine::skel::Slot* slot = skeleton->findSlot(slotName);
  // Only a bounding box attachment carries a polygon to click on; this check is also what makes
  // the cast below valid.
  if (!slot || !slot->getAttachment() || slot->getAttachment()->getType() != engine::skel::AttachmentType::BoundingBox) {
    return false;
  }
  // Built anew on each call, so the polygon matches the skeleton's present pose. The point is
  // compared unconverted and has to be in the same coordinates as the polygon.
  engine::skel::SkeletonBounds bounds;
  bounds.update(*skeleton->getSkeleton(), false);
  const std::vector<float>* polygon =
      bounds.getPolygon(static_cast<const engine::skel::BoundingBoxAttachment*>(slot->getAttachment()));
  return polygon && engine::skel::SkeletonBounds::polygonContainsPoint(*polygon, point.x, point.y);
}

void GameHitTests::getPhysicalVec2WithFile(const char* file, std::vector<std::vector<Vec2>>& out) {
  using engine::Value;
  if (!file) return;
  const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(file);
  // Gives null for a key that is absent or of another type, so malformed parts are skipped. The
  // pointer leads into the map, which must outlive it.
  auto member = [](const engine::ValueMap& map, const char* key, Value::Type type) -> const Value* {
    auto it = map.find(key);
    return it != map.end() && it->second.getType() == type ? &it->second : nullptr;
  };
  const Value* bodies = member(root, "bodies", Value::Type::MAP);
  if (!bodies) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "getPhysicalVec2WithFile",
                     (std::string("no bodies in ") + file).c_str());
    return;
  }
  // Polygons of all bodies and fixtures are appended to one flat list; body names are dropped, and
  // what the list already held stays.
  for (const auto& [name, body] : bodies->asValueMap()) {
    if (body.getType() != Value::Type::MAP) continue;
    const Value* fixtures = member(body.asValueMap(), "fixtures", Value::Type::VECTOR);
    if (!fixtures) continue;
    for (const Value& fixture : fixtures->asValueVector()) {
      if (fixture.getType() != Value::Type::MAP) continue;
      const Value* polygons = member(fixture.asValueMap(), "polygons", Value::Type::VECTOR);
      if (!polygons) continue;
      for (const Value& polygon : polygons->asValueVector()) {
        if (polygon.getType() != Value::Type::VECTOR) continue;
        std::vector<Vec2> points;
        for (const Value& point : polygon.asValueVector()) {
          float x = 0.f;
          float y = 0.f;
          VoUtils::parsePositionString(point.asString(), x, y);
          points.emplace_back(x, y);
        }
        out.push_back(std::move(points));
      }
    }
  }
}

void GameHitTests::createLayerColor(Node* node, Node* space, const engine::Size& factors) {
  if (!node) return;
  if (!space) space = node->getParent();
  if (!space) return;
  // The tag comes from the space, not the node: a space tagged 7 gives 100007. Nodes in one space
  // therefore share an overlay, and a call for another node moves it.
  const int tag = space->getTag() + 100000;
  auto* overlay = dynamic_cast<engine::LayerColor*>(space->getChildByTag(tag));
  if (!overlay) {
    // Each channel is either 0 or 255, so the overlay takes one of eight colours, chosen when it
    // is created and kept afterwards.
    auto channel = [] { return static_cast<uint8_t>(VoUtils::randomInt(2) == 1 ? 255 : 0); };
    const uint8_t r = channel();
    const uint8_t g = channel();
    const uint8_t b = channel();
    overlay = engine::LayerColor::create(engine::Color4B(r, g, b, 50));
    space->addChild(overlay, ZOrder::kPopup, tag);
  }
  // Measured on each call, so calling again after the node moves brings the overlay up to date.
  // The space passed is the overlay's parent, so origin and size fit without conversion.
  const Rect rect = getCollideRectInNode(node, space, factors);
  overlay->setContentSize(rect.size);
  overlay->setPosition(rect.origin);
}
