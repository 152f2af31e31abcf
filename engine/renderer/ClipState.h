#pragma once

#include "engine/base/Types.h"

namespace engine {

// The scissor and stencil settings a clipping drawing changes and puts back: read from and
// written to the current GL context, so they hold for whatever the renderer draws next.
class ClipState {
 public:
  // Where the scissor test stood, to be put back later.
  struct ScissorState {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;
  };

  // Stencil settings a clipping drawing changes and restores.
  struct StencilState {
    bool enabled = false;
    unsigned int writeMask = ~0u;
    unsigned int func = 0x0207;  // ALWAYS
    int ref = 0;
    unsigned int valueMask = ~0u;
    unsigned int fail = 0x1E00, passDepthFail = 0x1E00, passDepthPass = 0x1E00;  // KEEP
  };

  static bool isScissorEnabled();
  static void setScissorEnabled(bool enabled);
  // The scissor box in window pixels.
  static Rect getScissorRect();
  static void setScissorRect(float x, float y, float width, float height);
  static ScissorState saveScissorState();
  static void restoreScissorState(const ScissorState& state);
  static StencilState saveStencilState();
  static void restoreStencilState(const StencilState& state);
};

}  // namespace engine
