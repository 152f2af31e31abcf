/*
 * Checks the registry of named sub nodes that a layer document keeps beside the node tree, and the
 * factory that makes its nodes. The fixture creates an empty PlainLayerJson, and its build helper
 * does what a reader does: make a node, name it, add it to a parent and register it. The tests
 * then look nodes up by name, index, pointer or type, and change entries by removing, repointing
 * or replacing them. Registry and tree are separate, so several tests check both after one call.
 * The skeleton cache is shared by the process and is emptied around each test.
 */
#include "LayerJsonTestSupport.h"

#include <functional>

#include "document/SceneLookup.h"
#include "document/VoSkeletonAnimation.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Label.h"
#include "engine/testing/TestHarness.h"
#include "framework/VoButton.h"
#include "framework/VoHScrollLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoSpriteImageView.h"
#include "framework/VoVScrollLayer.h"

namespace layer_json_test {
namespace {

std::string skeletonFixture(const std::string& name) { return std::string(POMEL_FIXTURES_DIR) + "/skeleton/" + name; }

class LayerJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skeleton left by another test would make a first load look like a cache hit.
    VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
    layer = PlainLayerJson::create();
    ASSERT_NE(layer, nullptr);
    // The layer comes out of create autoreleased. This reference keeps it until TearDown.
    layer->retain();
    // A null document is accepted and gives an empty layer that knows its file name.
    ASSERT_TRUE(layer->initFromJson(nullptr, "menu.json"));
  }
  void TearDown() override {
    // The layer goes first, then the nodes still held by the pool, and the skeleton data last,
    // after the nodes that may refer to it.
    layer->release();
    engine::AutoreleasePool::getInstance()->clear();
    VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
  }
  // Builds a node as a reader would: made by the factory, named, put in the tree, registered.
  engine::Node* build(engine::Node* parent, const char* name, JsonNodeType type, bool flag = false) {
    engine::Node* node = layer->createJsonNodeByType(name, type, nullptr, nullptr, flag);
    EXPECT_NE(node, nullptr) << name;
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded above
    // and the helper leaves by hand.
    if (!node) return nullptr;
    node->setName(name);
    parent->addChild(node);
    // Being a child does not make a node known by name; that takes this separate call.
    layer->addSubNode(name, node);
    return node;
  }

  engine::TestHarness harness;
  PlainLayerJson* layer = nullptr;
};

// Runs the factory alone, without adding the nodes to the tree or the registry. The sprite check
// also rules out VoSpriteImageView, since a plain cast would accept the derived kinds as well.
TEST_F(LayerJsonTest, EachKindMakesItsNode) {
  using Check = bool (*)(engine::Node*);
  const struct {
    JsonNodeType type;
    // For scroll, list and page views the flag picks the direction: true gives the horizontal
    // layer, false the vertical one. The other kinds are tried with false.
    bool flag;
    Check isExpected;
  } cases[] = {
      {JsonNodeTypeLayer, false, [](engine::Node* n) { return dynamic_cast<VoLayer*>(n) != nullptr; }},
      {JsonNodeTypeSprite, false,
       [](engine::Node* n) { return dynamic_cast<VoSprite*>(n) && !dynamic_cast<VoSpriteImageView*>(n); }},
      {JsonNodeTypeButton, false, [](engine::Node* n) { return dynamic_cast<VoButton*>(n) != nullptr; }},
      {JsonNodeTypeLabel, false, [](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; }},
      {JsonNodeTypeLabelBMFont, false, [](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; }},
      {JsonNodeTypeScrollView, true, [](engine::Node* n) { return dynamic_cast<VoHScrollLayer*>(n) != nullptr; }},
      {JsonNodeTypeScrollView, false, [](engine::Node* n) { return dynamic_cast<VoVScrollLayer*>(n) != nullptr; }},
      {JsonNodeTypeListView, true, [](engine::Node* n) { return dynamic_cast<VoHScrollLayer*>(n) != nullptr; }},
      {JsonNodeTypeListView, false, [](engine::Node* n) { return dynamic_cast<VoVScrollLayer*>(n) != nullptr; }},
      {JsonNodeTypePageView, true, [](engine::Node* n) { return dynamic_cast<VoHScrollLayer*>(n) != nullptr; }},
      {JsonNodeTypePageView, false, [](engine::Node* n) { return dynamic_cast<VoVScrollLayer*>(n) != nullptr; }},
  };
  for (const auto& c : cases) {
    engine::Node* node = layer->createJsonNodeByType("n", c.type, nullptr, nullptr, c.flag);
    ASSERT_NE(node, nullptr) << c.type;
    EXPECT_TRUE(c.isExpected(node)) << c.type << " flag " << c.flag;
    // The one reference belongs to the autorelease pool, so a caller that wants to keep the node
    // must retain it or add it to a parent.
    EXPECT_EQ(node->getReferenceCount(), 1u) << "autoreleased, owned by no one";
  }
  // The kinds only a format makes, and words no format knows, give nothing here.
  for (int type : {0, 10, 11, 12, 13, 14, -1}) {
    // Values outside the enum are cast on purpose: they must end in null and not in some default
    // node.
    EXPECT_EQ(layer->createJsonNodeByType("n", static_cast<JsonNodeType>(type), "a.plist", nullptr, false), nullptr)
        << type;
  }
}

