#pragma once

#include <string>

#include "platform/VoBezier.h"
#include "platform/VoClock.h"
#include "platform/VoFiles.h"
#include "platform/VoGeometry.h"
#include "platform/VoScreenCapture.h"
#include "platform/VoServices.h"
#include "platform/VoSound.h"
#include "platform/VoStrings.h"

namespace engine {
class Scene;
}  // namespace engine

// The framework's static helpers and its road to the Android side, called as VoUtils::x. Each
// subject is a class of its own that this one gathers: the clock, strings, files, geometry,
// bezier paths, the screen capture, the sound, and the services over the device features over
// the Java bridge.
class VoUtils : public VoClock,
                public VoStrings,
                public VoFiles,
                public VoGeometry,
                public VoBezier,
                public VoScreenCapture,
                public VoServices,
                public VoSound {
 public:
  // Replaces the running scene; a non-zero duration fades through black for that many seconds.
  static void showScene(engine::Scene* scene, float duration);
  // Replaces the running scene with a ready-made transition scene.
  static void showScene(engine::Scene* transition);
};
