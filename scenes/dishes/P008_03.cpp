/*
 * Links three stages in one scene: seasoning from a side board, stirring the bowl, and filling the
 * shells. The next button ends the seasoning and fixes the filling picture from the two saved
 * garnishes and the bottle used most; that picture goes to the bowl, the shells and the save data.
 * SeasoningBottles, stirring_ and shells_ do the work of their stages, and the callbacks here
 * start the next one when a board or the bowl has moved away.
 */
#include "scenes/dishes/P008_03.h"

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Vec2;

// Seasoning.
constexpr float kBoardSeconds = 0.5f;
constexpr float kFirstHintDelay = 1.f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr int kHintStrokes = 3;
constexpr float kHintSpeed = 500.f;
constexpr int kBarZOrder = CookingStep::kProgressBarZOrder;

// The bowl moves aside, the plate and the spoon come in.
constexpr float kBowlAsideAfter = 2.f;
constexpr float kBowlAsideSeconds = 0.5f;
constexpr float kLeaveAfterComplete = 3.f;

constexpr const char* kGarnishPicture = "game/p008_snail/food/garnish_small%02d_good.png";
constexpr const char* kFillingPicture = "game/p008_snail/egg/snail%02d_egg.png";

const PBase::Registration<P008_03> s_loader(GAME_P008_03);

}  // namespace

// Made before set-up, so initBottles and the wiring after it can use bottles_ without a null
// check.
P008_03::P008_03() : bottles_(std::make_unique<SeasoningBottles>(this, SeasoningBottleStyle::snailBottles())) {}

// ----- set-up -----

void P008_03::setUpStep() { initScenceDate(); }

// The order matters: the bar and the board must exist before they are handed to the bottles, and
// stirring_ must be set up before its mixture, filling and bowl are asked for. Both halves of the
// scene are prepared now, though step4 stays hidden until the bowl has moved aside.
void P008_03::initScenceDate() {
  initBar();
  step3_ = findLayer("step3");
  step4_ = findLayer("step4");
  if (step3_) step3_->setVisible(true);
  if (step4_) step4_->setVisible(false);
  thing3_ = findChild(step3_, "thing");
  thing4_ = findChild(step4_, "thing");
  initBottles();
  stirring_.setUp(this, thing3_, step3_ ? findChild(step3_, "UI") : nullptr, [this] { stirred(); });
  strewGarnish();
  shells_.setUp(this, thing4_, stirring_.getFilling(), [this] { gameComplete(); });
  VoSprite* bowl = stirring_.getBowl();
  bottles_->setTarget(stirring_.getMixture(), findChild(bowl, "circle_layer"));
  bottles_->setBar(bar_);
  bottles_->setHint(board_, bowl, kHintDelay, kHintPause, kHintStrokes, kHintSpeed);
  shells_.makeBowlArrow(stirring_.getMixture());
}

void P008_03::initBar() {
  if (!(bar_ = ProgressDefault::create(sceneJson))) return;
  if (engine::Node* place = findNode("progress_pos")) bar_->setPosition(place->getPosition());
  sceneJson->addChild(bar_, kBarZOrder);
  // A full bar only hides itself here; the seasoning is closed in onNextButtonClick.
  bar_->setOnProgressComplete([this] { bar_->hideProgress(); });
}

void P008_03::initBottles() {
  board_ = findLayer("layer_sidebar");
  if (board_) initBoardLayer(board_);
  // Names count from 1 and indices from 0: seasoning01_bottle gets tag and index 0. A missing
  // bottle doesn't shift the indices of the others.
  for (int n = 1; n <= kBottles; ++n) {
    auto* bottle = findChildAs<VoSprite>(board_, NumberedText::of("seasoning%02d_bottle", n).c_str());
    if (!bottle) continue;
    bottle->setTag(n - 1);
    bottles_->addBottle(bottle, n - 1);
  }
}

// The two garnishes of the first step, ten pieces each, mixed and turned at random.
void P008_03::strewGarnish() {
  VoSprite* mixture = stirring_.getMixture();
  if (!mixture) return;
  GameSaveData* save = GameSaveData::getInstance();
  std::vector<int> garnish;
  for (int i = 0; i < kGarnishPieces / 2; ++i) garnish.push_back(save->getP008FoodKind1());
  for (int i = 0; i < kGarnishPieces / 2; ++i) garnish.push_back(save->getP008FoodKind2());
  GameUtils::MakeRandomVector(garnish);
  for (int i = 0; i < kGarnishPieces; ++i) {
    // Piece i takes entry i of the mixed list, so a missing child skips just its own entry. Kind 0
    // loads garnish_small01_good.png.
    auto* piece = findChildAs<VoSprite>(mixture, NumberedText::of("garnish_%d", i).c_str());
    if (!piece) continue;
    piece->loadSpriteTexture(NumberedText::of(kGarnishPicture, garnish[static_cast<size_t>(i)] + 1), false, true);
    piece->setRotation(static_cast<float>(VoUtils::randomInt(360)));
  }
}

