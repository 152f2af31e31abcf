#pragma once

// The heights at which the scenes stack what must stand over their content. Each is far above
// the one below it, so that a node given one stays over whatever the layout documents and the
// lower heights put beside it.
namespace ZOrder {

// Litter lying on a floor, over the floor's own pictures.
inline constexpr int kFloorLitter = 100;
// A machine driven over the floor, over the litter it takes in.
inline constexpr int kDrivenMachine = 200;
// Just under the driven machine, over the litter it drives over: the arrow that marks the
// machine's way.
inline constexpr int kUnderDrivenMachine = kDrivenMachine - 1;
// Over the other children of its parent: a pointer on its bar, a plate over its list, a tool's
// particles, a heart in front of its spot.
inline constexpr int kAboveSiblings = 999;
// Over every child a layout document gives a node (the documents stay below it): the tips, the
// item picker and the bulb in hand that a scene adds to its document's root.
inline constexpr int kOverLayoutChildren = 1000;
// Arrows, rings and things in hand, over the boards and tools a scene has stacked at lower
// heights, and still under the pop-ups.
inline constexpr int kOverContent = 9999;
// Pop-ups, dialogs, toolbars and things in hand, over a scene's content.
inline constexpr int kPopup = 99999;
// Particles, bursts, flying copies and the side bars, over the pop-ups too.
inline constexpr int kOverPopups = 999999;
// The score, the finger hints and the chef choice, in front of everything.
inline constexpr int kFront = 9999999;

}  // namespace ZOrder
