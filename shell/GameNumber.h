#pragma once

// The number of every scene of the game; scenes refer to each other by it, and the music and
// analytics of a scene go by it. Numbers 32, 38, 39, 41 to 44 and 49 have a name but no scene.
// The steps of each dish follow each other in DishSteps.
enum GameNumber : int {
  GAME_NONE = 0,        // no scene
  GAME_P001 = 1,        // salad, the dish's only step
  GAME_P002_01 = 2,     // steak, step 1: choice and pounding
  GAME_P002_02 = 3,     // steak, step 2: frying
  GAME_P002_03 = 4,     // steak, step 3: sauces and plating
  GAME_P003_01 = 5,     // cod, step 1: cutting and seasoning
  GAME_P003_02 = 6,     // cod, step 2: wok frying
  GAME_P003_03 = 7,     // cod, step 3: toppings and plating
  GAME_P004_01 = 8,     // sauteed chicken, step 1: frying
  GAME_P004_02 = 9,     // sauteed chicken, step 2: sauté and plating
  GAME_P005_01 = 10,    // drink, step 1: pouring water
  GAME_P005_02 = 11,    // drink, step 2: the freezer
  GAME_P005_03 = 12,    // drink, step 3: fruit, ice and blending
  GAME_P005_04 = 13,    // drink, step 4: serving
  GAME_P006_01 = 14,    // pastry, step 1: the dough
  GAME_P006_02 = 15,    // pastry, step 2: the oven
  GAME_P006_03 = 16,    // pastry, step 3: assembly
  GAME_P007_01 = 17,    // goose liver, step 1: cutting vegetables
  GAME_P007_02 = 18,    // goose liver, step 2: the pot
  GAME_P007_03 = 19,    // goose liver, step 3: frying
  GAME_P007_04 = 20,    // goose liver, step 4: seasoning and plating
  GAME_P008_01 = 21,    // snails, step 1: wok frying the garnish
  GAME_P008_02 = 22,    // snails, step 2: cracking eggs
  GAME_P008_03 = 23,    // snails, step 3: seasoning, stirring and filling the shells
  GAME_P008_04 = 24,    // snails, step 4: baking
  GAME_P009_01 = 25,    // onion soup, step 1: slicing the onion
  GAME_P009_02 = 26,    // onion soup, step 2: frying, seasoning, the pot and stirring
  GAME_P009_03 = 27,    // onion soup, step 3: bread and toppings
  GAME_P009_04 = 28,    // onion soup, step 4: the finished soup
  GAME_P010_01 = 29,    // tart, step 1: flour, sugar, egg and butter
  GAME_P010_02 = 30,    // tart, step 2: the dough and the mould
  GAME_P010_03 = 31,    // tart, step 3: the finished tart
  GAME_P010_04 = 32,    // a name only: the tart has three steps
  GAME_P011 = 33,       // mini-game: lamp repair
  GAME_P012 = 34,       // mini-game: table arrangement
  GAME_P013 = 35,       // mini-game: cleaning
  GAME_P020 = 36,       // lamp repair in three steps, reached from the debug menu only
  GAME_P021 = 37,       // dish result, after the last step of every dish
  GAME_P022 = 38,       // a name only
  GAME_MAIN = 39,       // a name only ("main")
  GAME_P031 = 40,       // staff: the chefs' clothes and kitchen tools
  GAME_P032 = 41,       // a name only
  GAME_P033 = 42,       // a name only
  GAME_P034 = 43,       // a name only
  GAME_P035 = 44,       // a name only
  GAME_P051 = 45,       // the restaurant, the hub every other scene is reached from
  GAME_P053 = 46,       // recipe book
  GAME_P054 = 47,       // opening story
  GAME_TEST = 48,       // developer test scene ("test"), reached from the debug menu only
  GAME_P101 = 49,       // a name only
};
