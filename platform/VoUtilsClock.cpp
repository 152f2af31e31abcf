#include <cstdio>

#include "engine/nodes/Node.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "platform/VoUtils.h"

int64_t VoUtils::millisecond() { return engine::Clock::milliseconds(); }

void VoUtils::randomize() {
  // The engine's calendar is the system's unless a host or a test fixed it for repeatable runs.
  engine::Random::seed(static_cast<uint32_t>(engine::Clock::calendarSeconds()));
}

int VoUtils::randomInt(int n) {
  if (n == 0) return 0;
  return engine::Random::rand() % n;
}

namespace {

// The padded form of a number: digits 0-9 pad with zeros, 10 and more with spaces, as the
// conversion "%0<digits>d" does. Sized by a first measuring pass, so no width can overflow.
std::string paddedNumber(int number, int digits) {
  char format[32];
  std::snprintf(format, sizeof format, "%%%02dd", digits);
  int length = std::snprintf(nullptr, 0, format, number);
  if (length <= 0) return std::string();
  std::string out(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, number);
  out.resize(static_cast<size_t>(length));
  return out;
}

}  // namespace

void VoUtils::stringAddInt(std::string& text, int number, int digits) {
  text += paddedNumber(number, digits);
}

std::string VoUtils::stringAddInt(const char* text, int number, int digits) {
  std::string out = text ? text : "";
  stringAddInt(out, number, digits);
  return out;
}

bool VoUtils::isVisibleInParent(engine::Node* node) {
  for (engine::Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

engine::Vec2 VoUtils::getNodeToWorldScale(engine::Node* node) {
  engine::Vec2 scale(1.f, 1.f);
  for (engine::Node* n = node; n; n = n->getParent()) {
    scale.x *= n->getScaleX();
    scale.y *= n->getScaleY();
  }
  return scale;
}

float VoUtils::getNodeToWorldRotation(engine::Node* node) {
  float rotation = 0.f;
  for (engine::Node* n = node; n; n = n->getParent()) rotation += n->getRotationSkewX();
  return rotation;
}

engine::Vec2 VoUtils::getNodeToWorldRotationXY(engine::Node* node) {
  engine::Vec2 rotation;
  for (engine::Node* n = node; n; n = n->getParent()) {
    rotation.x += n->getRotationSkewX();
    rotation.y += n->getRotationSkewY();
  }
  return rotation;
}
