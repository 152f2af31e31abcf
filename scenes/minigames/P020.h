#pragma once

#include <array>

#include "engine/base/Types.h"
#include "scenes/dishes/PlayStep.h"

class NoviceFinger;
class ScrollLayer;
class TipArrowSprite;
class VoButton;
class VoSprite;

// The test menu's lamp repair in three steps that the next button closes: the burnt bulbs onto a
// plate (the step ends by itself), new bulbs out of the item picker onto the three holders, and
// the bulbs screwed in by circling about them; then the shades come down and a control panel
// slides in whose light button switches them between dark and lit. No music, no sound keys of its
// own, no score and no mini-game ending: the next button after the light goes straight to the
// restaurant.
class P020 : public PlayStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p011_repairP.json";
  static constexpr int kLamps = 3;
  // How far a bulb sinks before it is tight, and the factor of a turn's sinking.
  static constexpr float kTightDepth = 30.f;
  static constexpr float kTurnFactor = 1.6f;

  // The three steps, each closed by the next button (the first also by itself).
  enum class Stage { BurntBulbs = 1, NewBulbs = 2, Tightening = 3 };

  GameNumber getGameNumber() override { return GAME_P020; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  // Whether a turn from the reference direction to the current one counts as clockwise, by the
  // difference of their whole-degree angles.
  static bool isClockwiseTurn(const engine::Vec2& reference, const engine::Vec2& current);

  // ----- what the tests read -----
  Stage getStage() const { return stage_; }
  bool isLightOn() const { return lightOn_; }
  VoSprite* getBulb(int n) const { return bulbs_[static_cast<size_t>(n)]; }
  engine::Node* getHolder(int n) const { return holders_[static_cast<size_t>(n)]; }
  VoSprite* getPlate() const { return plate_; }
  ScrollLayer* getPicker() const { return picker_; }
  VoButton* getLightButton() const { return lightButton_; }
  VoSprite* getControlPanel() const { return control_; }
  VoSprite* getDarkShade(int n) const { return darkShades_[static_cast<size_t>(n)]; }
  VoSprite* getLitShade(int n) const { return litShades_[static_cast<size_t>(n)]; }

  P020() = default;

 protected:
  void setUpStep() override { initStep1(); }

 private:
  void initStep1();
  void playIntroAction();
  void fadeLampShade();
  void placeArrowAtFirstBulb(TipArrowSprite* arrow, int type);

  // ----- step 1 -----
  void beginStep1Tip();
  void endStep1Tip();
  bool onBulbTouchBegin(engine::Node* node, VoTouchEvent* event);
  bool onBulbTouchMove(engine::Node* node, VoTouchEvent* event);
  void onBulbTouchEnd(engine::Node* node, VoTouchEvent* event);
  void step1End();

  // ----- step 2 -----
  void startStep2();
  void initStep2();
  void beginStep2_1Tip();
  void endStep2_1Tip();
  void beginStep2_2Tip();
  void endStep2_2Tip();
  bool onItemTouchBegin(engine::Node* node, VoTouchEvent* event);
  bool onItemTouchMove(engine::Node* node, VoTouchEvent* event);
  void onItemTouchEnd(engine::Node* node, VoTouchEvent* event);
  void showNext();
  void step2End();

  // ----- step 3 -----
  void startStep3();
  void initStep3();
  void beginStep3Tip();
  void endStep3Tip();
  bool onRepairBulbTouchBegin(engine::Node* node, VoTouchEvent* event);
  bool onRepairBulbTouchMove(engine::Node* node, VoTouchEvent* event);
  void onRepairBulbTouchEnd(engine::Node* node, VoTouchEvent* event);
  void step3End();
  void onControlClick(engine::Node* node, VoTouchEvent* event);
  void gameEnd();

  Stage stage_ = Stage::BurntBulbs;
  ScrollLayer* picker_ = nullptr;
  std::array<VoSprite*, kLamps> shades_{};
  std::array<VoSprite*, kLamps> bulbs_{};
  std::array<engine::Node*, kLamps> holders_{};
  VoSprite* plate_ = nullptr;
  std::array<VoSprite*, kLamps> darkShades_{};
  std::array<VoSprite*, kLamps> litShades_{};
  VoSprite* control_ = nullptr;
  VoButton* lightButton_ = nullptr;
  TipArrowSprite* step1Arrow_ = nullptr;
  TipArrowSprite* step3Arrow_ = nullptr;
  std::array<TipArrowSprite*, kLamps> holderArrows_{};
  NoviceFinger* finger_ = nullptr;
  engine::Vec2 reference_;
  bool lightOn_ = false;
  bool step1Done_ = false;
  bool step3Done_ = false;
};
