/*
 * Builds signed numbers and points from VoUtils::randomInt, with a separate coin toss for each
 * sign.
 */
#include "gameplay/GameRandom.h"

#include "platform/VoUtils.h"

using engine::Vec2;

bool GameRandom::randomBool() { return VoUtils::randomInt(2) == 1; }

int GameRandom::randomInt(int n) {
  const int draw = VoUtils::randomInt(n);
  // Negating 0 changes nothing, so 0 comes up on either toss.
  return randomBool() ? draw : -draw;
}

Vec2 GameRandom::randomPostion(int min, int max) {
  float x = static_cast<float>(min + VoUtils::randomInt(max - min));
  float y = static_cast<float>(min + VoUtils::randomInt(max - min));
  if (!randomBool()) x = -x;
  if (!randomBool()) y = -y;
  return Vec2(x, y);
}
