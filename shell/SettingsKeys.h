#pragma once

// The settings-store keys that more than one place of the game reads or writes. The strings are
// the stored ones: a player's progress is saved under them, so they never change.
namespace SettingsKeys {

// The chosen chef: 1 the boy, 2 the girl; absent until the chef choice stores one.
inline constexpr const char* kNpcSelected = "npcSelected";
// The chosen chef has news to show (set on a level-up, cleared by the restaurant).
inline constexpr const char* kIsRoleUpdate = "isRoleUpdate";
// The restaurant's level and the hearts gathered toward the next one.
inline constexpr const char* kHeartLevel = "heartLevel";
inline constexpr const char* kHeartCount = "heartCount";
// The dish whose recipe-book variant was found last, -1 once the book has shown it.
inline constexpr const char* kLastPokedexGotFoodIdx = "lastPokedexGotFoodIdx";
// How many dishes have been finished.
inline constexpr const char* kPlayGameCount = "playGameCount";
// The table cloth of a floor (2 or 3): a pattern with the floor's number.
inline constexpr const char* kDeskCloth = "deskCloth%02d";

// Each chef's level and the experience inside it.
inline constexpr const char* chefLevel(bool isBoy) { return isBoy ? "boyLevel" : "girlLevel"; }
inline constexpr const char* chefExp(bool isBoy) { return isBoy ? "boyExp" : "girlExp"; }

}  // namespace SettingsKeys
