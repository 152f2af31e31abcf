/*
 * Builds the recipe book scene, connects its four parts and starts the dish of the open page. init
 * first turns back pictures to the front in the save data, then loads the layout, which sets up
 * the parts once, and finally opens the book. The static helpers translate between dishes, pages,
 * picture paths and stored states. The practice button leads out of the scene through SceneFlow.
 */
#include "scenes/records/P053.h"

#include <algorithm>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "engine/platform/Log.h"
#include "framework/VoButton.h"
#include "platform/NumberedText.h"
#include "scenes/records/RecipeBookArrows.h"
#include "scenes/records/RecipeBookGift.h"
#include "scenes/records/RecipeBookPages.h"
#include "scenes/records/RecipeVariants.h"
#include "shell/SceneFlow.h"

namespace {

const PBase::Registration<P053> s_loader(GAME_P053);

constexpr int kFirstPage = 1;

}  // namespace

// Position carries the meaning, not the digits in a name: variant 4 has its picture at index 4,
// "rpic6", and its cover at index 9, "gg5". Both tables must keep the same order, since an index
// means the same slot on either sheet.
const P053::SlotNames P053::dynamicPageSlots{"lpic1", "rpic2", "rpic3", "rpic4", "rpic6", "rpic5",     "gg2",
                                             "gg4",   "gg1",   "gg5",   "gg3",   "pf",    "jiaobiao1", "jiaobiao2"};
const P053::SlotNames P053::staticPageSlots{"lpic1_1", "rpic2_1", "rpic3_1",     "rpic4_1",    "rpic6_1",
                                            "rpic5_1", "gg2_1",   "gg4_1",       "gg1_1",      "gg5_1",
                                            "gg3_1",   "pf_1",    "jiaobiao1_1", "jiaobiao2_1"};

// Dish 10 is at index 4, so it gives page 5.
int P053::getPageIdxByFoodIdx(int food) {
  const auto found = std::find(pokedexPageFoods.begin(), pokedexPageFoods.end(), food);
  return found == pokedexPageFoods.end() ? kFirstPage : static_cast<int>(found - pokedexPageFoods.begin()) + 1;
}

// Page 0 is treated as page 1 and gives dish 8; page 12 is treated as page 10 and gives dish 6.
int P053::getFoodByPage(int page) { return pokedexPageFoods[static_cast<size_t>(std::clamp(page, 1, kPageCount) - 1)]; }

void P053::clearBackPictures(int food) {
  GameSaveData* save = GameSaveData::getInstance();
  // The store turns one back picture per call; a dish has at most one per variant, so the loop
  // ends even on a damaged entry.
  for (int i = 0; i < kVariantCount; ++i) {
    // The list is read again on each pass because the call below changes the store; state 3 marks
    // a variant showing its back.
    const GameSaveData::IntList states = save->getPokedexByFoodIdx(food);
    if (std::find(states.begin(), states.end(), 3) == states.end()) return;
    save->setInitPokedex(food);
  }
}

std::string P053::frontPicture(int food, int variant) {
  return NumberedText::of("game/p053_pokedex/food/p%03d_%d.png", food, variant);
}

// Dish 8, variant 2 gives "p008_2b.png"; the front is the same name without the "b".
std::string P053::backPicture(int food, int variant) {
  return NumberedText::of("game/p053_pokedex/food/p%03d_%db.png", food, variant);
}

// Variants count from 1. A variant of 0 wraps to a huge index, fails the bound and also gives -1.
int P053::stateOf(const GameSaveData::IntList& states, int variant) {
  const size_t index = static_cast<size_t>(variant - 1);
  return index < states.size() ? states[index] : -1;
}

// The parts are made in this order, so a part's constructor must not reach for a later one through
// the scene: its pointer is still null.
P053::P053()
    : pages_(std::make_unique<RecipeBookPages>(*this)),
      arrows_(std::make_unique<RecipeBookArrows>(*this)),
      variants_(std::make_unique<RecipeVariants>(*this)),
      gift_(std::make_unique<RecipeBookGift>(*this)) {}

// Defined here because the header only forward-declares the parts, and unique_ptr needs their full
// types to delete them.
P053::~P053() = default;

void P053::onEnter() { PBase::onEnter(); }

void P053::onEnterTransitionDidFinish() { PBase::onEnterTransitionDidFinish(); }

void P053::onExit() { PBase::onExit(); }

void P053::update(float dt) { arrows_->tick(dt); }

bool P053::init() {
  if (!PBase::init()) {
    return false;
  }
  // Runs before the book opens, so the first page is built from states already turned to the
  // front.
  initPokedexIdxs();
  initSceneJson(getLayoutDocument());
  if (!sceneJson) {
    engine::log("P053: no layout document \"%s\"; the recipe book is not built", getLayoutDocument());
    return false;
  }
  gift_->initGift(SceneLookup("P053", sceneJson));
  pages_->openBook();
  return true;
}

void P053::initPokedexIdxs() {
  for (int food : pokedexPageFoods) clearBackPictures(food);
}

void P053::initSceneJson(const char* file) {
  // A repeated call with a layout already present stops after the base class, so parts and click
  // handler are not set up twice.
  const bool first = sceneJson == nullptr;
  PBase::initSceneJson(file);
  if (!first || !sceneJson) return;
  const SceneLookup find("P053", sceneJson);
  sceneJson->noClickMoveEffect();
  pages_->initPages(find);
  variants_->initVariants(find);
  practiceButton_ = find.button("practice");
  if (practiceButton_) {
    practiceButton_->setVisible(false);
    practiceButton_->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onPracticeBtnClicked(node, event); });
  }
  arrows_->initArrows(find);
  variants_->hideBadges();
}

void P053::setPracticeShown(bool shown) {
  if (practiceButton_) practiceButton_->setVisible(shown);
}

void P053::onPracticeBtnClicked(engine::Node*, VoTouchEvent*) {
  // The flag is not cleared again in this class, so the scene starts at most one dish.
  if (practising_) return;
  practising_ = true;
  // One tap starts one dish: a second tap before the switch would store and ask again.
  if (practiceButton_) practiceButton_->setEnabled(false, true);
  const int food = pages_->pageFood();
  GameSaveData* save = GameSaveData::getInstance();
  save->setPokedexPageIdx(pages_->getPage());
  save->setScore(0);
  // Dishes count from 1 but are handed on from 0: dish 8 goes out as 7.
  SceneFlow::moveOn(GAME_P053, SceneExit::DishChosen, food - 1);
}
