#pragma once

#include <array>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/WokFrying.h"

class VoLayer;

// The snail's first step: the player lights the burner, pours oil into the wok, takes one garnish
// from each of two side boards in turn and drops it into the wok, and stir-fries the pieces with
// the equipped spatula until they look cooked. The two garnishes are kept for the later steps,
// the frying time is graded, and the second step follows.
class P008_01 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p008_snail_01.json";
  static constexpr const char* kFoodShapes = "game/box2d/p008_food.plist";
  // Garnishes on a board, pieces in a garnish.
  static constexpr int kGarnishesPerBoard = 3;
  static constexpr int kPiecesPerGarnish = 12;

  GameNumber getGameNumber() override { return GAME_P008_01; }
  void onEnterTransitionDidFinish() override;
  // Steps the wok's physics.
  void update(float dt) override;

  // ----- garnishes -----
  bool onGarnishTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onGarnishWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onGarnishTouchEnded(engine::Node* node, VoTouchEvent* event);
  void saveFoodKind(int kind);
  // The dropped garnish's twelve pieces go into the wok; nothing for a null one.
  void putFoodInPhysicsWorld(VoLayer* garnish);
  // Board 0 is the first, 1 the second.
  void moveInSidebarSmall(int board, float delay);
  void moveOutSidebarSmall(int board, engine::CallFunc* end);
  void compelteGame();

  // The child names of a garnish's pieces take the garnish's number on its board (1 to 3), the
  // shapes its kind + 1 (1 to 6).
  static int pieceNumberOf(int kind) { return kind < kGarnishesPerBoard ? kind + 1 : kind - 2; }

  // ----- what a test reads (null when the document lacks it) -----
  WokFrying& getWok() { return wok_; }
  VoLayer* getBoard(int board) const { return board >= 0 && board < 2 ? boards_[board] : nullptr; }
  VoLayer* getGarnish(int kind) const { return kind >= 0 && kind < 6 ? garnishes_[kind] : nullptr; }
  int getGarnishCount() const { return garnishCount_; }

  // Made by the registration's create function only.
  P008_01();

 protected:
  void setUpStep() override;

 private:
  void initScenceDate();
  void initBoard(int board);
  // The finger from the board now in use to the oil.
  void playBoardHint();
  // Whether the garnish's last move was over the wok.
  static bool isOverWok(VoLayer* garnish);

  WokFrying wok_;
  std::array<VoLayer*, 2> boards_{};
  std::array<VoLayer*, 6> garnishes_{};
  int garnishCount_ = 0;
};
