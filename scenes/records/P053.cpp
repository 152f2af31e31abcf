#include "scenes/records/P053.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/TouchBinder.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/GiftLayer.h"
#include "scenes/restaurant/HeartLevel.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/SceneFlow.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"
#include "tables/UpgradeTemplate.h"

namespace {

const PBase::Registration<P053> s_loader(GAME_P053);

constexpr int kFirstPage = 1;
constexpr int kBookTrack = 1;
constexpr int kCoverTrack = 0;
constexpr float kBookTimeScale = 1.5f;
constexpr float kTextFadeSeconds = 0.3f;
constexpr float kArrowFadeSeconds = 0.3f;
// Swipes across the book: (length ratio, cross limit, distance).
constexpr float kSwipeRatio = 20.f;
constexpr float kSwipeCross = 50.f;
constexpr float kSwipeDistance = 10.f;
constexpr float kArrowCancelDistance = 10.f;
constexpr float kArrowPressScale = 0.95f;
constexpr float kPressSeconds = 0.1f;
constexpr int kPressTag = 1;
constexpr int kNudgeTag = 2;
constexpr float kNudgeEvery = 10.f;
constexpr float kNudgeDistance = 10.f;
constexpr float kNudgeSeconds = 0.2f;
constexpr int kNudges = 3;
constexpr int kRightArrowTag = 1;
constexpr int kLeftArrowTag = 2;
constexpr float kSlotClearDelay = 0.1f;
constexpr float kBadgeSwell = 1.1f;
constexpr float kBadgeSeconds = 0.15f;
constexpr int kBadgePulses = 3;
constexpr float kBadgePause = 2.f;
constexpr float kCoverTimeScale = 1.8f;
constexpr int64_t kCoverThrottleMs = 1000;
constexpr int64_t kUnmadeThrottleMs = 3100;
constexpr int kHeartZOrder = ZOrder::kPopup;
constexpr float kHeartWait = 2.f;
constexpr float kHeartFlightSeconds = 0.5f;
constexpr int kBurstZOrder = ZOrder::kOverPopups;
constexpr float kMoreRestScale = 0.25f;
constexpr float kMoreSwell = 0.5f;
constexpr float kMoreRise = 10.f;
constexpr float kMoreRiseSeconds = 2.5f;
constexpr float kMoreFadeSeconds = 0.5f;
constexpr float kFlipSeconds = 0.2f;
constexpr float kGiftAside = 168.f;
constexpr float kGiftSlideSeconds = 0.5f;
constexpr int kGiftPopupZOrder = ZOrder::kPopup;
constexpr float kGiftFlightSeconds = 1.f;
constexpr float kGiftShrinkSeconds = 0.5f;
constexpr float kGiftShrink = 0.5f;
const engine::Vec2 kBackButtonOffset(50.f, -50.f);

const char* const kCoverSkeleton = "game/skeleton/p053_pokedex/book2";
const char* const kHeartSkeleton = "game/skeleton/UI/heartdrop/heartdrop";
const char* const kCoverPicture = "game/p053_pokedex/gg.png";

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

std::string frontPicture(int food, int variant) {
  return NumberedText::of("game/p053_pokedex/food/p%03d_%d.png", food, variant);
}
std::string backPicture(int food, int variant) {
  return NumberedText::of("game/p053_pokedex/food/p%03d_%db.png", food, variant);
}

// A state the store holds for a variant; -1 (leave the slots alone) past the end of a short list.
int stateOf(const GameSaveData::IntList& states, int variant) {
  const size_t index = static_cast<size_t>(variant - 1);
  return index < states.size() ? states[index] : -1;
}

int heartLevel(int defaultValue) { return HeartLevel::level(defaultValue); }

}  // namespace

const P053::SlotNames P053::dynamicPageSlots{"lpic1", "rpic2", "rpic3", "rpic4", "rpic6", "rpic5",     "gg2",
                                             "gg4",   "gg1",   "gg5",   "gg3",   "pf",    "jiaobiao1", "jiaobiao2"};
const P053::SlotNames P053::staticPageSlots{"lpic1_1", "rpic2_1", "rpic3_1",     "rpic4_1",    "rpic6_1",
                                            "rpic5_1", "gg2_1",   "gg4_1",       "gg1_1",      "gg5_1",
                                            "gg3_1",   "pf_1",    "jiaobiao1_1", "jiaobiao2_1"};

void P053::asyncLoadSceneResource() { VoLayerJsonPreload::getInstance()->asyncPreload(kDocument, nullptr, {}); }

