/*
 * Checks how a chef is dressed, saved, animated and voiced. The tests change clothes or start
 * animations on a real chef, then read the result back from its skeleton's slots and tracks, the
 * save data and the sounds asked for. Random choices are scripted as shares of the draw range
 * before the call that makes them. The save outlives a single chef, so a test that creates several
 * must put the default outfit back in between.
 */
#include "scenes/restaurant/Chef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RestaurantSupport.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "support/LogCapture.h"

namespace {

using restaurant_test::RestaurantTest;
using restaurant_test::StartRecorder;

// rand() giving that share of 2^31, as the chef's draws read it.
int drawOf(double share) { return static_cast<int>(share * 2147483648.0); }

class ChefTest : public RestaurantTest {
 protected:
  Chef* addChef(int modelNO) {
    Chef* chef = Chef::create(modelNO);
    // An ASSERT cannot be used in a function that returns a value, so this records the failure and
    // null goes back to the caller, which asserts on it.
    EXPECT_NE(chef, nullptr);
    if (!chef) return nullptr;
    chef->setPosition(400.f, 300.f);
    owner->addChild(chef);
    return chef;
  }

  // The bracketed texts tell a slot that does not exist from one that shows nothing, and a failed
  // comparison prints them.
  static std::string shown(Chef* chef, const std::string& slot) {
    const engine::skel::Slot* s = chef->getSkeleton()->findSlot(slot);
    if (!s) return "(no slot " + slot + ")";
    return s->getAttachment() ? s->getAttachment()->getName() : "(none)";
  }

  // An empty string means that nothing plays on track 0, which is how the tests see that no
  // dressing animation started.
  static std::string track0(Chef* chef) { return chef->getSkeleton()->getPlayingAnimationName(0); }

  // Every slot of the part shows the outfit's picture, or its bare one where the outfit has none.
  static void expectWorn(Chef* chef, int part, const std::string& outfit,
                         const std::vector<std::string>& bareSlots = {}) {
    for (const Chef::SlotDress& dress : Chef::slotDresses(part, outfit)) {
      // With armL2C listed as bare, for example, that slot must show its bare picture while the
      // part's unlisted slots show the outfit's.
      const bool bare = std::find(bareSlots.begin(), bareSlots.end(), dress.slot) != bareSlots.end();
      EXPECT_EQ(shown(chef, dress.slot), bare ? dress.bare : dress.outfit) << outfit << " on " << dress.slot;
    }
  }
};

TEST_F(ChefTest, AFreshChefWearsTheDefaultOutfitSavesItAndDoesNotDress) {
  Chef* girl = addChef(Model::kGirlChef);
  ASSERT_NE(girl, nullptr);
  StartRecorder starts(girl->getSkeleton());
  // Creating the chef is enough to write the three keys. The fallback of -1 tells a missing key
  // from a saved item.
  EXPECT_EQ(game.savedInt("girlHat", -1), 1);
  EXPECT_EQ(game.savedInt("girlCloth", -1), 2);
  EXPECT_EQ(game.savedInt("girlShoes", -1), 3);
  EXPECT_FALSE(game.hasSavedKey("boyCloth"));
  EXPECT_TRUE(girl->isDressed(2));
  EXPECT_FALSE(girl->isDressed(4));
  EXPECT_EQ(track0(girl), "");
  for (int part : {Chef::kHat, Chef::kCloth, Chef::kShoes}) expectWorn(girl, part, "cloth01");
  // The slot counts are pinned because expectWorn loops over this list and would pass without
  // checking anything if it were empty.
  EXPECT_EQ(Chef::slotDresses(Chef::kHat, "cloth01").size(), 1u);
  EXPECT_EQ(Chef::slotDresses(Chef::kCloth, "cloth01").size(), 15u);
  EXPECT_EQ(Chef::slotDresses(Chef::kShoes, "cloth01").size(), 4u);
}

TEST_F(ChefTest, EachChangeSavesItsItemUnderTheChefsKeyAndDressesOnlyOffTheDefault) {
  // The index is what the change call is given and saved is what must be stored. They differ where
  // 1 stands for the default: cloth 1 is stored as 2 and shoes 1 as 3.
  struct Row {
    int modelNO;
    int part;
    int index;
    const char* key;
    int saved;
    const char* outfit;
    // Tells whether a dressing animation must start. Hat 2 shows cloth01 and still expects one,
    // because the hat's own default is 1.
    bool dresses;
  };
  // Rows 1..3 are the default outfit; 1 stands for the default of every part.
  const Row rows[] = {
      {9, Chef::kHat, 1, "boyHat", 1, "cloth01", false},
      {9, Chef::kCloth, 1, "boyCloth", 2, "cloth01", false},
      {9, Chef::kCloth, 2, "boyCloth", 2, "cloth01", false},
      {9, Chef::kShoes, 1, "boyShoes", 3, "cloth01", false},
      {9, Chef::kShoes, 3, "boyShoes", 3, "cloth01", false},
      {9, Chef::kCloth, 14, "boyCloth", 14, "clothboy01", true},
      {8, Chef::kHat, 4, "girlHat", 4, "cloth02", true},
      {8, Chef::kCloth, 5, "girlCloth", 5, "cloth02", true},
      {8, Chef::kShoes, 30, "girlShoes", 30, "clothgirl06", true},
      // A part's change takes the index as it is, whatever part its row dresses.
      {8, Chef::kHat, 2, "girlHat", 2, "cloth01", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.index));
    Chef* chef = addChef(row.modelNO);
    ASSERT_NE(chef, nullptr);
    game.step();
    // A chef created in the default outfit plays nothing, so an animation seen after the change
    // was started by the change.
    ASSERT_EQ(track0(chef), "");
    if (row.part == Chef::kHat) chef->changeHat(row.index);
    if (row.part == Chef::kCloth) chef->changeCloth(row.index);
    if (row.part == Chef::kShoes) chef->changeShoes(row.index);
    EXPECT_EQ(game.savedInt(row.key, -1), row.saved);
    expectWorn(chef, row.part, row.outfit);
    const std::string dressing = track0(chef);
    // Which animation plays is drawn at random here, so only its presence is checked.
    EXPECT_EQ(!dressing.empty(), row.dresses) << dressing;
    chef->removeFromParent();
    // The next chef starts from the default again.
    for (bool isBoy : {true, false}) {
      // Without this the next chef of the same kind would load the last row's item and already be
      // playing a dressing animation when its own row begins.
      for (int part : {Chef::kHat, Chef::kCloth, Chef::kShoes}) GameSaveData::getInstance()->saveCloth(part, 1, isBoy);
    }
  }
}

