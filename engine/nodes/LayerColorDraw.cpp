/*
 * Gives colour layers a draw that adds nothing to the renderer.
 */
#include "engine/nodes/LayerColor.h"

namespace engine {

void LayerColor::draw(Renderer*, const Mat4&, uint32_t) {}

}  // namespace engine
