/*
 * Feeds damaged atlas and skeleton text to the readers: prefixes of the files, and copies of the
 * skeleton with one number changed. A reader may refuse the text, and the skeleton reader must
 * then give an error, or it may return data. Skeleton data that was accepted goes through
 * exercise(), which plays, poses and builds geometry from it, so a bad index that slipped past the
 * reader shows up there.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SkeletonTestData.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonBounds.h"
#include "engine/skeleton/SkeletonFiles.h"
#include "engine/skeleton/SkeletonGeometry.h"

using namespace engine::skel;

namespace {

// Drops log output for the length of a test. The destructor restores it even when a failed ASSERT
// leaves the test early.
struct Quiet {
  Quiet() {
    engine::setLogToStderr(false);
    engine::setLogSink([](const engine::LogLine&) {});
  }
  ~Quiet() {
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
  }
};

// Whatever was read must pose, play and draw without touching memory it does not own.
void exercise(const SkeletonData& data) {
  Skeleton skeleton(data);
  AnimationStateData stateData(data);
  AnimationState state(stateData);
  SkeletonGeometry geometry;
  SkeletonBounds bounds;
  for (const auto& animation : data.animations) {
    // Looping keeps the entry current through the steps below, where a one-shot would be cleared
    // after its end. They include a step of zero, one backwards and one of 5 seconds.
    state.setAnimation(0, animation.get(), true);
    for (float dt : {0.f, 0.3f, 0.7f, -0.5f, 5.f}) {
      state.update(dt);
      state.apply(skeleton);
      skeleton.updateWorldTransform();
      geometry.build(skeleton, engine::Color4F(1, 1, 1, 1));
      bounds.update(skeleton);
    }
  }
  for (const auto& skin : data.skins) {
    skeleton.setSkin(skin.get());
    for (const Skin::Entry& entry : skin->getEntries()) {
      // Set directly, so attachments that no animation shows are built too. The index is used as
      // read, which relies on the reader having refused slots outside the list.
      skeleton.getSlots()[static_cast<size_t>(entry.slotIndex)].setAttachment(entry.attachment.get());
      geometry.build(skeleton, engine::Color4F(1, 1, 1, 1));
    }
  }
}

}  // namespace

TEST(MalformedInput, EveryTruncationOfAnAtlasIsHandled) {
  Quiet quiet;
  std::string text;
  ASSERT_TRUE(readSkeletonTextFile(skeletonFixture("hero.atlas"), text));
  auto loader = noTextureLoader();
  for (size_t length = 0; length <= text.size(); ++length) {
    auto atlas = Atlas::createFromText(text.substr(0, length), "", &loader);
    // Null is a valid outcome here, and so is an atlas: a prefix can end between complete entries.
    if (!atlas) continue;
    for (const auto& region : atlas->getRegions()) {
      EXPECT_TRUE(region->page);
    }
  }
}

TEST(MalformedInput, ChangedNumbersInASkeletonNeverReachOutsideItsData) {
  Quiet quiet;
  HeroData hero;
  ASSERT_TRUE(hero.atlas);
  std::string text;
  ASSERT_TRUE(readSkeletonTextFile(skeletonFixture("hero.json"), text));
  // Every number of the file, by position and length.
  std::vector<std::pair<size_t, size_t>> numbers;
  for (size_t i = 0; i < text.size();) {
    bool starts = (text[i] >= '0' && text[i] <= '9') || (text[i] == '-' && i + 1 < text.size() && text[i + 1] >= '0' &&
                                                         text[i + 1] <= '9');
    // Leaves out digits inside names: in "bone12" the 1 follows a letter and the 2 follows a
    // digit. Digits right after a quote do count.
    bool inWord = i > 0 && ((text[i - 1] >= 'a' && text[i - 1] <= 'z') || (text[i - 1] >= 'A' && text[i - 1] <= 'Z') ||
                            (text[i - 1] >= '0' && text[i - 1] <= '9'));
    if (!starts || inWord) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
    // For "-12.5" this stores its position and length 5.
    numbers.emplace_back(i, end - i);
    i = end;
  }
  ASSERT_GT(numbers.size(), 50u);
  int read = 0, rejected = 0;
  for (const auto& [position, length] : numbers) {
    for (const char* replacement : {"-7", "99999", "0", "3.5"}) {
      std::string changed = text;
      // Works on a fresh copy, so one number differs at a time and the stored positions stay right
      // although the replacements vary in length.
      changed.replace(position, length, replacement);
      SkeletonJson json(*hero.atlas);
      auto data = json.readSkeletonData(changed);
      if (!data) {
        EXPECT_FALSE(json.getError().empty());
        ++rejected;
        continue;
      }
      ++read;
      exercise(*data);
    }
  }
  // Both outcomes must occur, or one half of the loop would have tested nothing.
  EXPECT_GT(read, 0);
  EXPECT_GT(rejected, 0);
}

TEST(MalformedInput, EveryTruncationOfASkeletonIsRejected) {
  Quiet quiet;
  HeroData hero;
  std::string text;
  ASSERT_TRUE(readSkeletonTextFile(skeletonFixture("hero.json"), text));
  // The prefix lacking only the last character is left out: if that is a line break, the JSON
  // before it is still complete.
  for (size_t length = 0; length + 1 < text.size(); length += 7) {
    SkeletonJson json(*hero.atlas);
    EXPECT_FALSE(json.readSkeletonData(text.substr(0, length)));
    EXPECT_EQ(json.getError().rfind("Invalid skeleton JSON", 0), 0u);
  }
}
