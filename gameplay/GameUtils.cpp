#include "gameplay/GameUtils.h"

#include <cmath>
#include <memory>

#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Mat4.h"
#include "engine/base/RefPtr.h"
#include "engine/base/SaturatingNumbers.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonBounds.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/Interaction.h"
#include "gameplay/UnionData.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/SoundTemplate.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

constexpr const char* kSlideSound = "Common:itemIn";
constexpr float kSlideSoundDelay = 0.3f;
constexpr int kOpaqueAlpha = 50;
constexpr const char* kZoomSound = "P007:001";
constexpr float kZoomDuration = 0.5f;

void playKey(const char* key, float delay) {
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

KeptAnchor* keptAnchorOf(Node* node, VoBase* vo) {
  auto* kept = dynamic_cast<KeptAnchor*>(vo->getUserRef());
  return kept && node->getUserData() == kept->value.get() ? kept : nullptr;
}

// The rectangle's four corners carried by the transform, as their bounding box.
Rect boundsOf(const Rect& r, const engine::Mat4& transform) {
  const Vec2 corners[4] = {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()),
                           Vec2(r.getMinX(), r.getMaxY()), Vec2(r.getMaxX(), r.getMaxY())};
  float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = transform.transformPoint(corners[i]);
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
  if (kind == 1 || kind == 2 || kind == 3) return VoBase::convertToVoBase(node)->getContentRectInWorld();
  Node* parent = node->getParent();
  const Rect box = node->getBoundingBox();
  return parent ? parent->getNodeToWorldAffineTransform().applyRect(box) : box;
}

void shrink(Rect& r, const engine::Size& factors) {
  r.origin.x += r.size.width * (1.f - factors.width) / 2.f;
  r.origin.y += r.size.height * (1.f - factors.height) / 2.f;
  r.size.width *= factors.width;
  r.size.height *= factors.height;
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
  node->runAction(Sequence::create(DelayTime::create(delay), slideSound(), eased, Interaction::orEmpty(end)));
}

}  // namespace

// ----- placement -----

void GameUtils::layerChange(Node* node, Node* newParent, float delay) {
  if (!node || !newParent) return;
  if (delay != 0.f) {
    // The new parent is held until the move, so that a parent gone meanwhile is never used.
    engine::RefPtr<Node> parentHeld(newParent);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(std::max(delay, 0.f)),
                                             engine::CallFunc::create([node, parentHeld] {
                                               layerChange(node, parentHeld.get(), 0.f);
                                             })));
    return;
  }
  Node* parent = node->getParent();
  // Held while it has no parent between the two.
  const engine::RefPtr<Node> held(node);
  const Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
  const int z = node->getLocalZOrder();
  const std::string name = node->getName();
  if (parent) node->removeFromParentAndCleanup(false);
  node->setPosition(newParent->convertToNodeSpace(world));
  newParent->addChild(node, z, name);
}

void GameUtils::GetRotatePos(const Vec2& p, const Vec2& c, float degrees, Vec2& out) {
  const float a = degrees * static_cast<float>(M_PI) / 180.f;
  const float dx = p.x - c.x;
  const float dy = p.y - c.y;
  out.x = c.x + dx * std::cos(a) - dy * std::sin(a);
  out.y = c.y + dx * std::sin(a) + dy * std::cos(a);
}

// ----- hit tests -----

Rect GameUtils::getCollideRectInNode(Node* node, Node* space, const engine::Size& factors) {
  if (!node) return Rect::ZERO;
  Rect r = collideRectInWorld(node);
  // The whole rectangle is carried into the space: its origin alone, with world-unit sides,
  // would misjudge overlaps under a scaled parent.
  if (space) r = boundsOf(r, space->getWorldToNodeTransform());
  shrink(r, factors);
  return r;
}

bool GameUtils::isPointInsideNode(const Vec2& point, Node* node, const engine::Size&) {
  if (!node) return false;
  const Rect box = node->getBoundingBox();
  return point.x >= box.getMinX() && point.x <= box.getMaxX() && point.y >= box.getMinY() &&
         point.y <= box.getMaxY();
}

bool GameUtils::isTouchInsideNode(engine::Touch* touch, Node* node, const engine::Size& size) {
  if (!touch || !node || !node->getParent()) return false;
  return isPointInsideNode(node->getParent()->convertTouchToNodeSpace(touch), node, size);
}

bool GameUtils::isTouchInsideNode(engine::Touch* touch, Node* node, float radius, const engine::Size& size) {
  if (!isTouchInsideNode(touch, node, size)) return false;
  const Vec2 local = node->convertToNodeSpace(touch->getLocation());
  const engine::Size content = node->getContentSize();
  return local.distance(Vec2(content.width / 2.f, content.height / 2.f)) <= radius;
}

