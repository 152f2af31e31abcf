/*
 * Builds a test room with a target picture, an item picker, a physics world, a cloned label and
 * two chefs. Touching a picker item drops a sprite with a physics body into the middle, and
 * dragging the item over the target gives the target that item's picture. The three touch handlers
 * share hit_, which carries the overlap from the move to the end of the touch. Each piece that
 * fails to build is left out, and the code using it checks for null.
 */
#include "scenes/records/P100.h"

#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ScrollLayer.h"
#include "gameplay/SimpleBox2d.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/Chef.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P100> s_loader(GAME_TEST);

// Measured from the right edge and half the height: a visible size of 960 by 640 puts the picker
// at (1260, 20), beyond the right edge until it is shown.
const engine::Vec2 kPickerOffset(300.f, -300.f);
constexpr float kPickerShowOffset = 65.f;
const engine::Vec2 kLabelCopyPosition(400.f, 400.f);
const engine::Vec2 kChefOffset(100.f, 100.f);
constexpr float kChefScale = 0.4f;
constexpr const char* kCommonLayout = "game/json/common.json";
constexpr int kStaticBody = 0;

// The middle of the visible area.
engine::Vec2 visibleCentre() {
  // The origin is added because the visible area need not start at (0, 0).
  const engine::Vec2 origin = Common::getVisibleOrigin();
  const engine::Size size = Common::getVisibleSize();
  return engine::Vec2(origin.x + size.width / 2.f, origin.y + size.height / 2.f);
}

}  // namespace

void P100::asyncLoadSceneResource() {}

// The world is held by a raw pointer that the scene owns, so it is deleted here.
P100::~P100() { delete world_; }

void P100::draw(engine::Renderer* renderer, const engine::Mat4&, uint32_t) {
  if (world_) world_->draw(renderer, this);
}

// The world advances only through this call, which addWorld requests with scheduleUpdate.
void P100::update(float dt) {
  PBase::update(dt);
  if (world_) world_->update(dt);
}

bool P100::init() {
  if (!PBase::init()) {
    return false;
  }
  // The room is built in code, so the file name is ignored and null is fine.
  initSceneJson(nullptr);
  return true;
}

// The target has to come before the world, because addWorld gives it a body only if it already
// exists.
void P100::initSceneJson(const char*) {
  const engine::Vec2 centre = visibleCentre();
  addTarget(centre);
  addPicker();
  addWorld();
  addCommonLayout(centre);
  engine::log("test");
  addChefs(centre);
}

void P100::addTarget(const engine::Vec2& centre) {
  target_ = VoSprite::create(kTargetPicture, true);
  if (!target_) {
    engine::log("P100: no target picture \"%s\"; nothing takes a dropped item", kTargetPicture);
    return;
  }
  target_->setPosition(centre);
  addChild(target_);
}

// The callbacks are set before the picker is shown, so no touch on a visible item goes unhandled.
// They capture this, and the picker is a child of the scene.
void P100::addPicker() {
  picker_ = ScrollLayer::create("test", SCROLL_DRAG_LEFT, kPickerItems, true, true);
  if (!picker_) {
    engine::log("P100: the picker \"test\" could not be built; the room has no items");
    return;
  }
  picker_->setScrollItemTouchBeginCallBack(
      [this](engine::Node* item, VoTouchEvent* event) { return onItemTouchBegin(item, event); });
  picker_->setScrollItemTouchMoveCallBack(
      [this](engine::Node* item, VoTouchEvent* event) { return onItemTouchMove(item, event); });
  picker_->setScrollItemTouchEndCallBack([this](engine::Node* item, VoTouchEvent* event) { onItemTouchEnd(item, event); });
  picker_->initItemSelectFromIndex(0);
  const engine::Size size = Common::getVisibleSize();
  picker_->setPosition(size.width + kPickerOffset.x, size.height * 0.5f + kPickerOffset.y);
  addChild(picker_);
  picker_->show(0.f, kPickerShowOffset);
}

void P100::addWorld() {
  world_ = SimpleBox2d::creatSimpleBox2d(engine::Rect::ZERO, false, 0.f);
  // Without a target the world still exists and takes the sprites dropped later.
  if (world_ && target_) world_->addBoxBody(target_, 0.f);
  scheduleUpdate();
}

