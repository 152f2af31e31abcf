/*
 * Turns drags into a laid table: cloths and plates come off two side boards, cutlery off an iron
 * plate. The list `outlines_` steers the plates and cutlery: an entry is a place to fill, its user
 * tag names the kind of piece it takes and its user data points to the piece laid there. While a
 * piece is dragged, its own user data points to the outline under it, and the touch-ended handler
 * reads that to lay a copy or send the piece home. `init` must run first, then the offers in the
 * order cloths, plates, cutlery, since each later one sends out the board before it.
 */
#include "scenes/minigames/TableSetting.h"

#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "scenes/minigames/P012.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;

constexpr float kOffRight = 400.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kClothFadeSeconds = 0.2f;
constexpr float kClothSwellSeconds = 0.25f;
constexpr float kClothSwell = 1.02f;
constexpr float kStartHintDelay = 1.f;
constexpr float kRetryHintDelay = 3.f;
constexpr int kBurstZOrder = ZOrder::kOverPopups;
constexpr int kFlyBackMove = 2;
const Vec2 kHideTarget(-9999.f, -9999.f);
// The variance of a burst over the table cloth, so that it covers the cloth.
const Vec2 kClothBurstVariance(150.f, 100.f);

}  // namespace

TableSetting::TableSetting(P012& scene) : scene_(scene), clothBoard_(scene), plateBoard_(scene) {}

void TableSetting::init(VoSprite* tableCloth, VoLayer* clothDirt) {
  tableCloth_ = tableCloth;
  clothDirt_ = clothDirt;
  // Both boards are of the same class; the callback is what gives cloths and plates different
  // handlers, so a new kind of board needs only its own three functions here.
  clothBoard_.init("layer_sidebar01", false, [this](VoSprite* item) {
    TouchBinder::bind(item, this, &TableSetting::onTableClothTouchAble, &TableSetting::onTableClothWillMoveTo,
                      &TableSetting::onTableClothTouchEnded);
  });
  plateBoard_.init("layer_sidebar02", true, [this](VoSprite* item) {
    TouchBinder::bind(item, this, &TableSetting::onWareTouchAble, &TableSetting::onWareWillMoveTo,
                      &TableSetting::onWareTouchEnded);
  });
  initSettings();
  initIronPlate();
}

// ----- what the scene offers, stage by stage -----

void TableSetting::offerCloths() {
  clothBoard_.offer([this] {
    scene_.hintFrom(clothBoard_.getLayer(), kStartHintDelay);
    clothBoard_.getLayer()->setEnabled(true, true);
  });
}

void TableSetting::offerPlates() {
  // The steps are chained through callbacks: the plate board is offered once the cloth board has
  // moved out, and outlines, hint and touches wait until the plate board has been offered.
  clothBoard_.moveOut(engine::CallFunc::create([this] {
    plateBoard_.offer([this] {
      showWareTip(P012::kPlate);
      scene_.hintFrom(plateBoard_.getLayer(), kStartHintDelay);
      plateBoard_.getLayer()->setEnabled(true, true);
    });
  }));
}

void TableSetting::offerCutlery() {
  // Struck before the boards change, so that from here on `outlines_` counts cutlery places alone:
  // with both settings complete, 8 entries become 6. The step test in `onOtherWareTouchEnded`
  // relies on that count.
  removePlateFromList();
  plateBoard_.moveOut(engine::CallFunc::create([this] { bringInIronPlate(kSlideSeconds); }));
}

void TableSetting::dealCutleryAgain() {
  // The lambda uses `ironPlate_` without a check because `takeOutIronPlate` runs it only when the
  // plate exists. Dealing happens while the plate is out of view, so the tools are not seen
  // jumping to their new places.
  takeOutIronPlate([this] {
    randomWareToolPos();
    GameUtils::moveInSlaverLayer(ironPlate_, ironPlate_->getSavedPosition(), kSlideSeconds, kSlideSeconds,
                                 engine::CallFunc::create([this] {
                                   scene_.hintFrom(ironPlate_, kStartHintDelay);
                                   ironPlate_->setEnabled(true, true);
                                 }));
  });
}

// ----- the burst over the cloth -----

void TableSetting::onPlayParticle2(Node* node, const char* name, const Vec2& position, const char* nodeName,
                                   int zOrder) {
  if (!node) return;
  GameUtils::onPlayParticle2(node, name, position, nodeName, zOrder);
  // The shared helper starts the burst; the particle is then looked up again by its node name,
  // because only this caller needs it spread wider.
  if (auto* particle = scene_.findChildAs<engine::ParticleSystem>(node, nodeName ? nodeName : "")) {
    particle->setPosVar(kClothBurstVariance);
  }
}

