/*
 * Fills the slots of the book skeleton with the pictures of two neighbouring pages, plays the
 * opening or turning animation and settles when it completes. A swipe or an arrow leads to
 * turnPage, which fades the texts out and then calls turnPageLeft or turnPageRight; these fill the
 * sheets, start the animation and move page_ on. The skeleton's completion listener calls
 * turnPageDone, which uses turn_ to choose the slots to finish. interactive_ is false from the
 * start of an opening or turn until then, which keeps a second turn from starting. initPages must
 * run before openBook.
 */
#include "scenes/records/RecipeBookPages.h"

#include <algorithm>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "scenes/records/RecipeBookArrows.h"
#include "scenes/records/RecipeVariants.h"
#include "shell/Common.h"
#include "shell/SettingsKeys.h"

namespace {

constexpr int kFirstPage = 1;
constexpr int kBookTrack = 1;
constexpr float kBookTimeScale = 1.5f;
constexpr float kTextFadeSeconds = 0.3f;
// Swipes across the book: (length ratio, cross limit, distance).
constexpr float kSwipeRatio = 20.f;
constexpr float kSwipeCross = 50.f;
constexpr float kSwipeDistance = 10.f;

}  // namespace

RecipeBookPages::RecipeBookPages(P053& scene) : scene_(scene) {}

void RecipeBookPages::initPages(const SceneLookup& find) {
  TouchBinder::bind(scene_.sceneJson, this, &RecipeBookPages::onSceneTouchAble, &RecipeBookPages::onSceneWillMoveTo,
                    &RecipeBookPages::onSceneTouchEnded);
  book_ = find.skeleton("ani_book");
  // Every animation the book finishes ends a page turn or the opening.
  if (book_) book_->setCompleteListener([this](int, int) { turnPageDone(); });
  textLayer_ = find.layer("textLayer");
  if (textLayer_) textLayer_->setVisible(false);
}

// ----- slots -----

void RecipeBookPages::setSlotPicture(const char* slot, const std::string& picture) {
  // Recorded before the book is touched, so getSlotPicture tells what was asked for even when
  // there is no book or the write fails.
  slotPictures_[slot] = picture;
  if (!book_) return;
  // Emptying a slot takes the overload with an image pointer; the cast is there to select it, as a
  // bare nullptr does not say which type is meant.
  const bool written = picture.empty()
                           ? book_->setSlotAttachmentTexture(slot, nullptr, static_cast<engine::Image*>(nullptr))
                           : book_->setSlotAttachmentTexture(slot, picture.c_str());
  if (!written) {
    engine::log("P053: the book's slot \"%s\" could not show \"%s\"", slot, picture.c_str());
  }
}

std::string RecipeBookPages::getSlotPicture(const std::string& slot) const {
  const auto found = slotPictures_.find(slot);
  return found == slotPictures_.end() ? std::string() : found->second;
}

void RecipeBookPages::setTypeSlot(const char* slot, int food) {
  setSlotPicture(slot, NumberedText::of("game/p053_pokedex/food_type/p%03d.png", food));
}

void RecipeBookPages::setPageNumberSlot(const char* slot, int number) {
  setSlotPicture(slot, NumberedText::of("game/p053_pokedex/page/%d.png", number));
}

// A seal below 1 empties the slot, while seal 3 shows "seal03.png".
void RecipeBookPages::setRankSlot(const char* slot, int seal) {
  setSlotPicture(slot, seal < 1 ? std::string() : NumberedText::of("game/p053_pokedex/seal%02d.png", seal));
}

