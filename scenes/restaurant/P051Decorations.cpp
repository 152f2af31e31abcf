// The decorations that earlier gifts placed, the flight of a new gift to its place and the
// decoration another scene placed.

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/P051.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/UpgradeTemplate.h"

void P051::initSceneDynamicItems() {}

void P051::addDynamicAnimations(engine::Node*, const std::string&, const std::string&) {}

void P051::addNewDecoItem() {}

void P051::onGiftFly(engine::Node* icon) {
  const int level = engine::UserDefault::getInstance()->getIntegerForKey("heartLevel", 0);
  const UpgradeTemplate* row =
      ConfigDataTemplate<UpgradeTemplate>::Find(VoUtils::createFileName("level", level, 2, ""));
  if (!row) {
    engine::log("P051: no gift row for level %d; nothing is placed", level);
    return;
  }
  engine::UserDefault::getInstance()->setIntegerForKey(row->placementKey.c_str(), level);
  if (icon) icon->setVisible(false);
}