// ----- the outlines still to fill -----

void TableSetting::removeObjectFromList(VoSprite* outline) { std::erase(outlines_, outline); }

// User tags are floats, so the kind is cast back to int before comparing. The erased entries are
// only pointers: the outline nodes stay in the scene.
void TableSetting::removeTypeFromList(int kind) {
  std::erase_if(outlines_, [kind](VoSprite* outline) { return static_cast<int>(outline->getUserTag()) == kind; });
}

void TableSetting::removePlateFromList() { removeTypeFromList(P012::kPlate); }

// ----- set-up -----

void TableSetting::initSettings() {
  // Indexed by kind, so this order must match the values of `P012::kPlate` to `P012::kSpoon`,
  // which have to run from 0 to 3.
  static constexpr const char* kOutlines[] = {"plate", "knife_line", "fork_line", "spoon_line"};
  for (int s = 0; s < kSettings; ++s) {
    VoLayer* setting = scene_.findLayer(NumberedText::of("layer_plate%02d", s + 1).c_str());
    settings_[s] = setting;
    // A setting or outline absent from the layout is skipped, so later code must not assume that
    // the list holds 2 x 4 = 8 entries.
    if (!setting) continue;
    setting->setVisible(true);
    for (int kind = P012::kPlate; kind <= P012::kSpoon; ++kind) {
      auto* outline = dynamic_cast<VoSprite*>(scene_.findChild(setting, kOutlines[kind]));
      if (!outline) continue;
      outline->setVisible(false);
      outline->setUserTag(static_cast<float>(kind));
      // Null means that nothing lies here yet; `isPutCompleteWareTool` and the replace branch of
      // `layPiece` both read it that way.
      outline->setUserData(nullptr);
      outlines_.push_back(outline);
    }
  }
}

void TableSetting::initIronPlate() {
  ironPlate_ = scene_.findLayer("layer_ironPlate");
  if (!ironPlate_) return;
  if (Node* parent = ironPlate_->getParent()) {
    const Vec2 world = PlayStep::worldPositionOf(ironPlate_);
    // The edge is known in world space but positions are set in the parent's space, so the point
    // is converted first. Only x changes; `bringInIronPlate` later slides the plate to its saved
    // position.
    ironPlate_->setPositionX(parent->convertToNodeSpace(Vec2(scene_.visibleRect.getMaxX() + kOffRight, world.y)).x);
  }
  static constexpr struct {
    const char* name;
    int kind;
  } kTools[] = {{"knife", P012::kKnife}, {"fork", P012::kFork}, {"spoon_32", P012::kSpoon}};
  for (const auto& entry : kTools) {
    auto* tool = dynamic_cast<VoSprite*>(scene_.findChild(ironPlate_, entry.name));
    if (!tool) continue;
    tool->setUserTag(static_cast<float>(entry.kind));
    tool->noClickMoveEffect();
    TouchBinder::bind(tool, this, &TableSetting::onOtherWareTouchAble, &TableSetting::onOtherWareWillMoveTo,
                      &TableSetting::onOtherWareTouchEnded);
    // Places and tools are collected in step, so there are as many places as tools and any shuffle
    // of the places still gives each tool one.
    toolPlaces_.push_back(tool->getPosition());
    tools_.push_back(tool);
  }
  randomWareToolPos();
  // Nothing on it is taken before it has come in.
  ironPlate_->setEnabled(false, true);
}

// ----- the table cloth -----

bool TableSetting::onTableClothTouchAble(Node* node, VoTouchEvent*) {
  clothBoard_.holdItem(node);
  return true;
}

bool TableSetting::onTableClothWillMoveTo(Node* node, VoTouchEvent* event) {
  if (!clothBoard_.moveItem(dynamic_cast<VoSprite*>(node), event, true)) return false;
  // The finger decides here, not the middle of the dragged picture as with plates and cutlery. The
  // user data serves as a mere flag: the node itself for "over the table", null for "not".
  const bool over = tableCloth_ && GameUtils::isTouchInsideNode(event->touch, tableCloth_);
  node->setUserData(over ? node : nullptr);
  return false;
}

