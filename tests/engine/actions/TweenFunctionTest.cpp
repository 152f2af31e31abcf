/*
 * Checks the easing curves in two layers: a table of hand-computed points pins down each curve's
 * shape, then the numbered dispatcher `tweenTo` is compared with the same functions. `kCurves` is
 * shared by the first two tests, so a new row is checked both against its formula and against its
 * number. The remaining tests cover what the table cannot hold: curves with a rate, curves fed by
 * a parameter array, a zero elastic period and numbers outside the table.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/TweenFunction.h"

namespace tf = engine::tweenfunc;

namespace {

// One row ties a curve function to the number `tweenTo` knows it by, and to its expected results
// at times 0, 0.25, 0.5 and 1.
struct CurveCase {
  const char* name;
  int number;
  float (*curve)(float);
  float at0, at25, at50, at1;
};

// The elastic curves can also take a period, so their own addresses do not fit the one-argument
// pointer in `CurveCase`. These wrappers call them without one.
float elasticIn(float t) { return tf::elasticEaseIn(t); }
float elasticOut(float t) { return tf::elasticEaseOut(t); }
float elasticInOut(float t) { return tf::elasticEaseInOut(t); }

// Values worked out by hand from the documented formulas (not from this code).
const std::vector<CurveCase> kCurves = {
    {"linear", 0, tf::linear, 0.f, 0.25f, 0.5f, 1.f},
    {"sine in", 1, tf::sineEaseIn, 0.f, 0.0761205f, 0.2928932f, 1.f},
    {"sine out", 2, tf::sineEaseOut, 0.f, 0.3826834f, 0.7071068f, 1.f},
    {"sine in-out", 3, tf::sineEaseInOut, 0.f, 0.1464466f, 0.5f, 1.f},
    {"quadratic in", 4, tf::quadEaseIn, 0.f, 0.0625f, 0.25f, 1.f},
    {"quadratic out", 5, tf::quadEaseOut, 0.f, 0.4375f, 0.75f, 1.f},
    {"quadratic in-out", 6, tf::quadEaseInOut, 0.f, 0.125f, 0.5f, 1.f},
    {"cubic in", 7, tf::cubicEaseIn, 0.f, 0.015625f, 0.125f, 1.f},
    {"cubic out", 8, tf::cubicEaseOut, 0.f, 0.578125f, 0.875f, 1.f},
    {"cubic in-out", 9, tf::cubicEaseInOut, 0.f, 0.0625f, 0.5f, 1.f},
    {"quartic in", 10, tf::quartEaseIn, 0.f, 0.00390625f, 0.0625f, 1.f},
    {"quartic out", 11, tf::quartEaseOut, 0.f, 0.68359375f, 0.9375f, 1.f},
    {"quartic in-out", 12, tf::quartEaseInOut, 0.f, 0.03125f, 0.5f, 1.f},
    {"quintic in", 13, tf::quintEaseIn, 0.f, 0.0009765625f, 0.03125f, 1.f},
    {"quintic out", 14, tf::quintEaseOut, 0.f, 0.7626953f, 0.96875f, 1.f},
    {"quintic in-out", 15, tf::quintEaseInOut, 0.f, 0.015625f, 0.5f, 1.f},
    {"exponential in", 16, tf::expoEaseIn, 0.f, 0.0045243f, 0.03025f, 0.999f},
    {"exponential out", 17, tf::expoEaseOut, 0.f, 0.8232233f, 0.96875f, 1.f},
    {"exponential in-out", 18, tf::expoEaseInOut, 0.f, 0.015625f, 0.5f, 1.f},
    {"circular in", 19, tf::circEaseIn, 0.f, 0.0317542f, 0.1339746f, 1.f},
    {"circular out", 20, tf::circEaseOut, 0.f, 0.6614378f, 0.8660254f, 1.f},
    {"circular in-out", 21, tf::circEaseInOut, 0.f, 0.0669873f, 0.5f, 1.f},
    {"elastic in", 22, elasticIn, 0.f, -0.0055243f, -0.015625f, 1.f},
    {"elastic out", 23, elasticOut, 0.f, 0.9116117f, 1.015625f, 1.f},
    {"elastic in-out", 24, elasticInOut, 0.f, -0.0078125f, 0.5f, 1.f},
    {"back in", 25, tf::backEaseIn, 0.f, -0.0641366f, -0.0876975f, 1.f},
    {"back out", 26, tf::backEaseOut, 0.f, 0.8174097f, 1.0876975f, 1.f},
    {"back in-out", 27, tf::backEaseInOut, 0.f, -0.0996818f, 0.5f, 1.f},
    {"bounce in", 28, tf::bounceEaseIn, 0.f, 0.0273438f, 0.234375f, 1.f},
    {"bounce out", 29, tf::bounceEaseOut, 0.f, 0.4726562f, 0.765625f, 1.f},
    {"bounce in-out", 30, tf::bounceEaseInOut, 0.f, 0.1171875f, 0.5f, 1.f},
};

}  // namespace

TEST(TweenFunction, EveryCurveMatchesItsFormulaAtEndPointsQuarterAndMidpoint) {
  for (const CurveCase& c : kCurves) {
    SCOPED_TRACE(c.name);
    // The ends are not assumed to be 0 and 1: exponential in subtracts 0.001, so at time 1 it
    // gives 1 - 0.001 = 0.999.
    EXPECT_NEAR(c.curve(0.f), c.at0, 1e-6f);
    // The inner points get a wider tolerance because many table values are rounded to seven
    // decimals.
    EXPECT_NEAR(c.curve(0.25f), c.at25, 2e-6f);
    EXPECT_NEAR(c.curve(0.5f), c.at50, 2e-6f);
    EXPECT_NEAR(c.curve(1.f), c.at1, 1e-6f);
  }
}

TEST(TweenFunction, NumberedCurvesAreTheNamedOnes) {
  for (const CurveCase& c : kCurves) {
    SCOPED_TRACE(c.name);
    // 0.1, 0.37 and 0.8 lie off the table's sample points, where in-out curves that all give 0.5
    // at the midpoint differ.
    for (float t : {0.f, 0.1f, 0.37f, 0.5f, 0.8f, 1.f}) {
      EXPECT_FLOAT_EQ(tf::tweenTo(t, c.number), c.curve(t)) << "t=" << t;
    }
  }
}

TEST(TweenFunction, RateFormsAndTheirIdentityAtRateOne) {
  // In is t^rate and out is t^(1/rate): 0.25^0.5 and 0.25^(1/2) both give 0.5. In-out works in
  // halves: at rate 3, time 0.25 gives 0.5 * 0.5^3 = 0.0625, and time 0.75 gives 1 - 0.5 * 0.5^3 =
  // 0.9375.
  struct Case { float (*curve)(float, float); float rate, t, expected; };
  const Case cases[] = {
      {tf::easeIn, 1.f, 0.3f, 0.3f},   {tf::easeOut, 1.f, 0.3f, 0.3f},
      {tf::easeInOut, 1.f, 0.3f, 0.3f}, {tf::easeIn, 0.5f, 0.25f, 0.5f},
      {tf::easeIn, 2.f, 0.5f, 0.25f},  {tf::easeOut, 2.f, 0.25f, 0.5f},
      {tf::easeInOut, 3.f, 0.25f, 0.0625f}, {tf::easeInOut, 3.f, 0.75f, 0.9375f},
      {tf::easeInOut, 2.f, 1.f, 1.f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.curve(c.t, c.rate), c.expected, 1e-6f) << "rate " << c.rate << " t " << c.t;
  }
}

TEST(TweenFunction, ParametersOfCustomAndElasticCurves) {
  // Custom: only the Y values count; X values differ from them on purpose.
  const float smooth[] = {0.3f, 0.f, 0.9f, 0.f, 0.1f, 1.f, 0.7f, 1.f};
  EXPECT_NEAR(tf::tweenTo(0.5f, tf::CUSTOM_EASING, smooth, 8), 0.5f, 1e-6f);
  // The Y values 0, 0, 1, 1 reduce the Bezier to 3t^2 - 2t^3 = 0.1875 - 0.03125. Reading the X
  // values would give 0.53125 here, yet also 0.5 at the midpoint, so only this point tells them
  // apart.
  EXPECT_NEAR(tf::tweenTo(0.25f, tf::CUSTOM_EASING, smooth, 8), 0.15625f, 1e-6f);
  // Too few numbers or none: the identity.
  EXPECT_FLOAT_EQ(tf::tweenTo(0.3f, tf::CUSTOM_EASING, smooth, 6), 0.3f);
  EXPECT_FLOAT_EQ(tf::tweenTo(0.3f, tf::CUSTOM_EASING), 0.3f);

  // Elastic: the first number is the period; without numbers it is 0.3.
  const float period[] = {0.5f, 0.f};
  EXPECT_FLOAT_EQ(tf::tweenTo(0.4f, tf::Elastic_EaseOut, period, 2), tf::elasticEaseOut(0.4f, 0.5f));
  EXPECT_FLOAT_EQ(tf::tweenTo(0.4f, tf::Elastic_EaseOut), tf::elasticEaseOut(0.4f, 0.3f));
  // Without this, the two checks above would also pass if the period were ignored.
  EXPECT_NE(tf::elasticEaseOut(0.4f, 0.5f), tf::elasticEaseOut(0.4f, 0.3f));
}

TEST(TweenFunction, ZeroElasticPeriodNeverGivesNaN) {
  const float zero[] = {0.f, 0.f};
  for (int type : {tf::Elastic_EaseIn, tf::Elastic_EaseOut, tf::Elastic_EaseInOut}) {
    for (float t : {0.f, 0.2f, 0.5f, 0.9f, 1.f}) {
      float value = tf::tweenTo(t, type, zero, 2);
      EXPECT_FALSE(std::isnan(value)) << "type " << type << " t " << t;
    }
  }
  // In and out run linear; in-out uses its 0.45 period.
  EXPECT_FLOAT_EQ(tf::tweenTo(0.2f, tf::Elastic_EaseIn, zero, 2), 0.2f);
  EXPECT_FLOAT_EQ(tf::tweenTo(0.2f, tf::Elastic_EaseInOut, zero, 2), tf::elasticEaseInOut(0.2f, 0.45f));
}

TEST(TweenFunction, UnknownNumberFallsBackToSineInOut) {
  // 31 is one past the last number in `kCurves`.
  EXPECT_FLOAT_EQ(tf::tweenTo(0.3f, 31), tf::sineEaseInOut(0.3f));
  EXPECT_FLOAT_EQ(tf::tweenTo(0.3f, -2), tf::sineEaseInOut(0.3f));
}
