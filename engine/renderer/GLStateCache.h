#pragma once

#include <cstdint>

#include "engine/renderer/RenderTypes.h"

namespace engine {

// The few GL bindings the engine changes most, cached so that redundant calls are skipped.
// Code that calls GL directly and changes one of them calls `invalidate` afterwards; the
// renderer does so after every custom command.
namespace gl {

enum : uint32_t {
  VERTEX_ATTRIB_FLAG_NONE = 0,
  VERTEX_ATTRIB_FLAG_POSITION = 1u << 0,
  VERTEX_ATTRIB_FLAG_COLOR = 1u << 1,
  VERTEX_ATTRIB_FLAG_TEX_COORD = 1u << 2,
  VERTEX_ATTRIB_FLAG_POS_COLOR_TEX = 7u,
};

// Makes the program current.
void useProgram(unsigned int program);
// Binds a 2D texture to unit 0.
void bindTexture2D(unsigned int texture);
// Binds a 2D texture to the given unit.
void bindTexture2DN(unsigned int unit, unsigned int texture);
// Deletes a texture and forgets it in the cache.
void deleteTexture(unsigned int texture);
// Sets the blend function; (ONE, ZERO) turns blending off.
void blendFunc(unsigned int src, unsigned int dst);
inline void blendFunc(const BlendFunc& f) { blendFunc(f.src, f.dst); }
// Sets the blend equation of colour and alpha.
void blendEquation(BlendEquation equation);
// Enables exactly the vertex attributes named by the flags (position 0, colour 1, texcoord 2).
void enableVertexAttribs(uint32_t flags);
// Forgets every cached binding, so the next call of each reaches GL.
void invalidate();

}  // namespace gl
}  // namespace engine