void TableSetting::onTableClothTouchEnded(Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoSprite*>(node);
  VoScrollLayer* list = SideBoard::listOf(node);
  if (!item) return;
  if (list) list->restoreSavedZOrder();
  node->stopAllActions();
  const int index = node->getTag();
  // A tap is enough to choose a cloth; nothing was dragged, so there is no copy to fade and the
  // item need not be put back.
  if (event && event->isClick()) {
    showTableCloth(index);
    hideTableClothSidebar(clothBoard_.getItems(), index);
    scene_.showNextButton();
    return;
  }
  if (node->getUserData() && item->getUserRef()) {
    // A copy fades out where the finger let go, which frees the real item to return to its list at
    // once.
    if (VoBase* clone = scene_.keepListItemClone(item, nullptr, false)) {
      clone->nodeInstance()->stopAllActions();
      clone->runActionFadeOut(kClothFadeSeconds, 0.f, false, 0, false);
    }
    showTableCloth(index);
    // The item goes back into its list before it is hidden, because the hiding step sets its
    // position, and a position counts within the current parent.
    SideBoard::putBackInList(item);
    hideTableClothSidebar(clothBoard_.getItems(), index);
    SideBoard::resumeList(list);
    scene_.showNextButton();
    return;
  }
  clothBoard_.sendItemBack(item, list);
}

// `index` is the item's tag and starts at 0, while pictures and the stored cloth number start at
// 1: tag 0 loads picture 1.
void TableSetting::showTableCloth(int index) {
  if (clothDirt_) clothDirt_->setVisible(false);
  clothNumber_ = index + 1;
  if (!tableCloth_) return;
  tableCloth_->stopAllActions();
  tableCloth_->loadSpriteTexture(NumberedText::of(P012::kTableClothPicture, index + 1), false, true);
  // A swell cut short by a quick second choice may have left the cloth anywhere between 1 and
  // 1.02. Resetting it makes the new swell start evenly and gives the box measured below its plain
  // size.
  tableCloth_->setScale(1.f);
  tableCloth_->runAction(
      engine::Sequence::create(engine::EaseSineIn::create(engine::ScaleTo::create(kClothSwellSeconds, kClothSwell)),
                               engine::EaseSineOut::create(engine::ScaleTo::create(kClothSwellSeconds, 1.f))));
  const engine::Size box = tableCloth_->getBoundingBox().size;
  onPlayParticle2(tableCloth_, "correct02", Vec2(box.width / 2.f, box.height / 2.f), "correct02", kBurstZOrder);
}

// Keeps exactly the cloth on the table out of the list. If the item with tag 1 is hidden and tag 4
// is chosen, 4 is hidden and 1, found invisible, is offered again.
void TableSetting::hideTableClothSidebar(std::vector<VoSprite*> items, int index) {
  for (VoSprite* item : items) {
    if (item->getTag() == index) {
      item->setEnabled(false, true);
      item->setVisible(false);
      // The hidden item is returned to its resting scale and place now, so that it carries no
      // trace of the drag when it is offered again.
      item->setScale(item->getSavedScaleX(), item->getSavedScaleY());
      item->setPosition(item->getSavedPosition());
      item->setUserRef(nullptr);
    } else if (!item->isVisible()) {
      SideBoard::offerAgain(item);
    }
  }
}

// ----- plates -----

bool TableSetting::onWareTouchAble(Node* node, VoTouchEvent*) {
  plateBoard_.holdItem(node);
  return true;
}

bool TableSetting::onWareWillMoveTo(Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoSprite*>(node);
  // The target is worked out anew on each accepted move, so leaving an outline sets it back to
  // null and a drop there sends the plate home.
  if (plateBoard_.moveItem(item, event, false)) node->setUserData(isTouchRightWare(item));
  return false;
}

void TableSetting::onWareTouchEnded(Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoSprite*>(node);
  VoScrollLayer* list = SideBoard::listOf(node);
  if (!item) return;
  if (list) list->restoreSavedZOrder();
  node->stopAllActions();
  auto* outline = static_cast<VoSprite*>(node->getUserData());
  if (!outline) {
    plateBoard_.sendItemBack(item, list);
    return;
  }
  // The same item goes back into the list, so an outline left in its user data could count as the
  // target of a later drop.
  node->setUserData(nullptr);
  // What gets laid is a copy; without a user ref on the item no copy is made and the item simply
  // returns to the list.
  if (VoBase* clone = item->getUserRef() ? scene_.keepListItemClone(item, nullptr, false) : nullptr) {
    Node* copy = clone->nodeInstance();
    copy->stopAllActions();
    Common::sound.play("P012:004");
    copy->runAction(engine::ScaleTo::create(kQuick, 1.f));
    layPiece(copy, outline, true, [this] {
      // Asked only after landing, because `layPiece` records the plate on its outline just before
      // calling this. With one of two settings filled, the answer is still no and the hint comes
      // again.
      if (isPutCompleteWareTool(P012::kPlate)) {
        scene_.showNextButton();
      } else {
        scene_.hintFrom(plateBoard_.getLayer(), kRetryHintDelay);
      }
    });
  }
  // The list always offers all six plates: the one laid comes back at once.
  SideBoard::putBackInList(item);
  SideBoard::offerAgain(item);
  SideBoard::resumeList(list);
}

