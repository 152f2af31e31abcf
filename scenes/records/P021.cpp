/*
 * Builds the result scene from its layout document and plays it as a chain of delayed calls and
 * actions. The grade layer is set up before the level layer, because the level-up decision needs
 * the expGain_ that grading sets. Once the transition is over, a delay or an earlier tap starts
 * gradeRunInAction, which leads through stars, seal, recipe notice and level bar to the buttons.
 * The flags runInDone_, buttonsShown_ and leaving_ keep the slide-in, the buttons and the
 * departure from happening twice. A missing seal, star marker or level bar is passed over and the
 * chain still reaches showButtons.
 */
#include "scenes/records/P021.h"

#include <string>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgress.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/records/ExperienceBar.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/SceneFlow.h"

namespace {

const PBase::Registration<P021> s_loader(GAME_P021);

// The panel and the dish share the design width; the panel stands 441 wide at the right.
constexpr float kDesignWidth = 1363.f;
constexpr float kPanelWidth = 441.f;
constexpr float kShowLayerShift = 173.f;
// Half the panel width, the furthest left the dish layer may slide.
constexpr float kShowLayerLeftmost = -220.5f;
constexpr float kRunInDelay = 3.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kStarsAfterPanel = 0.5f;
constexpr float kStarInterval = 0.4f;
constexpr float kSealAfterLastStar = 0.5f;
constexpr float kSealSeconds = 0.5f;
constexpr float kSealStartScale = 3.f;
constexpr float kLevelPanelAfterSeal = 0.2f;
constexpr float kBarWait = 0.5f;
// Seconds a fill of the whole bar takes.
constexpr float kWholeBarSeconds = 4.f;
constexpr float kOkAfterCamera = 0.2f;
constexpr float kLeaveDelay = 0.3f;
constexpr int64_t kPlateThrottleMs = 500;
constexpr int64_t kCameraThrottleMs = 1000;
// Packs seat and plate into one node tag: plate 3 at seat 2 becomes 32.
constexpr int kSeatPlateFactor = 10;
constexpr float kArrowBob = 10.f;
constexpr float kArrowBobSeconds = 0.2f;
constexpr int kArrowBobs = 3;
constexpr float kArrowPause = 2.f;
constexpr float kLevelLabelSwell = 0.55f;
// Both label scales are absolute, so the label ends at 0.5 whatever scale it had before the swell.
constexpr float kLevelLabelRest = 0.5f;
constexpr float kLevelLabelSeconds = 0.15f;
const engine::Vec2 kFinishParticleOffset(681.f, 800.f);

const char* const kAnalyticsName = "dish";

std::string plateShowPicture(int plate) { return NumberedText::of("game/common/plate/plate_show%02d.png", plate); }

// Seconds the bar takes to cover that many per cent.
float fillSeconds(float percent) { return percent > 0.f ? percent / 100.f * kWholeBarSeconds : 0.f; }

// An empty value sends nothing, which covers a dish without an analytics key. The event "gameWin"
// goes out as "gameWin_dish".
void sendAnalytics(const char* event, const std::string& value) {
  if (value.empty()) return;
  VoUtils::umengEvent1((std::string(event) + "_" + kAnalyticsName).c_str(), value.c_str());
}

}  // namespace

P021::~P021() = default;

void P021::onEnter() { PBase::onEnter(); }

bool P021::init() {
  if (!PBase::init()) {
    return false;
  }
  initSceneJson(getLayoutDocument());
  // The loader returns nothing, so a null sceneJson is the sign that the layout failed.
  if (!sceneJson) {
    engine::log("P021: no layout document \"%s\"; the result scene is not built", getLayoutDocument());
    return false;
  }
  initShowLayer();
  initGradeLayer();
  initLevelLayer();
  sendAnalytics("gameFinish", umengName());
  return true;
}