// Variant i has its picture slot at index i and its cover slot at i + kVariantCount, so entry 0 is
// not used. State 0 shows the cover alone, 1 the front under its cover, 2 the front alone and 3
// the back alone. With clear set, states 1 and 2 leave both slots empty, while 0 and 3 are drawn
// as usual. Any other state leaves the slots as they were.
void RecipeBookPages::setItemsSlot(const GameSaveData::IntList& states, const P053::SlotNames& slotNames, int food,
                                   bool clear) {
  // The items of the settled page go before its slots change; turnPageDone sets them up again for
  // the new page.
  scene_.variants().removeEventItems();
  bool backShown = false;
  for (int i = 1; i <= P053::kVariantCount; ++i) {
    const char* picture = slotNames[static_cast<size_t>(i)];
    const char* cover = slotNames[static_cast<size_t>(i + P053::kVariantCount)];
    switch (P053::stateOf(states, i)) {
      case 0:
        setSlotPicture(picture, "");
        setSlotPicture(cover, RecipeVariants::kCoverPicture);
        break;
      case 1:
        setSlotPicture(picture, clear ? std::string() : P053::frontPicture(food, i));
        setSlotPicture(cover, clear ? std::string() : RecipeVariants::kCoverPicture);
        break;
      case 2:
        setSlotPicture(picture, clear ? std::string() : P053::frontPicture(food, i));
        setSlotPicture(cover, "");
        break;
      case 3:
        setSlotPicture(picture, P053::backPicture(food, i));
        setSlotPicture(cover, "");
        backShown = true;
        break;
      default:
        break;
    }
  }
  // Called once after the loop, when each back picture has been written to its slot.
  if (backShown) P053::clearBackPictures(food);
}

// At either end the page stays put: a step of 1 from kPageCount gives kPageCount again.
void RecipeBookPages::setPageIndex(int delta) { page_ = std::clamp(page_ + delta, kFirstPage, P053::kPageCount); }

// ----- opening and turning -----

void RecipeBookPages::openBook() {
  GameSaveData* save = GameSaveData::getInstance();
  interactive_ = false;
  page_ = save->getPokedexPageIdx();
  // The stored page serves one opening. If nothing stores a new one, the next opening reads -1,
  // which the clamp below turns into page 1.
  save->setPokedexPageIdx(-1);
  const int discovered = save->getLastPokedexGotFoodIdx();
  // A newly discovered dish wins over the stored page, and its mark is reset so that it decides
  // one opening only.
  if (discovered > 0) {
    page_ = P053::getPageIdxByFoodIdx(discovered);
    engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::kLastPokedexGotFoodIdx, -1);
  }
  turn_ = Turn::kOpening;
  page_ = std::clamp(page_, kFirstPage, P053::kPageCount);
  const int food = pageFood();
  // The other sheet needs a neighbour's dish: page 3 takes that of page 4, and the last page,
  // having none after it, takes that of page 2.
  const int other = P053::getFoodByPage(page_ == P053::kPageCount ? 2 : page_ + 1);

  setTypeSlot("lpic1", food);
  // A page carries two printed numbers, 2p - 1 and 2p, so page 3 shows 5 and 6.
  setPageNumberSlot("jiaobiao1", 2 * page_ - 1);
  setPageNumberSlot("jiaobiao2_1", 2 * page_);
  setItemsSlot(save->getPokedexByFoodIdx(other), P053::dynamicPageSlots, other, false);
  setItemsSlot(save->getPokedexByFoodIdx(food), P053::staticPageSlots, food, true);
  setRankSlot("pf", save->getRankByFoodIdx(food));

  // Without its opening the book would never settle: it settles at once instead.
  if (!book_ || !book_->playAnimation("aniIdle", false, kBookTrack)) {
    engine::log("P053: the book cannot play its opening \"aniIdle\"; it opens without it");
    // The completion listener will not fire for an animation that never started, so turnPageDone
    // has to be requested here or the book would go on refusing touches.
    scene_.delayExecute(0.f, [this] { turnPageDone(); });
  }
  scene_.arrows().nudgeBoth();
}

