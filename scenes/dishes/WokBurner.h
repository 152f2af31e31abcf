#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class TipArrowSprite;
class VoSprite;
struct VoTouchEvent;
struct WokFryingTable;

// The burner under a wok, in one of two styles its table chooses: two buttons in "furnace", where
// "button_off" gives way to "button_on" at the first touch and the burner stays on; or one switch,
// "button_off", tapped on by the player and off again by the step at its end, showing the table's
// pictures. Either way the player lights it once, and a hint arrow points at it until then.
class WokBurner {
 public:
  // Looks up the buttons (each missing one logged and left out), disabled until the wok is in;
  // `lit` runs when the player has lit the burner.
  void setUp(CookingStep* step, const WokFryingTable& table, std::function<void()> lit);
  // The hint arrow beside the button that shows the burner lit (or the one switch), hidden.
  void makeArrow();
  // A hidden hint arrow up and right of `at`, resting turned toward it, in `parent` at `zOrder`;
  // null without either node.
  static TipArrowSprite* makeArrowAt(engine::Node* at, engine::Node* parent, int zOrder);
  // The wok is in: the burner may be lit, and its arrow nudges after `arrowDelay`.
  void enable(float arrowDelay);

  // ----- two buttons -----
  bool onButtonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onButtonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onButtonTouchEnded(engine::Node* node, VoTouchEvent* event);
  // ----- one switch: on once by the player, off by the step -----
  void onSwitchClick(engine::Node* node, VoTouchEvent* event);
  void switchFire();

  void playButtonArrowTip(float delay);
  void stopButtonArrowTip();

  VoSprite* getButtonOn() const { return buttonOn_; }
  // With one switch, the switch.
  VoSprite* getButtonOff() const { return buttonOff_; }
  TipArrowSprite* getArrow() const { return arrow_; }

 private:
  void setUpButtons();
  void setUpSwitch();

  bool hasOneSwitch() const { return !onPicture_.empty(); }

  CookingStep* step_ = nullptr;
  std::string onPicture_;
  std::string offPicture_;
  std::function<void()> lit_;
  VoSprite* buttonOff_ = nullptr;
  VoSprite* buttonOn_ = nullptr;
  TipArrowSprite* arrow_ = nullptr;
};
