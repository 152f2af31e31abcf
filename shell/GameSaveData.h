#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Ref;
}

// The run-time properties, in the order of their accessors: type, name, default. Every property X
// has a virtual `getX() const` (lists and strings come back as copies) and a virtual `setX(value)`
// that replaces the value whole and does nothing else. None of them is ever written to storage.
#define GAME_SAVE_DATA_PROPERTIES(X)                                        \
  X(int, P008FoodKind1, 0)                                                  \
  X(int, P008FoodKind2, 0)                                                  \
  X(int, P008FoodKind3, 0)                                                  \
  X(int, P008FoodKind4, 0)                                                  \
  X(int, P002FoodKind1, 0)                                                  \
  X(float, P002FoodOpacity1, 255.0f)                                        \
  X(float, P002FoodOpacity2, 255.0f)                                        \
  X(int, P005FoodKind1, 0)                                                  \
  X(int, P009FoodKind1, 0)                                                  \
  X(int, P009FoodType, 0)                                                   \
  X(bool, P051SceneCanMove, false)                                          \
  X(bool, P051TouchedOneItem, false)                                        \
  X(bool, IsLightOnF2, true)                                                \
  X(bool, IsLightOnF3, true)                                                \
  X(int, P020Hide, 12)                                                      \
  X(int, P020Show, 0)                                                       \
  X(int, P020ShowIdx, -1)                                                   \
  X(int, P012Hide, 6)                                                       \
  X(int, P012Show, 0)                                                       \
  X(int, P012ShowIdx, -1)                                                   \
  X(int, P013Hide, 0)                                                       \
  X(int, P013Show, 0)                                                       \
  X(int, P013ShowIdx, -1)                                                   \
  X(bool, IsMiniGameDone, false)                                            \
  X(bool, IsLaunchGame, true)                                               \
  X(int, PreGameNumber, -1)                                                 \
  X(bool, LoadingP051NeedWhite, false)                                      \
  X(GameSaveData::IntList, GuestEat, 4, -1)                                 \
  X(GameSaveData::IntList, GuestWait, 2, -1)                                \
  X(GameSaveData::IntList, GuestLeave, 2, -1)                               \
  X(GameSaveData::IntList, GuestWanted, 4, -1)                              \
  X(GameSaveData::IntList, GuestFinish, 4, -1)                              \
  X(int, PokedexPageIdx, -1)                                                \
  X(int, EatIdxIntoGame, -1)                                                \
  X(GameSaveData::StringList, ShowNodeName, )                               \
  X(int, FoodIdxIntoGame, -1)                                               \
  X(GameSaveData::IntList, FoodIdxPriority, 10, 0)                          \
  X(bool, IsInitFoodPriority, false)                                        \
  X(GameSaveData::IntList, FoodPrices, 10, -1)                              \
  X(int, RoomIdxIntoGame, -1)                                               \
  X(GameSaveData::IntList, GotCloths, )                                     \
  X(GameSaveData::IntList, GotCookTools, )                                  \
  X(GameSaveData::StringList, AteFoods, 4, std::string())                   \
  X(GameSaveData::IntList, AteFoodIdxs, 4, -1)                              \
  X(int, Score, 0)                                                          \
  X(int, GotNewPokedex, -1)                                                 \
  X(int, PreNpcSelectedIdx, -1)                                             \
  X(std::string, GameUmengName, )                                           \
  X(std::string, GameUmengLabel, )                                          \
  X(bool, MaxLvInP053, false)                                               \
  X(std::string, MiniGameNode, )                                            \
  X(int, IntoGameCount, 0)

// The one object through which scenes hand data to later scenes. Its run-time half (the
// properties above) starts from fixed defaults on every launch and is never stored; its persisted
// half reads and writes the player's lasting progress in the settings store at every call,
// caching nothing. Main thread only.
class GameSaveData final {
 public:
  using IntList = std::vector<int>;
  using StringList = std::vector<std::string>;
  // The held dish is a `Food`; it is kept as the reference-counted object so that callers check
  // its kind before use. The holder never retains it: the dish keeps itself alive.
  using FoodHandle = engine::Ref*;