TEST_F(LayerJsonTest, SkeletonKindUsesTheCacheAndRecordsTheFileNames) {
  const std::string json = skeletonFixture("hero.json");
  const std::string atlas = skeletonFixture("hero.atlas");
  // The first call finds an empty cache, loads the files and leaves the data in the cache under
  // the JSON path.
  auto* loaded = dynamic_cast<VoSkeletonAnimation*>(
      layer->createJsonNodeByType("hero", JsonNodeTypeSkeleton, json.c_str(), atlas.c_str(), false));
  ASSERT_NE(loaded, nullptr);
  VoSkeletonData* holder = VoSkeletonDataCache::getInstance()->getSkeletonData(json.c_str());
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(loaded->getSkeletonDataHolder(), holder);

  auto* cached = dynamic_cast<VoSkeletonAnimation*>(
      layer->createJsonNodeByType("hero", JsonNodeTypeSkeleton, json.c_str(), atlas.c_str(), false));
  ASSERT_NE(cached, nullptr);
  // The same holder pointer shows that the second node shares the loaded data instead of reading
  // the files again.
  EXPECT_EQ(cached->getSkeletonDataHolder(), holder);
  // Checked on the node made from the cache, which has to carry the file name just like a freshly
  // loaded one.
  EXPECT_EQ(std::string(cached->getSkeletonDataFile()), json);

  LogCapture log;
  EXPECT_EQ(layer->createJsonNodeByType("x", JsonNodeTypeSkeleton, "none.json", "none.atlas", false), nullptr);
  EXPECT_EQ(layer->createJsonNodeByType("x", JsonNodeTypeSkeleton, nullptr, nullptr, false), nullptr);
  // One line at least for the files that do not exist and one for the null names.
  EXPECT_GE(log.count("VoLayerJson"), 2);
}

// Names need not be unique. A lookup by name stops at the first entry, so the second "item" can be
// reached only by index or by its node.
TEST_F(LayerJsonTest, SameNameTwiceFindsTheFirstAndCountsBoth) {
  engine::Node* first = build(layer, "item", JsonNodeTypeSprite);
  engine::Node* second = build(layer, "item", JsonNodeTypeButton);
  EXPECT_EQ(layer->getSubNodeCount(), 2);
  EXPECT_EQ(layer->getSubNode("item"), first);
  EXPECT_STREQ(layer->getSubKeyByIndex(1), "item");
  EXPECT_EQ(layer->getSubNodeByIndex(1), second);
  EXPECT_STREQ(layer->getSubKeyByNode(second), "item");

  // The first entry is a sprite: no fall-back to the later button of the same name.
  LogCapture log;
  EXPECT_EQ(layer->getSubButton("item"), nullptr);
  // The name exists but its first entry is of another kind, and that is worth a log line.
  EXPECT_EQ(log.count("item"), 1);
  EXPECT_EQ(layer->getSubSprite("item"), first);
}

