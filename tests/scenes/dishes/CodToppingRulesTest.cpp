#include "scenes/dishes/CodToppingRules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Amounts = std::array<float, CodToppingRules::kToppingCount>;

TEST(CodToppingRulesTest, TheLargestToppingWinsAndAmongEqualOnesTheLaterOne) {
  struct Case {
    Amounts amounts;
    const char* face;
  };
  for (const Case& c : std::vector<Case>{
           {{0.f, 0.f, 0.f, 0.f, 0.f}, "pepper"},
           {{36.f, 0.f, 0.f, 0.f, 0.f}, "lemon"},
           {{36.f, 0.f, 0.f, 36.f, 0.f}, "water"},
           {{30.f, 30.f, 0.f, 0.f, 24.f}, "tomato"},
           {{3.f, 9.f, 48.f, 45.f, 0.f}, "fish"},
           {{0.f, 0.f, 0.f, 0.f, 6.f}, "pepper"},
           {{51.f, 0.f, 0.f, 0.f, 54.f}, "pepper"},
           {{54.f, 0.f, 0.f, 0.f, 54.f}, "pepper"},
       }) {
    EXPECT_EQ(std::string(CodToppingRules::kToppingNames[static_cast<size_t>(CodToppingRules::largestTopping(c.amounts))]),
              c.face);
  }
}

TEST(CodToppingRulesTest, OnlyTheFiveRecipePairsAreVariants) {
  // Rows: dish 1 to 5; columns: lemon, tomato, fish, water, pepper.
  const int expected[5][5] = {
      {0, 0, 0, 4, 0},  // dish 1 with water
      {0, 3, 0, 0, 0},  // dish 2 with tomato
      {1, 0, 0, 0, 0},  // dish 3 with lemon
      {0, 0, 0, 0, 5},  // dish 4 with pepper
      {0, 0, 2, 0, 0},  // dish 5 with fish
  };
  for (int dish = 1; dish <= 5; ++dish) {
    for (int topping = 0; topping < CodToppingRules::kToppingCount; ++topping) {
      EXPECT_EQ(CodToppingRules::codVariant(dish, topping), expected[dish - 1][topping])
          << "dish " << dish << ", topping " << topping;
    }
  }
  // No dish dropped yet, or a number out of range.
  EXPECT_EQ(CodToppingRules::codVariant(-1, 0), 0);
  EXPECT_EQ(CodToppingRules::codVariant(6, 2), 0);
}

}  // namespace
