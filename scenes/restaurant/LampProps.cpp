/*
 * Shows each lamp and its far twin in the same state and keeps the pairs by floor. add() registers
 * a pair and picks its first look, from the broken floor or the saved switch. Later calls start
 * from the near lamp and find the twin through the map, so a lamp that was not added is handled
 * without one. The save data, not the running animation, decides what a tap does.
 */
#include "scenes/restaurant/LampProps.h"

#include <string>

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "gameplay/Interaction.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

constexpr const char* kLightOffSound = "P051:022";
constexpr const char* kLightOnSound = "P051:021";
constexpr const char* kLightBrokenSound = "P051:023";

void logLamp(const char* format, const std::string& what) {
  engine::logPrint(engine::LogPriority::WARN, "SkeletonHelper", format, what.c_str());
}

std::string orNone(const char* text) { return text ? text : "(none)"; }

// Tracks 1 and 2 loop side by side. Everything is stopped first because the broken look runs on
// other tracks and would otherwise keep playing over them. Null is accepted, since a far twin may
// be missing.
void playLightState(VoSkeletonAnimation* light, bool on) {
  if (!light) return;
  light->stopAllAnimation();
  light->playAnimation(on ? "aniOn" : "aniOff", true, 1);
  light->playAnimation(on ? "aniBadOn" : "aniBadOff", true, 2);
}

// Any floor other than 2 reads the switch of floor 3; setLightSwitch() splits the same way, so the
// two stay matched.
bool lightSwitch(int floor) {
  GameSaveData* save = GameSaveData::getInstance();
  return floor == 2 ? save->getIsLightOnF2() : save->getIsLightOnF3();
}

void setLightSwitch(int floor, bool on) {
  GameSaveData* save = GameSaveData::getInstance();
  if (floor == 2) {
    save->setIsLightOnF2(on);
  } else {
    save->setIsLightOnF3(on);
  }
}

bool isBrokenFloor(int floor) { return floor == GameSaveData::getInstance()->getP020ShowIdx(); }

}  // namespace

void LampProps::add(VoSkeletonAnimation* light, engine::Node* placeholder, engine::Node* farPlaceholder, int floor,
                    VoSprite* icon, const char* file) {
  light->setTag(0);
  // The lamp carries its floor as a float tag, which tap() casts back to choose the switch.
  light->setUserTag(static_cast<float>(floor));
  light->setScaleX(placeholder->getScaleX());
  light->setScaleY(placeholder->getScaleY());

  VoSkeletonAnimation* far = nullptr;
  if (!farPlaceholder || !farPlaceholder->getParent()) {
    logLamp("the lamp %s has no far placeholder; it stands without its far twin", orNone(file));
  } else if ((far = VoSkeletonAnimation::createWithFile(file, 1.f))) {
    far->setPosition(farPlaceholder->getPosition());
    far->setScaleX(farPlaceholder->getScaleX());
    far->setScaleY(farPlaceholder->getScaleY());
    farPlaceholder->getParent()->addChild(far, farPlaceholder->getLocalZOrder() + SkeletonHelper::kFrontZOrder);
  }
  // One pair per floor: adding again for the same floor replaces the entry, while taking the old
  // nodes off the scene is the work of remove().
  lights_[floor] = LightPair{light, far};

  if (isBrokenFloor(floor)) {
    for (VoSkeletonAnimation* each : {light, far}) {
      if (!each) continue;
      each->playAnimation("aniOff", true, 3);
      each->playAnimation("aniBadOff", true, 4);
    }
    if (icon) icon->setVisible(true);
  } else {
    // A lamp rebuilt after it was switched off shows off, so its next tap switches it on.
    const bool on = lightSwitch(floor);
    playLightState(light, on);
    playLightState(far, on);
  }
}

VoSkeletonAnimation* LampProps::farTwin(VoSkeletonAnimation* light) const {
  if (!light) return nullptr;
  for (const auto& [floor, pair] : lights_) {
    if (pair.near.get() == light) return pair.far.get();
  }
  return nullptr;
}

void LampProps::remove(VoSkeletonAnimation* light) {
  if (!light) return;
  for (auto it = lights_.begin(); it != lights_.end(); ++it) {
    if (it->second.near.get() != light) continue;
    // The copy keeps both nodes referenced after erase() drops the map's references and
    // invalidates the iterator.
    const LightPair pair = it->second;
    lights_.erase(it);
    if (pair.far) pair.far->removeFromParentAndCleanup(true);
    pair.near->removeFromParentAndCleanup(true);
    return;
  }
  light->removeFromParentAndCleanup(true);
}

void LampProps::breakLamp(VoSkeletonAnimation* light, VoSprite* icon) {
  if (!light) {
    logLamp("a lamp breaks that was not built%s", "");
    return;
  }
  light->stopAllAnimation();
  light->playAnimation("aniBroken", false, 5);
  light->setUserRef(icon);
  Common::sound.play(kLightBrokenSound);
  light->setCompleteListener([light](int track, int) {
    // Only the end of track 5 is answered, so the end of "aniOff" on track 6 starts nothing new.
    if (track == 5) light->playAnimation("aniOff", false, 6);
  });
  // The delayed call holds its own reference, so the icon still exists when the lock time is over,
  // even if its owner has let go of it.
  engine::RefPtr<VoSprite> held(icon);
  light->runActionDelay(SkeletonHelper::kLightLockSeconds, [held] {
    // The icon pops in as every problem's icon does.
    if (held) Interaction::show(held.get(), 0, 0.f, 1.f, 0.3f, nullptr, nullptr);
  });
  // The twin skips the breaking animation and goes straight to its off look.
  if (VoSkeletonAnimation* far = farTwin(light)) {
    far->stopAllAnimation();
    far->playAnimation("aniOff", true, 1);
    far->playAnimation("aniBadOff", true, 2);
  }
}

void LampProps::mend(VoSkeletonAnimation* light, VoSprite* icon) {
  // With a null lamp farTwin() gives null too, so the loop does nothing and only the icon is
  // hidden.
  for (VoSkeletonAnimation* each : {light, farTwin(light)}) {
    if (!each) continue;
    each->stopAllAnimation();
    each->playAnimation("aniOn", true, 1);
    each->playAnimation("aniBadOn", true, 2);
  }
  if (icon) icon->setVisible(false);
}

bool LampProps::tap(VoSkeletonAnimation* light) {
  const int floor = static_cast<int>(light->getUserTag());
  if (isBrokenFloor(floor)) return true;
  // The new state is the opposite of the saved one: with the switch saved as on, the off sound
  // plays, both figures go dark and off is saved.
  const bool on = lightSwitch(floor);
  Common::sound.play(on ? kLightOffSound : kLightOnSound);
  playLightState(light, !on);
  playLightState(farTwin(light), !on);
  setLightSwitch(floor, !on);
  return false;
}
