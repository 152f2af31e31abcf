/*
 * Puts the saved cloth picture on each dining floor's table and swaps it when the picker reports
 * another choice. initDesk builds the picker, finds the two sprites and binds their touches; a tap
 * then runs through the touch handlers to onDeskClicked, which opens the picker for the floor in
 * view. The picker's callback leads back to updateDesk, which stores the choice and plays the
 * change. The touch handlers share deskTouchMoved_ and deskTouchStart_ with the restaurant's touch
 * lock, and each way out of a touch gives that lock back.
 */
#include "scenes/restaurant/TableCloths.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/QeClippingNode.h"
#include "platform/NumberedText.h"
#include "scenes/restaurant/DeskPopLayer.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/RestaurantTouchLock.h"
#include "scenes/restaurant/RestaurantFloors.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr int kPopupZOrder = ZOrder::kPopup;
constexpr const char* kClothPicture = "game/p051_scene/cloth%02d.png";
// What a floor shows before the player ever chose a cloth for it.
constexpr int kSecondFloorDefaultCloth = 2;
constexpr int kThirdFloorDefaultCloth = 1;
constexpr float kClothFadeSeconds = 0.5f;
constexpr const char* kShinePicture = "game/common/glow.png";
constexpr float kShineSeconds = 1.7f;
constexpr float kShineRotation = -30.f;
constexpr float kShineScaleY = 2.f;
// The shine starts left of the cloth and runs this far past its right edge.
constexpr float kShineOvershoot = 50.f;

// The fallback is handed to the save data with the floor, so each floor can have its own first
// cloth: 2 on the second floor and 1 on the third.
int savedCloth(int floor, int fallback) {
  return GameSaveData::getInstance()->getDeskCloth(floor, fallback);
}

void showCloth(VoSprite* cloth, int number) {
  if (cloth) cloth->loadSpriteTexture(NumberedText::of(kClothPicture, number), false, true);
}

// A light sweeping once over the cloth's drawn pixels, gone when it has passed.
void runShine(VoSprite* cloth) {
  // The clip is made from the cloth's current picture file, so the new picture has to be loaded
  // before this runs. The cloth must also have a parent, because the clip is added beside it;
  // updateDesk checks that first.
  QeClippingNode* clip = QeClippingNode::create(cloth->getSpriteFileName(), false);
  VoSprite* glow = VoSprite::create(kShinePicture, true);
  if (!clip || !clip->getContentLayer() || !glow) {
    engine::log("P051: the shine over the new table cloth cannot be made; the cloth changes without it");
    return;
  }
  const engine::Size size = cloth->getContentSize();
  clip->setPosition(cloth->getPositionX(), cloth->getPositionY() + size.height / 2.f);
  cloth->getParent()->addChild(clip, cloth->getLocalZOrder());
  // The glow starts half a width left of the clip's middle and travels the width plus the
  // overshoot. For a cloth 300 wide it goes from -150 to 200, which is 50 beyond the right edge at
  // 150.
  glow->setPosition(-size.width / 2.f, 0.f);
  glow->setRotation(kShineRotation);
  glow->setScaleY(kShineScaleY);
  clip->getContentLayer()->addChild(glow, ZOrder::TableCloths::kShine);
  glow->runAction(engine::MoveBy::create(kShineSeconds, Vec2(size.width + kShineOvershoot, 0.f)));
  // The clip waits exactly as long as the glow moves, then removes itself and takes the glow with
  // it.
  clip->runAction(engine::Sequence::create(engine::DelayTime::create(kShineSeconds), engine::RemoveSelf::create(true)));
}

}  // namespace

TableCloths::TableCloths(P051& scene) : scene_(scene) {}

// Any floor other than the two dining floors gives null, as does a dining floor whose sprite was
// not found.
VoSprite* TableCloths::cloth(int floor) const {
  return floor == P051::kSecondFloor ? f2Cloth_ : floor == P051::kThirdFloor ? f3Cloth_ : nullptr;
}

void TableCloths::initDesk() {
  deskPopLayer_ = DeskPopLayer::create();
  if (deskPopLayer_) {
    // The picker only hands over a cloth number; the floor it applies to is read from the view
    // when updateDesk runs.
    deskPopLayer_->setSelectedDeskCallBack([this](int cloth) { updateDesk(true, cloth); });
    scene_.addChild(deskPopLayer_, kPopupZOrder);
  } else {
    engine::log("P051: the table-cloth picker cannot be built; a tap on a cloth opens nothing");
  }
  f2Cloth_ = scene_.findAs<VoSprite>("f2_cloth");
  f3Cloth_ = scene_.findAs<VoSprite>("f3_cloth");
  for (VoSprite* cloth : {f2Cloth_, f3Cloth_}) {
    // A layout may lack either cloth. The other one still gets its touch handlers, and showCloth
    // tolerates the null later.
    if (!cloth) continue;
    cloth->noClickMoveEffect();
    cloth->setTag(scene_.floors().view());
    // The floors under the cloth still scroll when the finger drifts off it.
    cloth->setTouchSwallowsTouches(false);
    TouchBinder::bind(cloth, this, &TableCloths::onDeskTouchAble, &TableCloths::onDeskWillMoveTo,
                      &TableCloths::onDeskTouchEnded);
  }
  // With changed false this only loads the saved pictures: nothing is stored, and no sound or fade
  // plays.
  updateDesk(false, -1);
}

