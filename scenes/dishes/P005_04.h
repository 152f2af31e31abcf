#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"

class TipArrowSprite;
class VoScrollLayer;
class VoSkeletonAnimation;

namespace engine {
class CallFunc;
}

// The drink's last step, in four stages: the player chooses a cup from a belt that scrolls
// without end; pours the blended drink from the jug into it and has the cup's milkshake machine
// top it with one swipe; puts one ornament on the cup; and puts one straw in it. The third press
// of Next hands the finished drink over as the held dish and goes to the dish result.
class P005_04 : public CookingStep {
 public:
  static constexpr const char* kDocument = "game/json/p005_drink_04.json";
  static constexpr int kCupCount = 5;
  static constexpr int kItemCount = 6;
  static constexpr int kBeltViews = 3;
  // The stages the Next button follows.
  enum Stage { kChoosingCup = 0, kPouring = 1, kMilkshake = 2, kOrnaments = 3, kStraws = 4 };
  // The jug scales to this inside the chosen cup as it pours.
  static constexpr float kJugInCupScale = 0.5384f;
  // A belt glide after a release moves every view this far in the last direction.
  static constexpr float kGlideDistance = 50.f;
  // A swipe on the machine counts once the finger is this far above or below its start.
  static constexpr float kSwipeDistance = 75.f;

