/*
 * Runs the intro movie scene in a game harness and inspects the request it leaves with the Java
 * bridge under code 90, split at its bars into four fields. The end of playback is simulated by
 * calling the native callback by hand with that same code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/UserDefault.h"
#include "platform/JavaBridge.h"
#include "platform/VoUtils.h"
#include "shell/CGMovie.h"
#include "support/GameHarness.h"

namespace {

using test_support::GameHarness;

// The video request as the platform receives it: file|picture|skip rectangle|second rectangle.
std::string playMovie(GameHarness& game) {
  // Older requests are dropped first, so the one read back can only come from this scene.
  JavaBridge::clearRequests();
  engine::Director::getInstance()->replaceScene(CGMovie::createScene());
  game.step(2);
  const JavaBridge::Request* request = JavaBridge::lastRequest(90);
  return request ? request->data : "";
}

std::vector<std::string> fields(const std::string& text) {
  // Starting with one empty string keeps empty fields: "a||b" gives "a", "" and "b", one field
  // more than there are bars.
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '|') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

TEST(IntroMovie, TheSkipButtonIsOfferedFromTheSecondRunOn) {
  struct Case {
    bool firstRun;
    bool skip;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.firstRun);
    GameHarness game;
    engine::UserDefault::getInstance()->setBoolForKey("isFirstRunAfterInstall", c.firstRun);
    const std::vector<std::string> request = fields(playMovie(game));
    ASSERT_EQ(request.size(), 4u);
    EXPECT_EQ(!request[1].empty(), c.skip) << request[1];
    // The last field is the zero rectangle the movie always passes second.
    EXPECT_EQ(request[2] != request[3], c.skip) << request[2];
  }
}

TEST(IntroMovie, ItsEndGoesToTheSalad) {
  GameHarness game;
  ASSERT_FALSE(playMovie(game).empty());
  ASSERT_NE(JavaBridge::lastRequest(90), nullptr);
  Java_vo_utils_VoUtils_cppcallback(0, "", 90);
  game.step(2);
  EXPECT_EQ(game.lastSceneAsked(), GAME_P001);
}

}  // namespace