// Works in two stages: the copy flies within its present parent, then the callback moves it into
// the setting and updates the outline. `laid` runs last, so it sees the finished state.
void TableSetting::layPiece(Node* copy, VoSprite* outline, bool replaces, const std::function<void()>& laid) {
  Node* setting = outline->getParent();
  if (!setting || !copy->getParent()) return;
  // The callback captures this reference, which keeps the copy alive through the flight and while
  // it changes parents.
  engine::RefPtr<Node> held(copy);
  // The outline and the copy have different parents, so the outline's place goes through world
  // space into the space the copy moves in.
  const Vec2 target = copy->getParent()->convertToNodeSpace(PlayStep::worldPositionOf(outline));
  Interaction::move(copy, kFlyBackMove, target, 0.f, kQuick, Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([held, outline, setting, replaces, laid] {
                      GameUtils::layerChange(held.get(), setting, 0.f);
                      held->setLocalZOrder(outline->getLocalZOrder() + 1);
                      if (replaces) {
                        // Must be read before the user data is overwritten below, since this is
                        // the only pointer to the plate laid earlier.
                        if (auto* before = static_cast<Node*>(outline->getUserData())) {
                          before->removeFromParent();
                        } else {
                          GameUtils::playParticle(outline, "particles/correct01.plist", Vec2::ZERO, kBurstZOrder, true);
                        }
                      }
                      outline->setUserData(held.get());
                      Interaction::hide(outline, 1, 0.f, 1.f, kHideTarget, false, nullptr, nullptr);
                      if (laid) laid();
                    }));
}

// Compares the piece's own position, not the finger, with the outlines of its kind, each in its
// parent's space. The first hit in list order wins. Outlines struck from the list can no longer be
// hit, while a filled plate outline stays in it and can take another plate.
VoSprite* TableSetting::isTouchRightWare(VoBase* piece) {
  Node* node = piece ? piece->nodeInstance() : nullptr;
  if (!node) return nullptr;
  const Vec2 world = PlayStep::worldPositionOf(node);
  const int kind = static_cast<int>(piece->getUserTag());
  for (VoSprite* outline : outlines_) {
    Node* parent = outline->getParent();
    if (!parent || static_cast<int>(outline->getUserTag()) != kind) continue;
    if (GameUtils::isPointInsideNode(parent->convertToNodeSpace(world), outline)) return outline;
  }
  return nullptr;
}

// Also true when no outline of that kind is in the list, so after `removePlateFromList` it holds
// for plates whatever was laid.
bool TableSetting::isPutCompleteWareTool(int kind) const {
  for (VoSprite* outline : outlines_) {
    if (static_cast<int>(outline->getUserTag()) == kind && !outline->getUserData()) return false;
  }
  return true;
}

void TableSetting::showWareTip(int kind) {
  for (VoSprite* outline : outlines_) {
    // Outlines already showing are passed over, so calling this again does not restart their fade.
    if (static_cast<int>(outline->getUserTag()) != kind || outline->isVisible()) continue;
    Interaction::show(outline, 1, 0.f, 1.f, 0.3f, nullptr, nullptr);
  }
}

// ----- cutlery -----

bool TableSetting::onOtherWareTouchAble(Node* node, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  scene_.stopFingerTip();
  // Clears the target of an earlier drag, so that a touch without any move cannot drop the tool on
  // an old outline.
  node->setUserData(nullptr);
  Common::sound.play("Common:grab_item");
  node->runAction(engine::MoveTo::create(kQuick, PlayStep::inParentSpace(node, event->touch->getLocation())));
  return true;
}

