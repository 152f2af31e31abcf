#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class VoSkeletonAnimation;
class VoSprite;
struct VoTouchEvent;

// The wooden spoon that stirs the poured soup: every move of the held spoon turns the soup, its
// pot's face and the onion pieces about the soup's centre, and the degrees swept turn the soup's
// look over until, at the end, the stirring is done. A finger circling the wok shows how. The step
// owns it for as long as its scene lives.
class SoupStirring {
 public:
  // The tag of the soup finger's circling.
  static constexpr int kSoupFingerTag = 20161010;
  // The tag of the onion pieces in the wok, whose look the stirring turns over too.
  static constexpr int kOnionPieceTag = 20160711;

  // Looks up the spoon, the two faces and the finger under the wok layer (logged when missing);
  // the spoon waits hidden. The finger circles the wok's centre. `stirred` runs once the soup is
  // stirred.
  void setUp(CookingStep* step, engine::Node* wokLayer, engine::Node* wok, VoSkeletonAnimation* wokOil,
             std::function<void()> stirred);
  // The next qualifying move starts the clock.
  void armTiming() { timingArmed_ = true; }
  // The pour is over: the spoon fades in and, once it is in, takes touches.
  void showSpoon();
  // The stage is over: the spoon's moves count for nothing and its finger no longer comes back.
  void close() { stirring_ = false; }

  // ----- what a test and the step read -----
  VoSprite* getSpoon() const { return spoon_; }
  VoSprite* getSoupFace() const { return soupFace_; }
  VoSprite* getPotFace() const { return potFace_; }
  engine::Node* getOnionPieces() const { return onionPieces_; }
  engine::Node* getSoupFinger() const { return soupFinger_; }
  float getStirredAngle() const { return stirredAngle_; }
  int64_t getStartTime() const { return startTime_; }
  int64_t getEndTime() const { return endTime_; }
  bool isTimingArmed() const { return timingArmed_; }

 private:
  bool onSpoonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSpoonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSpoonTouchEnded(engine::Node* node, VoTouchEvent* event);
  void turnSoup(float degrees);
  void letGoOfSpoon();
  void playSoupFingerTip(float delay, bool repeat, float pause);
  void stopSoupFingerTip();

  CookingStep* step_ = nullptr;
  std::function<void()> stirred_;
  VoSkeletonAnimation* wokOil_ = nullptr;
  VoSprite* spoon_ = nullptr;
  engine::Node* spoonAnchor_ = nullptr;
  VoSprite* soupFace_ = nullptr;
  VoSprite* potFace_ = nullptr;
  engine::Node* onionPieces_ = nullptr;
  engine::Node* soupFinger_ = nullptr;
  engine::Node* fingerLayer_ = nullptr;
  // From the spoon's coming until the soup is stirred.
  bool stirring_ = false;
  float stirredAngle_ = 0.f;
  bool timingArmed_ = true;
  int64_t startTime_ = 0;
  int64_t endTime_ = 0;
};