int P053::getPageIdxByFoodIdx(int food) {
  const auto found = std::find(pokedexPageFoods.begin(), pokedexPageFoods.end(), food);
  return found == pokedexPageFoods.end() ? kFirstPage : static_cast<int>(found - pokedexPageFoods.begin()) + 1;
}

int P053::getFoodByPage(int page) { return pokedexPageFoods[static_cast<size_t>(std::clamp(page, 1, kPageCount) - 1)]; }

void P053::clearBackPictures(int food) {
  GameSaveData* save = GameSaveData::getInstance();
  // The store turns one back picture per call; a dish has at most one per variant, so the loop
  // ends even on a damaged entry.
  for (int i = 0; i < kVariantCount; ++i) {
    const GameSaveData::IntList states = save->getPokedexByFoodIdx(food);
    if (std::find(states.begin(), states.end(), 3) == states.end()) return;
    save->setInitPokedex(food);
  }
}

P053::~P053() = default;

void P053::onEnter() { PBase::onEnter(); }

void P053::onEnterTransitionDidFinish() { PBase::onEnterTransitionDidFinish(); }

void P053::onExit() { PBase::onExit(); }

bool P053::init() {
  if (!PBase::init()) {
    return false;
  }
  initPokedexIdxs();
  initSceneJson(getLayoutDocument());
  if (!sceneJson) {
    engine::log("P053: no layout document \"%s\"; the recipe book is not built", getLayoutDocument());
    return false;
  }
  initGift();
  openBook();
  return true;
}

void P053::initPokedexIdxs() {
  for (int food : pokedexPageFoods) clearBackPictures(food);
}

void P053::initSceneJson(const char* file) {
  const bool first = sceneJson == nullptr;
  PBase::initSceneJson(file);
  if (!first || !sceneJson) return;
  const SceneLookup find("P053", sceneJson);
  sceneJson->noClickMoveEffect();
  TouchBinder::bind(sceneJson, this, &P053::onSceneTouchAble, &P053::onSceneWillMoveTo,
                    &P053::onSceneTouchEnded);

  book_ = find.skeleton("ani_book");
  // Every animation the book finishes ends a page turn or the opening.
  if (book_) book_->setCompleteListener([this](int, int) { turnPageDone(); });

  moreText_ = find.label("more_txt");
  if (moreText_) moreText_->setVisible(false);
  textLayer_ = find.layer("textLayer");
  if (textLayer_) textLayer_->setVisible(false);
  practiceButton_ = find.button("practice");
  if (practiceButton_) {
    practiceButton_->setVisible(false);
    practiceButton_->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onPracticeBtnClicked(node, event); });
  }
  rightArrow_ = find.sprite("arrow_right");
  leftArrow_ = find.sprite("arrow_left");
  for (VoSprite* arrow : {rightArrow_, leftArrow_}) {
    if (!arrow) continue;
    arrow->setTag(arrow == rightArrow_ ? kRightArrowTag : kLeftArrowTag);
    arrow->saveCurrentScale();
    if (arrow == rightArrow_) arrow->saveCurrentPosition();
    arrow->noClickMoveEffect();
    TouchBinder::bind(arrow, this, &P053::onArrowTouchAble, &P053::onArrowWillMoveTo, &P053::onArrowTouchEnded);
    arrow->setVisible(false);
  }
  tipTimer_ = 0.f;
  for (int n = 1; n <= kVariantCount; ++n) {
    if (VoSprite* sprite = badge(n)) {
      sprite->stopAllActions();
      sprite->setVisible(false);
    }
  }
}

VoSprite* P053::badge(int variant) const {
  return SceneLookup("P053", sceneJson).sprite(NumberedText::of("new%02d", variant).c_str());
}

// ----- slots -----

void P053::setSlotPicture(const char* slot, const std::string& picture) {
  slotPictures_[slot] = picture;
  if (!book_) return;
  const bool written = picture.empty()
                           ? book_->setSlotAttachmentTexture(slot, nullptr, static_cast<engine::Image*>(nullptr))
                           : book_->setSlotAttachmentTexture(slot, picture.c_str());
  if (!written) {
    engine::log("P053: the book's slot \"%s\" could not show \"%s\"", slot, picture.c_str());
  }
}

std::string P053::getSlotPicture(const std::string& slot) const {
  const auto found = slotPictures_.find(slot);
  return found == slotPictures_.end() ? std::string() : found->second;
}

