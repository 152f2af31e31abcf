/*
 * Turns rows of the gift tables into pictures and moving props in the restaurant, and carries a
 * newly chosen gift from the pop-up to its spot. A gift row holds parallel colon-separated lists
 * of nodes, pictures and kinds, and decorateSpot applies one entry of them. Scene setup applies
 * the rows of the gifts placed so far; a gift chosen in the pop-up goes through onGiftChosen to
 * onGiftFly, which stores its level first and applies the same kind of lists on landing. The prop
 * pointers are kept by kind, so a later gift can take the old prop down before building its own.
 */
#include "scenes/restaurant/RestaurantDecorations.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/GiftLayer.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/RestaurantFloors.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "shell/GameSaveData.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/DynamicItemTemplate.h"
#include "tables/UpgradeTemplate.h"

namespace {

using engine::Vec2;

// Spots are numbered from 1 to this count inclusive, and the number becomes part of the table key.
constexpr int kDecorationSpots = 19;
// Also the time given to the floor scroll that accompanies the flight, so both end together.
constexpr float kGiftFlightSeconds = 1.f;
// The carrier stays a moment after the arrival, so the burst starts under the gift.
constexpr float kCarrierLingerSeconds = 0.1f;
// The flying copy and the pop-up both belong to the scene, so this order decides whether the gift
// passes in front of the pop-up it leaves.
constexpr int kFlyingCloneZOrder = ZOrder::kOverPopups;
constexpr int kGiftLayerZOrder = ZOrder::kPopup;
// The cup follows the last gift once that gift has flown off.
constexpr float kCupShowDelay = 1.6f;
// The entries of a decoration placed elsewhere: node, particle, x, y.
constexpr size_t kNewDecorationEntries = 4;

void logDecoration(const char* format, const std::string& what) {
  engine::logPrint(engine::LogPriority::WARN, "P051", format, what.c_str());
}

std::string skeletonFile(const std::string& picture) { return "game/skeleton/" + picture; }
std::string scenePicture(const std::string& picture) { return "game/p051_scene/" + picture + ".png"; }

GameSaveData::StringList splitList(const std::string& text) {
  GameSaveData::StringList out;
  GameSaveData::split(text, ":", out);
  return out;
}

// One row's lists, one entry per node.
struct GiftLists {
  GameSaveData::StringList nodes;
  GameSaveData::StringList pictures;
  GameSaveData::StringList kinds;
};

// The nodes and kinds are the same before and after the gift; placed merely picks which of the two
// picture lists goes with them.
GiftLists listsOf(const UpgradeTemplate& row, bool placed) {
  return {splitList(row.nodes), splitList(placed ? row.newPictures : row.oldPictures), splitList(row.propKinds)};
}

// The picture and the kind of node i; false (logged) when the row lists fewer of them than nodes.
bool entryOf(const GiftLists& lists, size_t i, std::string& picture, std::string& kind) {
  // Callers walk the nodes, so surplus pictures or kinds are ignored. With three nodes but two
  // pictures, entries 0 and 1 still work and i = 2 fails, leaving the output strings untouched.
  if (i >= lists.pictures.size() || i >= lists.kinds.size()) {
    logDecoration("the decoration of \"%s\" names no picture or kind for it; it is skipped", lists.nodes[i]);
    return false;
  }
  picture = lists.pictures[i];
  kind = lists.kinds[i];
  return true;
}

// A number of a decoration's offset; a malformed one counts as 0.
float offsetValue(const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // strtof leaves end at the start of the text when it finds no number. A number followed by other
  // text still counts: "12px" gives 12.
  if (text.empty() || end == text.c_str()) {
    logDecoration("the new decoration's offset \"%s\" is no number; 0 is used", text);
    return 0.f;
  }
  return value;
}

// A node's position is relative to its parent, so the parent does the conversion. Without a parent
// the position is taken as a world position already.
Vec2 worldPositionOf(const engine::Node* node) {
  const engine::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// A copy of the pop-up's gift icon flying over a carrier in the exchange layer, from the icon to
// the gift's place. The copy and the carrier are nodes of the scene, so the flight ends with it.
struct GiftFlight {
  VoLayer* carrier;
  VoBase* clone;
  // Null when the icon could not be cloned; the carrier then flies with nothing to show, and the
  // arrival still happens on time.
  engine::Node* cloneNode;

  static GiftFlight start(engine::Node* scene, engine::Node* icon, VoBase* flying, VoLayer* exchange) {
    VoLayer* carrier = VoLayer::create();
    exchange->addChild(carrier);
    // The icon and the exchange layer have different parents' coordinates, so the position goes
    // through world space before it is set on the carrier.
    carrier->setPosition(exchange->convertToNodeSpace(worldPositionOf(icon)));
    VoBase* clone = flying->cloneToNode(scene, kFlyingCloneZOrder, false, true);
    engine::Node* cloneNode = clone ? clone->nodeInstance() : nullptr;
    if (cloneNode) {
      // The pop-up may have put its icon away already; the copy is what the child sees fly.
      cloneNode->setVisible(true);
      clone->followNode(carrier, Vec2::ZERO, true, true);
    }
    // Hidden after its position was read and the copy made, so the gift does not appear twice.
    icon->setVisible(false);
    return {carrier, clone, cloneNode};
  }

  void land(const Vec2& destination, const std::function<void()>& arrive) const {
    // Copied to locals so that the callback holds the pointers themselves: this GiftFlight is a
    // short-lived value that is gone long before the action ends.
    VoBase* copy = clone;
    engine::Node* copyNode = cloneNode;
    carrier->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(kGiftFlightSeconds, destination)),
        engine::CallFunc::create([arrive, copy, copyNode] {
          // The spot gets its new look before the copy goes, so there is no moment with neither on
          // screen.
          arrive();
          if (copyNode) {
            // The copy lets go of the carrier before it is removed, since the carrier itself lives
            // on for the linger time.
            copy->followNode(nullptr);
            copyNode->removeFromParentAndCleanup(true);
          }
        }),
        engine::DelayTime::create(kCarrierLingerSeconds), engine::RemoveSelf::create(), nullptr));
  }
};

}  // namespace

