#pragma once

class CookingStep;
class TipArrowSprite;
class VoSprite;

namespace engine {
class ParticleSystemQuad;
}

// The fire under the cod's wok: its on and off buttons (one shown at a time), the arrow nudging
// the finger to the button to press, the glow of the flames and the smoke that rises a while
// after they are lit. The step decides when each turn comes; the fire shows it.
class CodFire {
 public:
  // Unlit until the switch turns it on; out for good once turned off, by the switch or by itself.
  enum class Phase { Unlit = 0, Burning, Out };

  // Finds the buttons, the glow and the smoke in the step's layout (each may be missing, and is
  // then left out) and hides what the unlit fire does not show.
  void setUp(CookingStep& step);

  VoSprite* getOnButton() const { return onButton_; }
  VoSprite* getOffButton() const { return offButton_; }
  Phase getPhase() const { return phase_; }

  // The wok is closed: the switch can be turned on, and the arrow shows it after a while.
  void arm();
  // The off button gives way to the on button; the flames rise and the arrow rests.
  void light(CookingStep& step);
  // The pointer reached its first area: the on button may now be pressed to turn it off.
  void allowTurningOff();
  // The player turned it off: the on button gives way to the off button.
  void switchOff();
  // The pointer reached its end: the off button shows and neither button can be pressed.
  void goOutByItself();
  // The flames die down; the smoke stops a little later.
  void putOut(CookingStep& step);
  void stopArrow();

 private:
  void playArrow(float delay);

  VoSprite* onButton_ = nullptr;
  VoSprite* offButton_ = nullptr;
  TipArrowSprite* buttonArrow_ = nullptr;
  VoSprite* glow_ = nullptr;
  engine::ParticleSystemQuad* smoke_ = nullptr;
  Phase phase_ = Phase::Unlit;
};