void P053::setTypeSlot(const char* slot, int food) {
  setSlotPicture(slot, NumberedText::of("game/p053_pokedex/food_type/p%03d.png", food));
}

void P053::setPageNumberSlot(const char* slot, int number) {
  setSlotPicture(slot, NumberedText::of("game/p053_pokedex/page/%d.png", number));
}

void P053::setRankSlot(const char* slot, int seal) {
  setSlotPicture(slot, seal < 1 ? std::string() : NumberedText::of("game/p053_pokedex/seal%02d.png", seal));
}

void P053::removeEventItems() {
  for (VoSkeletonAnimation* cover : covers_) {
    if (book_) book_->removeBindNode(cover);
    cover->removeFromParent();
  }
  for (VoSprite* picture : pictures_) {
    if (book_) book_->removeBindNode(picture);
    picture->removeFromParent();
  }
  covers_.clear();
  pictures_.clear();
}

void P053::setItemsSlot(const GameSaveData::IntList& states, const SlotNames& slotNames, int food, bool clear) {
  removeEventItems();
  bool backShown = false;
  for (int i = 1; i <= kVariantCount; ++i) {
    const char* picture = slotNames[static_cast<size_t>(i)];
    const char* cover = slotNames[static_cast<size_t>(i + kVariantCount)];
    switch (stateOf(states, i)) {
      case 0:
        setSlotPicture(picture, "");
        setSlotPicture(cover, kCoverPicture);
        break;
      case 1:
        setSlotPicture(picture, clear ? std::string() : frontPicture(food, i));
        setSlotPicture(cover, clear ? std::string() : kCoverPicture);
        break;
      case 2:
        setSlotPicture(picture, clear ? std::string() : frontPicture(food, i));
        setSlotPicture(cover, "");
        break;
      case 3:
        setSlotPicture(picture, backPicture(food, i));
        setSlotPicture(cover, "");
        backShown = true;
        break;
      default:
        break;
    }
  }
  if (backShown) clearBackPictures(food);
}

void P053::setPageIndex(int delta) { page_ = std::clamp(page_ + delta, kFirstPage, kPageCount); }

// ----- opening and turning -----

void P053::openBook() {
  GameSaveData* save = GameSaveData::getInstance();
  interactive_ = false;
  page_ = save->getPokedexPageIdx();
  save->setPokedexPageIdx(-1);
  const int discovered = save->getLastPokedexGotFoodIdx();
  if (discovered > 0) {
    page_ = getPageIdxByFoodIdx(discovered);
    settings()->setIntegerForKey(SettingsKeys::kLastPokedexGotFoodIdx, -1);
  }
  turnDirection_ = 2;
  page_ = std::clamp(page_, kFirstPage, kPageCount);
  const int food = pageFood();
  const int other = getFoodByPage(page_ == kPageCount ? 2 : page_ + 1);

  setTypeSlot("lpic1", food);
  setPageNumberSlot("jiaobiao1", 2 * page_ - 1);
  setPageNumberSlot("jiaobiao2_1", 2 * page_);
  setItemsSlot(save->getPokedexByFoodIdx(other), dynamicPageSlots, other, false);
  setItemsSlot(save->getPokedexByFoodIdx(food), staticPageSlots, food, true);
  setRankSlot("pf", save->getRankByFoodIdx(food));

  // Without its opening the book would never settle: it settles at once instead.
  if (!book_ || !book_->playAnimation("aniIdle", false, kBookTrack)) {
    engine::log("P053: the book cannot play its opening \"aniIdle\"; it opens without it");
    delayExecute(0.f, [this] { turnPageDone(); });
  }
  showArrowTip(rightArrow_);
  showArrowTip(leftArrow_);
}

void P053::turnPage(int turn) {
  interactive_ = false;
  if (practiceButton_) practiceButton_->setVisible(false);
  for (int n = 1; n <= kVariantCount; ++n) {
    if (VoSprite* sprite = badge(n)) {
      sprite->stopAllActions();
      sprite->setVisible(false);
    }
  }
  if (textLayer_) textLayer_->runActionFadeOut(kTextFadeSeconds, 0.f, true, 3, true);
  delayExecute(kTextFadeSeconds, [this, turn] {
    Common::sound.play("P053:page");
    if (turn < 0) {
      turnPageLeft();
    } else {
      turnPageRight();
    }
  });
}