RestaurantDecorations::RestaurantDecorations(P051& scene) : scene_(scene) {}

// A floor without a lamp of its own, such as the hall, gives null just as a lamp not yet built
// does.
VoSkeletonAnimation* RestaurantDecorations::lamp(int floor) const {
  return floor == P051::kSecondFloor ? lightF2_ : floor == P051::kThirdFloor ? lightF3_ : nullptr;
}

VoSkeletonAnimation* RestaurantDecorations::plant(int floor) const {
  return floor == P051::kSecondFloor ? plantF2_ : floor == P051::kThirdFloor ? plantF3_ : nullptr;
}

// The node must not be null, because the message for a failed cast reads its name. Kinds other
// than the plain picture go on to addDynamicAnimations, which leaves everything as it is for a
// kind it does not know.
void RestaurantDecorations::decorateSpot(engine::Node* node, const std::string& picture, const std::string& kind) {
  if (kind != UpgradeTemplate::kPropPicture) {
    addDynamicAnimations(node, picture, kind);
    return;
  }
  auto* sprite = dynamic_cast<VoSprite*>(node);
  if (!sprite) {
    logDecoration("the decoration \"%s\" is no picture in the layout; it is skipped", node->getName());
    return;
  }
  // Setup may have hidden the node just before, so the sprite is shown again here.
  sprite->setVisible(true);
  sprite->loadSpriteTexture(scenePicture(picture), false, true);
}

void RestaurantDecorations::initSceneDynamicItems() {
  for (int spot = 1; spot <= kDecorationSpots; ++spot) {
    const std::string key = VoUtils::createFileName("dItem", spot, 2, "");
    const DynamicItemTemplate* item = ConfigDataTemplate<DynamicItemTemplate>::Find(key);
    if (!item) {
      logDecoration("the decoration table has no row \"%s\"; that spot stays as laid out", key);
      continue;
    }
    // A result below 1 means that no gift was placed here yet. With 0 the spot's own upgradeKey
    // row is used with its old pictures; with 7 the row of level 7 is used with its new ones.
    const int placed = HeartLevel::placedLevel(item->showKey.c_str());
    const bool decorated = placed >= 1;
    // A spot decorated at a level shows that level's gift, which may be a later row than its own.
    const std::string giftKey = decorated ? VoUtils::createFileName("level", placed, 2, "") : item->upgradeKey;
    const UpgradeTemplate* gift = ConfigDataTemplate<UpgradeTemplate>::Find(giftKey);
    if (!gift) {
      logDecoration("the gift row \"%s\" is missing; that spot stays as laid out", giftKey);
      continue;
    }
    // The unsplit text is kept beside the lists, since an empty one is the sign that the spot had
    // nothing before its gift.
    const std::string& pictures = decorated ? gift->newPictures : gift->oldPictures;
    const GiftLists lists = listsOf(*gift, decorated);
    for (size_t i = 0; i < lists.nodes.size(); ++i) {
      engine::Node* node = scene_.findNode(lists.nodes[i].c_str());
      if (!node) continue;
      // An undecorated node is hidden first; where the row has an old picture, decorateSpot makes
      // the sprite visible again.
      node->setVisible(decorated);
      // A spot that had nothing before its gift stays hidden until then.
      if (pictures.empty()) continue;
      std::string picture, kind;
      if (entryOf(lists, i, picture, kind)) decorateSpot(node, picture, kind);
    }
  }
}