bool GameUtils::isNodeIntersectOtherNode(Node* a, Node* b, const engine::Size& factorsA,
                                         const engine::Size& factorsB) {
  if (!a || !b) return false;
  Node* space = b->getParent();
  const Rect ra = getCollideRectInNode(a, space, factorsA);
  const Rect rb = getCollideRectInNode(b, space, factorsB);
  return ra.getMinX() <= rb.getMaxX() && rb.getMinX() <= ra.getMaxX() && ra.getMinY() <= rb.getMaxY() &&
         rb.getMinY() <= ra.getMaxY();
}

bool GameUtils::isPointInsideCircle(const Vec2& worldPoint, Node* node, float radius) {
  if (!node || radius < 0.f) return false;
  Node* parent = node->getParent();
  const Vec2 p = parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
  return p.distance(node->getPosition()) <= radius;
}

bool GameUtils::isTouchInsideCircle(engine::Touch* touch, Node* node, float radius) {
  return touch && isPointInsideCircle(touch->getLocation(), node, radius);
}

// ----- pixel tests -----

int GameUtils::isTransparentPoint(engine::Image* image, const Vec2& pixel, int threshold) {
  if (!image || !image->getData()) return -1;
  const int w = image->getWidth();
  const int h = image->getHeight();
  // Written so that a point that is no number is outside too.
  if (!(pixel.x >= 0.f && pixel.y >= 0.f && pixel.x < static_cast<float>(w) && pixel.y < static_cast<float>(h))) {
    return -1;
  }
  const int x = static_cast<int>(pixel.x);
  const int row = h - static_cast<int>(pixel.y) - 1;
  const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3;
  if (at >= image->getDataLen()) return -1;
  return image->getData()[at] <= threshold ? 1 : 0;
}

namespace {

// The whole pixels of a node's box for a picture of it; false, with a log line, when the box is
// not finite or beyond the largest texture (a document may scale a node to anything).
bool pictureSizeOf(Node* node, int& width, int& height) {
  const engine::Size size = node->getBoundingBox().size;
  width = engine::pixelCount(size.width);
  height = engine::pixelCount(size.height);
  if (engine::Texture2D::fitsTexture(width, height)) return true;
  engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: node \"%s\" of %g x %g makes no picture",
                   "createImageFromNode", node->getName().c_str(), static_cast<double>(size.width),
                   static_cast<double>(size.height));
  return false;
}

}  // namespace

engine::Image* GameUtils::createImageFromNode(Node* node, const Vec2& scale) {
  if (!node) return nullptr;
  int width = 0;
  int height = 0;
  if (!pictureSizeOf(node, width, height)) return nullptr;
  const float sx = node->getScaleX();
  const float sy = node->getScaleY();
  const Vec2 position = node->getPosition();
  const Vec2 anchor = node->getAnchorPoint();
  node->setScaleX(scale.x);
  node->setScaleY(scale.y);
  node->setPosition(Vec2::ZERO);
  node->setAnchorPoint(Vec2::ZERO);
  engine::RenderTexture* target = engine::RenderTexture::create(width, height);
  engine::Image* image = nullptr;
  if (target) {
    target->setAnchorPoint(Vec2::ZERO);
    target->setIgnoreAnchorPointForPosition(true);
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    node->visit(engine::Renderer::getInstance(), engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
    target->end();
    engine::Renderer::getInstance()->render();
    image = target->newImage(true);
  } else {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "createImageFromNode",
                     "nothing to draw into");
  }
  node->setScaleX(sx);
  node->setScaleY(sy);
  node->setPosition(position);
  node->setAnchorPoint(anchor);
  return image;
}

bool GameUtils::isOpacityPoint(Node* node, const Vec2& pixel, const Vec2& scale, bool visibleAfter) {
  if (!node) return false;
  node->setVisible(true);
  const auto image = engine::RefPtr<engine::Image>::adopt(createImageFromNode(node, scale));
  node->setVisible(visibleAfter);
  return isTransparentPoint(image, pixel, kOpaqueAlpha) == 0;
}

