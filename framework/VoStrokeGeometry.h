#pragma once

#include <vector>

#include "engine/base/Types.h"

// The shape of a recorded finger stroke: the few points a smoothed redraw of it passes through.
namespace VoStrokeGeometry {

// Fills keyPoints with copies of the first, last and corner points of the stroke's points; a
// corner is the sharpest point of a run that turns by more than a few degrees after running
// more than a few points. Nothing when either list is null.
void computeKeyPoints(std::vector<engine::Vec2*>* points, std::vector<engine::Vec2*>* keyPoints);

}  // namespace VoStrokeGeometry