void P021::initSceneJson(const char* file) {
  // Taken before the base call, which may set sceneJson. The touch handlers are bound only by the
  // call that first brings a layout, so a repeated call does not bind them again.
  const bool first = sceneJson == nullptr;
  PBase::initSceneJson(file);
  if (!first || !sceneJson) return;
  sceneJson->noClickMoveEffect();
  TouchBinder::bind(sceneJson, this, &P021::onSceneTouchAble, &P021::onSceneWillMoveTo,
                    &P021::onSceneTouchEnded);
}

std::string P021::umengName() { return GameSaveData::getInstance()->getGameUmengName(); }

// ----- set-up -----

void P021::initShowLayer() {
  const SceneLookup find("P021", sceneJson);
  GameSaveData* save = GameSaveData::getInstance();
  seat_ = save->getEatIdxIntoGame();
  // The save data reads a stored plate outside the designs as the first.
  plateNumber_ = save->getUsedPlateByIdx(seat_);
  plate_ = find.sprite("plate");
  if (plate_) {
    plate_->loadSpriteTexture(plateShowPicture(plateNumber_), false, true);
    plate_->setTag(seat_ + kSeatPlateFactor * plateNumber_);
    plate_->noClickMoveEffect();
    plate_->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onPlateClicked(node, event); });
  }
  showLayer_ = find.layer("showLayer");
  // The layout position is kept because the run-in slides this layer away and the camera puts it
  // back for the picture.
  if (showLayer_) showLayer_->saveCurrentPosition();

  // The cast gives null when no food is held or it is of another type; the plate is then shown
  // empty.
  if (auto* food = dynamic_cast<Food*>(save->getFood())) placeDish(food);
}

void P021::placeDish(Food* food) {
  const SceneLookup find("P021", sceneJson);
  if (plate_) {
    if (food->hidePlate()) plate_->setVisible(false);
    const auto [sx, sy] = food->needSetScalePlate();
    // The plate is rescaled only when both factors are positive; otherwise it keeps the layout's
    // scale.
    if (sx > 0.f && sy > 0.f) plate_->setScale(sx, sy);
  }
  // The layout holds a marker per dish, named by the food's tag: tag 7 looks for "p007". Without
  // one the dish is not placed, though the plate has already been adjusted.
  engine::Node* marker = find.node(NumberedText::of("p%03d", food->getFoodTag()).c_str());
  if (!marker || !marker->getParent()) return;
  engine::Node* dish = food->getP021Food(marker);
  if (!dish) return;
  dish->setVisible(true);
  // The marker's position is valid for the dish because both end up under the same parent.
  dish->setPosition(marker->getPosition());
  // The dish may still hang in a scene that is going; it is the Food's, which keeps it alive.
  if (dish->getParent()) dish->removeFromParent();
  marker->getParent()->addChild(dish, marker->getLocalZOrder());
}

void P021::initGradeLayer() {
  const SceneLookup find("P021", sceneJson);
  const DishGrading::Grade grade = DishGrading::gradeDish();
  grade_ = grade.grade;
  sealNumber_ = grade.seal;
  expGain_ = grade.expGain;

  uiLayer_ = find.layer("uiLayer");
  if (uiLayer_) {
    // This is the right edge of a design-width area centred on the screen: a visible width of 1600
    // gives 1481.5, one of 1363 gives 1363.
    uiLayer_->setPositionX((visibleRect.size.width + kDesignWidth) / 2.f);
    uiLayer_->saveCurrentPosition();
    // The resting place is saved first, then the layer is parked one panel width to the right.
    // gradeRunInAction slides it back to the saved position.
    uiLayer_->setPositionX(uiLayer_->getSavedPosition().x + kPanelWidth);
  }
  newSkeleton_ = find.skeleton("new_sk");
  if (newSkeleton_) newSkeleton_->setVisible(false);
  seal_ = find.sprite("seal");
  if (seal_) {
    seal_->loadSpriteTexture(DishGrading::sealPicture(sealNumber_), false, true);
    // The seal, the notice and both buttons start hidden; each is revealed by its own step of the
    // run.
    seal_->setVisible(false);
  }
  cameraButton_ = find.button("camera");
  if (cameraButton_) {
    cameraButton_->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onCameraBtnClicked(node, event); });
    cameraButton_->setVisible(false);
  }
  okButton_ = find.button("ok");
  if (okButton_) {
    okButton_->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onOkBtnClicked(node, event); });
    okButton_->setVisible(false);
  }
}

