/*
 * Runs the choice of three side foods: a board slides in, a food dragged from it is let go near
 * the glow, and the copy held in its user reference is split into pieces for the wok world. setUp
 * comes first, as later calls use the stored step, and setWok before a food is dropped.
 * moveInFoodBoard starts the chain; each good drop then slides the board out and nextBoard brings
 * in the next, until the recipe is worked out and the chosen hook fires. boardNumber_ tells the
 * touch handlers which board is in play, and the tags given in setUp index chosen_.
 */
#include "scenes/dishes/ChickenSideFoods.h"

#include <string>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/WokCookingRules.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

// How near the glow a food must be let go to drop into the wok, in world points.
constexpr float kDropRadius = 190.f;
constexpr int kHeldFoodZOrder = ZOrder::kAboveSiblings;
constexpr int kSmokeZOrder = ZOrder::kOverPopups;
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kPieceGrowSeconds = 0.5f;
constexpr float kHeldFoodScale = 1.3f;
constexpr float kHintDelay = 5.f;
constexpr float kHintPause = 5.f;
constexpr int kLinearMove = 2;
constexpr const char* kSmoke = "particles/smoke04.plist";

}  // namespace

void ChickenSideFoods::setUp(CookingStep* step, Hooks hooks) {
  step_ = step;
  hooks_ = std::move(hooks);
  const std::string plate = GameSaveData::getInstance()->getEquipedPlate();
  // Counts on across the boards, so a tag belongs to one food among all three: with four foods on
  // the first board, food1 of the second gets tag 5. A dish without its food layer uses up no tag.
  int tag = 0;
  for (int b = 0; b < 3; ++b) {
    VoLayer* board = step_->findLayer(NumberedText::of("layer_sidebar%02d", b + 1).c_str());
    foodBoards_[static_cast<size_t>(b)] = board;
    if (!board) continue;
    step_->initBoardLayer(board);
    board->setEnabled(false, true);
    auto* list = dynamic_cast<VoScrollLayer*>(step_->findChild(board, "ScrollView"));
    if (!list) continue;
    list->pauseScroll();
    // A missing dish is the normal end of the list, so the numbers must have no gap: with food1,
    // food2 and food4, the last is never reached.
    for (int n = 1;; ++n) {
      auto* dish = SceneLookup("P004_02", nullptr).optionalChildAs<VoSprite>(list, NumberedText::of("food%d", n));
      if (!dish) break;
      dish->loadSpriteTexture(plate, false, true);
      auto* food = dynamic_cast<VoLayer*>(step_->findChild(dish, NumberedText::of("layer_food%d", n).c_str()));
      if (!food) continue;
      ++tag;
      if (!ChickenDishRules::isFoodTag(tag)) {
        // The recipe knows twelve foods; a thirteenth would be a choice that counts for nothing.
        engine::log("P004_02: food tag %d of \"%s\" is past the %d foods; it is left out", tag,
                    food->getName().c_str(), ChickenDishRules::kFoodCount);
        food->setVisible(false);
        continue;
      }
      // The tag later becomes the index tag - 1 into chosen_ and the number in the names of the
      // food's shape and shape file.
      food->setTag(tag);
      food->noClickMoveEffect();
      TouchBinder::bind(food, this, &ChickenSideFoods::onFoodChipsTouchAble, &ChickenSideFoods::onFoodChipsMoveTo,
                        &ChickenSideFoods::onFoodChipsTouchEnded);
      foodItems_.push_back(food);
    }
  }
}

void ChickenSideFoods::setWok(WokWorld* world, VoSprite* glow, engine::Node* attach) {
  world_ = world;
  glow_ = glow;
  attachNode_ = attach;
}

// boardNumber_ goes 0, 1, 2 and stays at 2, so foodBoards_ is not indexed past its end. After the
// last board dishType_ is set before the hook is called, so the hook can already read it.
void ChickenSideFoods::nextBoard() {
  if (boardNumber_ < 2) {
    ++boardNumber_;
    moveInFoodBoard();
    return;
  }
  dishType_ = ChickenDishRules::dishType(chosen_);
  if (hooks_.chosen) hooks_.chosen();
}

void ChickenSideFoods::moveInFoodBoard() {
  VoLayer* board = foodBoards_[static_cast<size_t>(boardNumber_)];
  if (!board) {
    // A board the document lacks is passed over, so the step still reaches the stirring.
    nextBoard();
    return;
  }
  // Touches are enabled in the callback, when the slide is over, so that no food is grabbed off a
  // moving board.
  step_->moveBoardLayerIn(board, 0.f, kSlideSeconds, engine::CallFunc::create([this, board] {
                            board->setEnabled(true, true);
                            if (hooks_.hint) hooks_.hint(board, kHintDelay, kHintPause);
                          }));
}

bool ChickenSideFoods::isNearGlow(VoBase* food) const {
  // The edge counts as near: a food 114 to the side of the glow and 152 above it is exactly 190
  // away and still drops. With no glow no food is near, and each one flies home.
  return glow_ && food->getPositionWorld().distance(CookingStep::worldPositionOf(glow_)) <= kDropRadius;
}

