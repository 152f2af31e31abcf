#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/dishes/CookingStep.h"

namespace engine {
class Touch;
}
class ProgressDefault;
class SeasoningBottles;
struct SeasoningBottleStyle;
class TipArrowSprite;
class VoScrollLayer;

// The tart's second step: the player kneads the dough by turning it, carries it to the board, rolls
// it flat with a rolling pin that runs along the stroke's first direction, lays the sheet into the
// mould, sprays sauces from four bottles over it and decorates it with eight garnishes from a list
// of plates. The garnishes decide the tart's type and the sauce used most its sauce; both, with a
// layer of copies of the finished tart, wait for the last step in the statics below.
class P010_02 : public CookingStep {
 public:
  static constexpr int kGridSide = 40;
  static constexpr int kSauces = 4;
  static constexpr int kGarnishKinds = 10;
  static constexpr int kPlates = 10;
  static constexpr int kGarnishesPerTart = 8;
  static constexpr float kFullBar = 100.f;
  // Every this many degrees of turning (gathered across touches) knead the dough 2 % more.
  static constexpr float kKneadTurn = 40.f;
  static constexpr float kKneadGain = 2.f;
  // Every this much finger travel over the sheet rolls it once; the pin's picture turns every 2.
  static constexpr float kRollTravel = 50.f;
  static constexpr float kStickTravel = 2.f;
  static constexpr float kRollGrowth = 0.01f;
  // The sheet is graded once above this scale; past the second the rolling is over.
  static constexpr float kRollGradedAbove = 0.9f;
  static constexpr float kRollCompleteAbove = 1.1f;
  // A drop counts this close to the mould's centre.
  static constexpr float kMouldRadius = 130.f;
  // The tag of the rolling pin's settling move and of the held sheet's move to the finger.
  static constexpr int kMoveTag = 2501;

  // ----- what the last step takes over -----
  // The finished tart as a hidden layer "A Dish Name", holding one reference; null until the end.
  static inline VoLayer* m_collectLayer = nullptr;
  // The sauce used most, 1 to 4.
  static inline int m_iSauceIdx = 1;
  // The tart's type, 1 to 5, or 0 when no garnish rule was met.
  static inline int m_iDishType = 0;
  // Hands the collected layer over (the caller releases its reference) and forgets it.
  static VoLayer* GetCollectLayer();

  static void asyncLoadSceneResource();

  // ----- the rules, without a scene -----
  // The kneading after one move's turn: the gathered turn, then the progress, 2 % for every turn
  // gathered past 40 degrees, the rest dropped. Whether the progress grew.
  static bool kneadBy(float turn, float& gathered, float& progress);
  // The opacities of the floury crumbs, dough 1, dough 2 and dough 3 at a kneading progress,
  // from those they had (dough 2 keeps its last one past half, dough 3 before it).
  struct DoughLook {
    uint8_t chips, dough1, dough2, dough3;
  };
  static DoughLook doughLookAt(float progress, DoughLook before);
  // Kneading graded by whole seconds from the first touch; rolling by the sheet's scale.
  static SCORE_TYPE kneadGrade(int64_t milliseconds);
  static int kneadPoints(SCORE_TYPE grade);
  static SCORE_TYPE rollGrade(float scale);
  static int rollPoints(SCORE_TYPE grade);
  static bool isRollGraded(float scale, bool complete) { return scale > kRollGradedAbove || complete; }
  // The opacity one roll moves from the dough to the sheet, for a sheet that rests at that scale.
  static uint8_t rollFade(float restScale);
  // The pin's move along the stroke's axis for a finger movement; none without an axis.
  static engine::Vec2 alongAxis(const engine::Vec2& axis, const engine::Vec2& delta);
  // The garnish kind (1 to 10) of a garnish named "garnishPP_NN"; 0 for a name that is none.
  static int garnishKindOf(const std::string& name);
  // The tart's type by the garnishes laid so far: the first rule that holds, else 0.
  using GarnishCounts = std::array<int, kGarnishKinds>;
  static int dishTypeOf(const GarnishCounts& counts);
  // The sauce used most, ties going to the lower one; 1 without any.
  using SauceCounts = std::array<int, kSauces>;
  static int sauceOf(const SauceCounts& counts);
  // The scale a laid garnish takes, by its plate.
  static float garnishScaleOf(int plate);

