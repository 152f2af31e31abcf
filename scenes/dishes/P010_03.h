#pragma once

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/Oven.h"

// The tart's last step: the tart collected by the second step lies on the tray that goes into the
// oven; while it bakes it gives way to the baked tart of its type and sauce. Once the door is open
// again the dial is graded and the finished tart goes to the dish result.
class P010_03 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p010_tart_3.json";

  GameNumber getGameNumber() override { return GAME_P010_03; }
  void onEnterTransitionDidFinish() override;

  Oven& getOven() { return oven_; }
  // What fades out while the tart bakes: the collected tart, or the raw picture without one.
  engine::Node* getFadingNode() const { return fadingNode_; }

  // Made by the registration's create function only.
  P010_03() = default;

 protected:
  void setUpStep() override;

 private:
  void initScenceData();
  // Puts the collected tart on the tray where the raw picture lies; whether there was one.
  bool layCollectedTart(engine::Node* tartLayer, engine::Node* raw);
  void dressBakedTart(engine::Node* baked, int type, int sauce);
  void startGame();
  void ovenFinish();

  Oven oven_;
  engine::Node* smokePos_ = nullptr;
  engine::Node* dish_ = nullptr;
  engine::Node* fadingNode_ = nullptr;
};