bool ChickenSideFoods::onFoodChipsTouchAble(engine::Node* node, VoTouchEvent* event) {
  VoBase* food = VoBase::convertToVoBase(node);
  if (!food || !event || !event->touch || !node->getParent() || node->getActionByTag(kShortMoveTag)) return false;
  GameUtils::playSound("Common:take");
  step_->stopFingerTip();
  // A food that already has a copy in its user reference is not picked up a second time. While one
  // food is out, its board is disabled, so a second finger cannot take another from it.
  if (!food->getUserRef()) {
    step_->pickUpBoardTool(food, 0.f, kHeldFoodZOrder);
    if (VoLayer* board = foodBoards_[static_cast<size_t>(boardNumber_)]) board->setEnabled(false, true);
  }
  engine::Action* toFinger =
      engine::MoveTo::create(kQuick, node->getParent()->convertToNodeSpace(event->touch->getLocation()));
  toFinger->setTag(kShortMoveTag);
  node->runAction(toFinger);
  node->runAction(engine::ScaleTo::create(kQuick, kHeldFoodScale));
  return true;
}

bool ChickenSideFoods::onFoodChipsMoveTo(engine::Node* node, VoTouchEvent* event) {
  VoBase* food = VoBase::convertToVoBase(node);
  if (!food || !event || !event->touch) return false;
  // From here the finger leads. The pick-up move would go on pulling the food to the point first
  // touched; the scaling has no tag and runs on.
  node->stopActionByTag(kShortMoveTag);
  food->setPositionWorld(event->touch->getLocation());
  return false;
}

void ChickenSideFoods::onFoodChipsTouchEnded(engine::Node* node, VoTouchEvent*) {
  VoBase* food = VoBase::convertToVoBase(node);
  if (!food) return;
  // Read once here, because nextBoard changes boardNumber_ and the callbacks below must act on the
  // board this food came from.
  VoLayer* board = foodBoards_[static_cast<size_t>(boardNumber_)];
  auto* clone = dynamic_cast<VoBase*>(food->getUserRef());
  if (clone && isNearGlow(food)) {
    step_->keepListItemClone(food, nullptr, false);
    if (board) {
      step_->moveBoardLayerOut(board, 0.f, kSlideSeconds, engine::CallFunc::create([this] { nextBoard(); }));
    }
    const int tag = node->getTag();
    // Has to be set by the time the slide-out ends, when nextBoard may work out the recipe from
    // chosen_.
    if (ChickenDishRules::isFoodTag(tag)) chosen_[static_cast<size_t>(tag - 1)] = true;
    // A copy is made without its original's tag, and the food's shapes are found by that tag.
    clone->nodeInstance()->setTag(tag);
    putFoodsChipsInPhysicsWorld(clone);
    Common::sound.play("P008:sfx_05");
    if (attachNode_) GameUtils::playParticleToNode(attachNode_, kSmoke, clone->getPositionWorld(), true, kSmokeZOrder);
    return;
  }
  CookingStep::FlyBack home;
  home.moveType = kLinearMove;
  home.moveSeconds = kQuick;
  home.scaleSeconds = kQuick;
  // The pick-up disabled the board, so it is enabled again once the food is home; otherwise
  // nothing more could be taken from it.
  home.arrived = [this, board] {
    if (board) {
      board->setEnabled(true, true);
      if (hooks_.hint) hooks_.hint(board, kHintDelay, kHintPause);
    }
  };
  step_->flyBoardToolBack(food, home);
}

// The copy is only a container: it is hidden and put on the glow before its pieces are handed to
// addPiece. Its tag picks the shape, so tag 7 gives "food07_cook" from
// "game/box2d/p004Chips_07.plist". Without an attach node no pieces are made, though the choice
// already counts.
void ChickenSideFoods::putFoodsChipsInPhysicsWorld(VoBase* layer) {
  engine::Node* node = layer->nodeInstance();
  const int tag = node->getTag();
  node->setVisible(false);
  if (glow_) layer->setPositionWorld(CookingStep::worldPositionOf(glow_));
  if (!attachNode_) return;
  const std::string shape = NumberedText::of("food%02d_cook", tag);
  const std::string file = NumberedText::of("game/box2d/p004Chips_%02d.plist", tag);
  // The pattern for pieces the food lacks. It is looked up before the loop because addPiece hands
  // each piece to the attach node, after which a search below this node could miss it.
  auto* model = dynamic_cast<VoSprite*>(step_->findChild(node, "food02"));
  for (int n = 1; n <= ChickenDishRules::kPiecesPerFood; ++n) {
    auto* piece = SceneLookup("P004_02", nullptr).optionalChildAs<VoSprite>(node, NumberedText::of("food%02d", n));
    if (!piece) {
      if (!model || !model->getParent()) continue;
      piece = dynamic_cast<VoSprite*>(model->clone(false, true));
      if (!piece) continue;
      model->getParent()->addChild(piece);
    }
    addPiece(piece, file, shape);
  }
}

void ChickenSideFoods::addPiece(VoSprite* piece, const std::string& file, const std::string& shape) {
  GameUtils::layerChange(piece, attachNode_, 0.f);
  piece->setScale(0.f);
  piece->setLocalZOrder(ZOrder::ChickenSideFoods::kPiece);
  piece->runAction(engine::ScaleTo::create(kPieceGrowSeconds, 1.f));
  const std::string cooked = WokCookingRules::cookedLook(piece->getSpriteFileName());
  if (!cooked.empty()) {
    if (VoSprite* look = VoSprite::create(cooked, true)) {
      // The cooked look starts unseen on top of the raw piece, centred by half the piece's size
      // (80 x 60 gives 40, 30). As a child it moves and scales with the piece, and the user
      // reference keeps it within reach of whoever holds the piece.
      look->setOpacity(0);
      look->setRotation(piece->getSavedRotation());
      const engine::Size size = piece->getContentSize();
      look->setPosition(size.width / 2.f, size.height / 2.f);
      piece->addChild(look);
      piece->setUserRef(look);
    }
  }
  wokPieces_.push_back(piece);
  if (world_) world_->dropPiece(piece, file, shape);
}
