#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

// Blinks the node a number of times, then gives back its visibility as it was at the start.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int times);
  Blink* clone() const override;
  Blink* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  bool init(float duration, int times);

  int times_ = 1;
  bool originalVisible_ = true;
};

// Fades the opacity to a value (kept within 0..255 when an ease overshoots).
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  // An absolute fade has no opposite: a clone.
  FadeTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, uint8_t opacity);

  uint8_t to_ = 255;
  uint8_t from_ = 255;
};

// Fades the opacity to 255.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;
};

// Fades the opacity to 0.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;
};

// Tints the colour to the given one.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  static TintTo* create(float duration, const Color3B& color);
  TintTo* clone() const override;
  // An absolute tint has no opposite: a clone.
  TintTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, const Color3B& color);

  Color3B to_, from_;
};

// Tints the colour by signed amounts per channel (kept within 0..255).
class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  TintBy* clone() const override;
  TintBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

  int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
  int16_t fromR_ = 0, fromG_ = 0, fromB_ = 0;
};

}  // namespace engine
