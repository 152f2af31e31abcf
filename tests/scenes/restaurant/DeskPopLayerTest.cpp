/*
 * Opens the desk cloth picker with simulated taps, drags and keys and checks what it reports,
 * which sounds are asked for and when it hides. The fixture adds one picker to the running scene
 * and plays the restaurant's part in the selection callback, keeping the present cloth of each
 * floor in clothOf. A test opens the picker with open(), acts on it and waits in waitClosed()
 * until it is invisible. Closing only hides the picker, so the same object and its flags carry
 * over to the next opening within a test.
 */
#include "scenes/restaurant/DeskPopLayer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "MissingDocument.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using restaurant_test::OnMissingDocument;
using engine::Vec2;
using test_support::GameHarness;
using test_support::LogCapture;

constexpr const char* kChangeSound = "P051:cloth_change";

// The picker as the restaurant uses it: a change of cloth silences the picker's own close and
// plays the scene's change sound instead.
class DeskPopLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picker = DeskPopLayer::create();
    ASSERT_NE(picker, nullptr);
    // A tap on the cloth already present is recorded in chosen too, but the early return leaves
    // soundEnabled alone and the picker's close sound is heard. Floor 3 starts with cloth 1, so
    // choosing 5 there switches that sound off, asks for the change sound and stores 5.
    picker->setSelectedDeskCallBack([this](int cloth) {
      chosen.push_back(cloth);
      int& present = clothOf[picker->getFloor()];
      if (cloth == present) return;
      picker->soundEnabled = false;
      Common::sound.play(kChangeSound);
      present = cloth;
    });
    game.runningScene()->addChild(picker, 99999);
  }
  void open(int floor) {
    // Sounds asked for before are forgotten, so checks after open() see only what this opening and
    // the later steps caused.
    game.clearAsked();
    picker->showDeskPopLayer(floor);
    ASSERT_TRUE(game.stepUntil([this] { return picker->isShown(); }, 2.f));
  }
  bool waitClosed() {
    return game.stepUntil([this] { return !picker->isVisible(); }, 2.f);
  }
  Vec2 clothPoint(int cloth) const {
    // The number is padded to two digits: cloth 4 gives icon04Layer, the node the drag test reads
    // by name.
    return GameHarness::worldPoint(picker->getLayout()->getSubNode(VoUtils::createFileName("icon", cloth, 2, "Layer").c_str()));
  }
  int soundCount(const char* key) const {
    int n = 0;
    // Counts repeats, which wasSoundAsked() cannot tell apart from a single request.
    for (const auto& sound : game.soundsAsked()) n += sound.key == key ? 1 : 0;
    return n;
  }

  GameHarness game;
  DeskPopLayer* picker = nullptr;
  std::vector<int> chosen;
  // Floor 2 shows cloth 2 and floor 3 cloth 1, so a tap on cloth 2 upstairs on floor 2 changes
  // nothing while cloth 5 on floor 3 is a change.
  std::map<int, int> clothOf{{2, 2}, {3, 1}};
};

TEST_F(DeskPopLayerTest, ThePickerStaysHiddenUntilOpenedAndIsModalWithoutDimming) {
  EXPECT_FALSE(picker->isVisible());
  open(2);
  EXPECT_EQ(picker->getFloor(), 2);
  EXPECT_TRUE(game.wasSoundAsked("Common:popup"));
  EXPECT_FALSE(picker->getMaskLayer()->isVisible());
  // Looked at again after a second, so a mask that turned visible late would fail as well.
  game.stepSeconds(1.f);
  EXPECT_FALSE(picker->getMaskLayer()->isVisible());
  // A tap beside the board chooses nothing and leaves it open.
  game.tapAt(Vec2(20.f, 20.f));
  game.step(2);
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(picker->isShown());
  // A second opening while shown does nothing.
  game.clearAsked();
  picker->showDeskPopLayer(2);
  game.step();
  EXPECT_FALSE(game.wasSoundAsked("Common:popup"));
  EXPECT_TRUE(picker->isShown());
}

TEST_F(DeskPopLayerTest, TheSameClothClosesWithTheCloseSoundAnotherClosesSilentlyAndTheNextOpeningPopsAgain) {
  open(2);
  game.tapAt(clothPoint(2));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(clothOf[2], 2);
  EXPECT_TRUE(game.wasSoundAsked("Common:close"));
  EXPECT_FALSE(game.wasSoundAsked(kChangeSound));

  open(3);
  game.tapAt(clothPoint(5));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(chosen, (std::vector<int>{2, 5}));
  EXPECT_EQ(clothOf[3], 5);
  EXPECT_EQ(clothOf[2], 2);
  EXPECT_TRUE(game.wasSoundAsked(kChangeSound));
  EXPECT_FALSE(game.wasSoundAsked("Common:close"));

  open(3);
  EXPECT_EQ(soundCount("Common:popup"), 1);
  // The callback cleared this flag at the last choice and the test never sets it back, so the
  // picker itself has to restore it by the time it is shown again.
  EXPECT_TRUE(picker->soundEnabled);
}

TEST_F(DeskPopLayerTest, AFingerThatMovesTenPointsChoosesNothingAndNinePointsStillChoose) {
  struct Case {
    float drift;
    bool chooses;
  };
  for (const Case& c : {Case{9.f, true}, Case{10.f, false}}) {
    SCOPED_TRACE(c.drift);
    // Both cases share one picker and one list, so the choice of the 9 point case must not count
    // for the 10 point case.
    chosen.clear();
    open(2);
    const Vec2 from = clothPoint(4);
    game.touchBegin(0, from);
    game.step();
    for (int f = 1; f <= 6; ++f) {
      // The finger drifts evenly over six frames, 1.5 points a frame for a drift of 9, and is
      // released at the point of the last move.
      game.touchMove(0, from + Vec2(c.drift * static_cast<float>(f) / 6.f, 0.f));
      game.step();
    }
    game.touchEnd(0, from + Vec2(c.drift, 0.f));
    game.step(3);
    EXPECT_EQ(chosen.size(), c.chooses ? 1u : 0u);
    if (c.chooses) {
      ASSERT_TRUE(waitClosed());
    } else {
      game.stepSeconds(0.5f);
      EXPECT_TRUE(picker->isShown()) << "the picker stays open";
      EXPECT_FLOAT_EQ(picker->getLayout()->getSubNode("icon04Layer")->getScale(), 1.f) << "the cloth springs back";
      // Without a choice nothing closes the picker, so it is closed by code here.
      picker->hideDeskPopLayer();
      ASSERT_TRUE(waitClosed());
    }
  }
}

TEST_F(DeskPopLayerTest, TheCloseButtonAndTheBackKeyCloseWithoutChoosing) {
  open(2);
  ASSERT_TRUE(game.tapNode("close"));
  ASSERT_TRUE(waitClosed());
  open(3);
  game.pressBack();
  ASSERT_TRUE(waitClosed());
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(picker->getParent(), game.runningScene()) << "hidden, not removed";
}

TEST_F(DeskPopLayerTest, AMissingDocumentIsReported) {
  LogCapture log;
  EXPECT_EQ(OnMissingDocument<DeskPopLayer>::create(), nullptr);
  EXPECT_GE(log.count("no_such_document.json"), 1);
}

}  // namespace
