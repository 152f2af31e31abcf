#pragma once

#include <array>
#include <cstddef>

// The cod's last step without its scene: which topping shows as the cod's face and which dish and
// topping pairs are recipes of the cod.
namespace CodToppingRules {

// Lemon, tomato, fish and water from the pumps, pepper from the shaker.
constexpr int kToppingCount = 5;
constexpr int kPepper = 4;
// What one pump drop and one pepper particle add to the bar and to their topping.
constexpr float kPumpStep = 3.f;
constexpr float kShakeStep = 6.f;

// The board node of topping k ("layer_lemon") and the name its face pictures carry ("lemon").
extern const std::array<const char*, kToppingCount> kToppingNodes;
extern const std::array<const char*, kToppingCount> kToppingNames;

// The topping with the largest amount; among equal amounts the later one wins, so nothing poured
// at all gives the pepper.
int largestTopping(const std::array<float, kToppingCount>& amounts);
// The recipe variant (1 to 5) of a dish number (1 to 5) under a topping index; 0 for any other pair.
int codVariant(int dishNumber, int topping);

}  // namespace CodToppingRules
