#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"

class ProgressDefault;
class PumpWare;
class SideBoardPlating;
class VoScrollLayer;

// The goose liver's last step: five pump wares season the fried liver until the bar is full (the
// ware pumped most gives the liver its seasoned top); then a side dish and an ornament are laid
// on the plate, each from a scrolling side board, and the dish goes to the dish result with the
// recipe variant of its seasoning and ornament.
class P007_04 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p007_liver_04.json";
  static constexpr int kWareCount = 5;
  // The seasoning, then the side dish from the second board, then the ornament from the third.
  enum class Stage { Seasoning = 0, Dish, Ornament };
  // The first ware's number: "layer_seasoning05".
  static constexpr int kFirstWareNumber = 5;
  // A pump ware's tick, which the scene runs with this tag while a ware is held.
  static constexpr int kPumpTickTag = 233;
  // Laid within this many points of the plate.
  static constexpr float kPlateRadius = 190.f;

  GameNumber getGameNumber() override { return GAME_P007_04; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  void initProgress();
  void initScrollLayer();
  void initGooseLiver();
  void boardRunInAction(VoLayer* board);
  void boardRunOutAction(VoLayer* board);
  // ----- seasoning -----
  void step01Begin();
  bool isClickSteakIn(const engine::Vec2& worldPoint) const;
  void step01Finish();
  // ----- plating -----
  void step02Begin();
  void step02Finish();
  void step03Begin();
  void step03Finish();
  int madeDishIdx() const;

  // ----- what the step shows (null when its document lacks it) -----
  VoSprite* getLiver() const { return liver_; }
  VoSprite* getFace() const { return face_; }
  VoSprite* getPlate() const { return plate_; }
  engine::Node* getDish() const { return dish_; }
  engine::Node* getFlakesOnLiver() const { return flakesOn_; }
  engine::Node* getFlakesUnderLiver() const { return flakesUnder_; }
  VoLayer* getWareBoard() const { return wareBoard_; }
  VoLayer* getDishBoard() const { return dishBoard_; }
  VoLayer* getOrnamentBoard() const { return ornamentBoard_; }
  ProgressDefault* getBar() const { return bar_; }
  SeasoningStage& getSeasoning() { return seasoning_; }
  const std::vector<std::unique_ptr<PumpWare>>& getWares() const { return wares_; }
  const std::array<int, kWareCount>& getWareCounts() const { return wareCounts_; }
  bool isDone() const { return done_; }
  int getChoiceA() const { return choiceA_; }
  int getChoiceB() const { return choiceB_; }
  Stage getStage() const { return stage_; }
  // What lies on the plate from the board of the stage.
  const std::vector<VoBase*>& getPlaced() const;
  const std::vector<VoBase*>& getDishItems() const;
  const std::vector<VoBase*>& getOrnamentItems() const;
  bool isFinished() const { return finished_; }

 protected:
  P007_04();
  ~P007_04() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initWares();
  std::unique_ptr<SideBoardPlating> initItemBoard(VoLayer* board, const char* itemFormat);
  static VoScrollLayer* listOf(engine::Node* board);
  SideBoardPlating* currentPlating() const;
  void playBoardHint(VoLayer* board, float delay);
  // Copies the node into the dish, in its own place and depth.
  void addToDish(VoBase* node);

  VoSprite* face_ = nullptr;
  VoSprite* liver_ = nullptr;
  VoSprite* plate_ = nullptr;
  engine::Node* dish_ = nullptr;
  engine::Node* flakesOn_ = nullptr;
  engine::Node* flakesUnder_ = nullptr;
  VoLayer* wareBoard_ = nullptr;
  VoLayer* dishBoard_ = nullptr;
  VoLayer* ornamentBoard_ = nullptr;
  bool done_ = false;
  ProgressDefault* bar_ = nullptr;
  SeasoningStage seasoning_;
  std::vector<std::unique_ptr<PumpWare>> wares_;
  std::array<int, kWareCount> wareCounts_{};
  std::array<std::string, kWareCount> wareNames_;
  int choiceA_ = -1;
  int choiceB_ = -1;
  Stage stage_ = Stage::Seasoning;
  std::unique_ptr<SideBoardPlating> dishes_;
  std::unique_ptr<SideBoardPlating> ornaments_;
  bool seasoningOver_ = false;
  bool dishesDone_ = false;
  bool finished_ = false;
};
