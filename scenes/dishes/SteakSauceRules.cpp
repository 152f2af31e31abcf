/*
 * Picks the ware with the highest count and looks up its variant for a steak kind, both from the
 * arguments alone.
 */
#include "scenes/dishes/SteakSauceRules.h"

namespace {

struct VariantPair {
  int steakKind;
  int ware;
  int variant;
};

// Only these pairs are recipes.
constexpr std::array<VariantPair, 5> kVariants = {{
    {1, 1, 1},  // pepper
    {0, 3, 2},  // cheese
    {2, 0, 3},  // wine
    {1, 2, 4},  // mushroom
    {2, 4, 5},  // curry
}};

}  // namespace

int SteakSauceRules::bestWare(const std::array<int, kWareCount>& counts) {
  int best = 0;
  for (int ware = 1; ware < kWareCount; ++ware) {
    // With >= a tie would go to the higher number, and five zeros would give 4 instead of 0.
    if (counts[ware] > counts[best]) best = ware;
  }
  return best;
}

int SteakSauceRules::steakVariant(int steakKind, int bestWare) {
  for (const VariantPair& pair : kVariants) {
    if (pair.steakKind == steakKind && pair.ware == bestWare) return pair.variant;
  }
  return 0;
}
