#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/TartRules.h"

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
// layer of copies of the finished tart, wait for the last step in the tart's record.
class P010_02 : public CookingStep {
 public:
  static constexpr int kPlates = 10;
  static constexpr int kGarnishesPerTart = 8;
  static constexpr float kFullBar = 100.f;
  // A drop counts this close to the mould's centre.
  static constexpr float kMouldRadius = 130.f;
  // The tag of the rolling pin's settling move and of the held sheet's move to the finger.
  static constexpr int kMoveTag = 2501;

  static void asyncLoadSceneResource();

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
  TartRules::SauceCounts getSauceCounts() const;
  float getSauceTotal() const;
  const TartRules::GarnishCounts& getGarnishCounts() const { return m_garnishCount; }
  const std::vector<VoBase*>& getPlacedGarnish() const { return m_placedGarnish; }
  const engine::Vec2& getRollAxis() const { return m_rollAxis; }
  bool isBottleUsed() const { return m_bBottleUsed; }
  bool isFixingBusy() const { return m_bFixingBusy; }
  engine::Node* getSauceLayer() const { return sauceLayer_; }

  // Made by the registration's create function only. It starts the tart's record afresh; a
  // collected layer the last step never took goes with it.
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
  TartRules::GarnishCounts m_garnishCount{};
};
