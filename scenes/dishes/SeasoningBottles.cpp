/*
 * Turns the moves of a bottle in hand into spots on the target and keeps count of them. A bottle's
 * stroke goes to pour(), which has addPumpBubble() judge the grid cell, lay the spot and raise the
 * counts, and then shows the new total on the bar or asks for the next button. The target and the
 * grid node come in through setTarget(); until both are there a pour lays nothing. All bottles
 * share one total, one grid and one z-order counter, while the counts are kept by bottle index.
 */
#include "scenes/dishes/SeasoningBottles.h"

#include <cmath>
#include <utility>

#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "framework/VoBase.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/ZOrder.h"

namespace {

// A spot's life after it lands: a slow turn beside its growth, a rest, then the fade.
constexpr float kSpotTurnSeconds = 2.f;
// The widest turn to either side; a sine scales it for each spot, so the real turn lies between
// -20 and 20 degrees.
constexpr float kSpotTurnDegrees = 20.f;
constexpr float kSpotGrowSeconds = 1.5f;
constexpr float kSpotRestSeconds = 1.5f;
constexpr float kSpotFadeSeconds = 1.5f;

}  // namespace

// One bottle of the board: the shared drag, with the pour as its stroke and the spout's own reach.
class SeasoningBottles::Bottle : public SeasoningTool {
 public:
  // Holds the owner by reference. The owner declares its list of tools after its style and stage,
  // so the tools are destroyed first and never outlast what they use.
  Bottle(SeasoningBottles& owner, VoSprite* sprite, engine::Node* spout, int index)
      : SeasoningTool(owner.stage_, sprite, spout, owner.style_.tool), owner_(owner), index_(index) {
    if (!owner_.style_.onTaken) return;
    // The owner's callback runs before onTouchAble() gives its answer, so it hears of the touch
    // whatever that answer is.
    touchNode_->setOnTouchAble([this](engine::Node* node, VoTouchEvent* event) {
      owner_.style_.onTaken(index_);
      return onTouchAble(node, event);
    });
  }

 protected:
  // Passes the board's own bottle rather than the clone, so a picture named by the bottle comes
  // from the board's node name.
  void stroke(const engine::Vec2& worldPoint, VoBase*, engine::Touch*) override {
    owner_.pour(touchNode_->nodeInstance(), index_, worldPoint);
  }
  // Without a target no point is in reach; the circle test needs a node to measure from.
  bool reaches(const engine::Vec2& worldPoint) const override {
    return owner_.target_ && GameUtils::isPointInsideCircle(worldPoint, owner_.target_, owner_.style_.pourRadius);
  }

 private:
  SeasoningBottles& owner_;
  int index_;
};

SeasoningBottleStyle SeasoningBottleStyle::snailBottles() {
  SeasoningBottleStyle style;
  SeasoningToolStyle& tool = style.tool;
  tool.holdScale = 1.1f;
  tool.holdFromSaved = true;
  tool.liftSound = "Common:take";
  tool.liftScale = 1.f;
  tool.liftFromSaved = false;
  tool.liftScaleSeconds = 0.1f;
  tool.liftMoveSeconds = 0.1f;
  tool.liftMoveTag = SeasoningToolStyle::kToFingerTag;
  tool.liftTurns = true;
  tool.liftRotation = -120.f;
  tool.liftRotateSeconds = 0.1f;
  tool.judgeAfterPlacing = true;
  tool.releaseMoveSeconds = 0.2f;
  tool.releaseScaleSeconds = 0.2f;
  tool.releaseRotateSeconds = 0.2f;
  tool.releaseMoveType = 2;
  style.pourRadius = 150.f;
  style.spotFormat = "game/p008_snail/seasoning/seasoning%02d_spot.png";
  style.soundBeforeCell = false;
  style.onePerCell = false;
  style.firstSpotZOrder = ZOrder::SeasoningBottles::kFirstSpot;
  style.spotStartScale = 0.6f;
  style.spotEndOpacity = 127;
  // Zero switches the cap off, so the total and the bottle's count both rise with each spot.
  style.countCap = 0.f;
  style.nextButtonPast = 100.f;
  return style;
}

