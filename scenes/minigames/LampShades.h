#pragma once

#include <array>
#include <string>

class P011;
class TipArrowSprite;
class VoSprite;
class VoTouchEvent;
namespace engine {
class Node;
}

// The lamp repair's end: the three shades, parked above the screen, come down once every bulb is
// tight; then the switch slides in, and touching it lights each shade in its bulb's colour.
class LampShades {
 public:
  static constexpr int kLamps = 3;

  explicit LampShades(P011& scene);
  LampShades(const LampShades&) = delete;
  LampShades& operator=(const LampShades&) = delete;

  // The lit shade a bulb of that list item gives: the first of the digit groups 1-4-7, 2-5-8,
  // 3-6-9 found in its name picks bright01, bright03, bright02; "" leaves the shade as it is.
  static std::string litShadeFor(const std::string& itemName);

  // The switch, off and out of reach, and the shades parked above the screen.
  void init();
  // The shades come down one after another; after the last the switch slides in and takes a touch.
  void moveInLampShade();

  VoSprite* getSwitch() const { return switch_; }
  bool isSwitchedOn() const { return switchedOn_; }
  VoSprite* getShade(int n) const { return shades_[static_cast<size_t>(n)]; }

 private:
  void initSwitch();
  void initShades();
  void offerSwitch();
  bool onSwitchOffTouchBegin(engine::Node* node, VoTouchEvent* event);
  void showBulbLighting();

  P011& scene_;
  std::array<VoSprite*, kLamps> shades_{};
  TipArrowSprite* switchArrow_ = nullptr;
  VoSprite* switch_ = nullptr;
  engine::Node* switchPlace_ = nullptr;
  bool switchedOn_ = false;
};