  GameNumber getGameNumber() override { return GAME_P010_02; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  // How the sauce bottles pour: one spot per free cell of the mould's outline, the spout sounding
  // on every try, and a hundred spots fill the bar; the spots after that count for no sauce.
  static SeasoningBottleStyle sauceBottles();

  // ----- what a test reads -----
  float getProgress() const { return m_fProgress; }
  int getScoreSum() const { return m_iScoreSum; }
  int64_t getStartTime() const { return m_startTime; }
  // The sauce cells over the mould's outline: -1 outside it, 0 free, 1 sauced.
  const std::vector<int>& getGrid() const;
  // Spots counted per sauce 1 to 4, and in all (the bar of the sauces).
  SauceCounts getSauceCounts() const;
  float getSauceTotal() const;
  const GarnishCounts& getGarnishCounts() const { return m_garnishCount; }
  const std::vector<VoBase*>& getPlacedGarnish() const { return m_placedGarnish; }
  const engine::Vec2& getRollAxis() const { return m_rollAxis; }
  bool isBottleUsed() const { return m_bBottleUsed; }
  bool isFixingBusy() const { return m_bFixingBusy; }
  engine::Node* getSauceLayer() const { return sauceLayer_; }

  // Made by the registration's create function only. It takes the statics back to their start;
  // a collected layer the last step never took goes with them.
  P010_02();
  ~P010_02() override;

 protected:
  const char* getLayoutDocument() const override;
  void setUpStep() override;

 private:
  void InitGame();
  void initDough();
  void initMould();
  void initBoards();
  void initBottles();
  void initHints();
  void slideIn(VoBase* node, float delay, const std::function<void()>& end);
  void slideOut(engine::Node* node, const engine::Vec2& to, float delay, float seconds,
                const std::function<void()>& end);
  void hint(engine::Node* from, engine::Node* to, float delay = 3.f);
  void onProgressComplete();
  // The place of a node in another node's parent space.
  static engine::Vec2 placeOf(engine::Node* node, engine::Node* inSpaceOf);

  // ----- kneading, carrying, rolling and the mould -----
  bool onDaughLayerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDaughLayerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDaughLayerTouchEnded(engine::Node* node, VoTouchEvent* event);
  float getDtDegree(engine::Touch* touch);
  void SetDaughShow();
  void playKneadArrow();
  bool onDaughTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDaughWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDaughTouchEnded(engine::Node* node, VoTouchEvent* event);
  void carryEnded();
  void dropCopy(VoBase* node);
  bool rollMoved(engine::Touch* touch);
  void rollEnded();
  void RollDaugh();
  void playCircleArrowTip();
  void stopCircleArrowTip();
  bool onDaughGoodTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDaughGoodWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDaughGoodTouchEnded(engine::Node* node, VoTouchEvent* event);
  void startSauces();

  // ----- garnish and the end -----
  void stepToFixings();
  bool onFixingsTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onFixingsWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onFixingsTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onFixingsTouchCancel(engine::Node* node, VoTouchEvent* event);
  void makeDishType(VoBase* copy);
  void madeDishes();
  void endThisStep();

  // Nodes of the layout.
  engine::Node* bowlIn_ = nullptr;
  engine::Node* posBowl_ = nullptr;
  VoLayer* daughLayer_ = nullptr;
  std::array<VoSprite*, 3> daugh_{};
  engine::Node* chipsLayer_ = nullptr;
  VoSprite* spoon_ = nullptr;
  VoSprite* choppingBoard_ = nullptr;
  engine::Node* posDough_ = nullptr;
  VoSprite* daughGood_ = nullptr;
  VoSprite* stick_ = nullptr;
  engine::Node* hintCircle_ = nullptr;
  engine::Node* nodeTip_ = nullptr;
  VoSprite* cakeMould_ = nullptr;
  engine::Node* cakeO_ = nullptr;
  VoSprite* cakeGood_ = nullptr;
  VoSprite* maxEdge_ = nullptr;
  VoLayer* souceLayer_ = nullptr;
  VoLayer* foodLayer_ = nullptr;
  VoScrollLayer* scrollLayer_ = nullptr;
  // Made by the set-up.
  engine::Node* sauceLayer_ = nullptr;
  TipArrowSprite* kneadArrow_ = nullptr;
  std::array<TipArrowSprite*, 4> circleArrows_{};
  ProgressDefault* bar_ = nullptr;
  // The four sauce bottles; they keep the outline's grid, the spots' total and each sauce's count.
  std::unique_ptr<SeasoningBottles> bottles_;

  bool m_bFixingBusy = false;
  int64_t m_startTime = 0;
  int m_iScoreSum = 0;
  std::vector<VoBase*> m_placedGarnish;
  engine::Vec2 m_rollAxis;
  float m_fProgress = 0.f;
  float m_fKneadAngle = 0.f;
  float m_fRollDistance = 0.f;
  float m_fStickDistance = 0.f;
  bool m_bDishTypeSet = false;
  bool m_bBottleUsed = false;
  GarnishCounts m_garnishCount{};
};