void P021::initLevelLayer() {
  const SceneLookup find("P021", sceneJson);
  // The level-up is already flagged here, but the chef in the decision still has the old level,
  // which the panel shows until playLevelUpEffect changes the label.
  const DishGrading::LevelUp decision = DishGrading::decideLevelUp(expGain_);
  const DishGrading::Chef& chef = decision.chef;

  portraitLayer_ = find.layer("portraitLayer");
  if (portraitLayer_) {
    portraitLayer_->setVisible(true);
    if (engine::Node* arrow = find.child(portraitLayer_, "arrow")) arrow->setVisible(false);
    // One step below the seal, so that among siblings the seal is drawn over the portrait as it
    // lands.
    if (seal_) portraitLayer_->setLocalZOrder(seal_->getLocalZOrder() - 1);
    levelTitle_ = find.childAs<engine::Label>(portraitLayer_, "level_title");
    levelLabel_ = find.childAs<engine::Label>(portraitLayer_, "level");
  }

  if (VoSprite* bar = find.sprite("bar"); bar && bar->getParent()) {
    // From here the layout's "bar" picture is gone and levelBar_ stands in for it. If it stays
    // null, showLevelLayer goes straight to the buttons.
    levelBar_ = ExperienceBar::replace(bar);
    if (!levelBar_) engine::log("P021: the level bar could not be made from \"bar\"; the panel shows no bar");
  }

  GameUtils::setLableString(levelTitle_, "p021:level");
  if (levelLabel_) levelLabel_->setString(NumberedText::of("%d", chef.level));
  if (VoSprite* portrait = find.sprite("portrait")) {
    portrait->loadSpriteTexture(chef.isBoy ? "game/p021_finish/portrait_boy.png" : "game/p021_finish/portrait_girl.png",
                                false, true);
  }
  if (levelBar_) levelBar_->setPercentage(chef.startPercent());
}

// ----- entrance and the run -----

void P021::onEnterTransitionDidFinish() {
  PBase::onEnterTransitionDidFinish();
  Common::sound.play("P021:applause");
  Common::sound.play("P021:win");
  if (showLayer_) playFinishParticle(showLayer_, kFinishParticleOffset);
  // If a tap has started the run before these 3 seconds are over, the late call finds runInDone_
  // set and does nothing.
  delayExecute(kRunInDelay, [this] { gradeRunInAction(); });
}

bool P021::onSceneTouchAble(engine::Node*, VoTouchEvent*) {
  // The first touch cuts the opening wait short; later touches change nothing here.
  if (!runInDone_) gradeRunInAction();
  return false;
}

bool P021::onSceneWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

void P021::onSceneTouchEnded(engine::Node*, VoTouchEvent*) {}

void P021::gradeRunInAction() {
  if (runInDone_) return;
  // Set before anything moves, so a tap during the slide cannot start a second chain.
  runInDone_ = true;
  Common::sound.play("Common:uiIn");
  if (uiLayer_) {
    uiLayer_->runAction(
        engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, uiLayer_->getSavedPosition())));
  }
  // The stars begin 1 second after the slide starts: half a second for the slide and half a second
  // of rest.
  delayExecute(kSlideSeconds + kStarsAfterPanel, [this] { showStar(); });

  // At a visible width of 1363 the layer goes to -173. At 1200 the sum would be -254.5, so the
  // limit of -220.5 applies.
  float x = (visibleRect.size.width - kDesignWidth) / 2.f - kShowLayerShift;
  if (x <= kShowLayerLeftmost) x = kShowLayerLeftmost;
  // Kept in a member because the camera handler moves the layer away and needs this place to bring
  // it back.
  showLayerTarget_ = engine::Vec2(x, showLayer_ ? showLayer_->getPositionY() : 0.f);
  if (showLayer_)
    showLayer_->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kSlideSeconds, showLayerTarget_)));
}

