#pragma once

#include <cstddef>

namespace engine {
namespace tweenfunc {

// Easing curves: each maps linear progress t in [0, 1] to eased progress, 0 to 0 and 1 to 1
// unless noted. The numbers are the tween-function numbers that layout documents store.
enum TweenType : int {
  CUSTOM_EASING = -1,
  Linear = 0,
  Sine_EaseIn, Sine_EaseOut, Sine_EaseInOut,
  Quad_EaseIn, Quad_EaseOut, Quad_EaseInOut,
  Cubic_EaseIn, Cubic_EaseOut, Cubic_EaseInOut,
  Quart_EaseIn, Quart_EaseOut, Quart_EaseInOut,
  Quint_EaseIn, Quint_EaseOut, Quint_EaseInOut,
  Expo_EaseIn, Expo_EaseOut, Expo_EaseInOut,
  Circ_EaseIn, Circ_EaseOut, Circ_EaseInOut,
  Elastic_EaseIn, Elastic_EaseOut, Elastic_EaseInOut,
  Back_EaseIn, Back_EaseOut, Back_EaseInOut,
  Bounce_EaseIn, Bounce_EaseOut, Bounce_EaseInOut,
  TWEEN_EASING_MAX
};

// The period elastic curves use when none is given.
constexpr float kDefaultElasticPeriod = 0.3f;

// Evaluates the curve of a tween-function number at t. `params` is the flattened list of
// control points (X0, Y0, X1, Y1, ...): custom curves read Y0..Y3 (the identity when fewer than
// eight numbers are given), elastic curves read X0 as the period (0.3 when the list is empty).
// An unknown number falls back to sine in-out.
float tweenTo(float t, int type, const float* params = nullptr, size_t paramCount = 0);

float linear(float t);

float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);

float quadEaseIn(float t);
float quadEaseOut(float t);
float quadEaseInOut(float t);

float cubicEaseIn(float t);
float cubicEaseOut(float t);
float cubicEaseInOut(float t);

float quartEaseIn(float t);
float quartEaseOut(float t);
float quartEaseInOut(float t);

float quintEaseIn(float t);
float quintEaseOut(float t);
float quintEaseInOut(float t);

// Exponential in gives 0.999 at t = 1 (and slightly negative values near 0), as documents expect.
float expoEaseIn(float t);
float expoEaseOut(float t);
float expoEaseInOut(float t);

float circEaseIn(float t);
float circEaseOut(float t);
float circEaseInOut(float t);

// Elastic curves overshoot; in-out replaces a zero period by 0.45, and in and out, which would
// divide by a zero period, run linear instead (callers that read the period log it).
float elasticEaseIn(float t, float period = kDefaultElasticPeriod);
float elasticEaseOut(float t, float period = kDefaultElasticPeriod);
float elasticEaseInOut(float t, float period = kDefaultElasticPeriod);

// Back curves overshoot by the usual 1.70158 (in-out by 1.525 times that).
float backEaseIn(float t);
float backEaseOut(float t);
float backEaseInOut(float t);

float bounceEaseIn(float t);
float bounceEaseOut(float t);
float bounceEaseInOut(float t);

// The rate forms: t^rate, t^(1/rate), and the symmetric in-out; rate 1 is the identity.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

// A cubic Bezier in one dimension through the four values, with t used directly as the parameter.
float bezieratFunction(float a, float b, float c, float d, float t);

// The custom curve of documents: the Bezier of Y0..Y3 taken from params (X0, Y0, ..., X3, Y3).
float customEase(float t, const float* params);

}  // namespace tweenfunc
}  // namespace engine