void P053::turnPageLeft() {
  GameSaveData* save = GameSaveData::getInstance();
  const int p = page_;
  const int current = getFoodByPage(p);
  const int next = getFoodByPage(p + 1);
  turnDirection_ = -1;
  interactive_ = false;
  setTypeSlot("lpic1", next);
  setTypeSlot("lpic1_1", current);
  setPageNumberSlot("jiaobiao2_1", 2 * p + 2);
  setPageNumberSlot("jiaobiao1", 2 * p + 1);
  setPageNumberSlot("jiaobiao2", 2 * p);
  setPageNumberSlot("jiaobiao1_1", 2 * p - 1);
  setItemsSlot(save->getPokedexByFoodIdx(current), dynamicPageSlots, current, false);
  setItemsSlot(save->getPokedexByFoodIdx(next), staticPageSlots, next, false);
  setRankSlot("pf", save->getRankByFoodIdx(next));
  setRankSlot("pf_1", save->getRankByFoodIdx(current));
  if (book_) book_->playAnimation("aniRight", false, kBookTrack);
  setPageIndex(1);
}

void P053::turnPageRight() {
  GameSaveData* save = GameSaveData::getInstance();
  const int p = page_;
  const int current = getFoodByPage(p);
  const int previous = getFoodByPage(p - 1);
  turnDirection_ = 1;
  interactive_ = false;
  setTypeSlot("lpic1", current);
  setTypeSlot("lpic1_1", previous);
  setPageNumberSlot("jiaobiao2_1", 2 * p);
  setPageNumberSlot("jiaobiao1", 2 * p - 1);
  setPageNumberSlot("jiaobiao2", 2 * p - 2);
  setPageNumberSlot("jiaobiao1_1", 2 * p - 3);
  setItemsSlot(save->getPokedexByFoodIdx(previous), dynamicPageSlots, previous, false);
  setItemsSlot(save->getPokedexByFoodIdx(current), staticPageSlots, current, false);
  setRankSlot("pf", save->getRankByFoodIdx(current));
  setRankSlot("pf_1", save->getRankByFoodIdx(previous));
  if (book_) book_->playAnimation("aniLeft", false, kBookTrack);
  setPageIndex(-1);
}

void P053::turnPageDone() {
  interactive_ = true;
  const int p = page_;
  switch (turnDirection_) {
    case -1:
      setEventItems(staticPageSlots);
      setPageNumberSlot("jiaobiao1", 2 * p - 1);
      setPageNumberSlot("jiaobiao2_1", 2 * p);
      break;
    case 1:
      setEventItems(dynamicPageSlots);
      setPageNumberSlot("jiaobiao1_1", 2 * p - 1);
      setPageNumberSlot("jiaobiao2", 2 * p);
      break;
    case 2:
      setEventItems(dynamicPageSlots);
      setPageNumberSlot("jiaobiao1", 2 * p - 1);
      setPageNumberSlot("jiaobiao2", 2 * p);
      if (book_) book_->setTimeScale(kBookTimeScale);
      break;
    default:
      break;
  }
  if (practiceButton_) practiceButton_->setVisible(true);
  showArrowButton();
  showText();
}

// ----- swipes and arrows -----

bool P053::onSceneTouchAble(engine::Node*, VoTouchEvent*) {
  if (!interactive_) return false;
  turnDirection_ = 0;
  return true;
}

bool P053::onSceneWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !sceneJson) return false;
  if (event->isDragOutLeft(kSwipeRatio, kSwipeCross, kSwipeDistance)) {
    turnDirection_ = -1;
    sceneJson->endThisTouch(event->touch);
  } else if (event->isDragOutRight(kSwipeRatio, kSwipeCross, kSwipeDistance)) {
    turnDirection_ = 1;
    sceneJson->endThisTouch(event->touch);
  }
  return false;
}

void P053::onSceneTouchEnded(engine::Node*, VoTouchEvent*) {
  if (turnDirection_ == -1 && page_ <= kPageCount - 1) {
    turnPage(-1);
  } else if (turnDirection_ == 1 && page_ >= 2) {
    turnPage(1);
  }
}

bool P053::onArrowTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* arrow = dynamic_cast<VoSprite*>(node);
  if (!interactive_ || !arrow || !event || !event->touch) return false;
  unscheduleUpdate();
  tipTimer_ = 0.f;
  arrowTouchStart_ = event->touch->getLocation();
  arrowMoved_ = false;
  arrow->stopActionByTag(kPressTag);
  auto* press = engine::ScaleTo::create(kPressSeconds, arrow->getSavedScaleX() * kArrowPressScale,
                                        arrow->getSavedScaleY() * kArrowPressScale);
  press->setTag(kPressTag);
  arrow->runAction(press);
  return true;
}

