/*
 * Carries a finished dish from the scene that made it to the result scene and the restaurant, and
 * shows it being eaten. Serving scales the dish and prepares it by kind: some are put in an
 * inverted clipping node, others have a picture of their emptied state saved for the seat. Each
 * bite then follows the same kinds: it cuts a hole, hides one piece, plays the drink backwards or
 * lowers the soup. The dish holds a reference to itself from creation until it is released, so
 * serving and eating must come before that.
 */
#include "shell/Food.h"

#include <new>

#include "document/SceneLookup.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/Animation.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

using engine::Node;

namespace {

constexpr int kTypeCount = 10;

// Each kind's size on a restaurant table, by type minus one.
const std::pair<float, float> kRestaurantScales[kTypeCount] = {
    {0.30f, 0.20f}, {0.31f, 0.26f}, {0.31f, 0.26f}, {0.30f, 0.25f}, {0.36f, 0.36f},
    {0.28f, 0.20f}, {0.31f, 0.26f}, {0.29f, 0.26f}, {0.25f, 0.25f}, {0.26f, 0.26f},
};
constexpr int kEatCounts[kTypeCount] = {5, 4, 5, 5, 1, 5, 5, 4, 4, 5};
constexpr int kSnailCount = 4;
constexpr float kPieceAtMouthSeconds = 2.f;

bool knownType(FoodType type) { return type >= 1 && type <= kTypeCount; }

// The bite-mark picture k (1 to 4).
std::string bitePicture(int k) { return NumberedText::of("game/p051_scene/food_small/food%02d.png", k); }

// The platform's temporary folder with a separator after it, whatever the platform returns.
std::string temporaryFolder() {
  std::string folder = VoUtils::getTemporaryFolderPath();
  // Callers append a file name directly, so a missing separator would merge it with the folder's
  // name. An empty folder stays empty instead of becoming the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

Food* Food::create(Node* node, FoodType type) {
  if (!node) {
    engine::logPrint(engine::LogPriority::WARN, "Food", "no dish node for a dish of type %d", static_cast<int>(type));
    return nullptr;
  }
  auto* food = new (std::nothrow) Food();
  if (!food) return nullptr;
  food->node_ = node;
  food->type_ = type;
  // Its own reference: the dish outlives the scene that made it until the restaurant lets go.
  food->retain();
  food->autorelease();
  return food;
}

std::pair<float, float> Food::restaurantScale(FoodType type) {
  // The tables are indexed from 0 and the types from 1, so type 5 reads entry 4, which is 0.36 by
  // 0.36. An unknown type keeps its size.
  return knownType(type) ? kRestaurantScales[type - 1] : std::pair<float, float>(1.f, 1.f);
}

int Food::eatCount(FoodType type) { return knownType(type) ? kEatCounts[type - 1] : 1; }

bool Food::needClipping() const {
  switch (type_) {
    case FOOD_SALAD:
    case FOOD_STEAK:
    case FOOD_COD:
    case FOOD_CHICKEN:
    case FOOD_PASTRY:
    case FOOD_GOOSE_LIVER:
    case FOOD_TART:
      return true;
    default:
      return false;
  }
}

std::pair<float, float> Food::needSetScalePlate() const {
  if (type_ == FOOD_TART) return {1.0f, 0.6f};
  if (type_ == FOOD_ONION_SOUP) return {0.9f, 0.7f};
  return {-100.f, -100.f};
}

int Food::getEatIndex() const {
  if (type_ == FOOD_DRINK) return 2;
  if (type_ == FOOD_ONION_SOUP) return 3;
  return 1;
}

int Food::getEatCount() const { return eatCount(type_); }

// The marker's scale replaces the dish's own, unlike in the restaurant, where factors multiply it.
// Without a marker the dish is returned unscaled.
Node* Food::getP021Food(Node* marker) {
  if (node_ && marker) {
    node_->setScaleX(marker->getScaleX());
    node_->setScaleY(marker->getScaleY());
  }
  return node_;
}

Node* Food::getP051Food(int seat) {
  if (!node_) return nullptr;
  const std::pair<float, float> factor = restaurantScale(type_);
  // The factor multiplies the present scale, so serve a dish once: a factor of 0.30 takes 1.0 to
  // 0.30, and a second call would take it to 0.09.
  node_->setScaleX(node_->getScaleX() * factor.first);
  node_->setScaleY(node_->getScaleY() * factor.second);

  if (needClipping()) {
    // The stencil starts as an empty node, and being inverted it hides nothing at first. Each bite
    // mark added to it later cuts its shape out of the dish.
    engine::ClippingNode* clipping = engine::ClippingNode::create(Node::create());
    if (!clipping) return node_;
    clipping->setInverted(true);
    clipping->setAlphaThreshold(0.f);
    // The bite marks are placed around 0,0 of the stencil, so the dish has to sit at the clipping
    // node's origin to lie under them.
    node_->setPosition(0.f, 0.f);
    if (node_->getParent()) node_->removeFromParentAndCleanup(false);
    clipping->addChild(node_);
    clipping_ = clipping;
    // The caller must place this node and not the dish inside it. These dishes return before the
    // seat's entry is touched, since their eaten state is drawn by the stencil and not by a
    // picture.
    return clipping;
  }

  std::string picture = kNoPicture;
  if (needOneByOne()) {
    // The pieces are hidden only for the capture, so the picture shows the empty plate, and are
    // shown again for the meal.
    setOneByOneVisible(false);
    const engine::Size size = node_->getContentSize();
    picture = savePicture(0.f, 0.f, size.width * node_->getScaleX(), size.height * node_->getScaleY(), "eating", seat);
    setOneByOneVisible(true);
  } else if (needDrink()) {
    setDrinkVisible(false);
    const engine::Size size = node_->getContentSize();
    const engine::Vec2 worldScale = VoUtils::getNodeToWorldScale(node_);
    const float width = size.width * worldScale.x;
    const float height = size.height * worldScale.y;
    // The rectangle is centred on the dish's origin: a world width of 200 starts at x -100.
    picture = savePicture(-width / 2.f, -height / 2.f, width, height, "drink", seat);
    setDrinkVisible(true);
  } else if (needDrop()) {
    picture = kOnionSoupPicture;
  }

  GameSaveData* data = GameSaveData::getInstance();
  // This is a copy of the list, so the changed entry counts only once the list is set again.
  GameSaveData::StringList ate = data->getAteFoods();
  if (seat >= 0 && seat < static_cast<int>(ate.size())) {
    ate[seat] = picture;
    data->setAteFoods(ate);
  } else {
    engine::logPrint(engine::LogPriority::WARN, "Food", "no seat %d to store the served dish's picture", seat);
  }
  return node_;
}

std::string Food::savePicture(float x, float y, float width, float height, const std::string& stem, int seat) {
  // A failed capture ends here, as saving the last screenshot would then store a different
  // picture.
  if (!VoUtils::captureScreen(node_, engine::Rect(x, y, width, height), false)) return kNoPicture;
  const std::string path = temporaryFolder() + stem + NumberedText::of("_%02d.png", seat);
  // The restaurant shows the picture only when it was written; "have" makes it show the dish.
  return VoUtils::saveLastScreenShot(path, false, true) ? path : kNoPicture;
}

// The stored pointer is only compared, not read through, so the test works even after the clipping
// node is gone.
engine::ClippingNode* Food::servedClipping() const {
  // The dish leaves a clipping node that dies (or lets it go), so a parent that is still the
  // clipping node is what keeps the link good.
  return clipping_ && node_ && node_->getParent() == clipping_ ? clipping_ : nullptr;
}

// The eater must not be null. A piece left from the last bite is unbound from the bone before it
// is removed, so the skeleton does not keep a binding to a removed node.
void Food::bitePiece(VoSkeletonAnimation* eater, const std::string& picture) {
  if (Node* old = eater->getChildByName("foodGua")) {
    eater->removeBindNode(old);
    old->removeFromParentAndCleanup(true);
  }
  VoSprite* piece = VoSprite::create(picture, true);
  if (!piece) return;
  eater->addChild(piece, ZOrder::kAboveSiblings);
  piece->setName("foodGua");
  eater->bindNodeToBone(piece, "food", engine::Vec2::ZERO, false, 0.f, false, 1.f);
  // Unbinding comes before removal because the piece finds its eater through its parent, which it
  // loses once it is removed.
  piece->runAction(engine::Sequence::create(
      engine::DelayTime::create(kPieceAtMouthSeconds), engine::CallFuncN::create([](Node* node) {
        // The eater at the time of the call: the piece may have outlived the one it had.
        if (auto* holder = dynamic_cast<VoSkeletonAnimation*>(node->getParent())) holder->removeBindNode(node);
      }),
      engine::RemoveSelf::create(true)));
}

// The bite number, counted from 1, picks the piece to hide and tells when the soup is finished;
// clipped dishes and drinks ignore it. The eater may be null, in which case no piece is shown at
// its mouth.
void Food::eatFood(int bite, VoSkeletonAnimation* eater) {
  if (!node_) return;
  if (needClipping()) {
    engine::ClippingNode* clipping = servedClipping();
    if (!clipping || !clipping->getStencil()) return;
    const std::string picture = bitePicture(VoUtils::randomInt(4) + 1);
    VoSprite* mark = VoSprite::create(picture, true);
    // The eater gets the same picture that is cut from the dish, so the piece matches the hole.
    if (eater) bitePiece(eater, picture);
    if (!mark) return;
    const float width = node_->getContentSize().width * node_->getScaleX();
    const float height = node_->getContentSize().height * node_->getScaleY();
    const double r1 = engine::Random::randUnit();
    const double r2 = engine::Random::randUnit();
    // The random units spread the mark over the scaled dish: for a width of 120, 0.25 gives x -30,
    // within -60 to 60.
    mark->setPosition(static_cast<float>(width * r1 - width / 2.f), static_cast<float>(height * r2 - height / 2.f));
    clipping->getStencil()->addChild(mark);
  } else if (needOneByOne()) {
    Node* plate = node_->getChildByName("plate");
    Node* piece = plate ? plate->getChildByName(NumberedText::of("snail%02d_back", bite)) : nullptr;
    if (!piece) return;
    piece->setVisible(false);
    if (eater) bitePiece(eater, bitePicture(VoUtils::randomInt(4) + 1));
  } else if (needDrink()) {
    const SceneLookup find("Food", nullptr);
    auto* milkshake = find.childAs<VoSkeletonAnimation>(node_, "ani_milkshake");
    // The sequence runs on the milkshake, which therefore lives as long as its callbacks, but the
    // cup is a separate node and needs a reference of its own.
    engine::RefPtr<VoSkeletonAnimation> cup = find.childAs<VoSkeletonAnimation>(node_, "cup");
    if (!milkshake || !cup) return;
    auto duration = [milkshake](const char* name) {
      const engine::skel::Animation* animation = milkshake->getAnimation(name);
      return animation ? animation->getDuration() : 0.f;
    };
    const float t3 = duration("aniPut03");
    const float t2 = duration("aniPut02");
    const float t1 = duration("aniPut01");
    milkshake->playAnimationReverse("aniPut03", false);
    // The filling is undone last step first, each part waiting for the one before. With lengths of
    // 1, 0.5 and 0.5 seconds, "aniPut02" starts at 1, "aniPut01" at 1.5 and the cup at 2. A
    // missing animation counts as 0 seconds.
    milkshake->runAction(engine::Sequence::create(
        engine::DelayTime::create(t3),
        engine::CallFunc::create([milkshake] { milkshake->playAnimationReverse("aniPut02", false); }),
        engine::DelayTime::create(t2),
        engine::CallFunc::create([milkshake] { milkshake->playAnimationReverse("aniPut01", false); }),
        engine::DelayTime::create(t1),
        engine::CallFunc::create([cup] { cup->playAnimationReverse(cup->getUserString().c_str(), false); })));
  } else if (needDrop()) {
    for (const char* name : {"last_layer", "face"}) {
      Node* layer = node_->getChildByName(name);
      if (!layer) continue;
      layer->runAction(engine::MoveBy::create(0.3f, engine::Vec2(0.f, -10.f)));
      // Each bite lowers the soup by 10, so the fourth brings it to 40 below its start and fades
      // it out during the same 0.3 seconds.
      if (bite > 3) layer->runAction(engine::FadeOut::create(0.3f));
    }
  }
}

void Food::setOneByOneVisible(bool shown) {
  Node* plate = node_ ? node_->getChildByName("plate") : nullptr;
  if (!plate) return;
  for (int i = 1; i <= kSnailCount; ++i) {
    if (Node* piece = plate->getChildByName(NumberedText::of("snail%02d_back", i))) piece->setVisible(shown);
  }
}

void Food::setDrinkVisible(bool shown) {
  if (!node_) return;
  for (const char* name : {"cup", "ani_milkshake"}) {
    if (Node* child = node_->getChildByName(name)) child->setVisible(shown);
  }
}

void Food::removeFoodFromParent() {
  // Without cleanup the dish keeps its running actions and can be added to another parent.
  if (node_ && node_->getParent()) node_->removeFromParentAndCleanup(false);
}

void Food::releaseFood() {
  GameSaveData* data = GameSaveData::getInstance();
  // The saved link is cleared only when it still points to this dish, so a newer one stays in
  // place.
  if (data->getFood() == this) data->setFood(nullptr);
  node_ = nullptr;
  clipping_ = nullptr;
  // This gives back the reference taken in create and may delete the dish, so it has to be the
  // last statement, and the function may be called only once for a dish.
  release();
}