void P021::showStar() {
  const SceneLookup find("P021", sceneJson);
  // Grade 0 shows one star, grade 1 two, grades 2 and 3 both three; the top two grades differ by
  // their seal.
  const int count = grade_ <= 0 ? 1 : (grade_ == 1 ? 2 : 3);
  if (count == 3) sendAnalytics("gameWin", umengName());
  for (int i = 1; i <= count; ++i) {
    VoSprite* marker = find.sprite(NumberedText::of("star%d", i).c_str());
    // A missing marker costs its star but not its time slot, so the other stars keep their rhythm.
    if (!marker || !marker->getParent()) continue;
    VoSprite* star = VoSprite::create("game/p021_finish/star.png", true);
    if (!star) {
      engine::log("P021: the star picture could not be loaded; star %d is not shown", i);
      continue;
    }
    star->setPosition(marker->getPosition());
    star->setRotation(marker->getRotation());
    star->setVisible(false);
    marker->getParent()->addChild(star, marker->getLocalZOrder() + 1);
    // The stars appear at 0, 0.4 and 0.8 seconds. The captured pointer relies on the marker's
    // parent holding the star until its turn.
    delayExecute(static_cast<float>(i - 1) * kStarInterval, [this, star] {
      star->setVisible(true);
      Common::sound.play("P021:star");
      playParticle(star, "star", engine::Vec2::ZERO);
    });
  }
  // Timed from the last star: 1.3 seconds from now with three stars, 0.5 with one.
  delayExecute(static_cast<float>(count - 1) * kStarInterval + kSealAfterLastStar, [this] { showSeal(); });
}

void P021::showSeal() {
  // Shared by both ways below, so the notice and the level panel follow whether or not there is a
  // seal to drop.
  auto landed = engine::CallFunc::create([this] {
    Common::sound.play("P021:seal");
    if (seal_) {
      GameUtils::playParticle(seal_, "particles/seal.plist", engine::Vec2::ZERO, seal_->getLocalZOrder() - 1, true);
    }
    showNew();
    delayExecute(kLevelPanelAfterSeal, [this] { showLevelLayer(); });
  });
  if (!seal_ || !seal_->getParent()) {
    // Without the seal the run keeps its pace.
    runAction(engine::Sequence::create(engine::DelayTime::create(kSealSeconds), landed));
    return;
  }
  seal_->setVisible(true);
  seal_->setScale(kSealStartScale);
  // The layout position must be saved before the seal is moved to the middle of the window, since
  // it is where the drop ends.
  seal_->saveCurrentPosition();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // The window centre is converted because a node's position is measured in its parent's space.
  seal_->setPosition(seal_->getParent()->convertToNodeSpace(engine::Vec2(win.width / 2.f, win.height / 2.f)));
  // Shrinking from 3 to 1 and moving run side by side for the same half second; landed follows
  // when both are done.
  seal_->runAction(engine::Sequence::create(
      engine::Spawn::create(
          engine::EaseSineIn::create(engine::ScaleTo::create(kSealSeconds, 1.f)),
          engine::EaseSineIn::create(engine::MoveTo::create(kSealSeconds, seal_->getSavedPosition()))),
      landed));
}

void P021::showNew() {
  GameSaveData* save = GameSaveData::getInstance();
  const int variant = save->getGotNewPokedex();
  if (variant <= 0) return;
  Common::sound.play("P021:new");
  const std::string name = umengName();
  // The name is tested here because with the variant number appended the value would never be
  // empty, and sendAnalytics would let it through.
  if (!name.empty()) sendAnalytics("recipe", name + std::to_string(variant));
  // Clears the pending variant so the notice is given once, even when the layout has no skeleton
  // to show it.
  save->setGotNewPokedex(-1);
  if (newSkeleton_) {
    newSkeleton_->setVisible(true);
    newSkeleton_->playAnimation("aniCome", false, 0);
    // Queued on the same track, so the looping idle takes over when the entrance animation ends.
    newSkeleton_->addAnimation("aniIdle", true, 0, 0.f);
  }
}

