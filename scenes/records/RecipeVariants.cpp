/*
 * Fills the settled page of the recipe book with tappable variants and handles what each tap does.
 * setEventItems reads the dish's saved states and builds pictures and covers bound to the book's
 * bones; removeEventItems takes the same nodes away again. The tap handlers write the new state
 * back to GameSaveData, so the save, not the nodes, decides what a later tap does. A lifted cover
 * may also drop a heart, which flies to the gift layer through heartFly, guarded by heartFlying_.
 */
#include "scenes/records/RecipeVariants.h"

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/records/RecipeBookGift.h"
#include "scenes/records/RecipeBookPages.h"
#include "scenes/restaurant/HeartLevel.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

constexpr int kCoverTrack = 0;
constexpr float kSlotClearDelay = 0.1f;
constexpr float kBadgeSwell = 1.1f;
// Also the time in which the hint label of onGGSpClicked grows, so a change here alters both
// effects.
constexpr float kBadgeSeconds = 0.15f;
constexpr int kBadgePulses = 3;
constexpr float kBadgePause = 2.f;
constexpr float kCoverTimeScale = 1.8f;
constexpr int64_t kCoverThrottleMs = 1000;
// Must outlast the hint's whole run: 2.5 s of rising and 0.5 s of fading make 3.0 s, so at 3.1 s
// the label is back at rest before another tap can start it.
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

const char* const kCoverSkeleton = "game/skeleton/p053_pokedex/book2";
const char* const kHeartSkeleton = "game/skeleton/UI/heartdrop/heartdrop";

}  // namespace

RecipeVariants::RecipeVariants(P053& scene) : scene_(scene) {}

void RecipeVariants::initVariants(const SceneLookup& find) {
  moreText_ = find.label("more_txt");
  if (moreText_) moreText_->setVisible(false);
}

// Looks the badge up by name on each call, so variant 3 gives "new03". The result can be null, and
// the callers test for it.
VoSprite* RecipeVariants::badge(int variant) const {
  return SceneLookup("P053", scene_.sceneJson).sprite(NumberedText::of("new%02d", variant).c_str());
}

// Stopping the actions ends the endless pulse, and also cancels a slot clearing that addPicture
// still has waiting on the badge, so this belongs before setEventItems and not right after it.
void RecipeVariants::hideBadges() {
  for (int n = 1; n <= P053::kVariantCount; ++n) {
    if (VoSprite* sprite = badge(n)) {
      sprite->stopAllActions();
      sprite->setVisible(false);
    }
  }
}

// ----- the items of a settled page -----

void RecipeVariants::removeEventItems() {
  VoSkeletonAnimation* book = scene_.pages().getBook();
  for (VoSkeletonAnimation* cover : covers_) {
    // The binding is undone while the node is still in the tree, so that the book does not go on
    // steering a node that has been removed.
    if (book) book->removeBindNode(cover);
    cover->removeFromParent();
  }
  for (VoSprite* picture : pictures_) {
    if (book) book->removeBindNode(picture);
    picture->removeFromParent();
  }
  // The lists hold plain pointers to nodes that have just left the tree, so they are emptied at
  // once; getCovers and getPictures would otherwise hand out stale ones.
  covers_.clear();
  pictures_.clear();
}

// Makes a cover, hangs it under the book and notes it in covers_ for removeEventItems. The tag
// counts only for a made variant, where onItemAniClicked turns it back into a number; an unmade
// one gets the hint handler and needs none. The book must exist, which setEventItems has checked,
// and the caller still has to bind the cover to its bone.
VoSkeletonAnimation* RecipeVariants::makeCover(int tag, bool made) {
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
  scene_.pages().getBook()->addChild(cover);
  covers_.push_back(cover);
  return cover;
}

// Builds the page from the saved states: 0 is not made and gets a cover with a hint, 1 is made but
// still covered, 2 and 3 are uncovered. Any other value shows nothing. Nothing old is cleared
// here, so removeEventItems has to come first or the page would carry two sets of nodes.
void RecipeVariants::setEventItems(const P053::SlotNames& slotNames) {
  VoSkeletonAnimation* book = scene_.pages().getBook();
  if (!book) return;
  const int food = scene_.pages().pageFood();
  const GameSaveData::IntList states = GameSaveData::getInstance()->getPokedexByFoodIdx(food);
  for (int n = 1; n <= P053::kVariantCount; ++n) {
    // The picture slots stand at 1 to kVariantCount and the cover slots follow them: with five
    // variants, variant 2 has its picture slot at index 2 and its cover slot at index 7. Index 0
    // is not read here.
    const std::string pictureSlot = slotNames[static_cast<size_t>(n)];
    const std::string coverSlot = slotNames[static_cast<size_t>(n + P053::kVariantCount)];
    const int state = P053::stateOf(states, n);
    if (state >= 1 && state <= 3) {
      addPicture(food, n, pictureSlot);
      if (state == 1) addMadeCover(n, coverSlot);
    } else if (state == 0) {
      if (VoSkeletonAnimation* cover = makeCover(-1, false)) {
        book->bindNodeToBone(cover, coverSlot);
        cover->runActionDelay(kSlotClearDelay, [this, coverSlot] { scene_.pages().setSlotPicture(coverSlot.c_str(), ""); });
      }
    }
  }
}