// On a grid node of 400 by 400 a cell is 10 wide and 10 high, so the point (25, 30) is column 2,
// row 3 and gives 2 + 40 * 3 = 122.
int SeasoningBottles::cellOf(const engine::Vec2& inGrid, const engine::Size& gridSize) {
  return SeasoningStage::cellOf(inGrid, gridSize, kColumns, kRows);
}

// Only a strictly greater count takes the lead: {2, 5, 5} gives 1. A result of 0 may mean the
// first bottle or no spots at all, so a caller that cares must look at the counts.
int SeasoningBottles::mostUsed(const std::vector<int>& counts) {
  int best = 0;
  for (size_t i = 1; i < counts.size(); ++i) {
    if (counts[i] > counts[static_cast<size_t>(best)]) best = static_cast<int>(i);
  }
  return best;
}

// The z-order is read from the member style_, which is declared earlier and so already filled; the
// parameter has been moved from by then.
SeasoningBottles::SeasoningBottles(CookingStep* step, SeasoningBottleStyle style)
    : step_(step), style_(std::move(style)), nextZOrder_(style_.firstSpotZOrder) {
  stage_.setStep(step);
}

// Defaulted here because Bottle is only declared in the header, and destroying the list of tools
// needs the complete class.
SeasoningBottles::~SeasoningBottles() = default;

// The old cells go first, so a missing grid node leaves no stale grid behind. The total, the
// counts and the z-order carry on from the earlier target.
void SeasoningBottles::setTarget(engine::Node* target, engine::Node* gridNode) {
  target_ = target;
  gridNode_ = gridNode;
  cells_.clear();
  if (!target_) engine::log("SeasoningBottles: no target for the spots; the bottles pour nothing");
  if (!gridNode_) {
    engine::log("SeasoningBottles: no grid node; the bottles pour nothing");
    return;
  }
  GameUtils::initBubble(gridNode_, kColumns, kRows, cells_, false);
}

// Fills a fresh Settings with the hint alone; the target, the grid and the bar of the bottles are
// kept in this class, not in the stage's settings.
void SeasoningBottles::setHint(VoBase* from, VoBase* to, float delay, float pause, int strokes, float speed) {
  SeasoningStage::Settings settings;
  settings.hintFrom = from;
  settings.hintTo = to;
  settings.hintDelay = delay;
  settings.hintPause = pause;
  settings.hintCount = strokes;
  settings.hintSpeed = speed;
  stage_.setSettings(std::move(settings));
}

bool SeasoningBottles::addBottle(VoSprite* bottle, int index) {
  if (!bottle || index < 0) return false;
  engine::Node* spout = bottle->getChildByName(kSpoutName);
  if (!spout) {
    engine::log("SeasoningBottles: the bottle \"%s\" has no \"%s\"; it is left out", bottle->getName().c_str(),
                kSpoutName);
    return false;
  }
  // Grows the counts to reach the index and keeps those already there: index 4 added first makes
  // five zeros. Bottles added under the same index share one count.
  if (counts_.size() <= static_cast<size_t>(index)) counts_.resize(static_cast<size_t>(index) + 1, 0);
  bottles_.push_back(bottle);
  tools_.push_back(std::make_unique<Bottle>(*this, bottle, spout, index));
  return true;
}

// The format must fit the flag, a number or a string. Index 0 with "seasoning%02d_spot.png" gives
// "seasoning01_spot.png"; a bottle "salt" with "%s.png" gives "salt_spot.png".
std::string SeasoningBottles::spotTextureOf(engine::Node* bottle, int index) const {
  if (style_.spotNamedByBottle) {
    const std::string name = (bottle ? bottle->getName() : std::string()) + "_spot";
    return NumberedText::of(style_.spotFormat.c_str(), name.c_str());
  }
  return NumberedText::of(style_.spotFormat.c_str(), index + 1);
}

