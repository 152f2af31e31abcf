#include "framework/VoSpriteShaderSources.h"

// Every source is put together from these pieces by the compiler: each is one constant text.
#define VO_SHADER_HEAD \
  "varying vec4 v_fragmentColor;\n" \
  "varying vec2 v_texCoord;\n" \
  "uniform sampler2D u_texture;\n"

#define VO_SHADER_MASK "uniform sampler2D u_mask;\n"

// The common HSL conversion on components in [0, 1]; hue in [0, 1).
#define VO_SHADER_HSL \
  "vec3 rgbToHsl(vec3 c) {\n" \
  "  float maxc = max(max(c.r, c.g), c.b);\n" \
  "  float minc = min(min(c.r, c.g), c.b);\n" \
  "  float l = (maxc + minc) * 0.5;\n" \
  "  float d = maxc - minc;\n" \
  "  float h = 0.0;\n" \
  "  float s = 0.0;\n" \
  "  if (d > 0.0) {\n" \
  "    s = l < 0.5 ? d / (maxc + minc) : d / (2.0 - maxc - minc);\n" \
  "    if (maxc == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0 : 0.0);\n" \
  "    else if (maxc == c.g) h = (c.b - c.r) / d + 2.0;\n" \
  "    else h = (c.r - c.g) / d + 4.0;\n" \
  "    h /= 6.0;\n" \
  "  }\n" \
  "  return vec3(h, s, l);\n" \
  "}\n" \
  "float hueToRgb(float p, float q, float t) {\n" \
  "  if (t < 0.0) t += 1.0;\n" \
  "  if (t > 1.0) t -= 1.0;\n" \
  "  if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;\n" \
  "  if (t < 0.5) return q;\n" \
  "  if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;\n" \
  "  return p;\n" \
  "}\n" \
  "vec3 hslToRgb(vec3 hsl) {\n" \
  "  if (hsl.y <= 0.0) return vec3(hsl.z);\n" \
  "  float q = hsl.z < 0.5 ? hsl.z * (1.0 + hsl.y) : hsl.z + hsl.y - hsl.z * hsl.y;\n" \
  "  float p = 2.0 * hsl.z - q;\n" \
  "  return vec3(hueToRgb(p, q, hsl.x + 1.0 / 3.0), hueToRgb(p, q, hsl.x), hueToRgb(p, q, hsl.x - 1.0 / 3.0));\n" \
  "}\n"

// A mask effect taking some of the mask's HSL components (b) into the texel's (a); where either
// texel is fully transparent the texture shows unchanged.
#define VO_SHADER_HSL_MIX(COMPONENTS) \
  VO_SHADER_HEAD VO_SHADER_MASK VO_SHADER_HSL \
  "void main() {\n" \
  "  vec4 t = texture2D(u_texture, v_texCoord);\n" \
  "  vec4 m = texture2D(u_mask, v_texCoord);\n" \
  "  vec4 r = t;\n" \
  "  if (t.a > 0.0 && m.a > 0.0) {\n" \
  "    vec3 a = rgbToHsl(t.rgb);\n" \
  "    vec3 b = rgbToHsl(m.rgb);\n" \
  "    r = vec4(hslToRgb(" COMPONENTS "), t.a);\n" \
  "  }\n" \
  "  gl_FragColor = r * v_fragmentColor;\n" \
  "}\n"

#define VO_SHADER_STR2(x) #x
#define VO_SHADER_STR(x) VO_SHADER_STR2(x)
// GLES 2 loops need a fixed bound: the blur and the mosaic take at most this many samples along
// one axis, so larger radii and sizes are cut to it.
#define VO_SHADER_MAX_SAMPLES VO_SHADER_STR(64)

const char* const voshader_sprite_hue_frag = VO_SHADER_HSL_MIX("vec3(b.x, a.y, a.z)");
const char* const voshader_sprite_saturation_frag = VO_SHADER_HSL_MIX("vec3(a.x, b.y, a.z)");
const char* const voshader_sprite_luminosity_frag = VO_SHADER_HSL_MIX("vec3(a.x, a.y, b.z)");
const char* const voshader_sprite_color_frag = VO_SHADER_HSL_MIX("vec3(b.x, b.y, a.z)");

// These two draw as they always have, whatever their names suggest: "screen" is the plain product
// in all four channels and "multiply" the inverted product of the colour channels.
const char* const voshader_sprite_screen_frag =
    VO_SHADER_HEAD VO_SHADER_MASK
    "void main() {\n"
    "  vec4 t = texture2D(u_texture, v_texCoord);\n"
    "  vec4 m = texture2D(u_mask, v_texCoord);\n"
    "  gl_FragColor = t * m * v_fragmentColor;\n"
    "}\n";

const char* const voshader_sprite_multiply_frag =
    VO_SHADER_HEAD VO_SHADER_MASK
    "void main() {\n"
    "  vec4 t = texture2D(u_texture, v_texCoord);\n"
    "  vec4 m = texture2D(u_mask, v_texCoord);\n"
    "  gl_FragColor = vec4(1.0 - (1.0 - t.rgb) * (1.0 - m.rgb), t.a) * v_fragmentColor;\n"
    "}\n";

