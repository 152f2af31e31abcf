/*
 * Keeps named animations in a singleton created on first use, whose map holds a reference to each;
 * after destroyInstance the next getInstance starts with an empty cache.
 */
#include "engine/nodes/AnimationCache.h"

#include "engine/nodes/Animation.h"

namespace engine {

namespace {
AnimationCache* g_instance = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
  if (!g_instance) g_instance = new AnimationCache();
  return g_instance;
}

void AnimationCache::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

AnimationCache::~AnimationCache() = default;

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  if (!animation) return;
  animations_[name] = animation;
}

// The pointer is borrowed: retain it to keep it past a replacement or destroyInstance.
Animation* AnimationCache::getAnimation(const std::string& name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : it->second;
}

}  // namespace engine