bool P053::onArrowWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* arrow = dynamic_cast<VoSprite*>(node);
  if (!arrow || !event || !event->touch) return false;
  if (event->touch->getLocation().distance(arrowTouchStart_) >= kArrowCancelDistance) {
    arrowMoved_ = true;
    arrow->endThisTouch(event->touch);
  }
  return false;
}

void P053::onArrowTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* arrow = dynamic_cast<VoSprite*>(node);
  if (!arrow) return;
  arrow->stopActionByTag(kPressTag);
  auto* release = engine::ScaleTo::create(kPressSeconds, arrow->getSavedScaleX(), arrow->getSavedScaleY());
  release->setTag(kPressTag);
  arrow->runAction(release);
  if (arrowMoved_ || !interactive_) return;
  if (arrow->getTag() == kRightArrowTag && page_ <= kPageCount - 1) {
    turnPage(-1);
  } else if (arrow->getTag() == kLeftArrowTag && page_ >= 2) {
    turnPage(1);
  }
}

void P053::fadeArrowIn(VoSprite* arrow) {
  if (!arrow || arrow->isVisible()) return;
  arrow->runActionFadeIn(kArrowFadeSeconds, 0.f, true, 1, false);
}

void P053::fadeArrowOut(VoSprite* arrow) {
  if (!arrow || !arrow->isVisible()) return;
  arrow->runActionFadeOut(kArrowFadeSeconds, 0.f, true, 1, false);
}

void P053::showArrowButton() {
  if (page_ <= kFirstPage) {
    fadeArrowOut(leftArrow_);
    fadeArrowIn(rightArrow_);
  } else if (page_ >= kPageCount) {
    fadeArrowOut(rightArrow_);
    fadeArrowIn(leftArrow_);
  } else {
    fadeArrowIn(rightArrow_);
    fadeArrowIn(leftArrow_);
  }
  tipTimer_ = 0.f;
  scheduleUpdate();
}

void P053::update(float dt) {
  tipTimer_ += dt;
  if (tipTimer_ < kNudgeEvery) return;
  tipTimer_ = 0.f;
  showArrowTip(rightArrow_);
  showArrowTip(leftArrow_);
}

void P053::showArrowTip(VoSprite* arrow) {
  if (!arrow) return;
  const float outward = arrow == rightArrow_ ? kNudgeDistance : -kNudgeDistance;
  // A nudge that is still running starts over from the arrow's place, so nudges never add up.
  if (arrow->getActionByTag(kNudgeTag)) {
    arrow->stopActionByTag(kNudgeTag);
    arrow->setPosition(arrow->getSavedPosition());
  }
  auto* nudge = engine::Repeat::create(
      engine::Sequence::create(engine::MoveBy::create(kNudgeSeconds, engine::Vec2(outward, 0.f)),
                               engine::MoveBy::create(kNudgeSeconds, engine::Vec2(-outward, 0.f))),
      kNudges);
  nudge->setTag(kNudgeTag);
  arrow->runAction(nudge);
}

// ----- texts -----

void P053::showText() {
  const SceneLookup find("P053", sceneJson);
  const int food = pageFood();
  GameUtils::setLableString(find.label("title_txt"), NumberedText::of("p022:food%02d", food).c_str());
  GameUtils::setLableString(find.label("des_txt"), NumberedText::of("p053:food%02d_intro", food).c_str());
  for (int n = 1; n <= kVariantCount; ++n) {
    GameUtils::setLableString(find.label(NumberedText::of("name%02d_txt", n).c_str()),
                              NumberedText::of("p053:food%02d_s%02d", food, n).c_str());
  }
  fitTitle();
  if (textLayer_) {
    textLayer_->setVisible(true);
    textLayer_->runActionFadeIn(kTextFadeSeconds, 0.f, true, 3, true);
  }
}

void P053::fitTitle() {
  const SceneLookup find("P053", sceneJson);
  engine::Label* title = sceneJson ? sceneJson->getSubLabel("title_txt") : nullptr;
  VoLayer* limit = find.layer("title_limited");
  if (!title || !limit) return;
  if (titleBaseScale_ == -233.f) titleBaseScale_ = title->getScale();
  title->setScale(titleBaseScale_);
  const engine::Size box = limit->getContentSize();
  if (box.width <= 0.f || box.height <= 0.f) return;
  const engine::Size text = title->getContentSize();
  const float ratio = std::max(text.width / box.width, text.height / box.height);
  if (ratio > 1.f) title->setScale(titleBaseScale_ / ratio);
}

