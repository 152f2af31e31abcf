#pragma once

// The fragment sources of the effect sprites, one per program name. They pair with the engine's
// position-texture-colour vertex shader without a model-view-projection matrix (varyings
// v_fragmentColor and v_texCoord, sampler u_texture); mask effects also sample u_mask at the
// same texture coordinate.
extern const char* const voshader_sprite_hue_frag;
extern const char* const voshader_sprite_saturation_frag;
extern const char* const voshader_sprite_luminosity_frag;
extern const char* const voshader_sprite_color_frag;
extern const char* const voshader_sprite_screen_frag;
extern const char* const voshader_sprite_multiply_frag;
extern const char* const voshader_sprite_overlay_frag;
extern const char* const voshader_sprite_colorhsl_frag;
extern const char* const voshader_sprite_blur_frag;
extern const char* const voshader_sprite_blurquick_frag;
extern const char* const voshader_sprite_mosaic_frag;