void RecipeBookPages::turnPage(Turn turn) {
  // Locked at once and not after the fade, or a second swipe or tap during those 0.3 seconds would
  // start another turn.
  interactive_ = false;
  scene_.setPracticeShown(false);
  scene_.variants().hideBadges();
  if (textLayer_) textLayer_->runActionFadeOut(kTextFadeSeconds, 0.f, true, 3, true);
  // The sheets are refilled after the fade, so the old texts are gone before the pictures change.
  // The direction is captured by value and does not depend on what turn_ holds by then.
  scene_.delayExecute(kTextFadeSeconds, [this, turn] {
    Common::sound.play("P053:page");
    if (turn == Turn::kToNext) {
      turnPageLeft();
    } else {
      turnPageRight();
    }
  });
}

// Both directions use the same layout. Between pages 3 and 4 the turning sheet gets 5 and 6 with
// the dish of page 3, the lying sheet 7 and 8 with the dish of page 4.
void RecipeBookPages::fillSheets(int lowerPage, int higherPage) {
  GameSaveData* save = GameSaveData::getInstance();
  const int lower = P053::getFoodByPage(lowerPage);
  const int higher = P053::getFoodByPage(higherPage);
  setTypeSlot("lpic1", higher);
  setTypeSlot("lpic1_1", lower);
  setPageNumberSlot("jiaobiao2_1", 2 * higherPage);
  setPageNumberSlot("jiaobiao1", 2 * higherPage - 1);
  setPageNumberSlot("jiaobiao2", 2 * lowerPage);
  setPageNumberSlot("jiaobiao1_1", 2 * lowerPage - 1);
  setItemsSlot(save->getPokedexByFoodIdx(lower), P053::dynamicPageSlots, lower, false);
  setItemsSlot(save->getPokedexByFoodIdx(higher), P053::staticPageSlots, higher, false);
  setRankSlot("pf", save->getRankByFoodIdx(higher));
  setRankSlot("pf_1", save->getRankByFoodIdx(lower));
}

void RecipeBookPages::turnPageLeft() {
  // An arrow tap arrives here without having set turn_, and turnPageDone depends on it to know
  // which sheet the new page is on.
  turn_ = Turn::kToNext;
  interactive_ = false;
  // Filled from the old page_, before setPageIndex moves it. The caller must make sure that a next
  // page exists, because page_ + 1 is passed on without a limit.
  fillSheets(page_, page_ + 1);
  if (book_) book_->playAnimation("aniRight", false, kBookTrack);
  setPageIndex(1);
}

void RecipeBookPages::turnPageRight() {
  turn_ = Turn::kToPrevious;
  interactive_ = false;
  // Here the page being left is the higher one, so it goes on the lying sheet and the page before
  // it on the turning sheet. page_ must be at least 2.
  fillSheets(page_ - 1, page_);
  if (book_) book_->playAnimation("aniLeft", false, kBookTrack);
  setPageIndex(-1);
}

// page_ already holds the new page. After a turn forward it lies in the static slots, after a turn
// back in the dynamic ones, and the items and page numbers follow that choice.
void RecipeBookPages::turnPageDone() {
  interactive_ = true;
  const int p = page_;
  switch (turn_) {
    case Turn::kToNext:
      scene_.variants().setEventItems(P053::staticPageSlots);
      setPageNumberSlot("jiaobiao1", 2 * p - 1);
      setPageNumberSlot("jiaobiao2_1", 2 * p);
      break;
    case Turn::kToPrevious:
      scene_.variants().setEventItems(P053::dynamicPageSlots);
      setPageNumberSlot("jiaobiao1_1", 2 * p - 1);
      setPageNumberSlot("jiaobiao2", 2 * p);
      break;
    case Turn::kOpening:
      scene_.variants().setEventItems(P053::dynamicPageSlots);
      setPageNumberSlot("jiaobiao1", 2 * p - 1);
      setPageNumberSlot("jiaobiao2", 2 * p);
      // Set once the opening has ended, so the opening runs at the skeleton's own speed and later
      // turns at 1.5 times.
      if (book_) book_->setTimeScale(kBookTimeScale);
      break;
    case Turn::kTouched:
      break;
  }
  scene_.setPracticeShown(true);
  scene_.arrows().showArrowButton();
  showText();
}