bool TableSetting::onOtherWareWillMoveTo(Node* node, VoTouchEvent* event) {
  VoBase* tool = VoBase::convertToVoBase(node);
  if (!tool || !event || !event->touch) return false;
  // No user ref means that the tool has not been picked up yet. The first move only starts the
  // short glide to the finger and the pick-up; outlines are tested from a later move on.
  if (!tool->getUserRef()) {
    node->stopAllActions();
    engine::Action* lift = engine::MoveTo::create(kQuick, PlayStep::inParentSpace(node, event->touch->getLocation()));
    lift->setTag(P012::kFollowTag);
    node->runAction(lift);
    scene_.pickUpBoardTool(tool, 0.f, P012::kHeldZOrder);
    return false;
  }
  // The glide would go on pulling the tool toward the older finger position, so it is stopped
  // before the position is set directly.
  node->stopActionByTag(P012::kFollowTag);
  node->setPosition(PlayStep::inParentSpace(node, event->touch->getLocation()));
  node->setUserData(isTouchRightWare(tool));
  return false;
}

void TableSetting::onOtherWareTouchEnded(Node* node, VoTouchEvent*) {
  VoBase* tool = VoBase::convertToVoBase(node);
  if (!tool) return;
  node->stopAllActions();
  auto* outline = static_cast<VoSprite*>(node->getUserData());
  node->setUserData(nullptr);
  if (outline && tool->getUserRef()) {
    VoBase* clone = scene_.keepListItemClone(tool, nullptr, false);
    if (!clone) return;
    Node* copy = clone->nodeInstance();
    copy->stopAllActions();
    GameUtils::playParticle(copy, "particles/correct02.plist", Vec2::ZERO, kBurstZOrder, true);
    Common::sound.play("P012:005");
    // Struck before the flight rather than after it, so a second tool of the same kind cannot aim
    // at a place already taken.
    removeObjectFromList(outline);
    // The tool stays hidden on the iron plate: it is used up.
    layPiece(copy, outline, false, [this] {
      // Starting from 6 cutlery outlines, the first knife, fork and spoon leave 5, 4 and 3, the
      // second three leave 2, 1 and 0. So 3 and 0 mark a completed round.
      const size_t left = outlines_.size();
      if (left == 3u || left == 0u) {
        scene_.nextStep();
      } else {
        scene_.hintFrom(ironPlate_, kRetryHintDelay);
      }
    });
    return;
  }
  if (outline) return;
  PlayStep::FlyBack home;
  home.moveSeconds = kQuick;
  home.moveType = kFlyBackMove;
  // The hint waits for the arrival, so it does not start while the tool is still on its way home.
  home.arrived = [this] { scene_.hintFrom(ironPlate_, kRetryHintDelay); };
  scene_.flyBoardToolBack(tool, home);
}

// Shuffles the places, not the tools, and also undoes the last round: tools used up are shown and
// enabled again, and a cleared user ref makes the next move count as a new pick-up.
void TableSetting::randomWareToolPos() {
  GameUtils::MakeRandomVector(toolPlaces_);
  for (size_t i = 0; i < tools_.size() && i < toolPlaces_.size(); ++i) {
    VoSprite* tool = tools_[i];
    tool->setVisible(true);
    tool->setEnabled(true, true);
    tool->setUserRef(nullptr);
    tool->setPosition(toolPlaces_[i]);
    // The dealt place replaces the saved one of the previous round.
    tool->saveCurrentPosition();
  }
}

// `delay` holds the plate back before its slide. Touches are enabled only on arrival, which ends
// the lock set in `initIronPlate`.
void TableSetting::bringInIronPlate(float delay) {
  if (!ironPlate_) return;
  GameUtils::moveInSlaverLayer(ironPlate_, ironPlate_->getSavedPosition(), delay, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 showWareTip(P012::kFork);
                                 showWareTip(P012::kKnife);
                                 showWareTip(P012::kSpoon);
                                 scene_.hintFrom(ironPlate_, kStartHintDelay);
                                 ironPlate_->setEnabled(true, true);
                               }));
}

void TableSetting::takeOutIronPlate(const std::function<void()>& gone) {
  // Without a plate or a parent to convert into, nothing moves and `gone` is not called.
  if (!ironPlate_ || !ironPlate_->getParent()) return;
  const Vec2 world = PlayStep::worldPositionOf(ironPlate_);
  const float x = ironPlate_->getParent()->convertToNodeSpace(Vec2(scene_.visibleRect.getMaxX() + kOffRight, world.y)).x;
  GameUtils::moveOutSlaverLayer(ironPlate_, Vec2(x, ironPlate_->getPositionY()), 0.f, kSlideSeconds,
                                engine::CallFunc::create(gone));
}