void RecipeVariants::addPicture(int food, int variant, const std::string& pictureSlot) {
  VoSkeletonAnimation* book = scene_.pages().getBook();
  if (VoSprite* picture = VoSprite::create(P053::frontPicture(food, variant), true)) {
    picture->noClickMoveEffect();
    // Tags count from 0 and variants from 1; onItemSpClicked adds the 1 back.
    picture->setTag(variant - 1);
    picture->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onItemSpClicked(node, event); });
    book->addChild(picture);
    pictures_.push_back(picture);
    book->bindNodeToBone(picture, pictureSlot);
  } else {
    engine::log("P053: the picture of variant %d of dish %d could not be loaded", variant, food);
  }
  if (VoSprite* sprite = badge(variant)) {
    // The old actions must stop before the delay is started, because the delay runs on the badge
    // itself and would be stopped with them. The badge is hidden here for every made variant;
    // addMadeCover shows it again for a covered one.
    sprite->stopAllActions();
    sprite->runActionDelay(kSlotClearDelay, [this, pictureSlot] { scene_.pages().setSlotPicture(pictureSlot.c_str(), ""); });
    sprite->setVisible(false);
  }
}

// Runs after addPicture for the same variant, so that the cover joins the book after the picture
// and the badge ends up visible.
void RecipeVariants::addMadeCover(int variant, const std::string& coverSlot) {
  if (VoSkeletonAnimation* cover = makeCover(variant - 1, true)) {
    scene_.pages().getBook()->bindNodeToBone(cover, coverSlot);
    scene_.pages().setSlotPicture(coverSlot.c_str(), "");
  }
  // The badge's actions are not stopped here, since addPicture's delayed slot clearing is still
  // waiting among them.
  if (VoSprite* sprite = badge(variant)) {
    sprite->setVisible(true);
    // One pulse lasts 0.3 s, so three pulses and the 2 s pause repeat every 2.9 s.
    auto* pulse = engine::Sequence::create(engine::ScaleTo::create(kBadgeSeconds, kBadgeSwell),
                                           engine::ScaleTo::create(kBadgeSeconds, 1.f));
    sprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::Repeat::create(pulse, kBadgePulses), engine::DelayTime::create(kBadgePause))));
  }
}

// ----- covers and hearts -----

void RecipeVariants::onItemAniClicked(engine::Node* node, VoTouchEvent*) {
  auto* cover = dynamic_cast<VoSkeletonAnimation*>(node);
  // The cast is tested first, so a node that is no cover does not use up the throttle.
  if (!cover || !VoUtils::canClick("ggAniClicked", kCoverThrottleMs)) return;
  const int n = cover->getTag() + 1;
  cover->setTimeScale(kCoverTimeScale);
  Common::sound.play("P053:cover");
  cover->playAnimation("aniUp", false, kCoverTrack);
  // A lifted cover stays in covers_ until the page is cleared, so it is disabled to keep it from
  // being lifted, and rewarded, twice.
  cover->setEnabled(false, true);
  // The state moves from 1 to 2 before any heart is considered, so the variant counts as uncovered
  // even when no heart can be given.
  GameSaveData::getInstance()->setPokedexByFoodIdxAndPokedexIdx(scene_.pages().pageFood(), n, 2);
  if (VoSprite* sprite = badge(n)) {
    sprite->stopAllActions();
    sprite->setVisible(false);
  }
  heartFlying_ = false;
  if (!HeartLevel::canGetHeart()) return;
  HeartLevel::addHearts(1);
  dropHeart(cover);
}