// ----- practice -----

void P053::onPracticeBtnClicked(engine::Node*, VoTouchEvent*) {
  if (practising_) return;
  practising_ = true;
  // One tap starts one dish: a second tap before the switch would store and ask again.
  if (practiceButton_) practiceButton_->setEnabled(false, true);
  const int food = pageFood();
  GameSaveData* save = GameSaveData::getInstance();
  save->setPokedexPageIdx(page_);
  save->setScore(0);
  SceneFlow::moveOn(GAME_P053, SceneExit::DishChosen, food - 1);
}

// ----- the items of a settled page -----

VoSkeletonAnimation* P053::makeCover(int tag, bool made) {
  VoSkeletonAnimation* cover = VoSkeletonAnimation::createWithFile(kCoverSkeleton);
  if (!cover) {
    engine::log("P053: the cover skeleton \"%s\" could not be made; the variant shows no cover", kCoverSkeleton);
    return nullptr;
  }
  cover->stopAllAnimation();
  cover->noClickMoveEffect();
  if (made) {
    cover->setTag(tag);
    cover->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onItemAniClicked(node, event); });
  } else {
    cover->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onGGSpClicked(node, event); });
  }
  book_->addChild(cover);
  covers_.push_back(cover);
  return cover;
}

void P053::setEventItems(const SlotNames& slotNames) {
  if (!book_) return;
  const int food = pageFood();
  const GameSaveData::IntList states = GameSaveData::getInstance()->getPokedexByFoodIdx(food);
  for (int n = 1; n <= kVariantCount; ++n) {
    const std::string pictureSlot = slotNames[static_cast<size_t>(n)];
    const std::string coverSlot = slotNames[static_cast<size_t>(n + kVariantCount)];
    const int state = stateOf(states, n);
    if (state >= 1 && state <= 3) {
      if (VoSprite* picture = VoSprite::create(frontPicture(food, n), true)) {
        picture->noClickMoveEffect();
        picture->setTag(n - 1);
        picture->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onItemSpClicked(node, event); });
        book_->addChild(picture);
        pictures_.push_back(picture);
        book_->bindNodeToBone(picture, pictureSlot);
      } else {
        engine::log("P053: the picture of variant %d of dish %d could not be loaded", n, food);
      }
      if (VoSprite* sprite = badge(n)) {
        sprite->stopAllActions();
        sprite->runActionDelay(kSlotClearDelay, [this, pictureSlot] { setSlotPicture(pictureSlot.c_str(), ""); });
        sprite->setVisible(false);
      }
      if (state == 1) {
        if (VoSkeletonAnimation* cover = makeCover(n - 1, true)) {
          book_->bindNodeToBone(cover, coverSlot);
          setSlotPicture(coverSlot.c_str(), "");
        }
        if (VoSprite* sprite = badge(n)) {
          sprite->setVisible(true);
          auto* pulse = engine::Sequence::create(engine::ScaleTo::create(kBadgeSeconds, kBadgeSwell),
                                                 engine::ScaleTo::create(kBadgeSeconds, 1.f));
          sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
              engine::Repeat::create(pulse, kBadgePulses), engine::DelayTime::create(kBadgePause))));
        }
      }
    } else if (state == 0) {
      if (VoSkeletonAnimation* cover = makeCover(-1, false)) {
        book_->bindNodeToBone(cover, coverSlot);
        cover->runActionDelay(kSlotClearDelay, [this, coverSlot] { setSlotPicture(coverSlot.c_str(), ""); });
      }
    }
  }
}

void P053::onItemAniClicked(engine::Node* node, VoTouchEvent*) {
  auto* cover = dynamic_cast<VoSkeletonAnimation*>(node);
  if (!cover || !VoUtils::canClick("ggAniClicked", kCoverThrottleMs)) return;
  const int n = cover->getTag() + 1;
  cover->setTimeScale(kCoverTimeScale);
  Common::sound.play("P053:cover");
  cover->playAnimation("aniUp", false, kCoverTrack);
  cover->setEnabled(false, true);
  GameSaveData::getInstance()->setPokedexByFoodIdxAndPokedexIdx(pageFood(), n, 2);
  if (VoSprite* sprite = badge(n)) {
    sprite->stopAllActions();
    sprite->setVisible(false);
  }
  heartFlying_ = false;
  if (!canGetHeart()) return;
  addHeartNum(1);
  VoSkeletonAnimation* heart = VoSkeletonAnimation::createWithFile(kHeartSkeleton);
  if (!heart) {
    // The heart is counted; only its flight is not shown.
    engine::log("P053: the heart skeleton \"%s\" could not be made", kHeartSkeleton);
    updateHeartNum();
    return;
  }
  sceneJson->addChild(heart, kHeartZOrder);
  heart->setPosition(sceneJson->convertToNodeSpace(cover->getPositionWorld()));
  heart->playAnimation("aniCome", false, 0);
  heart->addAnimation("aniIdle", true, 0, 0.f);
  heart->setTouchSwallowsTouches(false);
  heart->setOnClick([this](engine::Node* tapped, VoTouchEvent* event) { onHeartClicked(tapped, event); });
  heart->runActionDelay(kHeartWait, [this, heart] { heartFly(heart); });
}

