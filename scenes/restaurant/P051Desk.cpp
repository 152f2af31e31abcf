// The two dining floors' table cloths and the pop-up of new clothes and kitchen tools.

#include "scenes/restaurant/P051.h"

void P051::initDesk() {}

void P051::updateDesk(bool, int) {}

bool P051::onDeskTouchAble(engine::Node*, VoTouchEvent*) { return false; }

bool P051::onDeskWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

void P051::onDeskTouchEnded(engine::Node*, VoTouchEvent*) {}

void P051::onDeskClicked() {}

void P051::addUpgradeLayer() {}