void P021::showLevelLayer() {
  // The new values are stored before the bar moves, so they do not depend on the animation
  // finishing. The returned chef is the one from before the gain, which the bar needs as its
  // starting point.
  const DishGrading::Chef chef = DishGrading::storeLevelAndExp(expGain_);
  GameUtils::setLableString(levelTitle_, "p021:level");
  if (chef.earnsNothing() || !levelBar_) {
    if (levelBar_ && chef.atTop) levelBar_->setPercentage(100.f);
    showButtons();
    return;
  }
  const float start = chef.startPercent();
  levelBar_->setPercentage(start);
  // The sound waits as long as the delay at the head of barRun, so both start together;
  // showButtons stops it.
  delayExecute(kBarWait, [] {
    if (!Common::sound.isPlaying("P021:progress")) Common::sound.play("P021:progress");
  });
  levelBar_->runAction(barRun(chef, start));
}

engine::Sequence* P021::barRun(const DishGrading::Chef& chef, float start) {
  const float after = static_cast<float>(chef.exp) + static_cast<float>(expGain_);
  auto buttons = engine::CallFunc::create([this] { showButtons(); });
  if (!DishGrading::reachesNextLevel(chef, expGain_)) {
    // Experience 30 with a gain of 50 and a need of 120 fills the bar to about 66.7 per cent.
    const float target = after / static_cast<float>(chef.need) * 100.f;
    return engine::Sequence::create(engine::DelayTime::create(kBarWait), engine::ProgressTo::create(fillSeconds(target), target),
                                    buttons);
  }
  const int newLevel = chef.level + 1;
  auto toFull = engine::ProgressTo::create(fillSeconds(100.f - start), 100.f);
  // At the top there is no further level to fill, so the bar stays full and the buttons come right
  // after the effect.
  if (newLevel >= DishGrading::kTopLevel) {
    return engine::Sequence::create(engine::DelayTime::create(kBarWait), toFull,
                                    engine::CallFunc::create([this, newLevel] {
                                      playLevelUpEffect(newLevel);
                                      showButtons();
                                    }));
  }
  // With a sum of 145, a need of 100 and a next need of 150, the 45 left over fill 30 per cent. An
  // unknown next need gives 0, which leaves the new bar empty.
  const float rest =
      chef.nextNeed > 0 ? (after - static_cast<float>(chef.need)) / static_cast<float>(chef.nextNeed) * 100.f : 0.f;
  return engine::Sequence::create(engine::DelayTime::create(kBarWait), toFull,
                                  engine::CallFunc::create([this, newLevel] {
                                    playLevelUpEffect(newLevel);
                                    // Emptied between the two fills, so that the second one rises
                                    // from 0 instead of running back from 100.
                                    levelBar_->setPercentage(0.f);
                                  }),
                                  engine::ProgressTo::create(fillSeconds(rest), rest), buttons);
}

void P021::playLevelUpEffect(int newLevel) {
  Common::sound.play("P021:level");
  if (portraitLayer_) {
    if (engine::Node* arrow = portraitLayer_->getChildByName("arrow")) {
      arrow->setVisible(true);
      // Up and down cancel out, so the arrow does not drift however often this repeats. Three bobs
      // take 1.2 seconds and are followed by 2 seconds of rest.
      auto bob = engine::Sequence::create(engine::MoveBy::create(kArrowBobSeconds, engine::Vec2(0.f, kArrowBob)),
                                          engine::MoveBy::create(kArrowBobSeconds, engine::Vec2(0.f, -kArrowBob)));
      arrow->runAction(engine::RepeatForever::create(
          engine::Sequence::create(engine::Repeat::create(bob, kArrowBobs), engine::DelayTime::create(kArrowPause))));
    }
  }
  if (levelLabel_) {
    engine::Label* label = levelLabel_;
    label->runAction(engine::Sequence::create(engine::ScaleTo::create(kLevelLabelSeconds, kLevelLabelSwell),
                                              engine::CallFunc::create([this, label, newLevel] {
                                                label->setString(NumberedText::of("%d", newLevel));
                                                playParticle(label, "getfree", engine::Vec2::ZERO);
                                              }),
                                              engine::ScaleTo::create(kLevelLabelSeconds, kLevelLabelRest)));
  }
}

