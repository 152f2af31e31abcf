/*
 * Gives the layer JSON tests a path helper for document fixtures and a concrete layer whose
 * animation calls do nothing, which leaves the behaviour inherited from VoLayerJson to be tested
 * alone.
 */
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/base/Ref.h"
#include "engine/platform/Log.h"
#include "support/LogCapture.h"

namespace layer_json_test {

inline std::string fixture(const std::string& name) {
  return std::string(POMEL_FIXTURES_DIR) + "/document/" + name;
}

// The smallest document layer: no format, no animations, so the shared parts can be checked alone.
class PlainLayerJson : public VoLayerJson {
 public:
  static PlainLayerJson* create() { return engine::createAutoreleased<PlainLayerJson>(); }
  // The callback is dropped without being called, so a test that waits for an animation to end
  // gets no signal from this layer.
  VoActionTimeline* playAllAnimation(bool, bool, engine::Node*, const VoActionTimelineCallback&) override {
    return nullptr;
  }
  VoActionTimeline* playAnimation(const char*, bool, bool, engine::Node*,
                                  const VoActionTimelineCallback&) override {
    return nullptr;
  }
  void stopAllAnimation() override {}
  float getAnimationDuration(const char*) override { return 0.f; }
};

using test_support::LogCapture;

}  // namespace layer_json_test