void P053::onHeartClicked(engine::Node* node, VoTouchEvent*) { heartFly(dynamic_cast<VoSkeletonAnimation*>(node)); }

void P053::heartFly(VoSkeletonAnimation* heart) {
  if (!heart || heartFlying_) return;
  heartFlying_ = true;
  heart->setEnabled(false);
  auto landed = engine::CallFunc::create([this, heart] {
    heartFlying_ = false;
    if (giftLayer_) {
      GameUtils::playParticle(giftLayer_, "particles/heart.plist", engine::Vec2::ZERO, kBurstZOrder, true);
    }
    updateHeartNum();
    heart->removeFromParent();
  });
  if (!giftLayer_ || !heart->getParent()) {
    heart->runAction(landed);
    return;
  }
  const engine::Vec2 target = heart->getParent()->convertToNodeSpace(giftLayer_->getPositionWorld());
  heart->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveTo::create(kHeartFlightSeconds, target)), landed));
}

void P053::onGGSpClicked(engine::Node*, VoTouchEvent*) {
  if (!VoUtils::canClick("ggSpClicked", kUnmadeThrottleMs)) return;
  Common::sound.play("P053:wrong");
  if (!moreText_) return;
  engine::Label* label = moreText_;
  GameUtils::setLableString(label, "p053:more");
  label->setScale(kMoreRestScale);
  const engine::Vec2 rest = label->getPosition();
  label->setVisible(true);
  label->setOpacity(255);
  label->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(kBadgeSeconds, kMoreSwell),
                            engine::MoveBy::create(kMoreRiseSeconds, engine::Vec2(0.f, kMoreRise))),
      engine::FadeOut::create(kMoreFadeSeconds), engine::CallFunc::create([label, rest] {
        label->setVisible(false);
        label->setScale(kMoreRestScale);
        label->setPosition(rest);
      })));
}

void P053::onItemSpClicked(engine::Node* node, VoTouchEvent*) {
  auto* picture = dynamic_cast<VoSprite*>(node);
  if (!picture) return;
  const int food = pageFood();
  const int n = picture->getTag() + 1;
  const int state = stateOf(GameSaveData::getInstance()->getPokedexByFoodIdx(food), n);
  std::string path;
  int next = 0;
  if (state == 2) {
    path = backPicture(food, n);
    next = 3;
  } else if (state == 3) {
    path = frontPicture(food, n);
    next = 2;
  } else {
    // Still covered (the cover let the tap through) or not made: nothing to flip to.
    return;
  }
  GameSaveData::getInstance()->setPokedexByFoodIdxAndPokedexIdx(food, n, next);
  Common::sound.play("P053:001");
  picture->runAction(engine::Sequence::create(
      engine::ScaleTo::create(kFlipSeconds, 0.f, 1.f),
      engine::CallFunc::create([picture, path] { picture->loadSpriteTexture(path, false, true); }),
      engine::ScaleTo::create(kFlipSeconds, 1.f, 1.f)));
}

// ----- hearts and the gift -----

bool P053::canGetHeart() { return HeartLevel::canGetHeart(); }

void P053::addHeartNum(int n) { HeartLevel::addHearts(n); }

int P053::heartsNeeded(int level) {
  const int target = HeartLevel::target(level);
  return target == HeartLevel::kNoTarget ? 0 : target;
}

void P053::initGift() {
  const SceneLookup find("P053", sceneJson);
  giftLayer_ = find.layer("layer_gift");
  if (giftLayer_) {
    giftLayer_->saveCurrentPosition();
    giftLayer_->noClickMoveEffect();
    TouchBinder::bind(giftLayer_, this, &P053::onGiftTouchAble, &P053::onGiftWillMoveTo,
                      &P053::onGiftTouchEnded);
  }
  updateHeartNum();
}

