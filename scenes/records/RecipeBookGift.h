#pragma once

class GiftLayer;
class P053;
class SceneLookup;
class VoLayer;
class VoTouchEvent;

namespace engine {
class Node;
}

// The recipe book's gift button: it counts the hearts toward the restaurant's next heart level
// ("count/need") and, tapped or once the hearts are enough, opens the heart-level gift pop-up.
// The gift taken from the pop-up flies to the back button and is placed in the restaurant. Above
// the top heart level the button is gone.
class RecipeBookGift {
 public:
  // The heart level above which no more hearts are given and the gift button goes.
  static constexpr int kTopHeartLevel = 22;

  explicit RecipeBookGift(P053& scene);

  // The gift button and its heart count, from the layout.
  void initGift(const SceneLookup& find);
  void updateHeartNum();
  void showGift();
  void hideGift();
  void openGiftLayer();
  // The gift taken from the pop-up flies to the back button and is placed in the restaurant.
  void onGiftFly(engine::Node* icon);
  bool onGiftTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onGiftWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onGiftTouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- what the player sees -----
  VoLayer* layer() const { return giftLayer_; }
  // How often the gift pop-up was asked to open.
  int getGiftOpenings() const { return giftOpenings_; }

 private:
  // The heart-level gift pop-up: made on first use, given onGiftFly as its icon callback, and
  // shown; showing it carries out the heart level-up.
  void openGiftPopup();
  // Stores where the restaurant shows the gift of the level reached.
  void placeGift();
  // The gift's flight ended (or could not start): the count again and the button back.
  void onGiftArrived();

  P053& scene_;
  VoLayer* giftLayer_ = nullptr;
  GiftLayer* giftPopup_ = nullptr;  // a child of the scene once made
  int giftOpenings_ = 0;
};