void GameUtils::initBubble(Node* node, int columns, int rows, std::vector<int>& cells, bool visibleAfter) {
  cells.clear();
  if (!node || columns <= 0 || rows <= 0) return;
  int width = 0;
  int height = 0;
  // A node that makes no picture has no grid, as a missing one.
  if (!pictureSizeOf(node, width, height)) return;
  node->setVisible(true);
  node->setOpacity(255);
  const engine::Size box = node->getBoundingBox().size;
  const float cellW = box.width / static_cast<float>(columns);
  const float cellH = box.height / static_cast<float>(rows);
  const auto image =
      engine::RefPtr<engine::Image>::adopt(createImageFromNode(node, Vec2(node->getScaleX(), node->getScaleY())));
  for (int i = 0; i < columns * rows; ++i) {
    const int column = i % columns;
    const int row = i / columns;
    const Vec2 centre((static_cast<float>(column) + 0.5f) * cellW, (static_cast<float>(row) + 0.5f) * cellH);
    cells.push_back(isTransparentPoint(image, centre, kOpaqueAlpha) == 1 ? -1 : 0);
  }
  node->setVisible(visibleAfter);
}

// ----- side panels -----

void GameUtils::moveInSlaverLayer(Node* node, const Vec2& target, float delay, float duration,
                                  engine::CallFunc* end) {
  slide(node, target, delay, duration, end, true);
}

void GameUtils::moveOutSlaverLayer(Node* node, const Vec2& target, float delay, float duration,
                                   engine::CallFunc* end) {
  slide(node, target, delay, duration, end, false);
}

// ----- nearness -----

bool GameUtils::isNodeCloseToOtherNode(Node* a, Node* b, float distance) {
  return getNodeCloseToOtherNode(a, b, distance) >= 0.f;
}

float GameUtils::getNodeCloseToOtherNode(Node* a, Node* b, float distance) {
  if (!a || !b || !a->getParent() || !b->getParent()) return -1.f;
  Node* space = a->getParent();
  const Vec2 pa = space->convertToNodeSpace(space->convertToWorldSpace(a->getPosition()));
  const Vec2 pb = space->convertToNodeSpace(b->getParent()->convertToWorldSpace(b->getPosition()));
  const float squared = pa.distanceSquared(pb);
  return squared < distance * distance ? squared : -1.f;
}

bool GameUtils::isNodeInsideOtherNode(Node* a, Node* b, const engine::Size& factors) {
  if (!a || !b || !a->getParent() || !b->getParent()) return false;
  Node* space = b->getParent();
  const Vec2 p = space->convertToNodeSpace(a->getParent()->convertToWorldSpace(a->getPosition()));
  return getCollideRectInNode(b, space, factors).containsPoint(p);
}

bool GameUtils::isCollideForRotateRect(Node*, Node*) { return false; }

bool GameUtils::TouchInNode(Node* node, engine::Touch* touch) {
  if (!node || !touch) return false;
  const Vec2 p = node->convertTouchToNodeSpace(touch);
  const engine::Size size = node->getContentSize();
  return Rect(0, 0, size.width, size.height).containsPoint(p);
}

// ----- boards, selections, debugging overlays -----

void GameUtils::changeBoardKind(Node* node, const Vec2& in, const Vec2& out, engine::CallFunc* between,
                                engine::CallFunc* end) {
  using namespace engine;
  if (!node) return;
  node->runAction(Sequence::create(slideSound(), EaseBackIn::create(MoveTo::create(0.5f, out)),
                                   Interaction::orEmpty(between), DelayTime::create(0.5f), slideSound(),
                                   EaseBackOut::create(MoveTo::create(0.5f, in)), Interaction::orEmpty(end)));
}

void GameUtils::moveOutSelectItem(int index, const std::vector<VoSprite*>& sprites) {
  using namespace engine;
  for (VoSprite* sprite : sprites) {
    if (!sprite) continue;
    sprite->stopAllActions();
    sprite->runAction(MoveTo::create(0.3f, sprite->getSavedPosition()));
  }
  if (index < 0 || static_cast<size_t>(index) >= sprites.size() || !sprites[static_cast<size_t>(index)]) return;
  VoSprite* chosen = sprites[static_cast<size_t>(index)];
  chosen->stopAllActions();
  chosen->runAction(EaseQuadraticActionOut::create(MoveTo::create(0.3f, chosen->getSavedPosition() + Vec2(50, 0))));
}

void GameUtils::createLayerColor(Node* node, Node* space, const engine::Size& factors) {
  if (!node) return;
  if (!space) space = node->getParent();
  if (!space) return;
  const int tag = space->getTag() + 100000;
  auto* overlay = dynamic_cast<engine::LayerColor*>(space->getChildByTag(tag));
  if (!overlay) {
    auto channel = [] { return static_cast<uint8_t>(VoUtils::randomInt(2) == 1 ? 255 : 0); };
    const uint8_t r = channel();
    const uint8_t g = channel();
    const uint8_t b = channel();
    overlay = engine::LayerColor::create(engine::Color4B(r, g, b, 50));
    space->addChild(overlay, ZOrder::kPopup, tag);
  }
  const Rect rect = getCollideRectInNode(node, space, factors);
  overlay->setContentSize(rect.size);
  overlay->setPosition(rect.origin);
}