TEST_F(LayerJsonTest, TypedGettersGiveTheirKindOrNullWithALogLine) {
  build(layer, "panel", JsonNodeTypeLayer);
  build(layer, "image", JsonNodeTypeSprite);
  build(layer, "ok", JsonNodeTypeButton);
  build(layer, "title", JsonNodeTypeLabelBMFont);
  build(layer, "list", JsonNodeTypeListView, true);
  // Made by hand rather than through the factory, then named, added and registered in the same
  // order as build does.
  PlainLayerJson* nested = PlainLayerJson::create();
  nested->setName("nested");
  layer->addChild(nested);
  layer->addSubNode("nested", nested);

  EXPECT_NE(layer->getSubLayer("panel"), nullptr);
  // The list is a horizontal scroll layer and therefore a layer too, so both getters accept it.
  EXPECT_NE(layer->getSubLayer("list"), nullptr);
  EXPECT_EQ(layer->getSubLayer("nested"), nested);
  EXPECT_EQ(layer->getSubLayerJson("nested"), nested);
  EXPECT_NE(layer->getSubScrollLayer("list"), nullptr);
  EXPECT_NE(layer->getSubSprite("ok"), nullptr) << "a button is a sprite";
  EXPECT_NE(layer->getSubImageView("ok"), nullptr) << "a button is an image view";
  EXPECT_NE(layer->getSubButton("ok"), nullptr);
  EXPECT_NE(layer->getSubLabel("title"), nullptr);
  EXPECT_NE(layer->getSubBase("image"), nullptr);

  // The getters run while this table is filled, and the loop below merely reports the results by
  // name.
  const struct {
    const char* what;
    bool isNull;
  } wrong[] = {
      {"sprite as layer", layer->getSubLayer("image") == nullptr},
      {"layer as sprite", layer->getSubSprite("panel") == nullptr},
      {"sprite as image view", layer->getSubImageView("image") == nullptr},
      {"label as button", layer->getSubButton("title") == nullptr},
      {"button as label", layer->getSubLabel("ok") == nullptr},
      {"layer as scroll list", layer->getSubScrollLayer("panel") == nullptr},
      {"layer as nested document", layer->getSubLayerJson("panel") == nullptr},
      {"sprite as skeleton", layer->getSubSkeleton("image") == nullptr},
      {"sprite as particles", layer->getSubParticle("image") == nullptr},
      {"sprite as tile map", layer->getSubTMXTiledMap("image") == nullptr},
      {"label as framework node", layer->getSubBase("title") == nullptr},
  };
  for (const auto& c : wrong) EXPECT_TRUE(c.isNull) << c.what;
}

TEST_F(LayerJsonTest, UnknownNullAndOutOfRangeLookupsGiveNothing) {
  build(layer, "Start", JsonNodeTypeButton);
  LogCapture log;
  // Unlike the members of a JSON document, sub node names are case-sensitive.
  EXPECT_EQ(layer->getSubNodeIndexByKey("start"), -1) << "names are compared exactly";
  EXPECT_EQ(layer->getSubNodeIndexByKey(nullptr), -1);
  EXPECT_EQ(layer->getSubNode("missing"), nullptr);
  EXPECT_EQ(layer->getSubButton("missing"), nullptr);
  EXPECT_EQ(layer->getSubButton(nullptr), nullptr);
  EXPECT_EQ(layer->getSubBase("missing"), nullptr);
  // One node is registered, so 1 is the first index past the end.
  for (int index : {-1, 1, 100}) {
    EXPECT_EQ(layer->getSubNodeByIndex(index), nullptr) << index;
    EXPECT_EQ(layer->getSubKeyByIndex(index), nullptr) << index;
  }
  // The layer is not an entry of its own registry.
  EXPECT_EQ(layer->getSubKeyByNode(layer), nullptr);
  EXPECT_EQ(layer->getSubKeyByNode(nullptr), nullptr);
  EXPECT_EQ(layer->setSubNodeOnClick("missing", nullptr, 0, 0, true), nullptr);
  // Removing or replacing an unknown name must leave the registry as it was. In particular the new
  // sprite is not appended, so the count stays at 1.
  layer->removeSubNode("missing", true);
  layer->replaceSubNode("missing", VoSprite::create(), true);
  EXPECT_EQ(layer->getSubNodeCount(), 1);
  EXPECT_EQ(log.count("missing"), 0) << "an unknown name is no wrong kind";
}

