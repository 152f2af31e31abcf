#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/PlayStep.h"
#include "scenes/minigames/BulbTightening.h"
#include "scenes/minigames/LampShades.h"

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
// the restaurant follows. No grade, no score, no next button. The scene holds the bulbs up to their
// sockets and the phase; the screwing in is `BulbTightening`, the shades and the switch `LampShades`.
class P011 : public PlayStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p011_repair.json";
  static constexpr const char* kImages = "game/p011_repair/p011_repair/";
  static constexpr int kLamps = 3;

  // What the player is doing; each phase opens by the end of the one before.
  enum class Phase { Entering, BurntBulbs, NewBulbs, Tightening, Shades, Switch, Ended };

  GameNumber getGameNumber() override { return GAME_P011; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;
  void onExit() override;

  bool IsPutRightIndexComplete() const;

  // ----- what the parts ask of the scene -----
  // Every bulb is tight: the shades come down after a second.
  void bringDownShades();
  void enterPhase(Phase phase);
  void pFinshGame();

  // ----- what the tests read -----
  Phase getPhase() const { return phase_; }
  int getRoom() const { return room_; }
  bool isInputOpen() const { return inputOpen_; }
  const std::vector<VoSprite*>& getBurntBulbs() const { return burntBulbs_; }
  const std::vector<VoBase*>& getPlacedBulbs() const { return placedBulbs_; }
  VoScrollLayer* getBulbList() const { return bulbList_; }
  VoSprite* getPlate() const { return plate_; }
  const BulbTightening& tightening() const { return tightening_; }
  const LampShades& shades() const { return shades_; }
  // The socket's drop zone ("collisionArea" of its holder); n from 0.
  engine::Node* getDropZone(int n) const { return sockets_[static_cast<size_t>(n)].zone; }
  VoSprite* getGhost(int n) const { return sockets_[static_cast<size_t>(n)].ghost; }

  P011() = default;

 protected:
  void setUpStep() override { initGameData(); }

 private:
  struct Socket {
    VoSprite* ghost = nullptr;
    engine::Node* holder = nullptr;
    engine::Node* zone = nullptr;
  };

  void initGameData();
  void loadRoomBackground();
  void initBulbsAndSockets();
  void initBulbList();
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
  // A bulb laid on that holder before goes, fading, for the new one.
  void retireBulbAt(engine::Node* holder, const std::string& bulbName);
  void afterNewBulbLanded(VoBase* copy, bool allFilled);

  // ----- tightening -----
  void initTightenBulb();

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
  std::array<bool, kLamps> socketFilled_{};
  std::map<VoBase*, engine::Node*> placeholders_;
  int room_ = 3;
  bool inputOpen_ = false;
  BulbTightening tightening_{*this};
  LampShades shades_{*this};
};
