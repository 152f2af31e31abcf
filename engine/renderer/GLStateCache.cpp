/*
 * Shadows part of the GL state in file-level variables and calls GL only when a requested value
 * differs from the remembered one. All bits set marks a value as unknown, which forces the next
 * call through. The shadow is right only while changes go through these functions or are followed
 * by `invalidate`.
 */
#include "engine/renderer/GLStateCache.h"

#include "engine/renderer/GLHeaders.h"

namespace engine {

const BlendFunc BlendFunc::DISABLE{blend::ONE, blend::ZERO};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{blend::SRC_ALPHA, blend::ONE};

namespace gl {

namespace {
// Units from 8 up are not remembered, so binding to them always reaches GL.
constexpr int kUnits = 8;
// The renderer and every GL object live on the main thread, so plain statics suffice.
GLuint g_program = ~0u;
GLuint g_textures[kUnits] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
GLuint g_activeUnit = ~0u;
GLenum g_src = ~0u, g_dst = ~0u;
uint32_t g_attribs = 0;
// Needed beside the flags because every flag value, 0 included, is a valid state and none can mean
// unknown.
bool g_attribsKnown = false;
}  // namespace

void useProgram(unsigned int program) {
  if (program == g_program) return;
  g_program = program;
  glUseProgram(program);
}

void bindTexture2DN(unsigned int unit, unsigned int texture) {
  if (unit < kUnits && g_textures[unit] == texture) return;
  if (g_activeUnit != unit) {
    g_activeUnit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
  }
  if (unit < kUnits) g_textures[unit] = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void bindTexture2D(unsigned int texture) { bindTexture2DN(0, texture); }

void deleteTexture(unsigned int texture) {
  // GL may give a deleted name to a new texture, and a stale entry would then make its first bind
  // look redundant.
  for (auto& t : g_textures) {
    if (t == texture) t = ~0u;
  }
  glDeleteTextures(1, &texture);
}

void blendFunc(unsigned int src, unsigned int dst) {
  if (src == g_src && dst == g_dst) return;
  g_src = src;
  g_dst = dst;
  // One times the source plus zero times the destination is a plain overwrite, so blending can be
  // off.
  if (src == GL_ONE && dst == GL_ZERO) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(src, dst);
  }
}

void blendEquation(BlendEquation equation) { glBlendEquation(static_cast<GLenum>(equation)); }

void enableVertexAttribs(uint32_t flags) {
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t bit = 1u << i;
    const bool want = (flags & bit) != 0;
    const bool have = (g_attribs & bit) != 0;
    // Going from flags 7 to 3 touches slot 2 alone; while the state is unknown, all three slots
    // are set.
    if (!g_attribsKnown || want != have) {
      if (want) glEnableVertexAttribArray(i); else glDisableVertexAttribArray(i);
    }
  }
  g_attribs = flags;
  g_attribsKnown = true;
}

void invalidate() {
  g_program = ~0u;
  for (auto& t : g_textures) t = ~0u;
  g_activeUnit = ~0u;
  g_src = g_dst = ~0u;
  g_attribsKnown = false;
}

}  // namespace gl
}  // namespace engine
