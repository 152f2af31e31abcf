/*
 * Drives the drink's last step by moving one stage value along and passing the work to the belt,
 * the pour and the ornaments. Set-up gives each of them this step's layout, and the cup comes in
 * after the enter transition. Next moves the choosing, ornament and straw stages on, while two
 * hooks from the pour carry the stage through the machine to the ornaments. The last press copies
 * the chosen cup into the save data as the held dish, then scores and starts the end sequence. The
 * drink's kind is read from the save data at each use, so it must be stored there beforehand.
 */
#include "scenes/dishes/P005_04.h"

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/DrinkRules.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"

namespace {

const PBase::Registration<P005_04> s_loader(GAME_P005_04);

constexpr float kDishFastForward = 50.f;
constexpr int kPoints = 100;

int drinkKind() { return GameSaveData::getInstance()->getP005FoodKind1(); }

}  // namespace

P005_04::~P005_04() = default;

std::string P005_04::getJuicerCupAniName() const { return DrinkRules::getJuicerCupAniName(drinkKind()); }

std::string P005_04::getCupAniName() const { return DrinkRules::getCupAniName(drinkKind()); }

// ----- set-up -----

void P005_04::setUpStep() { initScenceDate(); }

void P005_04::initScenceDate() {
  belt_.setUp(this, [this] { showNextBtn(); });
  MilkshakePour::Hooks hooks;
  // These hooks carry the stage past Pouring and Milkshake, where a press of Next does nothing.
  // Both must be filled before setUp() below, which takes the struct by move.
  hooks.machineComing = [this] { stage_ = Stage::Milkshake; };
  hooks.machineGone = [this] {
    stage_ = Stage::Ornaments;
    ornaments_.showBoard(CupOrnaments::Kind::Ornaments);
  };
  pour_.setUp(this, std::move(hooks));
  ornaments_.setUp(this);
  pour_.makeArrow(belt_.getCupPosition());
  for (const char* anchor : {"particle_Node01", "particle_Node02", "particle_Node03"}) findNode(anchor);
}

void P005_04::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  VoUtils::hideAds();
  belt_.moveInCup();
}

// ----- stages -----

void P005_04::onNextButtonClick() {
  CookingStep::onNextButtonClick();
  nextSetp();
}

void P005_04::showNextBtn() { showNextButton(); }

void P005_04::nextSetp() {
  switch (stage_) {
    case Stage::ChoosingCup:
      startPouring();
      break;
    case Stage::Ornaments:
      stage_ = Stage::Straws;
      // The stage is already Straws while the ornament board is still leaving; the straw board
      // comes in from the callback.
      ornaments_.moveOutSidebarLayer(ornaments_.getOrnamentBoard(),
                                     [this] { ornaments_.showBoard(CupOrnaments::Kind::Straws); });
      break;
    case Stage::Straws:
      handOver();
      break;
    case Stage::Pouring:
    case Stage::Milkshake:
      // The pour and the machine end by themselves; Next is not shown in them.
      break;
  }
}

void P005_04::startPouring() {
  VoLayer* cup = belt_.getChosenCup();
  // Nothing has changed yet at this point, so without a cup the stage stays ChoosingCup and a
  // later press can try again.
  if (!cup) return;
  pour_.prepareMachine(cup);
  ornaments_.setCup(cup, belt_.getCupPosition());
  stage_ = Stage::Pouring;
  belt_.stopAllScroll();
  belt_.showFrontCup();
  pour_.moveInJuicerCup();
  Common::showAds(false);
}

// ----- the hand-over -----

void P005_04::setFood() { recordVariant(FOOD_DRINK, drinkKind() + 1); }

void P005_04::keepFinishedDrink() {
  VoLayer* chosen = belt_.getChosenCup();
  // With no cup the function logs and stores no dish, but handOver() still goes on to the score
  // and the end sequence.
  VoBase* copy = chosen ? chosen->clone(false, true) : nullptr;
  if (!copy) {
    engine::log("P005_04: no chosen cup to hand over as the drink");
    return;
  }
  engine::Node* dish = copy->nodeInstance();
  dish->setVisible(false);
  if (auto* drink = findChildAs<VoSkeletonAnimation>(dish, "cup")) {
    const std::string fill = getCupAniName();
    drink->setUserString(fill);
    // The restaurant shows the drink full: its fill runs to its end almost at once.
    drink->setTimeScale(kDishFastForward);
    drink->playAnimation(fill.c_str(), false, 0);
  }
  if (auto* topping = findChildAs<VoSkeletonAnimation>(dish, "ani_milkshake")) {
    topping->setTimeScale(kDishFastForward);
    topping->setVisible(true);
    topping->setSkin(DrinkRules::milkshakeSkinOf(chosen->getTag()));
    topping->playAnimation("aniPut03", false, 0);
  }
  GameSaveData::getInstance()->setFood(Food::create(dish, FOOD_DRINK));
}

void P005_04::handOver() {
  // Set once and not cleared here, so a repeated press can't add the points or store the dish
  // twice.
  if (handedOver_) return;
  handedOver_ = true;
  // No way back from here: the dish is being handed over.
  if (backButton) backButton->setEnabled(false, true);
  ornaments_.moveOutSidebarLayer(ornaments_.getStrawBoard(), nullptr);
  keepFinishedDrink();
  sceneJson->setEnabled(false, true);
  GameSaveData::getInstance()->addScore(kPoints);
  VoLayer* cupPosition = belt_.getCupPosition();
  showScore(ScoreKind::Great, cupPosition ? cupPosition->getPositionWorld() : engine::Vec2::ZERO, nullptr);
  setFood();
  hideBackButton();
  playStepParticle(belt_.getChosenCup(), engine::Vec2::ZERO);
  runDishEndSequence();
}
