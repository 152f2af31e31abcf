#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/SoupPots.h"
#include "scenes/dishes/SoupStirring.h"
#include "scenes/dishes/WokFrying.h"

class ProgressDefault;
class SeasoningShaker;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;

// The onion soup's second step, one scene of seven stages: the burner goes on and oil into the
// wok, the chopped onion is dropped in and fried with the turner, a pepper and a salt shaker season
// it, one of four pots is emptied into the wok (which decides the soup's kind) and the soup is
// stirred with a wooden spoon. The frying and the stirring are graded; then the third step. The
// step conducts its parts through its stages: the wok, the shakers, the pots and the spoon.
class P009_02 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p009_soup_02.json";
  static constexpr const char* kOnionShapeFile = "game/box2d/p009_soup.plist";
  static constexpr const char* kOnionShape = "onion_s_raw";
  static constexpr const char* kOnionPieceImage = "game/p009_soup/onion/onion_s_raw.png";
  static constexpr const char* kOnionCookedImage = "game/p009_soup/onion/onion_s_cook.png";
  // The wok's ring of walls, the drops and the shakes all measure from the glow.
  static constexpr float kWokRadius = 190.f;
  static constexpr int kOnionPieces = 10;
  static constexpr int kPots = SoupPots::kPots;
  static constexpr float kShakeGain = 25.f;
  static constexpr float kFullSeasoning = 100.f;
  // The tag of the onion pieces in the wok.
  static constexpr int kOnionPieceTag = SoupStirring::kOnionPieceTag;

  // The stage controller's state: each value names what the scene waits for.
  enum class Stage { Entrance = 0, Oil, Onion, Frying, Seasoning, Pot, Stirring, Done };

  GameNumber getGameNumber() override { return GAME_P009_02; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;
  void update(float dt) override;

  // Advances the stage controller by one line of its table.
  void nextStep();

  // ----- the wok and the onion -----
  void playIntroAnimation();
  void moveInSOnion(float delay);
  void moveOutSOnion(engine::CallFunc* end);
  bool onOnionSTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onOnionSWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onOnionSTouchEnded(engine::Node* node, VoTouchEvent* event);
  void putFoodInPhysicsWorld();
  void setFryScore();
  void setMixScore();

  // ----- what the step shows (null when its document lacks it) -----
  Stage getStage() const { return stage_; }
  WokFrying& getWok() { return wok_; }
  VoSprite* getGlow() const { return glow_; }
  VoLayer* getOnionBoard() const { return onionBoard_; }
  VoLayer* getOnion() const { return onion_; }
  engine::Node* getOnionPieces() const { return stirring_.getOnionPieces(); }
  VoLayer* getSeasoningBoard() const { return seasoningBoard_; }
  const SeasoningStage& getSeasoning() const { return seasoning_; }
  ProgressDefault* getBar() const { return bar_; }
  const SoupPots& getPots() const { return pots_; }
  const SoupStirring& getStirring() const { return stirring_; }
  VoLayer* getPotBoard() const { return pots_.getPotBoard(); }
  VoLayer* getPot(int index) const { return pots_.getPot(index); }
  VoSprite* getSoupFace() const { return stirring_.getSoupFace(); }
  VoSprite* getPotFace() const { return stirring_.getPotFace(); }
  bool isPotStarted() const { return pots_.isPotStarted(); }
  bool isPotDone() const { return pots_.isPotDone(); }
  bool isPotOverWok(int index) const { return pots_.isPotOverWok(index); }
  VoSprite* getSpoon() const { return stirring_.getSpoon(); }
  engine::Node* getSoupFinger() const { return stirring_.getSoupFinger(); }
  float getStirredAngle() const { return stirring_.getStirredAngle(); }
  // The stirring's clock (the frying's is the wok's).
  int64_t getStartTime() const { return stirring_.getStartTime(); }
  int64_t getEndTime() const { return stirring_.getEndTime(); }
  bool isTimingArmed() const { return stirring_.isTimingArmed(); }
  bool isUpdating() const { return updating_; }

 protected:
  P009_02();
  ~P009_02() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initScenceDate();
  void initOnion();
  void initSeasoning();
  void startFrying();
  void endFrying();
  void startSeasoning();
  void endSeasoning();
  void playOnionHint(float delay);
  void onSeasoningGain();
  void gradeAtWokOil(SCORE_TYPE grade);

  Stage stage_ = Stage::Entrance;
  WokFrying wok_;
  engine::Node* wokLayer_ = nullptr;
  VoSkeletonAnimation* wokOil_ = nullptr;
  VoSprite* glow_ = nullptr;
  VoLayer* onionBoard_ = nullptr;
  VoLayer* onion_ = nullptr;
  bool onionOverWok_ = false;
  bool updating_ = false;
  ProgressDefault* bar_ = nullptr;
  SeasoningStage seasoning_;
  std::vector<std::unique_ptr<SeasoningShaker>> shakers_;
  VoLayer* seasoningBoard_ = nullptr;
  SoupPots pots_;
  SoupStirring stirring_;
  engine::Node* arrowBend_ = nullptr;
};