void RecipeVariants::dropHeart(VoSkeletonAnimation* cover) {
  VoSkeletonAnimation* heart = VoSkeletonAnimation::createWithFile(kHeartSkeleton);
  if (!heart) {
    // The heart is counted; only its flight is not shown.
    engine::log("P053: the heart skeleton \"%s\" could not be made", kHeartSkeleton);
    scene_.gift().updateHeartNum();
    return;
  }
  VoLayerJson* layout = scene_.sceneJson;
  // The heart hangs under the scene's layout and not under the book, so the cover's world position
  // has to be converted into the layout's space.
  layout->addChild(heart, kHeartZOrder);
  heart->setPosition(layout->convertToNodeSpace(cover->getPositionWorld()));
  heart->playAnimation("aniCome", false, 0);
  heart->addAnimation("aniIdle", true, 0, 0.f);
  heart->setTouchSwallowsTouches(false);
  heart->setOnClick([this](engine::Node* tapped, VoTouchEvent* event) { onHeartClicked(tapped, event); });
  // The timer and a tap both end in heartFly, and whichever comes first starts the flight.
  heart->runActionDelay(kHeartWait, [this, heart] { heartFly(heart); });
}

void RecipeVariants::onHeartClicked(engine::Node* node, VoTouchEvent*) {
  heartFly(dynamic_cast<VoSkeletonAnimation*>(node));
}

// Sends one heart to the gift layer. For a heart tapped 1.8 s after it dropped, its own timer
// fires at 2 s, in the middle of the 0.5 s flight, and the guard turns that second call away.
void RecipeVariants::heartFly(VoSkeletonAnimation* heart) {
  if (!heart || heartFlying_) return;
  heartFlying_ = true;
  heart->setEnabled(false);
  VoLayer* giftLayer = scene_.gift().layer();
  auto landed = engine::CallFunc::create([this, heart, giftLayer] {
    heartFlying_ = false;
    if (giftLayer) {
      GameUtils::playParticle(giftLayer, "particles/heart.plist", engine::Vec2::ZERO, kBurstZOrder, true);
    }
    scene_.gift().updateHeartNum();
    // The heart runs this very action, so it is removed last, after the flag, the burst and the
    // count are done.
    heart->removeFromParent();
  });
  // Without a target there is no flight, but the landing still runs, so the flag is released and
  // the count refreshed.
  if (!giftLayer || !heart->getParent()) {
    heart->runAction(landed);
    return;
  }
  const engine::Vec2 target = heart->getParent()->convertToNodeSpace(giftLayer->getPositionWorld());
  heart->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveTo::create(kHeartFlightSeconds, target)), landed));
}

// ----- taps on the variants -----

void RecipeVariants::onGGSpClicked(engine::Node*, VoTouchEvent*) {
  if (!VoUtils::canClick("ggSpClicked", kUnmadeThrottleMs)) return;
  Common::sound.play("P053:wrong");
  if (!moreText_) return;
  engine::Label* label = moreText_;
  GameUtils::setLableString(label, "p053:more");
  label->setScale(kMoreRestScale);
  // The resting place is noted before the rise, because MoveBy shifts the label by 10 and the
  // closing callback has to put it back; otherwise it would climb with every tap.
  const engine::Vec2 rest = label->getPosition();
  label->setVisible(true);
  // The previous run ended in a fade to 0, so the label would stay invisible without this.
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

// Flips by the saved state: 2 loads the back and saves 3, 3 loads the front and saves 2. The new
// state is saved before the animation starts, so the next tap already reads it.
void RecipeVariants::onItemSpClicked(engine::Node* node, VoTouchEvent*) {
  auto* picture = dynamic_cast<VoSprite*>(node);
  if (!picture) return;
  const int food = scene_.pages().pageFood();
  const int n = picture->getTag() + 1;
  const int state = P053::stateOf(GameSaveData::getInstance()->getPokedexByFoodIdx(food), n);
  std::string path;
  int next = 0;
  if (state == 2) {
    path = P053::backPicture(food, n);
    next = 3;
  } else if (state == 3) {
    path = P053::frontPicture(food, n);
    next = 2;
  } else {
    // Still covered (the cover let the tap through) or not made: nothing to flip to.
    return;
  }
  GameSaveData::getInstance()->setPokedexByFoodIdxAndPokedexIdx(food, n, next);
  Common::sound.play("P053:001");
  // The picture narrows to zero width, changes its texture while nothing of it can be seen, and
  // widens again, 0.4 s in all.
  picture->runAction(engine::Sequence::create(
      engine::ScaleTo::create(kFlipSeconds, 0.f, 1.f),
      engine::CallFunc::create([picture, path] { picture->loadSpriteTexture(path, false, true); }),
      engine::ScaleTo::create(kFlipSeconds, 1.f, 1.f)));
}