TEST_F(ChefTest, AnItemWithoutARowChangesNothingAndKeepsTheSave) {
  test_support::LogCapture log;
  Chef* boy = addChef(Model::kBoyChef);
  ASSERT_NE(boy, nullptr);
  // A valid item other than the default goes on first, so that a kept save can be told from one
  // reset to the default.
  boy->changeCloth(5);
  for (int index : {0, 31, -1}) {
    boy->changeCloth(index);
    boy->changeHat(index);
    EXPECT_EQ(game.savedInt("boyCloth", -1), 5) << index;
    EXPECT_EQ(game.savedInt("boyHat", -1), 1) << index;
    expectWorn(boy, Chef::kCloth, "cloth02");
  }
  // Three indexes, each tried on cloth and on hat, make six refusals.
  EXPECT_GE(log.count("has no clothes row"), 6);
}

TEST_F(ChefTest, TheBarePictureGoesOnFirstSoAnOutfitWithoutASlotsPictureLeavesItBare) {
  Chef* girl = addChef(Model::kGirlChef);
  ASSERT_NE(girl, nullptr);
  girl->changeCloth(5);  // cloth02: a picture on every slot
  expectWorn(girl, Chef::kCloth, "cloth02");
  girl->changeCloth(20);  // clothgirl03: short sleeves, no lower sleeves of its own
  // These four slots wore cloth02 a moment ago. They must now be bare, not left with the previous
  // outfit's sleeves.
  expectWorn(girl, Chef::kCloth, "clothgirl03", {"armL2C", "armL2D", "armR2C", "armR2D"});
  EXPECT_EQ(game.savedInt("girlCloth", -1), 20);
}

TEST_F(ChefTest, ASavedOutfitIsWornAtCreationWithItsDressingAnimation) {
  // The save has to be written before the chef is created, since creation reads it. The last
  // argument picks the boy's keys.
  GameSaveData::getInstance()->saveCloth(Chef::kShoes, 12, true);
  // Creation itself draws the dressing animation, so the draw is scripted first. A share of 0.1
  // lies in the first quarter, which is aniCoth01.
  engine::Random::scriptRand({drawOf(0.1)});
  Chef* boy = addChef(Model::kBoyChef);
  ASSERT_NE(boy, nullptr);
  expectWorn(boy, Chef::kShoes, "cloth04");
  expectWorn(boy, Chef::kCloth, "cloth01");
  EXPECT_EQ(track0(boy), "aniCoth01");
  EXPECT_EQ(game.savedInt("boyShoes", -1), 12);
}

