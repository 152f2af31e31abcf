#pragma once

#include <array>
#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class CookingStep;
class VoBase;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;
struct VoTouchEvent;

// The soup's four pots on their board: the player carries one over the wok, where it tips and
// pours while it stays there; the first pot to pour decides the soup's kind, sends the board away
// and fills the wok with its soup. A pot taken away pauses the pour; once the soup has settled the
// pour is over. The step owns it for as long as its scene lives.
class SoupPots {
 public:
  static constexpr int kPots = 4;
  // Tags: the soup face's settling, and the first of the pots' pending pours (one tag a pot, on
  // the scene).
  static constexpr int kSettleTag = 20160831;
  static constexpr int kPendingPourTag = 8888;

  // Parks the pot board and binds its pots (logged when missing); the pots pour into the wok's
  // soup face, and its pot face takes the kind's picture. `poured` runs once the pour is over.
  void setUp(CookingStep* step, VoSprite* soupFace, VoSprite* potFace, std::function<void()> poured);
  // The board slides in after the delay and its pots take touches.
  void moveInSidebar(float delay);

  // ----- what a test and the step read -----
  VoLayer* getPotBoard() const { return potBoard_; }
  VoLayer* getPot(int index) const { return pots_[static_cast<size_t>(index)]; }
  bool isPotStarted() const { return potStarted_; }
  bool isPotDone() const { return potDone_; }
  bool isPotOverWok(int index) const { return potOverWok_[static_cast<size_t>(index)]; }

 private:
  void moveOutSidebar();
  bool onWareTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onWareWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onWareTouchEnded(engine::Node* node, VoTouchEvent* event);
  void testOverWok(int index, VoSkeletonAnimation* skeleton);
  void startOverWok(int index, VoSkeletonAnimation* skeleton);
  void playPlateFaceAnimation(VoSkeletonAnimation* skeleton);
  int potIndexOf(engine::Node* node) const;
  void makeCarrier(VoLayer* pot, engine::Touch* touch);
  VoSprite* carrierOf(VoBase* node) const;
  void dropCarrier(VoBase* node);
  VoSkeletonAnimation* potSkeleton(VoLayer* pot) const;
  bool isAnotherPotOverWok(int index) const;
  void leaveWok(int index, bool soundToo);
  void stopPourSound();
  void endPour();
  engine::Vec2 inLayout(const engine::Vec2& worldPoint) const;

  CookingStep* step_ = nullptr;
  std::function<void()> poured_;
  VoLayer* potBoard_ = nullptr;
  std::array<VoLayer*, kPots> pots_{};
  std::array<bool, kPots> potOverWok_{};
  VoSkeletonAnimation* pouringSkeleton_ = nullptr;
  VoSprite* soupFace_ = nullptr;
  VoSprite* potFace_ = nullptr;
  bool potStarted_ = false;
  bool potDone_ = false;
};
