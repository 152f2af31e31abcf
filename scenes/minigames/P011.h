#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/PlayStep.h"

namespace engine {
class Touch;
}
class TipArrowSprite;
class VoLayer;
class VoScrollLayer;
class VoSprite;

// The lamp repair: three lamps with burnt bulbs. The burnt bulbs are dragged onto a plate that
// slides in; new bulbs are pulled down out of a side panel's list and dropped on the sockets; each
// is screwed in by circling a finger about it; the shades come down, the switch slides in, and
// touching it lights each shade in its bulb's colour. Then the game is recorded as finished and
// the restaurant follows. No grade, no score, no next button.
class P011 : public PlayStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p011_repair.json";
  static constexpr int kLamps = 3;
  // Sinking per full turn of a bulb, and the depth past which it is tight.
  static constexpr float kSinkPerTurn = 7.f;
  static constexpr float kTightDepth = 25.f;

  // What the player is doing; each phase opens by the end of the one before.
  enum class Phase { Entering, BurntBulbs, NewBulbs, Tightening, Shades, Switch, Ended };

  static void asyncLoadSceneResource();

  GameNumber getGameNumber() override { return GAME_P011; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;
  void onExit() override;

  // The signed angle (degrees, counter-clockwise positive) by which the touch turned about the
  // bulb's pivot, its world position raised by half its height, since the touch's last location.
  static float getDtDegree(engine::Touch* touch, engine::Node* bulb);
  // The same from two world points about a pivot.
  static float turnAbout(const engine::Vec2& pivot, const engine::Vec2& previous, const engine::Vec2& current);
  // The lit shade a bulb of that list item gives: the first of the digit groups 1-4-7, 2-5-8,
  // 3-6-9 found in its name picks bright01, bright03, bright02; "" leaves the shade as it is.
  static std::string litShadeFor(const std::string& itemName);
  bool IsPutRightIndexComplete() const;

  // ----- what the tests read -----
  Phase getPhase() const { return phase_; }
  int getRoom() const { return room_; }
  bool isInputOpen() const { return inputOpen_; }
  int getTightened() const { return tightened_; }
  const std::vector<VoSprite*>& getBurntBulbs() const { return burntBulbs_; }
  const std::vector<VoBase*>& getPlacedBulbs() const { return placedBulbs_; }
  VoScrollLayer* getBulbList() const { return bulbList_; }
  VoSprite* getSwitch() const { return switch_; }
  bool isSwitchedOn() const { return switchedOn_; }
  VoSprite* getPlate() const { return plate_; }
  VoSprite* getShade(int n) const { return shades_[static_cast<size_t>(n)]; }
  // The socket's drop zone ("collisionArea" of its holder); n from 0.
  engine::Node* getDropZone(int n) const { return sockets_[static_cast<size_t>(n)].zone; }
  VoSprite* getGhost(int n) const { return sockets_[static_cast<size_t>(n)].ghost; }

  P011() = default;

 protected:
  const char* getLayoutDocument() const override { return kLayoutDocument; }
  void setUpStep() override { initGameData(); }

 private:
  struct Socket {
    VoSprite* ghost = nullptr;
    engine::Node* holder = nullptr;
    engine::Node* zone = nullptr;
  };

  void initGameData();
  void beginGame();

  // ----- burnt bulbs -----
  void PlayBrokenParticle();
  void playBulbHint();
  bool onBulbTouchBegin(engine::Node* node, VoTouchEvent* event);
  bool onBulbTouchMove(engine::Node* node, VoTouchEvent* event);
  void onBulbTouchEnd(engine::Node* node, VoTouchEvent* event);
  void afterBulbLanded();

  // ----- new bulbs -----
  void startNewBulbs();
  bool onGoodBulbTouchBegin(engine::Node* node, VoTouchEvent* event);
  bool onGoodBulbTouchMove(engine::Node* node, VoTouchEvent* event);
  void onGoodBulbTouchEnd(engine::Node* node, VoTouchEvent* event);
  void showHintBulb(VoBase* item);
  void hideHintBulb();
  void sendItemBack(VoBase* item);
  void placeNewBulb(VoBase* item, int socket);

  // ----- tightening -----
  void initTightenBulb();
  void showBlendArrowTip();
  void hideBlendArrowTip();
  bool onRepairBulbTouchBegin(engine::Node* node, VoTouchEvent* event);
  bool onRepairBulbTouchMove(engine::Node* node, VoTouchEvent* event);
  void onRepairBulbTouchEnd(engine::Node* node, VoTouchEvent* event);

  // ----- shades, switch, end -----
  void moveInLampShade();
  bool onSwitchOffTouchBegin(engine::Node* node, VoTouchEvent* event);
  void showBulbLighting();
  void pFinshGame();

  // The list item's stand-in left in the list while the item is out, and its removal.
  void dropPlaceholder(VoBase* item);

  Phase phase_ = Phase::Entering;
  VoSprite* plate_ = nullptr;
  engine::Node* platePlace_ = nullptr;
  std::vector<VoSprite*> burntBulbs_;
  std::vector<VoSprite*> plateSlots_;
  std::array<Socket, kLamps> sockets_{};
  std::vector<VoBase*> placedBulbs_;
  engine::Node* lampLayer_ = nullptr;
  VoLayer* sidePanel_ = nullptr;
  engine::Node* sidePanelPlace_ = nullptr;
  VoScrollLayer* bulbList_ = nullptr;
  std::array<TipArrowSprite*, kLamps> bendArrows_{};
  std::array<VoSprite*, kLamps> shades_{};
  TipArrowSprite* switchArrow_ = nullptr;
  VoSprite* switch_ = nullptr;
  engine::Node* switchPlace_ = nullptr;
  bool switchedOn_ = false;
  std::array<bool, kLamps> socketFilled_{};
  std::map<VoBase*, engine::Node*> placeholders_;
  int tightened_ = 0;
  int room_ = 3;
  bool inputOpen_ = false;
};
