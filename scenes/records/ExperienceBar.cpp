/*
 * Swaps a layout picture for a progress timer drawing the same texture, with the picture's anchor,
 * position and z-order.
 */
#include "scenes/records/ExperienceBar.h"

#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "framework/VoSprite.h"

engine::ProgressTimer* ExperienceBar::replace(VoSprite* picture) {
  if (!picture || !picture->getParent()) return nullptr;
  engine::Sprite* image = engine::Sprite::createWithTexture(picture->getTexture());
  engine::ProgressTimer* bar = image ? engine::ProgressTimer::create(image) : nullptr;
  if (!bar) return nullptr;
  bar->setType(engine::ProgressTimer::Type::BAR);
  bar->setMidpoint(engine::Vec2(0.f, 0.f));
  // Changing only along x keeps the bar at full height while it grows.
  bar->setBarChangeRate(engine::Vec2(1.f, 0.f));
  bar->setAnchorPoint(picture->getAnchorPoint());
  bar->setPosition(picture->getPosition());
  bar->setPercentage(0.f);
  // The parent is reached through the picture, so the bar has to be added before the picture is
  // removed.
  picture->getParent()->addChild(bar, picture->getLocalZOrder());
  picture->removeFromParent();
  return bar;
}