// SceneLookup puts its own name, here "Menu", before what it logs. Hits must stay silent, and a
// miss, a wrong kind or a null document must give null and one line.
TEST_F(LayerJsonTest, TheSceneLookupNamesEachMissOrWrongKindOnce) {
  engine::Node* image = build(layer, "image", JsonNodeTypeSprite);
  engine::Node* list = build(layer, "list", JsonNodeTypeScrollView, true);
  const SceneLookup find("Menu", layer);
  LogCapture log;
  EXPECT_EQ(find.scrollLayer("list"), list);
  EXPECT_EQ(find.nodeAs<VoSprite>("image"), image);
  EXPECT_EQ(find.nodeAs<VoScrollLayer>("list"), list);
  EXPECT_EQ(log.count("Menu"), 0);
  struct Case {
    const char* what;
    // Kept as a function so that the lookup runs inside the loop, under the capture of its own
    // case.
    std::function<engine::Node*()> look;
    // The quotes are part of the searched text, so the line has to quote the exact name.
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"sprite as a list", [&] { return find.scrollLayer("image"); }, "\"image\""},
      {"sprite as a layer", [&] { return find.nodeAs<VoLayer>("image"); }, "\"image\""},
      {"list as a button", [&] { return find.nodeAs<VoButton>("list"); }, "\"list\""},
      {"a missing name", [&] { return find.nodeAs<VoSprite>("gone"); }, "\"gone\""},
      {"no document", [] { return SceneLookup("Menu", nullptr).nodeAs<VoSprite>("image"); }, "\"image\""},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so lines of earlier lookups do not add to the counts.
    LogCapture one;
    EXPECT_EQ(c.look(), nullptr) << c.what;
    EXPECT_EQ(one.count(c.logged), 1) << c.what;
    EXPECT_EQ(one.count("Menu: no node"), 1) << c.what;
  }
}

TEST_F(LayerJsonTest, RemovingTheMiddleEntryMovesTheLaterOnesUp) {
  engine::Node* a = build(layer, "a", JsonNodeTypeSprite);
  engine::Node* b = build(layer, "b", JsonNodeTypeSprite);
  engine::Node* c = build(layer, "c", JsonNodeTypeSprite);
  // Takes the entry out of the registry and the node out of the tree, as the child count of 2
  // shows. The layer's hold on b ends here, so the pointer is not used afterwards.
  layer->removeSubNode("b", true);
  EXPECT_EQ(layer->getSubNodeCount(), 2);
  EXPECT_EQ(layer->getSubNodeByIndex(0), a);
  // Indices are positions and not lasting handles: c had index 2 before the removal.
  EXPECT_EQ(layer->getSubNodeByIndex(1), c);
  EXPECT_STREQ(layer->getSubKeyByIndex(1), "c");
  EXPECT_EQ(layer->getChildrenCount(), 2u);
  (void)b;
}

TEST_F(LayerJsonTest, SetSubNodeRepointsTheFirstEntryOrAppends) {
  build(layer, "a", JsonNodeTypeSprite);
  build(layer, "a", JsonNodeTypeSprite);
  engine::Node* other = VoSprite::create();
  // Two entries are named "a". The one at index 0 is repointed, the second keeps its node and the
  // count stays 2.
  layer->setSubNode("a", other);
  EXPECT_EQ(layer->getSubNodeByIndex(0), other);
  EXPECT_EQ(layer->getSubNodeCount(), 2);
  // No entry has this name, so one is appended. The same node may be registered under two names.
  layer->setSubNode("b", other);
  EXPECT_EQ(layer->getSubNodeCount(), 3);
  EXPECT_EQ(layer->getSubNode("b"), other);
  EXPECT_EQ(other->getParent(), nullptr) << "the tree is not touched";
}