// The lock helper receives both touch fields here and again in onDeskWillMoveTo, so the drift is
// measured from where this touch began. onDeskTouchEnded then reads deskTouchMoved_ to tell a
// scroll from a tap.
bool TableCloths::onDeskTouchAble(engine::Node*, VoTouchEvent* event) {
  return RestaurantTouchLock::takeFor(event, deskTouchMoved_, deskTouchStart_);
}

bool TableCloths::onDeskWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  RestaurantTouchLock::endOnDrift(node, event, deskTouchMoved_, deskTouchStart_);
  // The cloth stays where it lies.
  return false;
}

void TableCloths::onDeskTouchEnded(engine::Node* node, VoTouchEvent* event) {
  if (deskTouchMoved_) {
    RestaurantTouchLock::release();
    return;
  }
  // The release is arranged before the checks below, so a tap that lands on a transparent part, or
  // carries no touch, still gives the lock back.
  RestaurantTouchLock::releaseAfterTap(node);
  auto* cloth = dynamic_cast<VoSprite*>(node);
  if (!cloth || !event || !event->touch) return;
  // Only the drawn cloth counts: the table's edges around it are not part of it.
  const Vec2 point = cloth->convertToNodeSpace(event->touch->getLocation());
  if (GameUtils::isOpacityPoint(cloth, point, Vec2(1.f, 1.f), true)) onDeskClicked();
}

void TableCloths::onDeskClicked() {
  if (!deskPopLayer_) {
    engine::log("P051: no table-cloth picker to open");
    return;
  }
  deskPopLayer_->showDeskPopLayer(scene_.floors().view());
}

// Both sprites are first set to their saved cloths, whatever the arguments. That also guarantees
// the fading copy made later shows the old cloth.
void TableCloths::updateDesk(bool changed, int cloth) {
  const int second = savedCloth(P051::kSecondFloor, kSecondFloorDefaultCloth);
  const int third = savedCloth(P051::kThirdFloor, kThirdFloorDefaultCloth);
  showCloth(f2Cloth_, second);
  showCloth(f3Cloth_, third);
  const int view = scene_.floors().view();
  const bool onSecondFloor = view == P051::kSecondFloor;
  // A negative number means no choice, and picking the cloth already lying there changes nothing.
  // With cloth 2 saved for the second floor, choosing 2 there ends here, while choosing 3 goes on.
  // Any view that is not the second floor is compared with the third floor's cloth.
  if (!changed || cloth < 0 || cloth == (onSecondFloor ? second : third)) return;

  // The change has its own sound, so the picker closes silently this once.
  if (deskPopLayer_) deskPopLayer_->soundEnabled = false;
  Common::sound.play("Effect:step01");
  VoSprite* shown = onSecondFloor ? f2Cloth_ : f3Cloth_;
  // Stored before the sprite is checked, so the choice is kept even when there is no cloth to
  // animate. The key is built from the view's number, which keeps the floors apart.
  engine::UserDefault::getInstance()->setIntegerForKey(NumberedText::of(SettingsKeys::kDeskCloth, view).c_str(),
                                                       cloth);
  if (!shown || !shown->getParent()) {
    engine::log("P051: the cloth of floor %d is missing; the choice is kept for the next visit", view);
    return;
  }
  // The old cloth stays on top as a copy and fades away while the new one appears beneath it.
  if (VoBase* old = shown->cloneToNode(shown->getParent(), VoBase::kKeepZOrder, false, true)) {
    engine::Node* copy = old->nodeInstance();
    copy->setPosition(shown->getPosition());
    copy->runAction(
        engine::Sequence::create(engine::FadeOut::create(kClothFadeSeconds), engine::RemoveSelf::create(true)));
  }
  // The picture is replaced only after the copy was taken; the other way round, the copy would
  // show the new cloth and there would be no cross-fade. The fade-in below lasts as long as the
  // copy's fade-out, 0.5 seconds each.
  showCloth(shown, cloth);
  shown->setOpacity(0);
  shown->runAction(engine::FadeIn::create(kClothFadeSeconds));
  runShine(shown);
}