// The kind selects the member that holds the prop, and rebuild replaces what that member points
// to. The file name and the node are shared by all the builders below.
void RestaurantDecorations::addDynamicAnimations(engine::Node* node, const std::string& picture, const std::string& kind) {
  if (!node) return;
  SkeletonHelper* props = scene_.props();
  if (!props) {
    logDecoration("the props layer is missing; the decoration at \"%s\" is not built", node->getName());
    return;
  }
  const std::string file = skeletonFile(picture);
  // The prop held for the kind goes first, a lamp with its far twin, so one of each stands.
  auto rebuild = [&](VoSkeletonAnimation*& member, bool lamp, const auto& build) {
    if (member) {
      // A lamp consists of a near and a far part, so the props layer takes it down; removing just
      // the held node would leave the twin standing.
      if (lamp) {
        props->removeLight(member);
      } else {
        member->removeFromParentAndCleanup(true);
      }
    }
    // Assigned even when the build fails: the old prop is already gone, so the member has to
    // become null for lamp(), plant(), balloon() and board() not to hand out a removed node.
    member = build();
    if (!member) logDecoration("the decoration at \"%s\" could not be built; the spot stays empty", node->getName());
  };
  auto plant = [&](int floor) { return props->getPlant(node, floor, file.c_str()); };
  auto buildLamp = [&](int floor) {
    std::string farName = node->getName();
    // The far twin is found by name: "light_near_f2" becomes "light_far_f2".
    VoUtils::replace(farName, "_near_", "_far_");
    VoSprite* icon = scene_.findAs<VoSprite>(floor == P051::kSecondFloor ? "p011_f2_icon" : "p011_f3_icon");
    return props->getLight(node, scene_.findNode(farName.c_str()), floor, icon, file.c_str());
  };
  if (kind == UpgradeTemplate::kPropBalloon) {
    rebuild(balloonProp_, false, [&] { return props->getBalloon(node, file.c_str()); });
  } else if (kind == UpgradeTemplate::kPropPlantSecondFloor) {
    rebuild(plantF2_, false, [&] { return plant(P051::kSecondFloor); });
  } else if (kind == UpgradeTemplate::kPropPlantThirdFloor) {
    rebuild(plantF3_, false, [&] { return plant(P051::kThirdFloor); });
  } else if (kind == UpgradeTemplate::kPropBoard) {
    rebuild(boardProp_, false, [&] { return props->getBoard(node, file.c_str()); });
  } else if (kind == UpgradeTemplate::kPropLampSecondFloor) {
    rebuild(lightF2_, true, [&] { return buildLamp(P051::kSecondFloor); });
  } else if (kind == UpgradeTemplate::kPropLampThirdFloor) {
    rebuild(lightF3_, true, [&] { return buildLamp(P051::kThirdFloor); });
  }
}

void RestaurantDecorations::addNewDecoItem() {
  GameSaveData* save = GameSaveData::getInstance();
  const GameSaveData::StringList entries = save->getShowNodeName();
  // A shorter list means that no decoration is waiting, and it is left in the save as it is.
  if (entries.size() < kNewDecorationEntries) return;
  // Cleared before the node is looked up, so the burst is tried once even if its node is not in
  // this scene. The entries above are a separate copy and stay usable.
  save->setShowNodeName({});
  engine::Node* node = scene_.findNode(entries[0].c_str());
  if (!node) return;
  const std::string file = "particles/" + entries[1] + ".plist";
  const Vec2 offset(offsetValue(entries[2]), offsetValue(entries[3]));
  // Relative to the decoration's own order, so the burst keeps its place next to it wherever the
  // node is layered.
  const int burstZOrder = node->getLocalZOrder() + ZOrder::RestaurantDecorations::kNewDecorationBurstOffset;
  if (!GameUtils::playParticle(node, file.c_str(), offset, burstZOrder, true)) {
    logDecoration("the new decoration's burst %s cannot play", file);
  }
}

