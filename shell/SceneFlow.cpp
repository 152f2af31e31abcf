/*
 * Resolves a scene and an exit to a target number through one constant table, then hands that
 * number to the loader. moveOn calls targetOf, which finds the row with edgeOf and either takes
 * its fixed scene or asks the dish steps, afterDish or the starting scene for the number. Nothing
 * is cached here, so the saved page index is read anew at each resolution. GAME_NONE means any
 * scene in a row's from, no fixed target in its to, and failure as a result.
 */
#include "shell/SceneFlow.h"

#include <iterator>

#include "engine/platform/Log.h"
#include "shell/DishSteps.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"

namespace {

using Edge = SceneFlow::Edge;
using Goes = SceneFlow::Goes;

// A scene's own row wins over a shared one wherever it stands in the table: a GAME_P051 row for
// Home would override the shared Home row for that scene only. Among duplicates, the first own row
// counts but the last shared one does.
constexpr Edge kEdges[] = {
    {GAME_P054, SceneExit::StoryDone, Goes::Scene, GAME_P051},
    {GAME_NONE, SceneExit::MovieDone, Goes::Scene, GAME_P001},
    {GAME_NONE, SceneExit::StepDone, Goes::NextStep, GAME_NONE},
    {GAME_P051, SceneExit::DishChosen, Goes::FirstStep, GAME_NONE},
    {GAME_P053, SceneExit::DishChosen, Goes::FirstStep, GAME_NONE},
    {GAME_P021, SceneExit::DishDone, Goes::AfterDish, GAME_NONE},
    {GAME_NONE, SceneExit::DishLeft, Goes::AfterDish, GAME_NONE},
    {GAME_P011, SceneExit::MiniGameDone, Goes::Scene, GAME_P051},
    {GAME_P012, SceneExit::MiniGameDone, Goes::Scene, GAME_P051},
    {GAME_P013, SceneExit::MiniGameDone, Goes::Scene, GAME_P051},
    {GAME_P020, SceneExit::MiniGameDone, Goes::Scene, GAME_P051},
    {GAME_P051, SceneExit::StaffEntry, Goes::Scene, GAME_P031},
    {GAME_P051, SceneExit::LampEntry, Goes::Scene, GAME_P011},
    {GAME_P051, SceneExit::PuddleEntry, Goes::Scene, GAME_P012},
    {GAME_P051, SceneExit::DirtEntry, Goes::Scene, GAME_P013},
    {GAME_P051, SceneExit::RecipeBookEntry, Goes::Scene, GAME_P053},
    {GAME_NONE, SceneExit::Home, Goes::Scene, GAME_P051},
    {GAME_NONE, SceneExit::Restart, Goes::SameScene, GAME_NONE},
};

struct EntryExit {
  RestaurantEntry entry;
  SceneExit exit;
};

constexpr EntryExit kEntries[] = {
    {RestaurantEntry::Staff, SceneExit::StaffEntry},
    {RestaurantEntry::Lamp, SceneExit::LampEntry},
    {RestaurantEntry::Puddle, SceneExit::PuddleEntry},
    {RestaurantEntry::Dirt, SceneExit::DirtEntry},
    {RestaurantEntry::RecipeBook, SceneExit::RecipeBookEntry},
};

// The scene's own edge before the one every scene shares.
const Edge* edgeOf(GameNumber from, SceneExit exit) {
  const Edge* shared = nullptr;
  for (const Edge& edge : kEdges) {
    if (edge.exit != exit) continue;
    // A caller that passes GAME_NONE matches the shared rows here, which is how MovieDone resolves
    // to GAME_P001 without a scene number.
    if (edge.from == from) return &edge;
    if (edge.from == GAME_NONE) shared = &edge;
  }
  return shared;
}

}  // namespace

std::span<const Edge> SceneFlow::edges() { return kEdges; }

GameNumber SceneFlow::afterDish() {
  // A page index of 0 or below counts as no open page and gives GAME_P051; 1 or more gives
  // GAME_P053.
  return GameSaveData::getInstance()->getPokedexPageIdx() >= 1 ? GAME_P053 : GAME_P051;
}

GameNumber SceneFlow::targetOf(GameNumber from, SceneExit exit, int dish) {
  const Edge* edge = edgeOf(from, exit);
  if (!edge) {
    engine::log("SceneFlow: scene %d has no exit %d", static_cast<int>(from), static_cast<int>(exit));
    return GAME_NONE;
  }
  switch (edge->goes) {
    case Goes::Scene:
      return edge->to;
    case Goes::NextStep:
      return DishSteps::nextStepAfter(from);
    case Goes::FirstStep:
      return DishSteps::firstStepOf(dish);
    case Goes::AfterDish:
      return afterDish();
    case Goes::SameScene:
      // From GAME_NONE this yields GAME_NONE, so moveOn returns false and the loader is not
      // called.
      return from;
  }
  return GAME_NONE;
}

bool SceneFlow::moveOn(GameNumber from, SceneExit exit, int dish) {
  const GameNumber target = targetOf(from, exit, dish);
  if (target == GAME_NONE) return false;
  return Loading::gotoScene(target, nullptr) != nullptr;
}

bool SceneFlow::exitOfEntry(RestaurantEntry entry, SceneExit* exit) {
  for (const EntryExit& known : kEntries) {
    if (known.entry != entry) continue;
    // The out pointer may be null when the caller only asks whether the entry leads somewhere. On
    // false, the target is left unwritten.
    if (exit) *exit = known.exit;
    return true;
  }
  return false;
}

// Bypasses the edge table, so no exit has to exist for the number.
bool SceneFlow::jumpTo(GameNumber number) { return Loading::gotoScene(number, nullptr) != nullptr; }