void P100::addCommonLayout(const engine::Vec2& centre) {
  commonLayout_ = VoLayerJson::create(kCommonLayout);
  if (!commonLayout_) {
    engine::log("P100: no layout \"%s\"; no label is shown", kCommonLayout);
    return;
  }
  addChild(commonLayout_);
  engine::Label* perfect = commonLayout_->getSubLabel("perfect");
  if (!perfect) {
    engine::log("P100: \"%s\" has no label \"perfect\"; no label is cloned", kCommonLayout);
    return;
  }
  // A label's position is relative to its parent, so the screen centre is converted into the
  // layout's space first.
  perfect->setPosition(commonLayout_->convertToNodeSpace(centre));
  if (engine::Label* copy = GameUtils::cloneTTFLabel(perfect, "perfect", true, engine::Color3B::WHITE, 2)) {
    copy->setPosition(kLabelCopyPosition);
    commonLayout_->addChild(copy, ZOrder::P100::kLabelCopy);
  }
}

// The chefs stand diagonally around the centre: for (480, 320) the boy is at (380, 220) and the
// girl at (580, 420). Either one can fail without affecting the other.
void P100::addChefs(const engine::Vec2& centre) {
  if (Chef* boy = Chef::create(Model::kBoyChef)) {
    boy->setPosition(centre - kChefOffset);
    boy->setScale(kChefScale);
    addChild(boy);
  }
  if (Chef* girl = Chef::create(Model::kGirlChef)) {
    girl->setPosition(centre + kChefOffset);
    girl->setScale(kChefScale);
    addChild(girl);
  }
}

// Adds a new sprite with the touched item's icon and gives it a body of random shape. An item
// without an icon adds nothing, but the touch is still accepted so that it can be dragged.
bool P100::onItemTouchBegin(engine::Node* item, VoTouchEvent*) {
  auto* scrollItem = dynamic_cast<ScrollItem*>(item);
  VoSprite* icon = scrollItem ? scrollItem->getItemIconSprite() : nullptr;
  VoSprite* sprite = icon ? VoSprite::create(icon->getSpriteFileName(), true) : nullptr;
  if (sprite) {
    sprite->setPosition(visibleCentre());
    sprite->setMoveAble(true);
    addChild(sprite);
    if (world_) {
      // Two separate draws: a box one time in three, else a circle one time in three, else the shape.
      if (VoUtils::randomInt(3) == 2) {
        world_->addBoxBody(sprite, 0.f);
      } else if (VoUtils::randomInt(3) == 1) {
        world_->addCircleBody(sprite, 0.f, engine::Vec2::ZERO);
      } else {
        world_->addBodyByPlist(sprite, kStaticBody, kShapeFile, kShapeName, 0.f);
      }
    }
  }
  // Cleared at each start so that an overlap from an earlier touch cannot count for this one.
  hit_ = false;
  return true;
}

// One overlap is enough: hit_ stays set for the rest of the touch, even if the item is moved off
// the target before release.
bool P100::onItemTouchMove(engine::Node* item, VoTouchEvent*) {
  auto* scrollItem = dynamic_cast<ScrollItem*>(item);
  VoSprite* moving = scrollItem ? scrollItem->getMovingSprite() : nullptr;
  if (moving && target_ &&
      GameUtils::isNodeIntersectOtherNode(moving, target_, engine::Size(1.f, 1.f), engine::Size(1.f, 1.f))) {
    scrollItem->setMovingCollide(true);
    hit_ = true;
  }
  return true;
}

// Acts only after an overlap during this touch. The picture is taken from the moving sprite, so
// without one the target keeps what it shows.
void P100::onItemTouchEnd(engine::Node* item, VoTouchEvent*) {
  if (!hit_) return;
  hit_ = false;
  auto* scrollItem = dynamic_cast<ScrollItem*>(item);
  VoSprite* moving = scrollItem ? scrollItem->getMovingSprite() : nullptr;
  if (moving && target_) target_->loadSpriteTexture(moving->getSpriteFileName(), false, true);
}
