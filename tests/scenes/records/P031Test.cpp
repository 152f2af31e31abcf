#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/platform/Random.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "scenes/records/P031.h"
#include "scenes/restaurant/Chef.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PopDialog.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "tables/MessageTemplate.h"
#include "RecordsTestSupport.h"

using test_support::GameHarness;
using test_support::LogCapture;
using test_support::ScopedSceneRegistration;

namespace {

std::string message(const std::string& key) {
  const MessageTemplate* row = ConfigDataTemplate<MessageTemplate>::Find(key);
  return row ? row->text : std::string();
}

std::string withNumber(const std::string& text, int number) {
  std::string out = text;
  const size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
  return out;
}

// The staff room that notes what is on screen while its picture is taken.
class P031Watched : public P031 {
 public:
  static inline std::vector<std::string> shownDuringPhoto;
  static engine::Node* create(void*) {
    auto* scene = new P031Watched();
    scene->autorelease();
    return scene->init() ? scene : nullptr;
  }
  static void preload() {}
  void onSnapshotAfter() override {
    shownDuringPhoto.clear();
    auto note = [](const char* name, engine::Node* node) {
      if (node && node->isVisible()) shownDuringPhoto.push_back(name);
    };
    note("uiLayer", sceneJson->getSubNode("uiLayer"));
    note("backNpc", getBackNpc());
    note("backButton", backButton);
    note("back_shadow", sceneJson->getSubNode("back_shadow"));
    note("boardLayer", sceneJson->getSubNode("boardLayer"));
    note("detailLayer", sceneJson->getSubNode("detailLayer"));
    note("frontNpc", getFrontNpc());
    P031::onSnapshotAfter();
  }
};

class P031Test : public records_test::RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    game = std::make_unique<GameHarness>();
  }
  void TearDown() override {
    engine::Random::scriptRand({});
    game.reset();
    RecordsTest::TearDown();
  }

  P031* room() const { return game->sceneAs<P031>(); }
  engine::Node* named(const char* name) const {
    return room() && room()->sceneJson ? room()->sceneJson->getSubNode(name) : nullptr;
  }
  bool shown(const char* name) const {
    engine::Node* node = named(name);
    return node && node->isVisible();
  }
  P031* enter() {
    auto* scene = dynamic_cast<P031*>(game->enterScene(GAME_P031));
    if (scene) game->step();
    return scene;
  }
  int soundCount(const std::string& key) const {
    int n = 0;
    for (const auto& sound : game->soundsAsked()) n += sound.key == key;
    return n;
  }
  engine::Vec2 figurePoint(Chef* chef) const { return GameHarness::worldPoint(chef->getSkeleton()); }

  // Opens a board by its menu button and waits until it stands and its list has glided.
  void openBoard(const char* button) {
    ASSERT_TRUE(game->tapNode(button));
    game->stepSeconds(1.2f);
  }
  VoLayer* item(VoScrollLayer* list, int number) const {
    return dynamic_cast<VoLayer*>(list->getChildByName(number < 10 ? "item0" + std::to_string(number)
                                                                   : "item" + std::to_string(number)));
  }
  // Scrolls the list so that the item stands in the middle of the touch area.
  void bringIntoView(VoScrollLayer* list, VoLayer* entry) {
    engine::Node* area = named("scrollTouchArea");
    const float want = GameHarness::worldPoint(area).y;
    const float now = GameHarness::worldPoint(entry).y;
    list->stopAllActions();
    list->setPositionY(list->getPositionY() + (want - now));
    game->step();
  }

  std::unique_ptr<GameHarness> game;
};

TEST_F(P031Test, TheRoomStandsTheStoredChefInFrontAndHandsItToTheRestaurant) {
  for (int stored : {1, 2, 7}) {
    SCOPED_TRACE(stored);
    seedChef(stored, 3, 0);
    P031* scene = enter();
    ASSERT_NE(scene, nullptr);
    const int boy = stored == 1 ? Model::kBoyChef : Model::kGirlChef;
    EXPECT_EQ(scene->getFrontNpc()->getModelNO(), boy);
    EXPECT_TRUE(scene->getFrontNpc()->getIsFront());
    EXPECT_FALSE(scene->getBackNpc()->getIsFront());
    EXPECT_EQ(GameSaveData::getInstance()->getPreNpcSelectedIdx(), stored == 1 ? 1 : 2);
    EXPECT_EQ(scene->getFrontNpc()->getParent(), named("frontLayer"));
    EXPECT_EQ(scene->getBackNpc()->getParent(), named("backLayer"));
    EXPECT_EQ(scene->getBoardType(), P031::kNoBoard);
    EXPECT_TRUE(shown("cloth_btn"));
    EXPECT_FALSE(shown("cloth_highlight_btn"));
  }
}

}  // namespace
