#pragma once

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/Oven.h"

class VoSprite;

// The onion soup's last step: the bowl carried from the third step stands on a tray that goes into
// the oven; while it bakes the cheese on top melts away and the gratinated face of the soup comes
// through. The dial's setting at the switch's press is the grade; the tray becomes the finished
// soup, its recipe is marked when the toppings made one, and the dish result follows.
class P009_04 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p009_soup_04.json";
  static constexpr const char* kTray = "layer_onion";
  static constexpr const char* kFaceImage = "game/p009_soup/face/endface01.png";
  // Which countdown values of this oven have ticked; cleared whenever the step is made.
  static inline Oven::TickFlags g_bP009PlayTimeSound{};

  GameNumber getGameNumber() override { return GAME_P009_04; }
  void onEnterTransitionDidFinish() override;

  Oven& getOven() { return oven_; }
  // The copy of the carried bowl on the tray; null when none was carried.
  VoSprite* getBowl() const { return bowl_; }
  engine::Node* getCheese() const { return cheese_; }
  VoSprite* getFace() const { return face_; }

  // Made by the registration's create function only.
  P009_04();

 protected:
  void setUpStep() override;

 private:
  void initScenceData();
  void copyCarriedBowl(engine::Node* lastLayer);
  void startGame();
  void ovenFinish();

  Oven oven_;
  engine::Node* tray_ = nullptr;
  VoSprite* bowl_ = nullptr;
  engine::Node* cheese_ = nullptr;
  VoSprite* face_ = nullptr;
};