void SeasoningBottles::pour(engine::Node* bottle, int index, const engine::Vec2& spout) {
  addPumpBubble(bottle, index, spout, spotTextureOf(bottle, index));
  // With a cap the stage is full once the total reaches it, and a landing bottle hints no more.
  if (style_.countCap > 0.f) stage_.setProgress(total_);
  // With the limit at 100 the hundredth spot still moves the bar, to 100, and the next one makes
  // 101 and asks for the button.
  if (style_.nextButtonPast <= 0.f || total_ <= style_.nextButtonPast) {
    if (bar_) bar_->setPercentage(total_);
  } else if (step_) {
    step_->showNextButton();
  }
}

float SeasoningBottles::addPumpBubble(engine::Node*, int index, const engine::Vec2& worldPoint,
                                      const std::string& texture) {
  if (!target_ || !gridNode_) return total_;
  if (style_.soundBeforeCell) GameUtils::playSound(kSpotSound);
  engine::Vec2 inGrid = gridNode_->convertToNodeSpace(worldPoint);
  engine::Size size = gridNode_->getContentSize();
  // For an unrotated node of positive scale both readings agree: at width 200 and scale 0.5, x =
  // 150 is column 30 either as 150 / 5 or as 75 / 2.5. A rotated node differs, as its box is
  // larger than its scaled content.
  if (style_.cellInScaledBox) {
    inGrid = engine::Vec2(inGrid.x * gridNode_->getScaleX(), inGrid.y * gridNode_->getScaleY());
    size = gridNode_->getBoundingBox().size;
  }
  const int cell = cellOf(inGrid, size);
  // The size test also covers a grid that was never filled. A refused spot returns the total
  // unchanged.
  if (cell < 0 || cell >= static_cast<int>(cells_.size())) return total_;
  if (style_.onePerCell) {
    int& entry = cells_[static_cast<size_t>(cell)];
    // Any value but 0 refuses, so both a cell already taken and one marked as outside the shape
    // are turned down. Without onePerCell the cell's value is not looked at.
    if (entry != 0) return total_;
    entry = 1;
  }
  if (!style_.soundBeforeCell) GameUtils::playSound(kSpotSound);

  if (VoSprite* spot = VoSprite::create(texture.c_str(), true)) {
    spot->setPosition(target_->convertToNodeSpace(worldPoint));
    if (style_.firstSpotZOrder >= 0) {
      target_->addChild(spot, nextZOrder_++);
    } else {
      target_->addChild(spot);
    }
    // The remainder 0 to 4 plus 6 gives 6 to 10 tenths: a draw of 13 makes 0.9.
    const float startScale =
        style_.randomStartScale ? static_cast<float>(engine::Random::rand() % 5 + 6) / 10.f : style_.spotStartScale;
    const uint8_t endOpacity =
        style_.randomEndOpacity ? static_cast<uint8_t>(128 + engine::Random::rand() % 128) : style_.spotEndOpacity;
    spot->setScale(startScale);
    const float rotation = static_cast<float>(VoUtils::randomInt(360));
    spot->setRotation(rotation);
    const float swing = kSpotTurnDegrees * std::sin(static_cast<float>(VoUtils::randomInt(360)));
    // The turn and the growth run together for 2 seconds, the rest lasts until 3.5 and the fade
    // until 5. Nothing removes the spot afterwards.
    spot->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::RotateTo::create(kSpotTurnSeconds, rotation + swing),
                              engine::ScaleTo::create(kSpotGrowSeconds, 1.f), nullptr),
        engine::DelayTime::create(kSpotRestSeconds), engine::FadeTo::create(kSpotFadeSeconds, endOpacity), nullptr));
  } else {
    engine::log("SeasoningBottles: no spot picture \"%s\"; the spot is counted without one", texture.c_str());
  }

  const float cap = style_.countCap;
  // The total rises before the bottle's count is tested. With a cap of 3 the third spot brings the
  // total to 3 but is not added to its bottle, and later ones change neither.
  if (cap <= 0.f || total_ < cap) total_ += 1.f;
  if (index >= 0 && static_cast<size_t>(index) < counts_.size() && (cap <= 0.f || total_ < cap)) {
    ++counts_[static_cast<size_t>(index)];
  }
  return total_;
}
