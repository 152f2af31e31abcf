/*
 * Reads and writes the scissor and stencil settings directly through GL calls and keeps no copy,
 * so a getter also sees changes made by other code. The save methods copy the current settings
 * into a plain struct and the matching restore writes them back, so nested clips must restore in
 * the reverse order of their saves. A GL context has to be current on the calling thread.
 */
#include "engine/renderer/ClipState.h"

#include "engine/base/SaturatingNumbers.h"
#include "engine/renderer/GLHeaders.h"

namespace engine {

bool ClipState::isScissorEnabled() { return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; }

void ClipState::setScissorEnabled(bool enabled) {
  if (enabled) glEnable(GL_SCISSOR_TEST); else glDisable(GL_SCISSOR_TEST);
}

Rect ClipState::getScissorRect() {
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  return Rect(float(box[0]), float(box[1]), float(box[2]), float(box[3]));
}

// A negative or NaN width or height becomes 0, because glScissor rejects a negative size and would
// leave the old box in force.
void ClipState::setScissorRect(float x, float y, float width, float height) {
  // Rectangles come from node transforms, which layout documents can push beyond any int.
  glScissor(saturatingCast<GLint>(static_cast<double>(x)), saturatingCast<GLint>(static_cast<double>(y)),
            saturatingCast<GLsizei>(static_cast<double>(width > 0 ? width : 0)),
            saturatingCast<GLsizei>(static_cast<double>(height > 0 ? height : 0)));
}

ClipState::ScissorState ClipState::saveScissorState() {
  ScissorState s;
  s.enabled = isScissorEnabled();
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  s.x = box[0];
  s.y = box[1];
  s.width = box[2];
  s.height = box[3];
  return s;
}

// The box is written back even when the test was off, so code that enables the test later finds
// the box that was saved.
void ClipState::restoreScissorState(const ScissorState& state) {
  glScissor(state.x, state.y, state.width, state.height);
  setScissorEnabled(state.enabled);
}

ClipState::StencilState ClipState::saveStencilState() {
  StencilState s;
  GLint v = 0;
  s.enabled = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
  // A mask with its top bit set arrives as a negative GLint, and the cast keeps its bits: -1
  // becomes 0xFFFFFFFF.
  glGetIntegerv(GL_STENCIL_WRITEMASK, &v);
  s.writeMask = static_cast<unsigned int>(v);
  glGetIntegerv(GL_STENCIL_FUNC, &v);
  s.func = static_cast<unsigned int>(v);
  glGetIntegerv(GL_STENCIL_REF, &v);
  s.ref = v;
  glGetIntegerv(GL_STENCIL_VALUE_MASK, &v);
  s.valueMask = static_cast<unsigned int>(v);
  glGetIntegerv(GL_STENCIL_FAIL, &v);
  s.fail = static_cast<unsigned int>(v);
  glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &v);
  s.passDepthFail = static_cast<unsigned int>(v);
  glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &v);
  s.passDepthPass = static_cast<unsigned int>(v);
  return s;
}

void ClipState::restoreStencilState(const StencilState& state) {
  if (state.enabled) glEnable(GL_STENCIL_TEST); else glDisable(GL_STENCIL_TEST);
  glStencilMask(state.writeMask);
  glStencilFunc(state.func, state.ref, state.valueMask);
  glStencilOp(state.fail, state.passDepthFail, state.passDepthPass);
}

}  // namespace engine
