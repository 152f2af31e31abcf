/*
 * Maps linear progress t from 0 to 1 onto eased progress. tweenTo picks a curve by its type number
 * and hands parameters to the custom and elastic ones; the functions can also be called directly
 * and keep no state. Callers have to keep t in range, since the circular curves take a square root
 * that is not a number beyond it. Results may leave the range: the back and elastic curves swing
 * past their ends.
 */
#include "engine/actions/TweenFunction.h"

#include <cmath>

namespace engine {
namespace tweenfunc {

namespace {

constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves swing past their ends: backEaseIn dips to about -0.1 near t 0.42,
// and backEaseOut mirrors that above 1.
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of the same curvature, each touching 1 where it meets the next. The first gets
// there at 1 / 2.75 because 7.5625 is 2.75 squared; the later ones are centred on their own middle
// and bottom out at 0.75, 0.9375 and 0.984375.
float bounceTime(float x) {
  if (x < 1.f / 2.75f) return 7.5625f * x * x;
  if (x < 2.f / 2.75f) {
    x -= 1.5f / 2.75f;
    return 7.5625f * x * x + 0.75f;
  }
  if (x < 2.5f / 2.75f) {
    x -= 2.25f / 2.75f;
    return 7.5625f * x * x + 0.9375f;
  }
  x -= 2.625f / 2.75f;
  return 7.5625f * x * x + 0.984375f;
}

}  // namespace

float linear(float t) { return t; }

float sineEaseIn(float t) { return 1.f - std::cos(t * kPi / 2.f); }
float sineEaseOut(float t) { return std::sin(t * kPi / 2.f); }
float sineEaseInOut(float t) { return (1.f - std::cos(kPi * t)) / 2.f; }

float quadEaseIn(float t) { return t * t; }
float quadEaseOut(float t) { return t * (2.f - t); }
float quadEaseInOut(float t) {
  float u = t * 2.f;
  if (u < 1.f) return u * u / 2.f;
  float v = u - 1.f;
  // Both halves give 0.5 at u 1, so the curve has no jump. At t 0.75, v is 0.5 and the result
  // 0.875.
  return (1.f + 2.f * v - v * v) / 2.f;
}

float cubicEaseIn(float t) { return t * t * t; }
float cubicEaseOut(float t) {
  float v = t - 1.f;
  return v * v * v + 1.f;
}
float cubicEaseInOut(float t) {
  float u = t * 2.f;
  if (u < 1.f) return u * u * u / 2.f;
  // v runs from -1 to 0 over the second half, so the cube fades out towards the end: t 0.75 gives
  // v -0.5 and 0.9375.
  float v = u - 2.f;
  return (v * v * v + 2.f) / 2.f;
}

float quartEaseIn(float t) { return t * t * t * t; }
float quartEaseOut(float t) {
  float v = t - 1.f;
  // An even power loses the sign of v, so it is subtracted from 1, where the cubic and quintic
  // forms add.
  return 1.f - v * v * v * v;
}
float quartEaseInOut(float t) {
  float u = t * 2.f;
  if (u < 1.f) return u * u * u * u / 2.f;
  float v = u - 2.f;
  return (2.f - v * v * v * v) / 2.f;
}

float quintEaseIn(float t) { return t * t * t * t * t; }
float quintEaseOut(float t) {
  float v = t - 1.f;
  return v * v * v * v * v + 1.f;
}
float quintEaseInOut(float t) {
  float u = t * 2.f;
  if (u < 1.f) return u * u * u * u * u / 2.f;
  float v = u - 2.f;
  return (v * v * v * v * v + 2.f) / 2.f;
}

float expoEaseIn(float t) { return t == 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)) - 0.001f; }
// The power is still about 0.001 at t 1, so the end is returned exactly instead.
float expoEaseOut(float t) { return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
float expoEaseInOut(float t) {
  // Pins both ends, which the powers alone would miss by about 0.0005.
  if (t == 0.f || t == 1.f) return t;
  if (t < 0.5f) return std::pow(2.f, 10.f * (t * 2.f - 1.f)) / 2.f;
  return (2.f - std::pow(2.f, -10.f * (t * 2.f - 1.f))) / 2.f;
}

float circEaseIn(float t) { return 1.f - std::sqrt(1.f - t * t); }
float circEaseOut(float t) {
  float v = t - 1.f;
  return std::sqrt(1.f - v * v);
}
float circEaseInOut(float t) {
  float u = t * 2.f;
  if (u < 1.f) return (1.f - std::sqrt(1.f - u * u)) / 2.f;
  float v = u - 2.f;
  return (1.f + std::sqrt(1.f - v * v)) / 2.f;
}

float elasticEaseIn(float t, float period) {
  // Pins the ends and avoids dividing by a zero period, which gives linear progress.
  if (t == 0.f || t == 1.f || period == 0.f) return t;
  // A quarter period of shift puts the sine at -1 when v is 0, so the curve runs up to exactly 1
  // at the end.
  float q = period / 4.f;
  float v = t - 1.f;
  return -std::pow(2.f, 10.f * v) * std::sin((v - q) * kPi * 2.f / period);
}
float elasticEaseOut(float t, float period) {
  if (t == 0.f || t == 1.f || period == 0.f) return t;
  float q = period / 4.f;
  return std::pow(2.f, -10.f * t) * std::sin((t - q) * kPi * 2.f / period) + 1.f;
}
float elasticEaseInOut(float t, float period) {
  if (t == 0.f || t == 1.f) return t;
  // The in and out forms turn linear for a zero period; this one takes a default wave instead.
  if (period == 0.f) period = 0.45f;
  float q = period / 4.f;
  // v runs from -1 to 1 and the halves join at v 0, where both formulas give 0.5.
  float v = t * 2.f - 1.f;
  if (v < 0.f) return -0.5f * std::pow(2.f, 10.f * v) * std::sin((v - q) * kPi * 2.f / period);
  return 0.5f * std::pow(2.f, -10.f * v) * std::sin((v - q) * kPi * 2.f / period) + 1.f;
}

float backEaseIn(float t) {
  const float k = kBackOvershoot;
  return t * t * ((k + 1.f) * t - k);
}
float backEaseOut(float t) {
  const float k = kBackOvershoot;
  float v = t - 1.f;
  return v * v * ((k + 1.f) * v + k) + 1.f;
}
float backEaseInOut(float t) {
  // The larger factor deepens the swing, since each half is scaled down to half the height.
  const float k = kBackOvershoot * 1.525f;
  float u = t * 2.f;
  if (u < 1.f) return u * u * ((k + 1.f) * u - k) / 2.f;
  float v = u - 2.f;
  return (v * v * ((k + 1.f) * v + k) + 2.f) / 2.f;
}

// The bounce-out curve mirrored in both time and value, so the small bounces come first.
float bounceEaseIn(float t) { return 1.f - bounceTime(1.f - t); }
float bounceEaseOut(float t) { return bounceTime(t); }
float bounceEaseInOut(float t) {
  if (t < 0.5f) return (1.f - bounceTime(1.f - t * 2.f)) * 0.5f;
  return bounceTime(t * 2.f - 1.f) * 0.5f + 0.5f;
}

float easeIn(float t, float rate) { return std::pow(t, rate); }
// The inverse exponent mirrors easeIn across the diagonal: with rate 2, t 0.5 gives 0.25 there and
// about 0.71 here.
float easeOut(float t, float rate) { return std::pow(t, 1.f / rate); }
float easeInOut(float t, float rate) {
  float u = t * 2.f;
  if (u < 1.f) return 0.5f * std::pow(u, rate);
  // The first half turned round the middle point: with rate 2, t 0.75 gives 1 - 0.5 * 0.25 =
  // 0.875.
  return 1.f - 0.5f * std::pow(2.f - u, rate);
}

float bezieratFunction(float a, float b, float c, float d, float t) {
  float s = 1.f - t;
  // The four weights sum to 1; t 0 gives exactly a and t 1 exactly d.
  return s * s * s * a + 3.f * t * s * s * b + 3.f * t * t * s * c + t * t * t * d;
}

float customEase(float t, const float* params) {
  if (!params) return t;
  // Reads up to index 7, so a non-null array needs at least eight values; tweenTo checks this
  // before calling.
  return bezieratFunction(params[1], params[3], params[5], params[7], t);
}

float tweenTo(float t, int type, const float* params, size_t paramCount) {
  switch (type) {
    case CUSTOM_EASING: return paramCount >= 8 ? customEase(t, params) : t;
    case Linear: return t;
    case Sine_EaseIn: return sineEaseIn(t);
    case Sine_EaseOut: return sineEaseOut(t);
    case Sine_EaseInOut: return sineEaseInOut(t);
    case Quad_EaseIn: return quadEaseIn(t);
    case Quad_EaseOut: return quadEaseOut(t);
    case Quad_EaseInOut: return quadEaseInOut(t);
    case Cubic_EaseIn: return cubicEaseIn(t);
    case Cubic_EaseOut: return cubicEaseOut(t);
    case Cubic_EaseInOut: return cubicEaseInOut(t);
    case Quart_EaseIn: return quartEaseIn(t);
    case Quart_EaseOut: return quartEaseOut(t);
    case Quart_EaseInOut: return quartEaseInOut(t);
    case Quint_EaseIn: return quintEaseIn(t);
    case Quint_EaseOut: return quintEaseOut(t);
    case Quint_EaseInOut: return quintEaseInOut(t);
    case Expo_EaseIn: return expoEaseIn(t);
    case Expo_EaseOut: return expoEaseOut(t);
    case Expo_EaseInOut: return expoEaseInOut(t);
    case Circ_EaseIn: return circEaseIn(t);
    case Circ_EaseOut: return circEaseOut(t);
    case Circ_EaseInOut: return circEaseInOut(t);
    case Elastic_EaseIn:
    case Elastic_EaseOut:
    case Elastic_EaseInOut: {
      // The first parameter is the period; without one the default applies.
      float period = (params && paramCount > 0) ? params[0] : kDefaultElasticPeriod;
      if (type == Elastic_EaseIn) return elasticEaseIn(t, period);
      if (type == Elastic_EaseOut) return elasticEaseOut(t, period);
      return elasticEaseInOut(t, period);
    }
    case Back_EaseIn: return backEaseIn(t);
    case Back_EaseOut: return backEaseOut(t);
    case Back_EaseInOut: return backEaseInOut(t);
    case Bounce_EaseIn: return bounceEaseIn(t);
    case Bounce_EaseOut: return bounceEaseOut(t);
    case Bounce_EaseInOut: return bounceEaseInOut(t);
    // An unknown type number still eases, as sine in-out, rather than failing.
    default: return sineEaseInOut(t);
  }
}

}  // namespace tweenfunc
}  // namespace engine