  static void asyncLoadSceneResource();
  GameNumber getGameNumber() override { return GAME_P005_04; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  // The two animations of the drink's kind: the jug's pour and the cup's fill; a kind outside
  // 0 to 4 counts as 0.
  static std::string getJuicerCupAniName(int kind);
  static std::string getCupAniName(int kind);
  std::string getJuicerCupAniName() const;
  std::string getCupAniName() const;
  // The jug's idle animation of a pour animation: its first seven letters read "aniIdle".
  static std::string idleNameOf(const std::string& pourName);

  void nextSetp();
  void showNextBtn();

  // ----- stage 0: the belt and the cup choice -----
  void moveInCup();
  void cloneScrollView();
  int getLastScrollViewIndex() const;
  int getFirstScrollViewIndex() const;
  bool changeLeftScrollViewPos();
  bool changeRightScrollViewPos();
  void moveCupByInertia(int direction);
  bool onScrollTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onScrollWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onScrollTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onCupTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onCupWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onCupTouchEnded(engine::Node* node, VoTouchEvent* event);
  void showCupTip(int tag);
  void hideCupTip();
  void cloneToCupPosition(VoLayer* beltCup);
  void setCupPosNull(VoLayer* beltCup, bool unused1 = false, bool unused2 = false);

  // ----- stages 1 and 2: the pour and the milkshake machine -----
  void stopAllScroll();
  void showFrontCup();
  void moveInJuicerCup();
  bool onJuicerCupTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onJuicerCupWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onJuicerCupTouchEnded(engine::Node* node, VoTouchEvent* event);
  void playBowlArrowTip(float delay);
  void stopBowlArrowTip();
  void playCupDumpAnimation(VoLayer* jug);
  void changeScreen();
  void moveInMilkMachine();
  void moveOutMilkMachine();
  bool onScenceTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onScenceWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onScenceTouchEnded(engine::Node* node, VoTouchEvent* event);
  void moveSuccess();

  // ----- stages 3 and 4: ornaments, straws and the hand-over -----
  void moveInSidebarLayer(VoLayer* board, const std::function<void()>& then);
  void moveOutSidebarLayer(VoLayer* board, const std::function<void()>& then);
  bool onOrnaTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onOrnaWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onOrnaTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onStrawTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onStrawWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onStrawTouchEnded(engine::Node* node, VoTouchEvent* event);
  void hideOrnaSidebar(std::vector<VoSprite*> items, int index);
  void showOrna(int index);
  void showStraw(int index);
  void platParticleOnNode(engine::Node* node);
  void itemJumpTo(engine::Node* node, const engine::Vec2& target, float rotation, float scale, float duration,
                  const std::function<void()>& then);
  void setFood();

  // ----- what the step shows (null when its document lacks it) -----
  int getStage() const { return stage_; }
  VoLayer* getBeltView(int index) const { return beltViews_[static_cast<size_t>(index)]; }
  VoLayer* getTouchLayer() const { return touchLayer_; }
  VoLayer* getCupPosition() const { return cupPosition_; }
  VoLayer* getChosenCup() const { return chosenCup_; }
  const std::vector<VoLayer*>& getPositionCups() const { return positionCups_; }
  int getBeltDirection() const { return beltDirection_; }
  bool isBeltTouchAllowed() const { return beltTouchAllowed_; }
  bool arePreviewsAllowed() const { return previewsAllowed_; }
  int getPreviewedCup() const { return previewedCup_; }
  VoLayer* getJug() const { return jug_; }
  VoSkeletonAnimation* getMilkMachine() const { return milkMachine_; }
  bool isSwipeAllowed() const { return swipeAllowed_; }
  bool isSwipeDone() const { return swipeDone_; }
  VoLayer* getOrnamentBoard() const { return ornaBoard_; }
  VoLayer* getStrawBoard() const { return strawBoard_; }
  const std::vector<VoSprite*>& getOrnamentItems() const { return ornaItems_; }
  const std::vector<VoSprite*>& getStrawItems() const { return strawItems_; }
  TipArrowSprite* getArrow() const { return arrow_; }

 protected:
  P005_04() = default;
  ~P005_04() override;
  friend class PBase;

  const char* getLayoutDocument() const override { return kDocument; }
  void setUpStep() override;

 private:
  // One of the two boards of stages 3 and 4: its items, the cup's layer they go to, their names.
  struct Board {
    VoLayer* layer = nullptr;
    const std::vector<VoSprite*>* items = nullptr;
    const char* cupLayer = "";
    const char* itemName = "";
  };
  Board boardOf(int tag) const;
  Board boardOfItem(engine::Node* item) const;

  void initScenceDate();
  void prepareBeltView(VoLayer* view);
  void initBoard(VoLayer* board, std::vector<VoSprite*>& items, const char* itemName, bool plates);
  void playBeltHint();
  bool isOnTrigger(engine::Node* cup);
  // The cup at the cup position with that tag; null when the document lacks it.
  VoLayer* positionCupOf(int tag) const;
  void flyCupBack(VoLayer* cup);
  void playJugPulse();
  void playMachineHint(float delay);
  void showBoard(const Board& board);
  void playBoardHint(const Board& board);
  bool onItemTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onItemWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onItemTouchEnded(engine::Node* node, VoTouchEvent* event);
  void showOnCup(const Board& board, int index);
  void handOver();
  // The belt cups "cup_%02d" and their shadows of one view.
  std::vector<engine::Node*> beltCupsOf(VoLayer* view) const;

  VoLayer* beltView_ = nullptr;
  std::array<VoLayer*, kBeltViews> beltViews_{};
  engine::Node* beltCupLayer_ = nullptr;
  bool cupLifted_ = false;
  int previewedCup_ = -1;
  bool beltTouchAllowed_ = false;
  engine::Vec2 lastTouchPoint_;
  engine::Vec2 touchStartPoint_;
  VoLayer* touchLayer_ = nullptr;
  VoLayer* cupPosition_ = nullptr;
  VoLayer* chosenCup_ = nullptr;
  int beltDirection_ = 0;
  bool previewsAllowed_ = true;
  VoLayer* jug_ = nullptr;
  int stage_ = kChoosingCup;
  VoSkeletonAnimation* milkMachine_ = nullptr;
  bool swipeAllowed_ = false;
  engine::Vec2 swipeStartPoint_;
  bool swipeDone_ = false;
  std::vector<VoLayer*> positionCups_;
  VoLayer* ornaBoard_ = nullptr;
  std::vector<VoSprite*> ornaItems_;
  VoLayer* strawBoard_ = nullptr;
  std::vector<VoSprite*> strawItems_;
  engine::Vec2 hintStartPoint_;
  TipArrowSprite* arrow_ = nullptr;
  bool handedOver_ = false;
};
