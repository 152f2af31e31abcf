#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace engine {

// GL blend factors, with the values GL gives them, so that callers need no GL header.
namespace blend {
constexpr unsigned int ZERO = 0;
constexpr unsigned int ONE = 1;
constexpr unsigned int SRC_COLOR = 0x0300;
constexpr unsigned int ONE_MINUS_SRC_COLOR = 0x0301;
constexpr unsigned int SRC_ALPHA = 0x0302;
constexpr unsigned int ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr unsigned int DST_ALPHA = 0x0304;
constexpr unsigned int ONE_MINUS_DST_ALPHA = 0x0305;
constexpr unsigned int DST_COLOR = 0x0306;
constexpr unsigned int ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace blend

// Source and destination factors of the blend function a node is drawn with.
struct BlendFunc {
  unsigned int src = blend::ONE;
  unsigned int dst = blend::ONE_MINUS_SRC_ALPHA;

  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
  constexpr bool operator<(const BlendFunc& o) const { return src < o.src || (src == o.src && dst < o.dst); }

  // No blending: (ONE, ZERO).
  static const BlendFunc DISABLE;
  // Colours already multiplied by alpha: (ONE, ONE_MINUS_SRC_ALPHA).
  static const BlendFunc ALPHA_PREMULTIPLIED;
  // Straight alpha: (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
  static const BlendFunc ALPHA_NON_PREMULTIPLIED;
  // Light adding up: (SRC_ALPHA, ONE).
  static const BlendFunc ADDITIVE;
};

// The GL blend equations a drawing can use.
enum class BlendEquation : unsigned int { ADD = 0x8006, SUBTRACT = 0x800A, REVERSE_SUBTRACT = 0x800B };

// One vertex of a textured, coloured quad: position, colour bytes, texture coordinates.
struct V3F_C4B_T2F {
  Vec3 vertices;
  Color4B colors;
  float u = 0.f, v = 0.f;
};

// The four corners of a sprite's quad.
struct V3F_C4B_T2F_Quad {
  V3F_C4B_T2F tl;
  V3F_C4B_T2F bl;
  V3F_C4B_T2F tr;
  V3F_C4B_T2F br;
};

// A vertex of a coloured shape: position and float colour.
struct V2F_C4F {
  Vec2 vertices;
  Color4F colors;
};

}  // namespace engine