std::vector<std::vector<engine::FiniteTimeAction*>> GameUtils::readBezierAction(Node*, const char* file,
                                                                               float duration, bool closed) {
  if (!file) return {};
  return VoUtils::readBezierActionPlist(file, duration, closed);
}

void GameUtils::getPhysicalVec2WithFile(const char* file, std::vector<std::vector<Vec2>>& out) {
  using engine::Value;
  if (!file) return;
  const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(file);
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

// ----- zooms, skeleton hits, collide widths -----

void GameUtils::nodeZoomIn(Node* node, Node* target, engine::CallFunc* end, const Vec2& factors, bool eased) {
  if (!node || !target || VoBase::nodeVoInstanceType(node) == 0) return;
  VoBase* vo = VoBase::convertToVoBase(node);
  playKey(kZoomSound, 0.f);
  vo->saveCurrentProperties();
  // A zoom in again replaces (and frees) the kept anchor: the saved position now matches the
  // anchor the node has at this moment.
  const auto kept = engine::RefPtr<KeptAnchor>::adopt(new KeptAnchor(node->getAnchorPoint()));
  node->setUserData(kept->value.get());
  vo->setUserRef(kept);
  const engine::Size size = node->getContentSize();
  Node* targetSpace = target->getParent();
  const Vec2 world = targetSpace ? targetSpace->convertToWorldSpace(target->getPosition()) : target->getPosition();
  const Vec2 inside = node->convertToNodeSpace(world);
  if (size.width > 0.f && size.height > 0.f) {
    const Vec2 before = node->convertToWorldSpace(inside);
    node->setAnchorPoint(Vec2(inside.x / size.width, inside.y / size.height));
    // Measured rather than derived, so that nodes that ignore their anchor for placement stay too.
    const Vec2 after = node->convertToWorldSpace(inside);
    Node* parent = node->getParent();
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
  node->stopAllActions();
  auto putBack = engine::CallFunc::create([node, vo] {
    Vec2 anchor(0.5f, 0.5f);
    if (KeptAnchor* kept = keptAnchorOf(node, vo)) {
      if (kept->value->isVec2()) anchor = kept->value->getVec2();
      node->setUserData(nullptr);
      vo->setUserRef(nullptr);
    }
    node->setAnchorPoint(anchor);
    node->setPosition(vo->getSavedPosition());
  });
  auto* sequence = engine::Sequence::create(scaleOver(vo->getSavedScaleX(), vo->getSavedScaleY(), eased), putBack,
                                            Interaction::orEmpty(end));
  sequence->setTag(kZoomOutTag);
  node->runAction(sequence);
}

bool GameUtils::isClickInSkeleton(VoSkeletonAnimation* skeleton, const Vec2& point, const char* slotName) {
  if (!skeleton || !slotName || !skeleton->getSkeleton()) return false;
  const engine::skel::Slot* slot = skeleton->findSlot(slotName);
  if (!slot || !slot->getAttachment() || slot->getAttachment()->getType() != engine::skel::AttachmentType::BoundingBox) {
    return false;
  }
  engine::skel::SkeletonBounds bounds;
  bounds.update(*skeleton->getSkeleton(), false);
  const std::vector<float>* polygon =
      bounds.getPolygon(static_cast<const engine::skel::BoundingBoxAttachment*>(slot->getAttachment()));
  return polygon && engine::skel::SkeletonBounds::polygonContainsPoint(*polygon, point.x, point.y);
}

int GameUtils::getCollideWidth(engine::RenderTexture* texture, engine::Sprite* sprite, int& offset) {
  offset = -1;
  if (!texture || !sprite) return 0;
  const auto image = engine::RefPtr<engine::Image>::adopt(texture->newImage(true));
  if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) return 0;
  Node* parent = sprite->getParent();
  const Rect box = parent ? parent->getNodeToWorldAffineTransform().applyRect(sprite->getBoundingBox())
                          : sprite->getBoundingBox();
  const int width = image->getWidth();
  const int from = std::max(0, engine::pixelCount(std::floor(box.getMinX())));
  const int to = std::min(width, engine::pixelCount(std::ceil(box.getMaxX())));
  const size_t row = static_cast<size_t>(image->getHeight() / 2);
  int count = 0;
  for (int x = from; x < to; ++x) {
    const size_t at = (row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3;
    if (at >= image->getDataLen()) break;
    if (image->getData()[at] <= kOpaqueAlpha) continue;
    if (offset < 0) offset = x - from;
    ++count;
  }
  return count;
}