bool P053::onGiftTouchAble(engine::Node* node, VoTouchEvent*) {
  if (!node) return false;
  node->stopActionByTag(kPressTag);
  auto* press = engine::ScaleTo::create(kPressSeconds, kArrowPressScale);
  press->setTag(kPressTag);
  node->runAction(press);
  return true;
}

bool P053::onGiftWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

void P053::onGiftTouchEnded(engine::Node* node, VoTouchEvent*) {
  if (!node) return;
  node->stopActionByTag(kPressTag);
  auto* release = engine::ScaleTo::create(kPressSeconds, 1.f);
  release->setTag(kPressTag);
  node->runAction(release);
  openGiftLayer();
}

void P053::updateHeartNum() {
  const int level = heartLevel(0);
  if (level > kTopHeartLevel) {
    if (giftLayer_) giftLayer_->setVisible(false);
    return;
  }
  int count = HeartLevel::count();
  const int need = heartsNeeded(level);
  if (need > 0 && count >= need) {
    hideGift();
    openGiftLayer();
    count -= need;
  }
  if (engine::Label* label = sceneJson ? SceneLookup("P053", sceneJson).label("heart_num") : nullptr) {
    label->setString(NumberedText::of("%d/%d", count, need));
  }
}

void P053::hideGift() {
  if (!giftLayer_) return;
  giftLayer_->runAction(
      engine::MoveTo::create(kGiftSlideSeconds, giftLayer_->getSavedPosition() + engine::Vec2(kGiftAside, 0.f)));
}

void P053::showGift() {
  if (!giftLayer_) return;
  giftLayer_->runAction(engine::MoveTo::create(kGiftSlideSeconds, giftLayer_->getSavedPosition()));
}

void P053::openGiftLayer() {
  ++giftOpenings_;
  openGiftPopup();
}

void P053::openGiftPopup() {
  if (giftPopup_) {
    giftPopup_->setP053In(true);
  } else {
    giftPopup_ = GiftLayer::create();
    if (!giftPopup_) {
      engine::log("P053: the gift pop-up cannot be made; the gift waits for the next opening");
      return;
    }
    giftPopup_->setOnIconClick([this](engine::Node* icon) {
      giftPopup_->setP053In(true);
      onGiftFly(icon);
    });
    addChild(giftPopup_, kGiftPopupZOrder);
  }
  giftPopup_->show();
}

void P053::onGiftFly(engine::Node* icon) {
  GameSaveData* save = GameSaveData::getInstance();
  const int level = heartLevel(1);
  if (level > kTopHeartLevel) save->setMaxLvInP053(true);
  if (const UpgradeTemplate* row = ConfigDataTemplate<UpgradeTemplate>::Find(NumberedText::of("level%02d", level))) {
    std::string node;
    std::getline(std::istringstream(row->nodes), node, ':');
    settings()->setIntegerForKey(row->placementKey.c_str(), level);
    save->setRoomIdxIntoGame(row->floor);
    save->setShowNodeName(GameSaveData::StringList{node, row->giftKind, NumberedText::of("%f", row->giftOffsetX),
                                                   NumberedText::of("%f", row->giftOffsetY)});
  } else {
    engine::log("P053: heart level %d has no row; the gift is placed nowhere", level);
  }

  auto* base = dynamic_cast<VoBase*>(icon);
  VoBase* copy = base && icon->getParent() ? base->cloneToNode(this, kBurstZOrder, false, true) : nullptr;
  auto arrived = [this] {
    updateHeartNum();
    showGift();
    if (backButton) {
      GameUtils::playParticle(backButton, "particles/getfree.plist", kBackButtonOffset, kBurstZOrder, true);
    }
  };
  if (!copy) {
    arrived();
    return;
  }
  engine::Node* flying = copy->nodeInstance();
  flying->setPosition(convertToNodeSpace(base->getPositionWorld()));
  flying->setVisible(true);
  icon->setVisible(false);
  const engine::Vec2 target =
      backButton ? convertToNodeSpace(backButton->getPositionWorld() + kBackButtonOffset) : flying->getPosition();
  flying->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::EaseSineOut::create(engine::MoveTo::create(kGiftFlightSeconds, target)),
                            engine::ScaleTo::create(kGiftShrinkSeconds, kGiftShrink)),
      engine::CallFunc::create([arrived, flying] {
        arrived();
        flying->removeFromParent();
      })));
}
