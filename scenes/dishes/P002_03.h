#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SteakRules.h"
#include "shell/ZOrder.h"

class ProgressDefault;
class SideBoardPlating;
class VoSkeletonAnimation;

namespace engine {
class Touch;
}

// The steak's last step: the fried steak lies on the plate; the player holds sauce pumps over it
// until the sauce bar is full, and the sauce pumped longest paints the steak's face and, with the
// steak kind, decides the recipe variant. Then one to three side dishes go on the plate and the
// next button wraps the steak layer into the finished dish.
class P002_03 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p002_steak03.json";
  static constexpr const char* kWareSkeleton = "game/skeleton/p002_steak/ware/ware";
  // The repeating pump tick, an action of the scene.
  static constexpr int kPumpTickTag = 20160718;
  static constexpr int kMostPlated = 3;

  GameNumber getGameNumber() override { return GAME_P002_03; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  void moveInSidebar(VoLayer* layer, float delay, const std::function<void()>& done);
  void moveOutSidebar(VoLayer* layer, float delay, const std::function<void()>& done);

  // ----- sauce pumps -----
  bool onWareTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onWareWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onWareTouchEnded(engine::Node* node, VoTouchEvent* event);
  // Whether the world point lies in the pump's "box" polygon as it stands now.
  bool isTouchWareBox(VoSkeletonAnimation* skeleton, const engine::Vec2& point);
  void doPump(const engine::Vec2& point, engine::Touch* touch, VoLayer* ware);
  void addPumpBubble(const engine::Vec2& point, const std::string& image);
  int getBestWareIndex() const;
  bool isClickSteakIn(const engine::Vec2& point) const;

  // Ends the dish once: the plate's dishes join the steak, which is stored as the finished dish.
  void completeGame();

  // ----- what the step shows -----
  const std::array<int, SteakRules::kWareCount>& getWareCounts() const { return wareCounts_; }
  float getPumpTotal() const { return pumpTotal_; }
  bool isUsing() const { return using_; }
  const std::vector<VoBase*>& getPlatedItems() const;
  engine::Node* getSteak() const { return steak_; }
  VoLayer* getWareBoard() const { return wareBoard_; }
  VoLayer* getDishBoard() const { return dishBoard_; }
  VoLayer* getTopSauceLayer() const { return topSauce_; }
  VoLayer* getUnderSauceLayer() const { return underSauce_; }
  bool isCompleted() const { return completed_; }
  // The skeleton of a ware, or of the dragged copy of one.
  VoSkeletonAnimation* wareSkeleton(engine::Node* ware) const;

 protected:
  P002_03();
  ~P002_03() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initFaces();
  void initWareBoard();
  void initWare(int number);
  void initSteakData();
  void initSauceBar();
  void pumpTick(VoLayer* ware);
  void stopUsing(VoSkeletonAnimation* skeleton);
  void finishSauce(VoLayer* ware);
  // Back to its place on the board, its copy gone; then `arrived`.
  void flyWareBack(VoLayer* ware, const std::function<void()>& arrived);
  void showFace();
  void bringInDishes();
  void playDishHint(float delay);
  VoSkeletonAnimation* copySkeleton(VoLayer* ware) const;
  bool isNearPlate(engine::Touch* touch) const;
  void initDishBoard();

  std::array<VoSprite*, 3> faceUps_{};
  std::array<VoSprite*, 3> faceDowns_{};
  VoLayer* wareBoard_ = nullptr;
  VoLayer* dishBoard_ = nullptr;
  VoScrollLayer* wareList_ = nullptr;
  VoScrollLayer* dishList_ = nullptr;
  bool using_ = false;
  std::array<int, SteakRules::kWareCount> wareCounts_{};
  engine::Node* steak_ = nullptr;
  engine::Node* secondSteak_ = nullptr;
  bool pumpFull_ = false;
  bool sauceDone_ = false;
  int nextDropZOrder_ = 500;
  VoLayer* underSauce_ = nullptr;
  VoLayer* topSauce_ = nullptr;
  ProgressDefault* sauceBar_ = nullptr;
  float pumpTotal_ = 0.f;
  std::unique_ptr<SideBoardPlating> dishes_;
  VoSprite* plate_ = nullptr;
  VoLayer* steakLayer_ = nullptr;
  bool completed_ = false;
};