const char* const voshader_sprite_overlay_frag =
    VO_SHADER_HEAD VO_SHADER_MASK
    "void main() {\n"
    "  vec4 t = texture2D(u_texture, v_texCoord);\n"
    "  vec4 m = texture2D(u_mask, v_texCoord);\n"
    "  vec3 low = 2.0 * t.rgb * m.rgb;\n"
    "  vec3 high = 1.0 - 2.0 * (1.0 - t.rgb) * (1.0 - m.rgb);\n"
    "  gl_FragColor = vec4(mix(low, high, step(0.5, t.rgb)), t.a) * v_fragmentColor;\n"
    "}\n";

const char* const voshader_sprite_colorhsl_frag =
    VO_SHADER_HEAD VO_SHADER_HSL
    "uniform float s_scale;\n"
    "uniform float l_scale;\n"
    "uniform vec3 c_mask;\n"
    "void main() {\n"
    "  vec4 t = texture2D(u_texture, v_texCoord);\n"
    "  vec3 a = rgbToHsl(t.rgb);\n"
    "  vec3 b = rgbToHsl(c_mask);\n"
    "  vec3 hsl = vec3(b.x, b.y * a.y * s_scale, a.z * b.z * l_scale);\n"
    "  gl_FragColor = vec4(hslToRgb(hsl), t.a) * v_fragmentColor;\n"
    "}\n";

const char* const voshader_sprite_blur_frag =
    VO_SHADER_HEAD
    "uniform vec2 resolution;\n"
    "uniform float blurRadius;\n"
    "uniform float sampleNum;\n"
    "uniform float sampleStep;\n"
    "void main() {\n"
    "  vec4 sum = vec4(0.0);\n"
    "  float total = 0.0;\n"
    "  float x = -blurRadius + sampleStep;\n"
    "  for (int i = 0; i < " VO_SHADER_MAX_SAMPLES "; ++i) {\n"
    "    if (x >= blurRadius) break;\n"
    "    float y = -blurRadius + sampleStep;\n"
    "    for (int j = 0; j < " VO_SHADER_MAX_SAMPLES "; ++j) {\n"
    "      if (y >= blurRadius) break;\n"
    "      float w = (blurRadius - abs(x)) * (blurRadius - abs(y));\n"
    "      sum += texture2D(u_texture, v_texCoord + vec2(x, y) * resolution) * w;\n"
    "      total += w;\n"
    "      y += sampleStep;\n"
    "    }\n"
    "    x += sampleStep;\n"
    "  }\n"
    "  vec4 r = total > 0.0 ? sum / total : texture2D(u_texture, v_texCoord);\n"
    "  gl_FragColor = r * v_fragmentColor;\n"
    "}\n";

// The blur of radius 5 in steps of 5/3: offsets -10/3 to 10/3 texels, total weight 225.
const char* const voshader_sprite_blurquick_frag =
    VO_SHADER_HEAD
    "uniform vec2 resolution;\n"
    "void main() {\n"
    "  vec4 sum = vec4(0.0);\n"
    "  for (int i = 0; i < 5; ++i) {\n"
    "    float x = (float(i) - 2.0) * (5.0 / 3.0);\n"
    "    for (int j = 0; j < 5; ++j) {\n"
    "      float y = (float(j) - 2.0) * (5.0 / 3.0);\n"
    "      sum += texture2D(u_texture, v_texCoord + vec2(x, y) * resolution) * ((5.0 - abs(x)) * (5.0 - abs(y)));\n"
    "    }\n"
    "  }\n"
    "  gl_FragColor = sum / 225.0 * v_fragmentColor;\n"
    "}\n";

// Every fragment of a cell of the window grid samples the same texels: its own offset into the
// cell taken back, then the cell's samples. The sum is divided by the size squared, not by the
// number of samples taken; the vertex colour plays no part.
const char* const voshader_sprite_mosaic_frag =
    VO_SHADER_HEAD
    "uniform vec2 resolution;\n"
    "uniform float mosaic;\n"
    "void main() {\n"
    "  vec2 o = mod(gl_FragCoord.xy, mosaic);\n"
    "  vec4 sum = vec4(0.0);\n"
    "  for (int i = 0; i < " VO_SHADER_MAX_SAMPLES "; ++i) {\n"
    "    float x = float(i);\n"
    "    if (x >= mosaic) break;\n"
    "    for (int j = 0; j < " VO_SHADER_MAX_SAMPLES "; ++j) {\n"
    "      float y = float(j);\n"
    "      if (y >= mosaic) break;\n"
    "      sum += texture2D(u_texture, v_texCoord - (o + vec2(x, y)) / resolution);\n"
    "    }\n"
    "  }\n"
    "  gl_FragColor = sum / (mosaic * mosaic);\n"
    "}\n";
