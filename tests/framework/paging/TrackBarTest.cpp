/*
 * Checks the bar of page dots and the scroll items made from image files, on a harness that can
 * load real textures. A bar keeps one normal sprite per page, tagged by index, and one selected
 * sprite drawn above them; selecting hides the normal dot and moves the selected sprite to its
 * place. Sprites need both a count and files, which may come in either order. The last tests
 * follow items into a list, looking at reference counts and at which sprites get loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"
#include "framework/VoHScrollLayer.h"
#include "framework/VoScrollItem.h"
#include "framework/VoSprite.h"
#include "framework/VoTrackBar.h"
#include "support/GLRequirement.h"

namespace paging_test {
namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// Dots and sprite items need real textures: these tests run on the drawing harness.
class DotsTest : public ::testing::Test {
 public:
  void SetUp() override {
    POMEL_REQUIRE_GL(gfx.ok());
    // This static outlives a single test, so a touch left over from an earlier one has to be
    // cleared here.
    VoBase::globalMovingTouchId = -1;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(POMEL_RESOURCES_DIR, true);
    files->addSearchPath(std::string(POMEL_FIXTURES_DIR) + "/framework", true);
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
  }

  // A bar of three plate dots (20 x 10) with 10 points between them.
  VoTrackBar* bar() {
    VoTrackBar* dots = VoTrackBar::create();
    dots->setSpriteFile("plate.png", "plate_s.png", 1.f, 10.f);
    dots->setCount(3);
    scene->addChild(dots);
    return dots;
  }

  static engine::Node* dot(VoTrackBar* dots, int index) { return dots->getChildByTag(index); }
  // The selected sprite is told apart by its z-order of 1. The result is null while the bar has no
  // sprites, so tests that could meet that case assert first.
  static VoSprite* selectedDot(VoTrackBar* dots) {
    for (engine::Node* child : dots->getChildren()) {
      if (child->getLocalZOrder() == 1) return dynamic_cast<VoSprite*>(child);
    }
    return nullptr;
  }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
};

// The step is the selected image's width times the scale, plus the spacing; the normal image's
// width plays no part. For plate_s that is 24 + 10 = 34, and the bar is 3 * 24 + 2 * 10 = 92 wide,
// with no gap after the last dot. For glass it is 4 * 5 + 10 = 30.
TEST_F(DotsTest, DotsAreSpacedByTheSelectedDotsScaledWidth) {
  struct Case {
    const char* normal;
    const char* selected;
    float scale;
    float spacing;
    float width;
    float step;
  };
  // plate_s is 24 x 12, glass 4 x 4, cup 30 x 30.
  const Case cases[] = {{"plate.png", "plate_s.png", 1.f, 10.f, 3 * 24 + 20, 34},
                        {"plate.png", "glass.png", 5.f, 10.f, 80, 30},
                        {"glass.png", "cup.png", 0.5f, 0.f, 45, 15}};
  for (const Case& c : cases) {
    VoTrackBar* dots = VoTrackBar::create();
    dots->setSpriteFile(c.normal, c.selected, c.scale, c.spacing);
    dots->setCount(3);
    EXPECT_FLOAT_EQ(dots->getContentSize().width, c.width) << c.selected;
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(dot(dots, i), nullptr);
      EXPECT_FLOAT_EQ(dot(dots, i)->getPositionX(), c.step * i) << c.selected << " " << i;
      EXPECT_FLOAT_EQ(dot(dots, i)->getScaleX(), c.scale);
    }
  }
}

TEST_F(DotsTest, SetCountSelectsTheSecondDot) {
  VoTrackBar* dots = bar();
  EXPECT_FALSE(dots->isIgnoreAnchorPointForPosition());
  EXPECT_EQ(dots->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(dots->getSelectedIndex(), 1);
  VoSprite* selected = selectedDot(dots);
  ASSERT_NE(selected, nullptr);
  EXPECT_TRUE(selected->isVisible());
  EXPECT_EQ(selected->getPosition(), dot(dots, 1)->getPosition());
  EXPECT_FALSE(dot(dots, 1)->isVisible());
  EXPECT_TRUE(dot(dots, 0)->isVisible());
}

TEST_F(DotsTest, SelectionOutOfRangeChangesNothingAndANewOneShowsTheOldDot) {
  VoTrackBar* dots = bar();
  dots->setSelectIndex(5);
  dots->setSelectIndex(-1);
  EXPECT_EQ(dots->getSelectedIndex(), 1);
  EXPECT_FALSE(dot(dots, 1)->isVisible());
  dots->setSelectIndex(2);
  EXPECT_TRUE(dot(dots, 1)->isVisible());
  EXPECT_FALSE(dot(dots, 2)->isVisible());
  EXPECT_EQ(selectedDot(dots)->getPosition(), dot(dots, 2)->getPosition());
}

// New files replace the sprites but do not apply the selection again: the index says 2 while the
// dots all show as normal. Selecting 2 once more has to work, so setSelectIndex() must not return
// early when the index is unchanged.
TEST_F(DotsTest, ARebuildKeepsTheIndexButHidesTheSelectedDot) {
  VoTrackBar* dots = bar();
  dots->setSelectIndex(2);
  dots->setSpriteFile("plate.png", "plate_s.png", 1.f, 0.f);
  EXPECT_EQ(dots->getSelectedIndex(), 2);
  EXPECT_FALSE(selectedDot(dots)->isVisible());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(dot(dots, i)->isVisible());
  dots->setSelectIndex(2);
  EXPECT_TRUE(selectedDot(dots)->isVisible());
  EXPECT_FALSE(dot(dots, 2)->isVisible());
}

TEST_F(DotsTest, CountsBelowTwoSelectNothingAndNonPositiveOnesAreIgnored) {
  VoTrackBar* dots = VoTrackBar::create();
  dots->setSpriteFile("plate.png", "plate_s.png", 1.f, 0.f);
  EXPECT_EQ(dots->getChildrenCount(), 0u);
  dots->setCount(0);
  dots->setCount(-2);
  EXPECT_EQ(dots->getCount(), 0);
  dots->setCount(1);
  EXPECT_EQ(dots->getCount(), 1);
  // A single dot leaves the index at -1. The two children are that dot and the selected sprite,
  // which exists but stays hidden.
  EXPECT_EQ(dots->getSelectedIndex(), -1);
  EXPECT_EQ(dots->getChildrenCount(), 2u);
  EXPECT_FALSE(selectedDot(dots)->isVisible());
}

TEST_F(DotsTest, ACountSetBeforeTheFilesKeepsItsSelectionForLater) {
  VoTrackBar* dots = VoTrackBar::create();
  dots->setCount(3);
  EXPECT_EQ(dots->getChildrenCount(), 0u);
  EXPECT_EQ(dots->getSelectedIndex(), 1);
  dots->setSpriteFile("plate.png", "plate_s.png", 1.f, 0.f);
  EXPECT_FALSE(selectedDot(dots)->isVisible());
  dots->setSelectIndex(1);
  EXPECT_TRUE(selectedDot(dots)->isVisible());
}

// Unlike a rebuild with new files, a clone also shows its selection: dot 2 is hidden and the
// selected sprite stands in its place.
TEST_F(DotsTest, ACloneHasTheSameDotsAndSelection) {
  VoTrackBar* dots = bar();
  dots->setSelectIndex(2);
  dots->setPosition(Vec2(40, 50));
  auto* copy = dynamic_cast<VoTrackBar*>(dots->clone(false, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getCount(), 3);
  EXPECT_EQ(copy->getSelectedIndex(), 2);
  EXPECT_EQ(copy->getContentSize(), dots->getContentSize());
  EXPECT_EQ(copy->getPosition(), Vec2(40, 50));
  EXPECT_FALSE(dot(copy, 2)->isVisible());
  EXPECT_EQ(selectedDot(copy)->getPosition(), dot(copy, 2)->getPosition());
}

// The missing file yields no item, yet cup.png keeps tag 2, its place among the files, so a tag
// can differ from the item's index. Sizes include the scale: 20 x 10 becomes 40 x 20.
TEST_F(DotsTest, ItemsFromFilesAreScaledSpritesTaggedByIndex) {
  const std::vector<std::string> files = {"plate.png", "missing.png", "cup.png"};
  VoScrollItems items = VoScrollItem::create(files, 5, 6, 2.f);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->getWidth(), 40.f);
  EXPECT_EQ(items[0]->getHeight(), 20.f);
  EXPECT_EQ(items[1]->getWidth(), 60.f);
  EXPECT_EQ(items[1]->getContentNode()->getTag(), 2);
  EXPECT_EQ(items[1]->getContentNode()->getPosition(), Vec2(5, 6));
  EXPECT_EQ(items[0]->getContentNode()->getScale(), 2.f);

  VoHScrollLayer* list = VoHScrollLayer::create();
  list->initWithItems(items, Rect(0, 0, 100, 60), nullptr, false, 255, engine::Color3B::WHITE,
                      false, false, false);
  scene->addChild(list);
  for (VoScrollItem* item : items) {
    EXPECT_EQ(item->getReferenceCount(), 3u);  // the returned list's, the pool's, the list's
    // create() hands over one reference per item with the returned list; it is given up here once
    // the scroll layer holds its own.
    item->release();
  }
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 100.f);
}

// Eight items of 50 in a window of 100 make four pages of two. Showing page 2 loads pages 1 to 3,
// and items 0 and 1 stay loaded from before: leaving the neighbourhood hides an item but does not
// unload its sprite.
TEST_F(DotsTest, LazyListsLoadTheSpritesOfThePagesAroundTheOneShown) {
  VoScrollItems items;
  for (int i = 0; i < 8; ++i) {
    VoSprite* sprite = VoSprite::spriteWithoutLoad("plate.png");
    items.push_back(VoScrollItem::create(sprite, 50, 10));
  }
  VoHScrollLayer* list = VoHScrollLayer::create();
  list->setPagingEnabled(true);
  list->initWithItems(items, Rect(0, 0, 100, 10), nullptr, true, 255, engine::Color3B::WHITE,
                      false, false, false);
  scene->addChild(list);  // shows page 0: pages 0 and 1 load
  auto loaded = [&items] {
    std::string state;
    for (VoScrollItem* item : items) {
      state += static_cast<VoSprite*>(item->getContentNode())->isSpriteLoaded() ? 'L' : '-';
    }
    return state;
  };
  EXPECT_EQ(loaded(), "LLLL----");
  list->showPage(2, false, false);
  EXPECT_EQ(loaded(), "LLLLLLLL");
  EXPECT_FALSE(items[0]->getContentNode()->isVisible());
  EXPECT_TRUE(items[2]->getContentNode()->isVisible());
  // Lets loads still pending finish while the harness exists; the limit of 600 steps keeps a stuck
  // load from hanging the test.
  for (int i = 0; i < 600 && engine::TextureCache::getInstance()->hasPendingLoads(); ++i) gfx.step();
}

}  // namespace
}  // namespace paging_test
