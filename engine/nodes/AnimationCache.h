#pragma once

#include <string>
#include <unordered_map>
#include "engine/base/RefPtr.h"

namespace engine {

class Animation;

// The process-wide frame animations by name. Main thread only.
class AnimationCache {
 public:
  static AnimationCache* getInstance();
  static void destroyInstance();

  // Stores the animation under the name (retained), replacing an older one.
  void addAnimation(Animation* animation, const std::string& name);
  // The animation of that name, or null.
  Animation* getAnimation(const std::string& name) const;

 private:
  AnimationCache() = default;
  ~AnimationCache();
  std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
