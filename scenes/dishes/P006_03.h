#pragma once

#include <array>
#include <functional>
#include <vector>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/PastryRules.h"
#include "scenes/dishes/PastrySauce.h"

class VoSkeletonAnimation;

// The pastry's last step: on the first sheet the player lays a cake layer from the cake board and
// brushes a sauce on with the forks, a second sheet drops on top, a second cake layer and sauce
// follow, a third sheet drops and an ornament crowns it. The cakes, sauces and ornament chosen
// decide the recipe; the finished pastry goes to the dish result.
class P006_03 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p006_pastry_03.json";
  static constexpr int kKinds = PastryRules::kKinds;
  static constexpr int kLevels = PastrySauce::kLevels;
  static constexpr int kToFingerTag = 20160802;

  using Amounts = PastryRules::Amounts;
  using Used = PastryRules::Used;

  GameNumber getGameNumber() override { return GAME_P006_03; }
  void onEnterTransitionDidFinish() override;

  // What the player does now: put the first cake on the sheet, stamp its sauce, the second cake,
  // its sauce; the third sheet drops, the ornament goes on, and the dish is finished. The numbers
  // are the ones the stages always had, out of the order they come in.
  enum class Stage {
    Entrance = 0,
    FirstStamping = 1,
    FirstCake = 2,
    SecondCake = 3,
    SecondStamping = 4,
    ThirdSheet = 6,
    Ornament = 7,
    Finished = 8
  };

  // Stage changes, by the stage just left.
  void nextStep();

  Stage getStage() const { return stage_; }
  int getLayerIndex() const { return layerIndex_; }
  const PastrySauce& getSauce() const { return sauce_; }
  int getOrnaChoice() const { return ornaChoice_; }
  const Used& getCakeUsed() const { return cakeUsed_; }
  const Used& getOrnaUsed() const { return ornaUsed_; }

  // Made by the registration's create function only.
  P006_03() = default;

 protected:
  void setUpStep() override;

 private:
  void initScenceDate();
  void setUpBoards();
  void moveInSidebar(VoLayer* board, float delay, const std::function<void()>& end);
  void moveOutSidebar(VoLayer* board, float delay, const std::function<void()>& end);
  void moveInMeringue(int index, float delay, const std::function<void()>& end);
  // The board comes in, then its hint and it is on.
  void boardIn(VoLayer* board, float delay);
  void hintFromBoard(VoLayer* board, engine::Node* to);

  // ----- cakes and ornaments: both dropped onto the cake layer of the level -----
  bool onItemTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onItemWillMoveTo(engine::Node* node, VoTouchEvent* event, float liftScale);
  void flyItemBack(VoSprite* item, VoLayer* board);
  void onCakeTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onOrnaTouchEnded(engine::Node* node, VoTouchEvent* event);
  // The item goes back at once to its place on the board, on again.
  void resetItem(VoSprite* item);

  void completeLevel(int level);

  float playOranAnimation(VoSkeletonAnimation* skeleton, int index, bool fast);
  void setFood();
  void finishDish();

  engine::Node* cakeLayer_ = nullptr;
  std::array<VoSprite*, 3> sheets_{};
  std::array<VoSprite*, kLevels> cakeLayers_{};
  std::array<VoSprite*, kLevels> masks_{};
  std::array<VoSprite*, kLevels> faces_{};
  std::array<VoSkeletonAnimation*, kKinds> ornaments_{};
  VoLayer* forkBoard_ = nullptr;
  VoLayer* cakeBoard_ = nullptr;
  VoLayer* ornaBoard_ = nullptr;
  std::array<VoSprite*, kKinds> cakeItems_{};
  std::array<VoSprite*, kKinds> ornaItems_{};
  // The item whose finger is over the drop band now.
  VoSprite* itemOnTarget_ = nullptr;

  Stage stage_ = Stage::Entrance;
  int layerIndex_ = -1;
  int ornaChoice_ = 0;
  Used cakeUsed_{};
  Used ornaUsed_{};

  PastrySauce sauce_;
};