// ----- swipes -----

bool RecipeBookPages::onSceneTouchAble(engine::Node*, VoTouchEvent*) {
  if (!interactive_) return false;
  // Clears the direction left by the previous turn; otherwise a plain tap after a forward turn
  // would be taken in onSceneTouchEnded as another swipe forward.
  turn_ = Turn::kTouched;
  return true;
}

bool RecipeBookPages::onSceneWillMoveTo(engine::Node*, VoTouchEvent* event) {
  VoLayerJson* layout = scene_.sceneJson;
  if (!event || !layout) return false;
  if (event->isDragOutLeft(kSwipeRatio, kSwipeCross, kSwipeDistance)) {
    // The swipe only notes its direction and ends the touch; the turn itself starts in
    // onSceneTouchEnded. The direction is set first so that it is in place if ending the touch
    // calls that handler at once.
    turn_ = Turn::kToNext;
    layout->endThisTouch(event->touch);
  } else if (event->isDragOutRight(kSwipeRatio, kSwipeCross, kSwipeDistance)) {
    turn_ = Turn::kToPrevious;
    layout->endThisTouch(event->touch);
  }
  return false;
}

void RecipeBookPages::onSceneTouchEnded(engine::Node*, VoTouchEvent*) {
  // A swipe past the first or last page matches neither branch, so the book stays settled and
  // keeps taking touches.
  if (turn_ == Turn::kToNext && page_ <= P053::kPageCount - 1) {
    turnPage(Turn::kToNext);
  } else if (turn_ == Turn::kToPrevious && page_ >= 2) {
    turnPage(Turn::kToPrevious);
  }
}

// ----- texts -----

void RecipeBookPages::showText() {
  const SceneLookup find("P053", scene_.sceneJson);
  const int food = pageFood();
  // The dish number picks the text keys: dish 7 takes its title from "p022:food07" and its second
  // variant's name from "p053:food07_s02".
  GameUtils::setLableString(find.label("title_txt"), NumberedText::of("p022:food%02d", food).c_str());
  GameUtils::setLableString(find.label("des_txt"), NumberedText::of("p053:food%02d_intro", food).c_str());
  for (int n = 1; n <= P053::kVariantCount; ++n) {
    GameUtils::setLableString(find.label(NumberedText::of("name%02d_txt", n).c_str()),
                              NumberedText::of("p053:food%02d_s%02d", food, n).c_str());
  }
  // Must follow the new title, because the fit is worked out from the size of the text now in the
  // label.
  fitTitle();
  if (textLayer_) {
    textLayer_->setVisible(true);
    textLayer_->runActionFadeIn(kTextFadeSeconds, 0.f, true, 3, true);
  }
}

void RecipeBookPages::fitTitle() {
  VoLayerJson* layout = scene_.sceneJson;
  const SceneLookup find("P053", layout);
  engine::Label* title = layout ? layout->getSubLabel("title_txt") : nullptr;
  VoLayer* limit = find.layer("title_limited");
  if (!title || !limit) return;
  // The marker -233 means that the scale has not been read yet. It is read once, before any
  // shrinking, so that fits for successive titles do not build on each other.
  if (titleBaseScale_ == -233.f) titleBaseScale_ = title->getScale();
  // Back to full size first, so a short title after a long one is not left small.
  title->setScale(titleBaseScale_);
  const engine::Size box = limit->getContentSize();
  // An empty box gives no measure and would mean dividing by zero, so the title keeps its base
  // scale.
  if (box.width <= 0.f || box.height <= 0.f) return;
  const engine::Size text = title->getContentSize();
  // The tighter side decides. With a base scale of 1, a text of 250 by 40 in a box of 200 by 40
  // gives 1.25 and 1, so the title is scaled to 1 / 1.25 = 0.8; a text that fits is not enlarged.
  const float ratio = std::max(text.width / box.width, text.height / box.height);
  if (ratio > 1.f) title->setScale(titleBaseScale_ / ratio);
}
