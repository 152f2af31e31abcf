/*
 * Provides the shared grey program and a sprite that switches its grey look on.
 */
#include "framework/VoSpriteShaderGray.h"

#include "framework/VoSpriteShader.h"

namespace {

// The weights add up to 1, so white stays white; pure red becomes a grey of 0.299.
const char* const kGrayFragment = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
  float g = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
  gl_FragColor = vec4(g, g, g, c.a);
}
)";

}  // namespace

engine::GLProgram* VoSpriteShaderGray::getShader() { return VoSpriteShader::addShader("gray", kGrayFragment); }

void VoSpriteShaderGray::onInit() { setGrayEnabled(true, true); }
