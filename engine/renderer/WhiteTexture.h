#pragma once

namespace engine {

class Texture2D;

// A 2x2 opaque white texture in the texture cache, for untextured quads (colour layers,
// sprites without a texture) so they batch like any sprite; null when it cannot be made.
Texture2D* whiteTexture();

}  // namespace engine
