/*
 * Conducts a cooking step made of separate parts, each of which reports its end through a callback
 * that starts the next. Kneading leads to rolling, rolling to the sauces, the sauces through the
 * next button to the garnish, and the garnish to endThisStep. One progress bar is shared by these
 * stages, and points gather in m_iScoreSum until the end, when they are saved in one go. InitGame
 * must build the parts in its given order, since later ones take nodes that earlier ones found.
 * Before handing over, the finished tart is cloned into the tart's record.
 */
#include "scenes/dishes/P010_02.h"

#include <utility>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/QeClippingNode.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/SeasoningBottles.h"
#include "scenes/dishes/TartRecord.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Vec2;

constexpr float kBoardSeconds = 0.5f;
constexpr int kProgressBarZOrder = ZOrder::kOverLayoutChildren;

// The finger hints.
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr int kHintStrokes = 0;
constexpr float kHintSpeed = 500.f;

// Sauces.
constexpr float kSauceBoardDelay = 0.5f;
constexpr float kPourRadius = 130.f;
constexpr float kBottleHoldScale = 0.75f;
constexpr float kBottleTilt = -135.f;

// The end.
constexpr const char* kEndSound = "P010:009";
// Sauces and garnish aren't judged, so each earns this fixed amount: 200 points in all on top of
// what kneading and rolling reported.
constexpr int kUnmeasuredPoints = 100;
constexpr SCORE_TYPE kUnmeasuredGrade = ScoreKind::Great;
constexpr float kHandOverDelay = 4.f;
constexpr const char* kCollectName = "A Dish Name";

const PBase::Registration<P010_02> s_loader(GAME_P010_02);

}  // namespace

// A collected tart the last step never took (the player left in the last seconds) goes here.
P010_02::P010_02() { TartRecord::current() = TartRecord{}; }

// Defined here and not in the header, because destroying the unique_ptr needs the full
// SeasoningBottles type, which the header only declares.
P010_02::~P010_02() = default;

SeasoningBottleStyle P010_02::sauceBottles() {
  SeasoningBottleStyle style;
  SeasoningToolStyle& tool = style.tool;
  tool.holdScale = kBottleHoldScale;
  tool.holdFromSaved = false;
  tool.liftSound = "Common:saltcellar";
  tool.liftScale = 1.f;
  tool.liftFromSaved = false;
  tool.liftScaleSeconds = 0.1f;
  tool.liftMoveSeconds = 0.1f;
  tool.liftMoveTag = TartRolling::kMoveTag;
  tool.liftTurns = true;
  tool.liftRotation = kBottleTilt;
  tool.liftRotateSeconds = 0.1f;
  tool.judgeAfterPlacing = true;
  tool.releaseMoveSeconds = 0.2f;
  tool.releaseScaleSeconds = 0.1f;
  tool.releaseRotateSeconds = 0.1f;
  tool.releaseMoveType = 2;
  // The tart's bottles stay on in the hand, and go home only once they stand upright again.
  tool.disableWhileHeld = false;
  tool.releaseMoveAfterTurn = true;
  style.pourRadius = kPourRadius;
  style.spotFormat = "game/p010_tart/%s.png";
  style.spotNamedByBottle = true;
  style.soundBeforeCell = true;
  style.onePerCell = true;
  style.cellInScaledBox = true;
  style.firstSpotZOrder = -1;
  style.randomStartScale = true;
  style.randomEndOpacity = true;
  // Ties the count to the bar's full value, so the two must change together.
  style.countCap = kFullBar;
  // The bar's completion shows the next button, once a bottle has been used.
  style.nextButtonPast = 0.f;
  return style;
}

// ----- set-up -----

void P010_02::setUpStep() { InitGame(); }

// The order matters. The garnish takes the mould from the rolling and maxEdge_ from
// initSauceLayer, and the bottles take the bar, both layers and the mould, so they come last. The
// kneading's callback reads bar_ only when called, which is why the bar may be made after it.
void P010_02::InitGame() {
  auto hintFor = [this](engine::Node* from, engine::Node* to, float delay) { hint(from, to, delay); };
  auto scored = [this](int points) { m_iScoreSum += points; };
  kneading_.setUp(this, {[this](float progress) {
                           if (bar_) bar_->setPercentage(progress);
                         },
                         scored,
                         [this] {
                           stage_ = Stage::Rolling;
                           rolling_.bringBoard();
                         }});
  rolling_.setUp(this, {hintFor, scored, [this] { bringSauces(); }});
  initSauceLayer();
  if ((souceLayer_ = findLayer("souceLayer"))) initBoardLayer(souceLayer_);
  garnish_.setUp(this, rolling_.getMould(), rolling_.getMouldCentre(), maxEdge_, {hintFor, [this] { endThisStep(); }});
  initBar();
  rolling_.makeArrows();
  initBottles();
}

// Builds the layer the sauce spots land on, cut to the outline sprite's shape. The stencil is
// given the sprite's scale so that the cut matches what is drawn. If the sprite or the clipping is
// missing, sauceLayer_ stays null.
void P010_02::initSauceLayer() {
  if (!(maxEdge_ = findSprite("max_edge"))) return;
  if (QeClippingNode* clipping = clipToOutline(maxEdge_)) {
    if (clipping->getStencilSprite()) {
      clipping->getStencilSprite()->setScale(maxEdge_->getScaleX(), maxEdge_->getScaleY());
    }
    sauceLayer_ = clipping->getContentLayer();
  }
}

void P010_02::initBar() {
  engine::Node* place = findNode("progressBar_pos");
  if (!place || !(bar_ = ProgressDefault::create(sceneJson))) return;
  bar_->setPosition(place->getPosition());
  sceneJson->addChild(bar_, kProgressBarZOrder);
  bar_->setOnProgressComplete([this] { onProgressComplete(); });
}