  // The one instance, made on first use with every property at its default; never null.
  static GameSaveData* getInstance();
  // Deletes the instance, if any; the next getInstance() starts again from the defaults.
  static void destroy();
  // Nothing to do: called at launch so that the instance exists from then on.
  void init();

#define GAME_SAVE_DATA_ACCESSORS(Type, Name, ...)           \
  virtual Type get##Name() const { return Name##_; }        \
  virtual void set##Name(Type value) { Name##_ = std::move(value); }
  GAME_SAVE_DATA_PROPERTIES(GAME_SAVE_DATA_ACCESSORS)
#undef GAME_SAVE_DATA_ACCESSORS

  // The held dish, between AteFoodIdxs and Score in the order of the properties. It is stored
  // without a retain (a `Food` keeps itself alive). A different dish replacing a held `Food`
  // releases the old one: the recipe book's practice starts a dish without the restaurant's
  // release, so the old dish would otherwise never go. Clearing (null) releases nothing, as the
  // restaurant releases the dish itself before it clears it.
  virtual FoodHandle getFood() const { return Food_; }
  virtual void setFood(FoodHandle value);

  // Adds points (any sign) to the score of the dish being cooked.
  void addScore(int points);
  // Counts one more finished or left dish or mini-game.
  void addIntoGameCount();

  // --- persisted progress (settings store) ---
  // Clothing parts: 0 hat, 1 cloth, 2 shoes. Tool types: 1 plate, 2 turner, 3 seasoning bottles,
  // 4 chopping board, 5 oil bottle, 6 knives. Food numbers 1 to 10, dish indexes 0 to 9.
  // The store holds whatever another program or a damaged file left there: every number read
  // here is checked against its range, and one outside reads as the default with a warning that
  // names the key (the stored value is left alone until the game writes that key again).

  // The ranges of what is stored.
  static constexpr int kGarmentCount = 30;     // garment numbers of each chef, 1 to 30
  static constexpr int kToolGradeCount = 3;    // grades of each kitchen tool, 1 to 3
  static constexpr int kPlateCount = 6;        // plate designs, 1 to 6
  static constexpr int kDeskClothCount = 6;    // table cloths of a floor, 1 to 6
  static constexpr int kChefTopLevel = 15;     // chef levels, 1 to 15
  // No level needs more than 1000 points and a dish gives at most 100: a chef's experience
  // inside a level stays far below this, and the level arithmetic in floats stays exact.
  static constexpr int kChefExpLimit = 100000;
  static constexpr int kTopSeal = 4;           // seals 1 to 4, 0 none
  static constexpr int kTopPokedexState = 3;   // recipe variant states 0 to 3
  static constexpr int kFoodCount = 10;        // food numbers 1 to 10

  // The chosen chef, "npcSelected": 1 the boy, 2 the girl, `fallback` when none was chosen (each
  // reader has its own). Every other number keeps the meaning its readers give it (below 0 none
  // chosen, else the girl), so it is read as stored; a reader that names a file by it checks it.
  int getNpcSelected(int fallback);
  // A chef's level ("boyLevel" / "girlLevel", 1 to 15, 1 when absent) and the experience inside
  // it ("boyExp" / "girlExp", 0 when absent).
  int getChefLevel(bool isBoy);
  int getChefExp(bool isBoy);
  // Counts one more finished game in "playGameCount" and returns the new count; the count stops
  // at the largest int instead of turning negative.
  int addPlayGameCount();
  // The food number (1 to 10) whose recipe variant was discovered last, "lastPokedexGotFoodIdx";
  // -1 when none waits (the head-up display takes a 0 for a waiting one, the book for none).
  int getLastPokedexGotFoodIdx();
  // The table cloth (1 to 6) stored for a restaurant floor ("deskCloth%02d"), `fallback` when
  // none is.
  int getDeskCloth(int floor, int fallback);

