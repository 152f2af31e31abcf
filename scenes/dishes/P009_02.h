#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/WokFrying.h"

class ProgressDefault;
class SeasoningShaker;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;

// The onion soup's second step, one scene of seven stages: the burner goes on and oil into the
// wok, the chopped onion is dropped in and fried with the turner, a pepper and a salt shaker season
// it, one of four pots is emptied into the wok (which decides the soup's kind) and the soup is
// stirred with a wooden spoon. The frying and the stirring are graded; then the third step.
class P009_02 : public CookingStep {
 public:
  static constexpr const char* kDocument = "game/json/p009_soup_02.json";
  static constexpr const char* kOnionShapeFile = "game/box2d/p009_soup.plist";
  static constexpr const char* kOnionShape = "onion_s_raw";
  static constexpr const char* kOnionPieceImage = "game/p009_soup/onion/onion_s_raw.png";
  static constexpr const char* kOnionCookedImage = "game/p009_soup/onion/onion_s_cook.png";
  // The wok's ring of walls, the drops and the shakes all measure from the glow.
  static constexpr float kWokRadius = 190.f;
  static constexpr int kOnionPieces = 10;
  // A pot pours while its test point is this near the soup face, or nearer than half the face.
  static constexpr float kPourRadius = 210.f;
  static constexpr int kPots = 4;
  static constexpr float kShakeGain = 25.f;
  static constexpr float kFullSeasoning = 100.f;
  // The stirring is done at this many degrees swept.
  static constexpr float kStirDegrees = 1800.f;
  // Tags: the onion pieces in the wok, the soup face's settling, the soup finger's circling, and
  // the first of the pots' pending pours (one tag a pot, on the scene).
  static constexpr int kOnionPieceTag = 20160711;
  static constexpr int kSettleTag = 20160831;
  static constexpr int kSoupFingerTag = 20161010;
  static constexpr int kPendingPourTag = 8888;

  // The stage controller's state: each value names what the scene waits for.
  enum class Stage { Entrance = 0, Oil, Onion, Frying, Seasoning, Pot, Stirring, Done };

  // ----- the rules, without a scene -----
  // The frying's grade by its seconds: perfect up to 6, great up to 8, good beyond.
  static SCORE_TYPE fryGradeOf(float seconds);
  // The stirring's grade by its seconds: perfect below 3, great below 5, good from then on.
  static SCORE_TYPE mixGradeOf(float seconds);
  // How far the stirring has turned the soup over, 0 to 255, for the degrees swept so far.
  static int stirShareOf(float degrees);
  // The pour radius around the soup face for the width of its box.
  static float pourRadiusFor(float faceWidth);

  static void asyncLoadSceneResource();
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

  // ----- the pots -----
  void moveInSidebar(VoLayer* board, float delay, engine::CallFunc* end);
  void moveOutSidebar(VoLayer* board, float delay, engine::CallFunc* end);
  bool onWareTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onWareWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onWareTouchEnded(engine::Node* node, VoTouchEvent* event);
  void playPlateFaceAnimation(VoSkeletonAnimation* skeleton);

  // ----- the spoon -----
  void showSpoon();
  bool onSpoonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSpoonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSpoonTouchEnded(engine::Node* node, VoTouchEvent* event);
  void playSoupFingerTip(float delay, bool repeat, float pause);
  void stopSoupFingerTip();
  void setMixScore();

  // ----- what the step shows (null when its document lacks it) -----
  Stage getStage() const { return stage_; }
  WokFrying& getWok() { return wok_; }
  VoSprite* getGlow() const { return glow_; }
  VoLayer* getOnionBoard() const { return onionBoard_; }
  VoLayer* getOnion() const { return onion_; }
  engine::Node* getOnionPieces() const { return onionPieces_; }
  VoLayer* getSeasoningBoard() const { return seasoningBoard_; }
  const SeasoningStage& getSeasoning() const { return seasoning_; }
  ProgressDefault* getBar() const { return bar_; }
  VoLayer* getPotBoard() const { return potBoard_; }
  VoLayer* getPot(int index) const { return pots_[static_cast<size_t>(index)]; }
  VoSprite* getSoupFace() const { return soupFace_; }
  VoSprite* getPotFace() const { return potFace_; }
  bool isPotStarted() const { return potStarted_; }
  bool isPotDone() const { return potDone_; }
  bool isPotOverWok(int index) const { return potOverWok_[static_cast<size_t>(index)]; }
  VoSprite* getSpoon() const { return spoon_; }
  engine::Node* getSoupFinger() const { return soupFinger_; }
  float getStirredAngle() const { return stirredAngle_; }
  // The stirring's clock (the frying's is the wok's).
  int64_t getStartTime() const { return startTime_; }
  int64_t getEndTime() const { return endTime_; }
  bool isTimingArmed() const { return timingArmed_; }
  bool isUpdating() const { return updating_; }

 protected:
  P009_02();
  ~P009_02() override;
  friend class PBase;

  const char* getLayoutDocument() const override { return kDocument; }
  void setUpStep() override;

 private:
  void initScenceDate();
  void initSeasoning();
  void initPots();
  void initSpoon();
  void startSeasoning();
  void playOnionHint(float delay);
  void onSeasoningGain();
  int potIndexOf(engine::Node* node) const;
  void makeCarrier(VoLayer* pot, engine::Touch* touch);
  VoSprite* carrierOf(VoBase* node) const;
  void dropCarrier(VoBase* node);
  VoSkeletonAnimation* potSkeleton(VoLayer* pot) const;
  bool isAnotherPotOverWok(int index) const;
  void leaveWok(int index, bool soundToo);
  void stopPourSound();
  void endPour();
  void gradeAtWokOil(SCORE_TYPE grade);
  engine::Vec2 inLayout(const engine::Vec2& worldPoint) const;

  Stage stage_ = Stage::Entrance;
  WokFrying wok_;
  engine::Node* wokLayer_ = nullptr;
  VoSkeletonAnimation* wokOil_ = nullptr;
  VoSprite* glow_ = nullptr;
  VoLayer* onionBoard_ = nullptr;
  VoLayer* onion_ = nullptr;
  bool onionOverWok_ = false;
  bool updating_ = false;
  bool timingArmed_ = true;
  int64_t startTime_ = 0;
  int64_t endTime_ = 0;
  ProgressDefault* bar_ = nullptr;
  SeasoningStage seasoning_;
  std::vector<std::unique_ptr<SeasoningShaker>> shakers_;
  VoLayer* seasoningBoard_ = nullptr;
  VoLayer* potBoard_ = nullptr;
  std::array<VoLayer*, kPots> pots_{};
  std::array<bool, kPots> potOverWok_{};
  VoSkeletonAnimation* pouringSkeleton_ = nullptr;
  VoSprite* soupFace_ = nullptr;
  VoSprite* potFace_ = nullptr;
  bool potStarted_ = false;
  bool potDone_ = false;
  VoSprite* spoon_ = nullptr;
  engine::Node* spoonAnchor_ = nullptr;
  float stirredAngle_ = 0.f;
  engine::Node* arrowBend_ = nullptr;
  engine::Node* onionPieces_ = nullptr;
  engine::Node* soupFinger_ = nullptr;
  engine::Node* fingerLayer_ = nullptr;
};