TEST_F(ChefTest, TheDressingAnimationIsDrawnByQuarterThenIdlesAndNeverStopsARun) {
  struct Row {
    double r;
    const char* name;
  };
  // Each quarter includes its lower edge: 0.25 becomes the draw 536870912 and already gives
  // aniCoth02, while 0.2499 still gives aniCoth01.
  const Row rows[] = {{0.0, "aniCoth01"},  {0.2499, "aniCoth01"},  {0.25, "aniCoth02"},
                      {0.5, "aniHappy01"}, {0.7499, "aniHappy01"}, {0.75, "aniHappy02"}, {0.9999, "aniHappy02"}};
  Chef* girl = addChef(Model::kGirlChef);
  ASSERT_NE(girl, nullptr);
  for (const Row& row : rows) {
    engine::Random::scriptRand({drawOf(row.r)});
    const float seconds = girl->playAnimationCloth();
    EXPECT_EQ(track0(girl), row.name) << row.r;
    EXPECT_FLOAT_EQ(seconds, girl->getAnimationDuration(row.name));
  }
  // The last row left aniHappy02 playing, so its length is waited out, plus a little to get past
  // the end.
  game.stepSeconds(girl->getAnimationDuration("aniHappy02") + 0.1f);
  EXPECT_EQ(track0(girl), "aniIdle");

  // While running, a change dresses and saves but plays nothing over the run.
  girl->playAnimationRun();
  girl->changeHat(7);
  EXPECT_EQ(track0(girl), "aniRun");
  // Zero seconds tells the caller that no dressing animation was started.
  EXPECT_FLOAT_EQ(girl->playAnimationCloth(), 0.f);
  EXPECT_EQ(track0(girl), "aniRun");
  expectWorn(girl, Chef::kHat, "cloth03");
  EXPECT_EQ(game.savedInt("girlHat", -1), 7);
}

TEST_F(ChefTest, VoiceKeysAndClothesGroupsFollowTheModelNumber) {
  Chef* girl = addChef(Model::kGirlChef);
  Chef* boy = addChef(Model::kBoyChef);
  ASSERT_TRUE(girl && boy);
  // The key list below is compared whole, so sounds asked for earlier must be dropped first.
  game.clearAsked();
  for (Chef* chef : {girl, boy}) {
    chef->sayNameEffect();
    chef->sayHelloEffect();
    chef->sayClothEffect();
    chef->sayInEffect();
    chef->sayHappyEffect();
    chef->sayHiEffect();
  }
  std::vector<std::string> keys;
  for (const test_support::SoundAsked& s : game.soundsAsked()) keys.push_back(s.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Dazer:name", "Dazer:hello", "Dazer:cloth", "Dazer:in", "Dazer:happy",
                                            "Dazer:hi", "Jamie:name", "Jamie:hello", "Jamie:cloth", "Jamie:in",
                                            "Jamie:happy", "Jamie:hi"}));
  struct Row {
    int modelNO;
    const char* clothes;
    const char* voice;
  };
  // Numbers other than 8 and 9 fall back differently in the two lookups: the clothes group becomes
  // the boy's, but the voice becomes the girl's. Both are static, so they answer even for numbers
  // that create refuses.
  for (const Row& row : {Row{8, "girl", "Dazer"}, Row{9, "boy", "Jamie"}, Row{0, "boy", "Dazer"},
                         Row{7, "boy", "Dazer"}, Row{10, "boy", "Dazer"}, Row{-1, "boy", "Dazer"}}) {
    EXPECT_STREQ(Chef::key1String(row.modelNO), row.clothes) << row.modelNO;
    EXPECT_STREQ(Chef::npcSexIdx(row.modelNO), row.voice) << row.modelNO;
  }
}

TEST_F(ChefTest, ANumberThatIsNoChefIsRefusedWithALogLine) {
  test_support::LogCapture log;
  for (int modelNO : {0, 6, 7, 10}) EXPECT_EQ(Chef::create(modelNO), nullptr) << modelNO;
  // One line for each of the four numbers, and no more.
  EXPECT_EQ(log.count("is no chef"), 4);
}