// ----- seasoning -----

void P008_03::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  moveInBottle();
}

// The same closing steps run with or without a board; without one they wait as long as the slide
// would take. The board takes no touches until it has arrived.
void P008_03::moveInBottle() {
  auto boardIn = [this] {
    if (board_ && getBowl()) {
      playFingerTip(board_->getPositionWorld(), getBowl()->getPositionWorld(), kFirstHintDelay, kHintPause, true,
                    kHintStrokes, kHintSpeed);
    }
    if (bar_) bar_->showProgress(true);
    if (board_) board_->setEnabled(true, true);
  };
  if (!board_) {
    delayExecute(kBoardSeconds, boardIn);
    return;
  }
  board_->setEnabled(false, true);
  moveBoardLayerIn(board_, 0.f, kBoardSeconds, engine::CallFunc::create(boardIn));
}

void P008_03::onNextButtonClick() {
  CookingStep::onNextButtonClick();
  stopFingerTip();
  // A bottle still in hand flies home and stays there.
  bottles_->close();
  // Runs after the bottles are closed, because the counts it reads decide the filling and should
  // no longer change.
  loadImageTexture();
  moveOutBottle();
}

// Saves two different values: slot 4 keeps the index of the bottle used most, slot 3 the number of
// the resulting picture. An index of 7, for example, loads snail07_egg.png.
void P008_03::loadImageTexture() {
  GameSaveData* save = GameSaveData::getInstance();
  const int seasoning = SeasoningBottles::mostUsed(bottles_->getCounts());
  save->setP008FoodKind4(seasoning);
  imageIndex_ = SnailRules::getSnailEggImageIndex(save->getP008FoodKind1(), save->getP008FoodKind2(), seasoning);
  if (VoSprite* filling = stirring_.getFilling()) {
    filling->loadSpriteTexture(NumberedText::of(kFillingPicture, imageIndex_), false, true);
  }
  // The shells get the same number as the bowl's filling, so both show one mixture.
  shells_.showFilling(imageIndex_);
  save->setP008FoodKind3(imageIndex_);
}

// Stirring starts only once the board is out of the way, or after the same half second when there
// is no board.
void P008_03::moveOutBottle() {
  if (!board_) {
    delayExecute(kBoardSeconds, [this] { stirring_.start(); });
    return;
  }
  board_->setEnabled(false, true);
  moveBoardLayerOut(board_, 0.f, kBoardSeconds, engine::CallFunc::create([this] { stirring_.start(); }));
}

// ----- stirred, then the shells -----

void P008_03::stirred() {
  // The stirring time decides this grade, unlike the shell stage, which is graded without a
  // measurement.
  gradeStage(SnailRules::stirGrade(stirring_.getSeconds()), sceneJson->getPositionWorld());
  moveRightBottle(kBowlAsideAfter);
}

// Moves the bowl aside, then shows the plate and spoon and starts the shells. With a delay of 2
// seconds that happens after 2.5 seconds, or after 2 when the layout has no bowl_pos or no bowl.
void P008_03::moveRightBottle(float delay) {
  auto plateAndSpoon = [this] {
    if (step4_) step4_->setVisible(true);
    shells_.start();
  };
  VoSprite* bowl = stirring_.getBowl();
  if (!bowl) {
    delayExecute(delay, plateAndSpoon);
    return;
  }
  // Touch on the bowl ends before the wait, so it can't be handled while it stands graded or
  // slides away.
  bowl->setEnabled(false, true);
  engine::Node* aside = findChild(thing3_, "bowl_pos");
  std::vector<engine::FiniteTimeAction*> steps;
  steps.push_back(engine::DelayTime::create(delay));
  if (aside) {
    steps.push_back(engine::EaseSineOut::create(engine::MoveTo::create(kBowlAsideSeconds, aside->getPosition())));
  }
  steps.push_back(engine::CallFunc::create(plateAndSpoon));
  bowl->runAction(engine::Sequence::create(steps));
}

// Touch goes off for the whole scene, so nothing can be moved during the 3 seconds before the
// hand-over.
void P008_03::gameComplete() {
  gradeUnmeasuredStage(sceneJson->getPositionWorld());
  sceneJson->setEnabled(false, true);
  handOverAfter(kLeaveAfterComplete);
}
