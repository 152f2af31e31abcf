#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/EggCracking.h"

class VoSkeletonAnimation;

// The tart's first step: the player pours a flour sack and a sugar sack into the bowl, cracks an
// egg into it and rubs a block of butter over it until only a thin slice is left. The time from
// the sugar sack's arrival to the end of the butter is the grade.
class P010_01 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p010_tart_1.json";
  // The tag of the butter's wobble, and of the scene's watch that stills its sound and crumbs.
  static constexpr int kWobbleTag = 2501;

  GameNumber getGameNumber() override { return GAME_P010_01; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  // ----- what a test reads -----
  int getPowderLeft() const { return m_iPowderLeft; }
  bool isPowderTouchable() const { return m_bPowderTouchable; }
  int64_t getStartTime() const { return m_startTime; }
  int getButterTick() const { return m_iButterTick; }
  // The hidden pieces still to show, in the order they will.
  const std::vector<VoSprite*>& getButterPieces() const { return m_butterPieces; }
  EggCracking& getEgg() { return eggs_; }

  // Made by the registration's create function only.
  P010_01() = default;

 protected:
  void setUpStep() override;

 private:
  void InitGame();
  void moveInGoods();

  // A node that slides; one the document lacks is only waited for, so the stages go on.
  void slideIn(engine::Node* node, float delay, float seconds, const std::function<void()>& end);
  void slideOut(engine::Node* node, const engine::Vec2& to, float delay, float seconds,
                const std::function<void()>& end);
  void hintToBowl(const engine::Vec2& from);
  engine::Vec2 sackHintStart(VoSkeletonAnimation* sack);

  // ----- the sacks -----
  bool onPowderTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onPowderMoveTo(engine::Node* node, VoTouchEvent* event);
  void onPowderTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onSomeAniComplete(int trackIndex, int loopCount, VoSkeletonAnimation* skeleton);
  engine::Node* shadowOf(engine::Node* sack) const;
  VoSkeletonAnimation* otherSack(engine::Node* sack) const;
  // A sack's drop on the bowl is decided during its drag, and its release only reads it.
  void markOverBowl(engine::Node* sack);
  bool isOverBowl(engine::Node* sack) const;
  void bringEgg();

  // ----- the egg -----
  void initEgg();
  void onEggInBowl();

  // ----- the butter -----
  bool onButterTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onButterMoveTo(engine::Node* node, VoTouchEvent* event);
  void onButterTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onButterTick();
  void stillButter();
  void playButterTip();
  void endStep();

  VoSkeletonAnimation* flourSack_ = nullptr;
  VoSkeletonAnimation* sugarSack_ = nullptr;
  engine::Node* flourShadow_ = nullptr;
  engine::Node* sugarShadow_ = nullptr;
  VoSprite* butter_ = nullptr;
  VoSkeletonAnimation* egg_ = nullptr;
  engine::Node* eggShadow_ = nullptr;
  engine::Node* bowlTarget_ = nullptr;
  VoLayer* areaIn_ = nullptr;
  engine::Node* bowlSide_ = nullptr;
  engine::Node* plateSide_ = nullptr;
  engine::Node* bowlFlour_ = nullptr;
  engine::Node* crumbsDepth_ = nullptr;

  int m_iPowderLeft = 2;
  int m_iButterTick = 0;
  bool m_bPowderTouchable = true;
  bool flourOverBowl_ = false;
  bool sugarOverBowl_ = false;
  int64_t m_startTime = 0;
  std::vector<VoSprite*> m_butterPieces;
  EggCracking eggs_;
};