TEST_F(ChefTest, TheFrontIdleDrawsASpecialIdleAtAboutOneCycleInSevenEach) {
  Chef* boy = addChef(Model::kBoyChef);
  ASSERT_NE(boy, nullptr);
  StartRecorder starts(boy->getSkeleton());
  boy->playAniIdleFront();
  EXPECT_EQ(track0(boy), "aniIdle");
  // Shares of 0.15 and below give the first special idle here, 0.3 gives the second, and 0.31 and
  // above give the plain idle.
  const double draws[] = {0.15, 0.3, 0.31, 0.0, 0.9};
  const char* expected[] = {"aniSpecial01", "aniSpecial02", "aniIdle", "aniSpecial01", "aniIdle"};
  std::vector<int> script;
  for (double r : draws) script.push_back(drawOf(r));
  engine::Random::scriptRand(script);
  size_t left = script.size();
  for (const char* name : expected) {
    // Steps until the chef has taken one more scripted draw, so each pass sees the animation that
    // this draw chose. The count left goes from 5 to 4 on the first pass. The limit of 5 seconds
    // leaves time for the running animation to end.
    ASSERT_TRUE(game.stepUntil([&] { return engine::Random::scriptedRandLeft() < left; }, 5.f));
    --left;
    EXPECT_EQ(track0(boy), name) << "draw " << script.size() - left;
  }
  // The back idle loops and leaves the listener for a caller to stop first.
  boy->stopAllAni();
  boy->playAniIdleBack();
  EXPECT_EQ(track0(boy), "aniIdle");
  EXPECT_TRUE(boy->getSkeleton()->isAnimationLoop(0));
}

TEST_F(ChefTest, IdleHelloHappyRunAndTrayPlayTheirAnimationsAndSounds) {
  Chef* boy = addChef(Model::kBoyChef);
  ASSERT_NE(boy, nullptr);
  boy->playAnimationRun(2.f);
  EXPECT_FLOAT_EQ(boy->getSkeleton()->getTimeScale(), 2.f);
  // The speed set by the run stays until it is reset. At 2 the animations would end in half their
  // stated length and the waits below would no longer fit.
  boy->resetTimeScale();
  EXPECT_FLOAT_EQ(boy->getSkeleton()->getTimeScale(), 1.f);
  boy->playAnimationIdle();  // out of a run: its own end first
  EXPECT_EQ(track0(boy), "aniRun_idle");
  game.stepSeconds(boy->getAnimationDuration("aniRun_idle") + 0.1f);
  EXPECT_EQ(track0(boy), "aniIdle");
  // From standing there is no run to end, so the idle starts directly.
  boy->playAnimationIdle();
  EXPECT_EQ(track0(boy), "aniIdle");

  game.clearAsked();
  EXPECT_FLOAT_EQ(boy->playAnimationHello(), boy->getAnimationDuration("aniHello"));
  EXPECT_EQ(track0(boy), "aniHello");
  EXPECT_TRUE(game.wasSoundAsked("Boy:010"));
  // The draw picks animation and sound together, and their numbers run opposite ways: 0 gives
  // aniHappy_01 with Boy:012, 1 gives aniHappy_02 with Boy:011.
  engine::Random::scriptRand({0, 1});
  boy->playAnimationHappy();
  EXPECT_EQ(track0(boy), "aniHappy_01");
  EXPECT_TRUE(game.wasSoundAsked("Boy:012"));
  boy->playAnimationHappy();
  EXPECT_EQ(track0(boy), "aniHappy_02");
  EXPECT_TRUE(game.wasSoundAsked("Boy:011"));
  game.stepSeconds(boy->getAnimationDuration("aniHappy_02") + 0.1f);
  EXPECT_EQ(track0(boy), "aniIdle");

  boy->playHelloOnce();
  // This hello plays on track 13, over the idle, which goes on undisturbed on track 0.
  // playAnimationHello takes track 0 instead.
  EXPECT_STREQ(boy->getSkeleton()->getPlayingAnimationName(13), "aniHello");
  EXPECT_EQ(track0(boy), "aniIdle");

  EXPECT_FLOAT_EQ(boy->playAnimationTrayIdle(), boy->getAnimationDuration("aniIdle_tray"));
  EXPECT_FLOAT_EQ(boy->playAnimationTrayRun(), boy->getAnimationDuration("aniRun_tray"));
  game.clearAsked();
  boy->playAnimationTrayPut();
  EXPECT_EQ(track0(boy), "aniPut_tray");
  // The sound comes some time into the animation: not yet after 0.4 seconds, but by 0.6.
  game.stepSeconds(0.4f);
  EXPECT_FALSE(game.wasSoundAsked("P103:009"));
  game.stepSeconds(0.2f);
  EXPECT_TRUE(game.wasSoundAsked("P103:009"));
  // An unknown name gives a length of zero, so a caller that waits for it goes straight on.
  EXPECT_FLOAT_EQ(boy->getAnimationDuration("noSuchAnimation"), 0.f);

  Chef* girl = addChef(Model::kGirlChef);
  game.clearAsked();
  girl->playAnimationHello();
  EXPECT_TRUE(game.wasSoundAsked("Girl:010"));
}

}  // namespace
