#include "scenes/dishes/OilBottle.h"

#include <string>

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "shell/GameSaveData.h"

VoSkeletonAnimation* OilBottle::takePlaceOf(engine::Node* placeholder, const char* scene) {
  if (!placeholder || !placeholder->getParent()) return nullptr;
  const std::string file = GameSaveData::getInstance()->getEquipedOilBottle();
  VoSkeletonAnimation* bottle = VoSkeletonAnimation::createWithFile(file, 1.f);
  if (!bottle) {
    engine::log("%s: the oil bottle \"%s\" cannot be loaded; the placeholder stays", scene, file.c_str());
    return nullptr;
  }
  bottle->setScale(placeholder->getScaleX(), placeholder->getScaleY());
  bottle->setPosition(placeholder->getPosition());
  bottle->setName(placeholder->getName());
  placeholder->getParent()->addChild(bottle);
  placeholder->removeFromParent();
  return bottle;
}