void P010_02::initBottles() {
  SeasoningBottleStyle style = sauceBottles();
  // The hook has to be set before the style is moved into the bottles on the next line.
  style.onTaken = [this](int) { m_bBottleUsed = true; };
  bottles_ = std::make_unique<SeasoningBottles>(this, std::move(style));
  // The spots land on the layer the outline cuts; the outline's pixels make the grid.
  bottles_->setTarget(sauceLayer_, maxEdge_);
  bottles_->setBar(bar_);
  bottles_->setHint(souceLayer_, rolling_.getMould(), kHintDelay, kHintPause, kHintStrokes, kHintSpeed);
  for (int n = 1; n <= TartRules::kSauces; ++n) {
    // A bottle's sauce is the last digit of its name.
    if (VoSprite* bottle = findSprite(NumberedText::of("sauece%02d", n).c_str())) bottles_->addBottle(bottle, n - 1);
  }
}

// Valid only after initBottles has made bottles_, as are the two getters below.
const std::vector<int>& P010_02::getGrid() const { return bottles_->getCells(); }

// Starts from zeros and copies up to the shorter length, so a sauce without a count reads 0.
TartRules::SauceCounts P010_02::getSauceCounts() const {
  TartRules::SauceCounts counts{};
  const std::vector<int>& kept = bottles_->getCounts();
  for (size_t i = 0; i < counts.size() && i < kept.size(); ++i) counts[i] = kept[i];
  return counts;
}

float P010_02::getSauceTotal() const { return bottles_->getTotal(); }

// ----- entrance and shared moves -----

void P010_02::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  kneading_.start();
  if (bar_) bar_->showProgress(true);
}

void P010_02::hint(engine::Node* from, engine::Node* to, float delay) {
  if (!from || !to) return;
  playFingerTip(worldPositionOf(from), worldPositionOf(to), delay, kHintPause, true, kHintStrokes, kHintSpeed);
}

// The bar serves both kneading and sauces, and m_bBottleUsed tells them apart: filled by kneading,
// it is just hidden; filled after a bottle was taken, it also brings the next button. The flag is
// cleared so that one use shows the button once.
void P010_02::onProgressComplete() {
  if (m_bBottleUsed) {
    showNextButton();
    m_bBottleUsed = false;
  }
  if (bar_) bar_->hideProgress();
}

void P010_02::onNextButtonClick() {
  hideNextButton();
  stepToFixings();
}

// ----- sauces -----

void P010_02::bringSauces() {
  if (souceLayer_) {
    moveBoardLayerIn(souceLayer_, kSauceBoardDelay, kBoardSeconds, engine::CallFunc::create([this] { startSauces(); }));
  } else {
    // Without the bottles' board there is nothing to slide in, so the stage starts after the same
    // 0.5 + 0.5 = 1 s.
    delayExecute(kSauceBoardDelay + kBoardSeconds, [this] { startSauces(); });
  }
}

void P010_02::startSauces() {
  stage_ = Stage::Sauces;
  hint(souceLayer_, rolling_.getMould(), kHintDelay);
  if (bar_) bar_->showProgress(true);
}

// ----- garnish and the end -----

void P010_02::stepToFixings() {
  stage_ = Stage::Garnish;
  // The button may be pressed before the bar is full. Clearing the flag keeps a later completion
  // from showing the button during the garnish.
  m_bBottleUsed = false;
  VoSprite* mould = rolling_.getMould();
  playStepParticle(mould ? static_cast<engine::Node*>(mould) : sceneJson, Vec2::ZERO);
  m_iScoreSum += kUnmeasuredPoints;
  showScore(kUnmeasuredGrade, worldPositionOf(mould));
  garnish_.start(souceLayer_, bar_);
}

// Gathers clones of the dough, the sauce and the placed garnishes under one hidden layer, so the
// record doesn't depend on this scene's own nodes. If the layer can't be made, the record keeps
// neither the tart nor its sauce.
void P010_02::madeDishes() {
  VoLayer* layer = VoLayer::create();
  if (!layer) return;
  layer->setName(kCollectName);
  layer->setVisible(false);
  TartRecord& record = TartRecord::current();
  record.collectLayer = layer;
  auto collect = [layer](engine::Node* node) {
    auto* original = dynamic_cast<VoBase*>(node);
    // Also covers a null node, since the cast then gives null: a missing sauce layer is left out
    // and the rest is still collected.
    if (!original) return;
    VoBase* copy = original->clone(false, true);
    if (!copy) return;
    layer->addChild(copy->nodeInstance());
    copy->setPositionFromNode(node);
  };
  // Added from the bottom up, dough, sauce, garnish, so that copies of equal z-order are drawn in
  // that order.
  collect(rolling_.getMouldDough());
  collect(sauceLayer_);
  for (VoBase* garnish : garnish_.getPlacedGarnish()) collect(garnish->nodeInstance());
  record.sauceIdx = TartRules::sauceOf(getSauceCounts());
}

// The tart is copied first, while its parts are as the player left them. Input is then switched
// off, so nothing can be moved or scored again during the 4 s before the hand-over.
void P010_02::endThisStep() {
  stage_ = Stage::Done;
  madeDishes();
  Common::sound.play(kEndSound);
  VoSprite* mould = rolling_.getMould();
  playStepParticle(mould ? static_cast<engine::Node*>(mould) : sceneJson, Vec2::ZERO);
  m_iScoreSum += kUnmeasuredPoints;
  showScore(kUnmeasuredGrade, worldPositionOf(mould));
  GameSaveData::getInstance()->addScore(m_iScoreSum);
  sceneJson->setEnabled(false, true);
  handOverAfter(kHandOverDelay);
}