void P021::showButtons() {
  // Keeps the buttons from being brought in a second time if another path ends here.
  if (buttonsShown_) return;
  buttonsShown_ = true;
  if (Common::sound.isPlaying("P021:progress")) Common::sound.stop("P021:progress");
  if (cameraButton_) Interaction::show(cameraButton_, 0, 0.f, 1.f, 0.3f, nullptr, nullptr);
  if (okButton_) Interaction::show(okButton_, 0, kOkAfterCamera, 1.f, 0.3f, nullptr, nullptr);
}

void P021::gradeRunOutAction() {
  if (!uiLayer_) return;
  const engine::Vec2 saved = uiLayer_->getSavedPosition();
  // Only the height changes: the visible area's top edge is added to the saved y, which lifts the
  // panel by a whole screen.
  uiLayer_->runAction(engine::EaseBackIn::create(
      engine::MoveTo::create(kSlideSeconds, engine::Vec2(saved.x, visibleRect.getMaxY() + saved.y))));
}

// ----- buttons -----

void P021::onPlateClicked(engine::Node*, VoTouchEvent*) {
  // Until the run has started, a tap on the plate counts as the tap that starts it and leaves the
  // plate unchanged.
  if (!runInDone_) {
    gradeRunInAction();
    return;
  }
  if (!plate_ || !VoUtils::canClick("P021Plate", kPlateThrottleMs)) return;
  // Taking the remainder before adding 1 keeps the number between 1 and kPlateCount: the last
  // plate is followed by plate 1.
  plateNumber_ = plateNumber_ % kPlateCount + 1;
  plate_->loadSpriteTexture(plateShowPicture(plateNumber_), false, true);
  // Without a seat the new plate is only shown, since there is no order to store it for.
  if (seat_ >= 0) GameSaveData::getInstance()->setUsedPlateByIdx(seat_, plateNumber_);
  plate_->setTag(seat_ + kSeatPlateFactor * plateNumber_);
  playParticle(plate_, "plate02", engine::Vec2::ZERO);
}

void P021::onCameraBtnClicked(engine::Node*, VoTouchEvent*) {
  if (!VoUtils::canClick("P021CameraClick", kCameraThrottleMs)) return;
  // For the picture the dish returns to its layout position and the panel is hidden; both are put
  // back right after showSnapshot returns.
  if (showLayer_) showLayer_->setPosition(showLayer_->getSavedPosition());
  if (uiLayer_) uiLayer_->setVisible(false);
  showSnapshot(nullptr);
  if (uiLayer_) uiLayer_->setVisible(true);
  // The slide that ends at this target is long over when the camera button appears, so the layer
  // comes back to where it stood.
  if (showLayer_) showLayer_->setPosition(showLayerTarget_);
}

void P021::onOkBtnClicked(engine::Node*, VoTouchEvent*) {
  // A second tap during the wait before leaving would count the game twice.
  if (leaving_) return;
  leaving_ = true;
  Common::sound.play("Common:button");
  if (sceneJson) sceneJson->setEnabled(false, true);
  if (okButton_) okButton_->setEnabled(false, true);
  DishGrading::countFinishedGame();
  // On the scene, so that a scene gone meanwhile asks for no switch.
  delayExecute(kLeaveDelay, [] { SceneFlow::moveOn(GAME_P021, SceneExit::DishDone); });
}

// Undoes placeDish: the dish hung in this scene's tree is taken out again through its Food.
void P021::onExit() {
  PBase::onExit();
  // The dish goes with the scene's tree no more: the restaurant serves the same Food.
  if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->removeFoodFromParent();
}