  // Stores the item a chef wears on a clothing part and flushes the store.
  void saveCloth(int part, int itemNumber, bool isBoy);
  // The item a chef wears on a clothing part (a garment number), 1 when none was stored.
  int getSaveCloth(int part, bool isBoy);
  // Stores the equipped grade of a kitchen tool type for a chef.
  void saveCookToolEquip(bool isBoy, int toolType, int grade);
  // The equipped grade (1 to 3) of a kitchen tool type for a chef, 1 when none was stored.
  int getCookToolEquiped(bool isBoy, int toolType);

  // The badges for new clothes and new kitchen tools of a chef (false when never set).
  bool getiIsGotNewCloth(bool isBoy);
  bool getIsGotNewCookTool(bool isBoy);
  void setIsGotNewCloth(bool isBoy, bool value);
  void setIsGotNewCookTool(bool isBoy, bool value);

  // Appends an item to a chef's list of new clothes or tools (duplicates are kept).
  void addOneNewCloth(bool isBoy, int itemNumber);
  void addOneNewCookTool(bool isBoy, int itemNumber);
  // Whether an item is in a chef's list of new clothes or tools.
  bool getOneIsNewCloth(bool isBoy, int itemNumber);
  bool getOneIsNewCookTool(bool isBoy, int itemNumber);
  // Removes every entry of an item from a chef's list of new clothes or tools.
  void deleteOneNewCloth(bool isBoy, int itemNumber);
  void deleteOneNewCookTool(bool isBoy, int itemNumber);

  // Sets the state of recipe variant `recipe` (1 to 5) of a dish: 1 made (only the first time,
  // which also records the discovery), 2 seen, 3 showing its back, 0 not made.
  void setPokedexByFoodIdxAndPokedexIdx(int foodNumber, int recipe, int state);
  // Turns the first variant of a dish that shows its back (3) to its front (2).
  void setInitPokedex(int foodNumber);
  // The states (0 to 3) of a dish's recipe variants (five entries unless the store holds otherwise).
  IntList getPokedexByFoodIdx(int foodNumber);

  // The best seal (0 none, 1 to 4) of a dish, by food number (1 to 10); 0 outside them.
  int getRankByFoodIdx(int foodNumber);
  // Raises the best seal of a dish, by dish index (0 to 9); a lower or equal seal changes nothing.
  void setRankByFoodIdx(int dishIndex, int seal);

  // The plate design (1 to 6) served at a seat (0 to 3); 1 for a negative or unknown seat.
  int getUsedPlateByIdx(int seat);
  // Stores the plate design served at a seat.
  void setUsedPlateByIdx(int seat, int plate);

  // The picture (or skeleton base name) of each equipped kitchen tool of the chosen chef.
  std::string getEquipedPlate();
  // "truner%02d.png": the turners' pictures keep their own spelling.
  std::string getEquipedTurner();
  std::string getEquipedSaltBottle();
  std::string getEquipedPeperBottle();
  std::string getEquipedBoard();
  std::string getEquipedOilBottle();
  std::string getEquipedKnifeFlat();
  std::string getEquipedKnifeStand();

  // Appends to `out` every piece of `text` between occurrences of the one-character delimiter,
  // empty pieces included: "a::b" gives "a", "", "b"; "" gives one empty piece.
  static void split(const std::string& text, const std::string& delimiter, StringList& out);

  GameSaveData(const GameSaveData&) = delete;
  GameSaveData& operator=(const GameSaveData&) = delete;

 private:
  GameSaveData() = default;
  ~GameSaveData() = default;

  // The grade of a tool type for the chef chosen in the store ("npcSelected": 1 boy, else girl).
  int equippedGradeOfChosenChef(int toolType);

#define GAME_SAVE_DATA_FIELD(Type, Name, ...) Type Name##_ = Type(__VA_ARGS__);
  GAME_SAVE_DATA_PROPERTIES(GAME_SAVE_DATA_FIELD)
#undef GAME_SAVE_DATA_FIELD
  FoodHandle Food_ = nullptr;
};
