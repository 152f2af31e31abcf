#pragma once

#include <array>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SoupCheese.h"

class ProgressDefault;
class VoLayer;
class VoScrollLayer;
class VoSkeletonAnimation;
class VoSprite;

// The onion soup's third step: the bowl of the soup chosen in the second step stands in the
// middle; the player lays two slices of bread on it, drags five toppings out of a scrolling list
// of plates at the right edge onto it and drops a slice of cheese on top. The toppings and the soup
// decide the soup's type; the bowl, with everything on it, is carried to the oven of step 4.
class P009_03 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p009_soup_03.json";
  // The list holds at most this many plates, each of five pieces.
  static constexpr int kPlates = 12;
  static constexpr int kPiecesPerPlate = 5;
  static constexpr int kToppings = 5;
  static constexpr int kBreadSlices = 2;
  // The carried bowl's tag.
  static constexpr int kBowlTag = 20160901;
  // A slice lands within this of the target, judged by where it stands; toppings and the cheese
  // by the finger, within the larger radius.
  static constexpr float kBreadRadius = 80.f;
  static constexpr float kDropRadius = 100.f;
  // The pieces' scales by plate: touched (plus 0.1), and dragged (plus 0.2) or laid in the soup.
  static constexpr std::array<float, kPlates> g_foodScale1{0.5f, 0.5f, 0.45f, 1.0f, 0.42f, 0.5f,
                                                           0.5f, 0.6f, 0.6f,  0.55f, 0.45f, 1.0f};
  static constexpr std::array<float, kPlates> g_foodScale2{0.65f, 0.7f, 0.65f, 1.25f, 0.7f, 0.85f,
                                                           0.8f,  0.7f, 0.6f,  0.7f,  0.65f, 1.25f};

  // What the step waits for.
  enum class Stage { Entrance = 0, Bread, Toppings, Cheese, Finished };

  GameNumber getGameNumber() override { return GAME_P009_03; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  void nextStep();
  void moveInObject(engine::Node* node, float delay, const std::function<void()>& arrived);
  void moveOutObject(engine::Node* node, const engine::Vec2& target, float delay);
  bool isItemDragOut(const VoTouchEvent* event) const;
  int getPutFoodCount() const;
  void setFood();

  bool onBreadTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onBreadWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onBreadTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onFoodTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onFoodWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onFoodTouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- what the step shows (null when its document lacks it) -----
  Stage getStage() const { return stage_; }
  VoSprite* getBowl() const { return bowl_; }
  engine::Node* getTarget() const { return target_; }
  VoLayer* getBreadLayer() const { return breadLayer_; }
  VoSprite* getBread(int index) const { return bread_[static_cast<size_t>(index)]; }
  VoLayer* getBoard() const { return board_; }
  VoScrollLayer* getList() const { return list_; }
  VoLayer* getCheeseLayer() const { return cheese_.getLayer(); }
  VoSkeletonAnimation* getCheese() const { return cheese_.getCheese(); }
  ProgressDefault* getBar() const { return bar_; }
  int getBreadCount() const { return breadCount_; }
  int getToppingCount() const { return toppingCount_; }
  const std::array<int, kPlates>& getCounters() const { return counters_; }

 protected:
  P009_03() = default;
  friend class PBase;

  void setUpStep() override;

 private:
  void initScenceDate();
  void initList();
  void finish();
  int breadIndexOf(engine::Node* node) const;
  void playBreadHint(float delay);
  engine::Vec2 parked(engine::Node* node, bool above) const;
  static engine::Vec2 inParentOf(engine::Node* node, const engine::Vec2& worldPoint);

  Stage stage_ = Stage::Entrance;
  int breadCount_ = 0;
  int toppingCount_ = 0;
  std::array<int, kPlates> counters_{};
  float listY_ = 0.f;
  bool listScrolled_ = false;
  bool draggingOut_ = false;
  ProgressDefault* bar_ = nullptr;
  engine::Node* soupLayer_ = nullptr;
  VoSprite* bowl_ = nullptr;
  engine::Node* target_ = nullptr;
  engine::Node* ringToppings_ = nullptr;
  engine::Node* ringBread_ = nullptr;
  VoLayer* breadLayer_ = nullptr;
  std::array<VoSprite*, kBreadSlices> bread_{};
  // Marks of the held slice: dragged since its first move, over the target now.
  std::array<bool, kBreadSlices> breadDragged_{};
  std::array<bool, kBreadSlices> breadOver_{};
  VoLayer* board_ = nullptr;
  VoScrollLayer* list_ = nullptr;
  SoupCheese cheese_;
};