void RestaurantDecorations::onGiftFly(engine::Node* icon) {
  const int level = HeartLevel::level();
  const UpgradeTemplate* row =
      ConfigDataTemplate<UpgradeTemplate>::Find(VoUtils::createFileName("level", level, 2, ""));
  if (!row) {
    engine::log("P051: no gift row for level %d; nothing is placed", level);
    return;
  }
  // Written before the flight starts, so the placement does not depend on the gift ever landing.
  engine::UserDefault::getInstance()->setIntegerForKey(row->placementKey.c_str(), level);
  const GiftLists lists = listsOf(*row, true);
  // Taken out of the row by value, since the arrival runs about a second after this method has
  // returned.
  const std::string giftKind = row->giftKind;
  const Vec2 offset(row->giftOffsetX, row->giftOffsetY);
  const int floor = row->floor;

  // The arrival: every spot of the row takes its new look, then the gift bursts at the first.
  auto arrive = [this, lists, giftKind] {
    engine::Node* first = nullptr;
    for (size_t i = 0; i < lists.nodes.size(); ++i) {
      engine::Node* node = scene_.findNode(lists.nodes[i].c_str());
      if (!node) continue;
      // The burst belongs to the row's first node. If that one is not found there is no burst,
      // though the other nodes still get their new look.
      if (i == 0) first = node;
      std::string picture, kind;
      if (entryOf(lists, i, picture, kind)) decorateSpot(node, picture, kind);
    }
    if (first) scene_.playParticle(first, giftKind.c_str(), Vec2::ZERO);
  };

  // The gift flies to the first node alone; the row's other nodes change at the same moment
  // without a flight of their own.
  engine::Node* target = scene_.findNode(lists.nodes[0].c_str());
  auto* exchange = scene_.findAs<VoLayer>("topExchangeLayer");
  VoBase* flying = icon ? VoBase::convertToVoBase(icon) : nullptr;
  if (!target || !exchange || !flying) {
    // Without a way there the gift lands at once; its place is written all the same.
    engine::log("P051: the gift of level %d cannot fly; it is placed at once", level);
    if (icon) icon->setVisible(false);
    arrive();
    return;
  }

  const GiftFlight flight = GiftFlight::start(&scene_, icon, flying, exchange);
  // The scroll brings the gift's floor into view during the flight. If that floor shows already,
  // autoMoveFloor just settles the layout at its resting place.
  scene_.floors().autoMoveFloor(floor, true, kGiftFlightSeconds);
  // Both the converted position and the row's offset are in the exchange layer's space, the space
  // in which the carrier moves.
  flight.land(exchange->convertToNodeSpace(worldPositionOf(target)) + offset, arrive);
}

// ----- the level gift pop-up -----

void RestaurantDecorations::openGiftLayer(bool cupFirst) {
  if (giftLayer_) {
    giftLayer_->show();
    return;
  }
  giftLayer_ = GiftLayer::create();
  if (!giftLayer_) {
    engine::log("P051: the gift pop-up cannot be built; the gift item stays");
    // The gift item is the way back into the pop-up, so it is put back for another try.
    scene_.showGiftItem();
    return;
  }
  if (cupFirst) giftLayer_->setFirstShowCupLayer(true);
  giftLayer_->setOnIconClick([this](engine::Node* icon) { onGiftChosen(icon); });
  P051* scene = &scene_;
  // Closing without a choice brings the gift item back, so the gift can still be taken later.
  giftLayer_->setCloseCallback([scene] { scene->showGiftItem(); });
  scene_.addChild(giftLayer_, kGiftLayerZOrder);
  giftLayer_->show();
}

void RestaurantDecorations::popGiftLayerByLevelUp() { openGiftLayer(false); }

// Runs from the pop-up's own icon callback, so giftLayer_ is set here.
void RestaurantDecorations::onGiftChosen(engine::Node* icon) {
  onGiftFly(icon);
  if (GiftLayer::isMaxLevel()) {
    // Set ahead of the delayed show, so that the pop-up opens with the cup. The delay of 1.6 s
    // covers the flight of 1 s and the carrier's 0.1 s, leaving half a second with the gift in
    // place.
    giftLayer_->setFirstShowCupLayer(true);
    GiftLayer* gifts = giftLayer_;
    scene_.delayExecute(kCupShowDelay, [gifts] { gifts->show(); });
  } else {
    scene_.showGiftItem();
  }
}