TEST_F(LayerJsonTest, ReplacingTakesThePlaceAndWithCopyTheLook) {
  for (bool copy : {true, false}) {
    // Empties the layer, so the second round does not meet the "icon" and "panel" of the first.
    layer->initFromJson(nullptr, "menu.json");
    engine::Node* panel = build(layer, "panel", JsonNodeTypeLayer);
    engine::Node* old = VoSprite::create();
    panel->addChild(old, 5, 77);
    // Differs from the registered name "icon" on purpose. The replacement must end up with the
    // registered name and not with the name of the old node.
    old->setName("old");
    layer->addSubNode("icon", old);
    old->setPosition(engine::Vec2(10.f, 20.f));
    old->setScaleX(2.f);
    old->setScaleY(3.f);
    old->setRotation(45.f);
    old->setOpacity(100);
    old->setColor(engine::Color3B(10, 20, 30));

    engine::Node* fresh = VoSprite::create();
    layer->replaceSubNode("icon", fresh, copy);
    EXPECT_EQ(layer->getSubNode("icon"), fresh);
    EXPECT_EQ(layer->getSubNodeCount(), 2);
    EXPECT_EQ(fresh->getParent(), panel);
    // The old node has left the panel, so the new one took its place and was not added beside it.
    EXPECT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_EQ(fresh->getLocalZOrder(), 5);
    EXPECT_EQ(fresh->getTag(), 77);
    EXPECT_EQ(fresh->getName(), "icon");
    // True only if all six properties match the old node, whose values differ from those of a new
    // sprite.
    const bool copied = fresh->getPosition() == engine::Vec2(10.f, 20.f) && fresh->getScaleX() == 2.f &&
                        fresh->getScaleY() == 3.f && fresh->getRotation() == 45.f && fresh->getOpacity() == 100 &&
                        fresh->getColor() == engine::Color3B(10, 20, 30);
    EXPECT_EQ(copied, copy);
    // Without copying, the flag above proves no more than that one property differs. These two
    // checks show that opacity and scale kept their defaults.
    if (!copy) {
      EXPECT_EQ(fresh->getOpacity(), 255);
      EXPECT_EQ(fresh->getScaleX(), 1.f);
    }
    // Replacing a node by itself changes nothing.
    layer->replaceSubNode("icon", fresh, copy);
    EXPECT_EQ(fresh->getParent(), panel);
  }
}

TEST_F(LayerJsonTest, ClickSetupChoosesThePressedLook) {
  const struct {
    // Of the three values tried, only 1 turns the opacity look on; 0 and 2 leave it off.
    int effect;
    bool opacityLook;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    layer->initFromJson(nullptr, "menu.json");
    build(layer, "ok", JsonNodeTypeButton);
    VoBase* base = layer->getSubBase("ok");
    base->noClickMoveEffect();
    int clicks = 0;
    VoBase* result =
        layer->setSubNodeOnClick("ok", [&clicks](engine::Node*, VoTouchEvent*) { ++clicks; }, c.effect, 3, false);
    ASSERT_EQ(result, base) << c.effect;
    EXPECT_TRUE(base->isClickAble()) << c.effect;
    EXPECT_EQ(base->getEffectOpacityEnabled(), c.opacityLook) << c.effect;
    EXPECT_EQ(base->getTouchPriority(), 3);
    EXPECT_FALSE(base->isTouchSwallowsTouches());
    // Calls the stored handler directly, without a touch. The null arguments do no harm because
    // the lambda ignores both.
    base->getOnClick()(nullptr, nullptr);
    EXPECT_EQ(clicks, 1);
  }
  // The layer of the last round is still in use here. A label has no VoBase, so there is nothing
  // to attach a click to and the result is null.
  build(layer, "title", JsonNodeTypeLabel);
  EXPECT_EQ(layer->setSubNodeOnClick("title", nullptr, 1, 0, true), nullptr) << "no framework node";
}

// A second initFromJson drops both the registry entries and the children and takes over the new
// file name. With a null document there is no timeline either, so the play calls return null
// instead of an action.
TEST_F(LayerJsonTest, ReadingADocumentAgainStartsFromAnEmptyLayer) {
  build(layer, "a", JsonNodeTypeSprite);
  EXPECT_EQ(layer->getJsonFileName(), "menu.json");
  EXPECT_TRUE(layer->initFromJson(nullptr, "other/shop.json"));
  EXPECT_EQ(layer->getJsonFileName(), "other/shop.json");
  EXPECT_EQ(layer->getSubNodeCount(), 0);
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  EXPECT_EQ(layer->getActionTimeline(), nullptr);
  EXPECT_EQ(layer->playAnimationOnly("a", true, false, nullptr, nullptr), nullptr);
  EXPECT_EQ(layer->playAnimationFramesOnly("a", true, false, nullptr, nullptr), nullptr);
  EXPECT_EQ(layer->playAnimationRelative(nullptr, "a", true, false, nullptr), nullptr);
}

}  // namespace
}  // namespace layer_json_test
