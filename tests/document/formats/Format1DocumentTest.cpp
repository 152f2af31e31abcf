/*
 * Feeds small format-1 JSON documents to VoLayerJson1x and checks the nodes, properties and
 * animations that come out. A document is assembled from strings, with node1 for a node and doc1
 * for the root panel around it; buildAs turns it into a layer, and nodes are then looked up by
 * name. The sprite sheet and format detection tests load files instead. The animation tests share
 * a fixture whose layer holds one sprite and several animations, and move time on by stepping the
 * harness. Expected positions rest on the root's centre anchor, which adds (100, 50) to what a
 * child asks for.
 */
#include <string>

#include "FormatTestSupport.h"
#include "document/VoLayerJson1x.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "framework/VoButton.h"
#include "framework/VoHScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoVScrollLayer.h"

namespace format_test {
namespace {

// A format-1 document: a 200 x 100 panel anchored at its centre holding the given children, and
// the given animations.
std::string doc1(const std::string& children, const std::string& actions = "") {
  // The strings go straight between the brackets, so several children or animations must arrive
  // already joined with commas, while an empty string leaves a valid empty array. The root names
  // no anchor, so the default of (0.5, 0.5) applies to it.
  return R"({"widgetTree": {"classname": "Panel", "options": {"classname": "Panel", "width": 200, "height": 100},
             "children": [)" + children + R"(]}, "animation": {"actionlist": [)" + actions + "]}}";
}

// A node object of that kind word with its options.
std::string node1(const std::string& kind, const std::string& options, const std::string& children = "") {
  // The kind word is written twice, on the node and inside its options. A comma follows the second
  // one, so the options need at least one key to keep the JSON valid; the children may be empty.
  return R"({"classname": ")" + kind + R"(", "options": {"classname": ")" + kind + R"(", )" + options + R"(},
             "children": [)" + children + "]}";
}

using Format1Test = FormatTest;

TEST_F(Format1Test, EveryKindWordMakesItsNode) {
  using Check = bool (*)(engine::Node*);
  // Each row pairs a kind word and its extra option keys with a check of the resulting class. The
  // lambdas capture nothing, which is what lets them convert to the plain function pointer Check.
  const struct {
    const char* kind;
    const char* options;
    Check isExpected;
  } cases[] = {
      {"Panel", "", [](engine::Node* n) { return !!dynamic_cast<VoLayer*>(n); }},
      {"ImageView", "", [](engine::Node* n) { return dynamic_cast<VoSprite*>(n) && !dynamic_cast<VoButton*>(n); }},
      {"Button", "", [](engine::Node* n) { return !!dynamic_cast<VoButton*>(n); }},
      {"Label", "", [](engine::Node* n) { return !!dynamic_cast<engine::Label*>(n); }},
      {"LabelBMFont", R"("fileNameData": {"path": "labels/tiny.fnt"})",
       [](engine::Node* n) {
         // Text labels and bitmap font labels share one class, so the cast alone cannot tell them
         // apart and the label type has to decide.
         auto* label = dynamic_cast<engine::Label*>(n);
         return label && label->getLabelType() == engine::Label::Type::BMFONT;
       }},
      {"KuSpineView", R"("customProperty": "{\"JsonFile\": \"skeleton/hero.json\", \"AtlasFile\": \"skeleton/hero.atlas\"}")",
       [](engine::Node* n) { return !!dynamic_cast<VoSkeletonAnimation*>(n); }},
      {"ScrollView", "", [](engine::Node* n) { return !!dynamic_cast<VoHScrollLayer*>(n); }},
      {"ListView", R"("direction": 1)", [](engine::Node* n) { return !!dynamic_cast<VoVScrollLayer*>(n); }},
      {"PageView", R"("direction": 2)",
       [](engine::Node* n) {
         // A page view is a horizontal list even with direction 2 given; paging being on is what
         // separates it from a scroll view.
         auto* list = dynamic_cast<VoHScrollLayer*>(n);
         return list && list->isPagingEnabled();
       }},
  };
  for (const auto& c : cases) {
    // The name comes first for every row, and the comma after it is added only when the row has
    // options of its own, or the object would end in a dangling comma.
    VoLayerJson1x* layer = buildAs<VoLayerJson1x>(doc1(node1(c.kind, std::string(R"("name": "n")") + (*c.options ? ", " : "") + c.options)));
    ASSERT_NE(layer, nullptr);
    // The root panel is not counted: a document with a root and one child registers exactly one
    // node.
    ASSERT_EQ(layer->getSubNodeCount(), 1) << c.kind;
    engine::Node* node = layer->getSubNode("n");
    EXPECT_TRUE(c.isExpected(node)) << c.kind;
    EXPECT_EQ(node->getName(), "n");
    EXPECT_TRUE(node->isCascadeColorEnabled() && node->isCascadeOpacityEnabled()) << c.kind;
  }
  LogCapture quiet;
  // Five nodes that must be left out while the layer around them is still built: an unknown kind,
  // a node without a kind word, and skeletons whose custom property is absent, names no atlas, or
  // is not valid JSON.
  for (const char* skipped : {R"({"classname": "TextField", "options": {"name": "n"}})", R"({"options": {"name": "n"}})",
                              R"({"classname": "KuSpineView", "options": {"classname": "KuSpineView", "name": "n"}})",
                              R"({"classname": "KuSpineView", "options": {"classname": "KuSpineView", "name": "n",
                                 "customProperty": "{\"JsonFile\": \"skeleton/hero.json\"}"}})",
                              R"({"classname": "KuSpineView", "options": {"classname": "KuSpineView", "name": "n",
                                 "customProperty": "{broken"}})"}) {
    EXPECT_EQ(buildAs<VoLayerJson1x>(doc1(skipped))->getSubNodeCount(), 0) << skipped;
  }
}

TEST_F(Format1Test, ChildrenArePlacedFromTheirParentsSizeAndAnchor) {
  // A child's position is its parent's size times the parent's anchor, plus its own x and y. For
  // "centre" that is 200 * 0.5 + 10 = 110 and 100 * 0.5 + 0 = 50; for "corner" 100 - 100 = 0 and
  // 50 - 50 = 0. "corner" itself is anchored at (0, 0), so "inner" keeps its plain (5, 5).
  VoLayerJson1x* layer = buildAs<VoLayerJson1x>(doc1(
      node1("ImageView", R"("name": "centre", "x": 10, "y": 0)") + "," +
      node1("Panel", R"("name": "corner", "width": 40, "height": 20, "anchorPointX": 0, "anchorPointY": 0, "x": -100, "y": -50)",
            node1("ImageView", R"("name": "inner", "x": 5, "y": 5)"))));
  EXPECT_EQ(layer->getSubSprite("centre")->getPosition(), engine::Vec2(110.f, 50.f));
  // The saved position holds the final place with the parent's offset in it, not the raw x of 10
  // from the document.
  EXPECT_EQ(layer->getSubSprite("centre")->getSavedPosition(), engine::Vec2(110.f, 50.f));
  EXPECT_EQ(layer->getSubLayer("corner")->getPosition(), engine::Vec2(0.f, 0.f));
  EXPECT_EQ(layer->getSubSprite("inner")->getPosition(), engine::Vec2(5.f, 5.f)) << "anchor (0, 0): no offset";
}

TEST_F(Format1Test, OptionKeysAndTheirDefaults) {
  // "bare" shows what a node gets when it gives nothing but a name, "set" gives nearly every key a
  // value unlike its default, and the last two cover how width and height are used.
  VoLayerJson1x* layer = buildAs<VoLayerJson1x>(doc1(
      node1("ImageView", R"("name": "bare")") + "," +
      node1("ImageView", R"("name": "set", "flipX": true, "colorR": 10, "colorG": 20, "colorB": 30, "opacity": 40,
             "ignoreSize": false, "width": 50, "height": 60, "ZOrder": 7, "scaleX": 2, "scaleY": 3,
             "anchorPointX": 0, "anchorPointY": 1, "rotation": 45, "tag": 9, "visible": false)") + "," +
      node1("ImageView", R"("name": "sized", "width": 50, "height": 60)") + "," +
      node1("Panel", R"("name": "clip", "width": 30, "height": 20, "clipAble": true)")));
  VoSprite* bare = layer->getSubSprite("bare");
  EXPECT_EQ(bare->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  // A missing tag becomes 0 in this format, whereas format 2 leaves it at -1; the default anchor
  // differs as well, the centre here and the corner there.
  EXPECT_EQ(bare->getTag(), 0);
  EXPECT_EQ(bare->getLocalZOrder(), 0);
  EXPECT_TRUE(bare->isVisible());
  EXPECT_EQ(bare->getScaleX(), 1.f);
  EXPECT_EQ(bare->getColor(), engine::Color3B::WHITE);

  VoSprite* set = layer->getSubSprite("set");
  EXPECT_TRUE(set->isFlippedX());
  EXPECT_FALSE(set->isFlippedY());
  EXPECT_EQ(set->getColor(), engine::Color3B(10, 20, 30));
  EXPECT_EQ(set->getOpacity(), 40);
  // The size is taken because ignoreSize is false. "sized" below has the same kind of keys without
  // that one and, having no image to give it a size either, stays at zero.
  EXPECT_EQ(set->getContentSize(), engine::Size(50.f, 60.f));
  EXPECT_EQ(set->getLocalZOrder(), 7);
  EXPECT_EQ(set->getScaleX(), 2.f);
  EXPECT_EQ(set->getScaleY(), 3.f);
  EXPECT_EQ(set->getAnchorPoint(), engine::Vec2(0.f, 1.f));
  EXPECT_FLOAT_EQ(set->getRotation(), 45.f);
  EXPECT_EQ(set->getTag(), 9);
  EXPECT_FALSE(set->isVisible());
  EXPECT_EQ(layer->getSubSprite("sized")->getContentSize(), engine::Size::ZERO) << "sizes are ignored by default";

  VoLayer* clip = layer->getSubLayer("clip");
  // A panel takes its width and height without an ignoreSize key, unlike an image. The clip
  // rectangle starts at the panel's own origin and covers that whole size.
  EXPECT_EQ(clip->getContentSize(), engine::Size(30.f, 20.f));
  EXPECT_TRUE(clip->isClipAreaEnabled());
  EXPECT_EQ(clip->getClipRect(), engine::Rect(0.f, 0.f, 30.f, 20.f));
}

TEST_F(Format1Test, ButtonsRecordTheirStateImages) {
  // Both buttons have the same normal image and differ in whether pressed data is present. Its
  // presence alone turns the click effect off in this format, while format 2 keeps the effect when
  // both paths are equal.
  VoLayerJson1x* layer = buildAs<VoLayerJson1x>(doc1(
      node1("Button", R"("name": "same", "normalData": {"path": "framework/plate.png"}, "pressedData": {"path": "framework/plate.png"},
             "disabledData": {"path": "framework/plate_d.png"})") + "," +
      node1("Button", R"("name": "plain", "normalData": {"path": "framework/plate.png"})")));
  VoButton* same = layer->getSubButton("same");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->getNormalFileName(), "framework/plate.png");
  EXPECT_EQ(same->getSelectedFileName(), "framework/plate.png");
  EXPECT_EQ(same->getDisabledFileName(), "framework/plate_d.png");
  EXPECT_FALSE(same->getClickEffect()) << "a pressed image removes the pressed look, even the normal one";
  // No size is given in the document, so a width above zero can only come from the loaded image.
  EXPECT_GT(same->getContentSize().width, 0.f);
  EXPECT_TRUE(layer->getSubButton("plain")->getClickEffect());
}

TEST_F(Format1Test, ATitleNeedsBothTextAndFontAndBitmapFontsTakeTheirLook) {
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // GTEST_SKIP returns from the test body, so on a machine without the font the bitmap label
  // checks further down do not run either.
  if (!engine::FileUtils::getInstance()->isFileExist(font)) GTEST_SKIP() << "no TrueType font on this machine";
  VoLayerJson1x* layer = buildAs<VoLayerJson1x>(doc1(
      node1("Button", R"("name": "titled", "text": "Go", "fontName": ")" + font +
                          R"(", "fontSize": 18, "textColorR": 1, "textColorG": 2, "textColorB": 3)") + "," +
      node1("Button", R"("name": "untitled", "text": "Go")") + "," +
      node1("LabelBMFont", R"("name": "bitmap", "fileNameData": {"path": "labels/tiny.fnt"}, "colorR": 9, "opacity": 80,
             "ignoreSize": false, "width": 70, "height": 20)")));
  engine::Label* title = layer->getSubButton("titled")->getTitleControl();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "Go");
  // The three text colour keys colour the title's text, with alpha fixed at 255 because no key
  // sets it.
  EXPECT_EQ(title->getTextColor(), engine::Color4B(1, 2, 3, 255));
  EXPECT_EQ(layer->getSubButton("untitled")->getTitleControl(), nullptr) << "no font, no title";
  engine::Label* bitmap = layer->getSubLabel("bitmap");
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->getLabelType(), engine::Label::Type::BMFONT);
  EXPECT_EQ(bitmap->getString(), "") << "the text is empty when missing";
  // Only colorR is given; green and blue fall back to 255 each. A bitmap label takes the colour on
  // the node itself, where a text label takes it as its text colour.
  EXPECT_EQ(bitmap->getColor(), engine::Color3B(9, 255, 255));
  EXPECT_EQ(bitmap->getOpacity(), 80);
}

TEST_F(Format1Test, SpriteSheetsMakeImagePathsFrameNames) {
  VoLayerJson* sheets = VoLayerJson::create("document/sheets.json");
  ASSERT_NE(sheets, nullptr);
  // With sprite sheets in use, an image path is looked up as a frame name. The sizes checked next
  // therefore come from the frames and not from image files of those names.
  EXPECT_TRUE(dynamic_cast<VoLayerJson1x*>(sheets)->isSpriteSheet());
  EXPECT_EQ(sheets->getSubSprite("framed")->getContentSize(), engine::Size(40.f, 30.f)) << "the frame's source size";
  EXPECT_EQ(sheets->getSubButton("press")->getContentSize(), engine::Size(30.f, 20.f));

  VoLayerJson* uneven = VoLayerJson::create("document/sheets_uneven.json");
  ASSERT_NE(uneven, nullptr);
  // When isSpriteSheet is false the layer is still built, and its image paths go back to being
  // file names, as the loaded width of "filed" shows.
  EXPECT_FALSE(dynamic_cast<VoLayerJson1x*>(uneven)->isSpriteSheet());
  EXPECT_GT(uneven->getSubSprite("filed")->getContentSize().width, 0.f) << "a file name";
}

TEST_F(Format1Test, ScrollListsTakeDirectionSizeClippingAndPaging) {
  VoLayerJson1x* layer = buildAs<VoLayerJson1x>(doc1(
      node1("ListView", R"("name": "down", "direction": 1, "width": 100, "height": 200, "editorClipAble": true)",
            node1("Panel", R"("name": "row", "width": 100, "height": 50, "anchorPointX": 0, "anchorPointY": 0, "y": 180)")) + "," +
      node1("ScrollView", R"("name": "across")")));
  VoScrollLayer* down = layer->getSubScrollLayer("down");
  // Direction 1 gives the vertical list. "across" names no direction and becomes horizontal.
  ASSERT_NE(dynamic_cast<VoVScrollLayer*>(down), nullptr);
  EXPECT_EQ(down->getContentSize(), engine::Size(100.f, 200.f));
  // Lists are clipped through editorClipAble, whereas the panel in the option key test uses
  // clipAble.
  EXPECT_TRUE(down->isClipAreaEnabled());
  EXPECT_FALSE(down->isPagingEnabled());
  EXPECT_EQ(down->getItemCount(), 1);
  // The row is 50 high and anchored at its bottom left, so its top meets the top of the 200-high
  // list at y = 200 - 50 = 150.
  EXPECT_FLOAT_EQ(layer->getSubLayer("row")->getSavedPosition().y, 150.f) << "the first row moved to the top edge";
  EXPECT_NE(dynamic_cast<VoHScrollLayer*>(layer->getSubScrollLayer("across")), nullptr);
}

TEST_F(Format1Test, TextLabelKeys) {
  // The same numbers mean different sides on the two axes: 0 is left or top, 1 the centre, 2 right
  // or bottom. Each row changes both at once, so three documents cover them.
  const struct {
    int h, v;
    engine::TextHAlignment eh;
    engine::TextVAlignment ev;
  } alignments[] = {
      {0, 0, engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP},
      {1, 1, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER},
      {2, 2, engine::TextHAlignment::RIGHT, engine::TextVAlignment::BOTTOM},
  };
  for (const auto& a : alignments) {
    VoLayerJson1x* layer = buildAs<VoLayerJson1x>(doc1(node1(
        "Label", R"("name": "t", "hAlignment": )" + std::to_string(a.h) + R"(, "vAlignment": )" + std::to_string(a.v))));
    engine::Label* label = layer->getSubLabel("t");
    EXPECT_EQ(label->getHorizontalAlignment(), a.eh) << a.h;
    EXPECT_EQ(label->getVerticalAlignment(), a.ev) << a.v;
  }
  VoLayerJson1x* layer = buildAs<VoLayerJson1x>(doc1(
      node1("Label", R"("name": "t", "areaWidth": 120.7, "areaHeight": 30.2, "colorR": 10, "colorG": 20, "colorB": 30,
             "opacity": 128, "fontSize": 24.9, "text": "Hi")") + "," +
      node1("Label", R"("name": "narrow", "areaWidth": 120, "text": "Hi")")));
  engine::Label* label = layer->getSubLabel("t");
  // Fractions are dropped, not rounded: 120.7 becomes 120 here, and the font size of 24.9 becomes
  // 24 below.
  EXPECT_EQ(label->getDimensions(), engine::Size(120.f, 30.f));
  // The colour keys go to the text and leave the node white, while the opacity goes to the node
  // and leaves the text's alpha at 255.
  EXPECT_EQ(label->getTextColor(), engine::Color4B(10, 20, 30, 255));
  EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
  EXPECT_EQ(label->getOpacity(), 128);
  EXPECT_EQ(label->getTTFConfig().fontSize, 24.f);
  EXPECT_EQ(label->getString(), "Hi");
  // "narrow" has a width of 120 but no height, so neither side is applied and the label stays
  // unbounded.
  EXPECT_EQ(layer->getSubLabel("narrow")->getDimensions(), engine::Size::ZERO) << "both sides are needed";
}

TEST_F(Format1Test, SkeletonNodesReadTheirCustomProperty) {
  VoLayerJson1x* layer = buildAs<VoLayerJson1x>(doc1(node1(
      "KuSpineView", R"("name": "hero", "ignoreSize": false, "width": 60, "height": 90,
        "customProperty": "{\"JsonFile\": \"skeleton/hero.json\", \"AtlasFile\": \"skeleton/hero.atlas\", \"Skin\": \"red\", \"Animation\": \"walk\", \"AniLoop\": true}")")));
  VoSkeletonAnimation* hero = layer->getSubSkeleton("hero");
  ASSERT_NE(hero, nullptr);
  // An entry on track 0 without any call to play shows that naming an animation in the custom
  // property starts it while the document is read. AniLoop then decides whether it loops.
  ASSERT_NE(hero->getCurrent(0), nullptr);
  EXPECT_TRUE(hero->getCurrent(0)->loop);
}

// Moves from x 0 to 10 over frames 0..10 and to 25 at frame 25, with "unittime" 0.1.
constexpr const char* kWalk = R"({"name": "walk", "unittime": 0.1, "actionnodelist": [
  {"name": "hero", "ActionTag": 3, "actionframelist": [
    {"frameid": 0, "positionx": 0}, {"frameid": 10, "positionx": 10, "tweenType": 28}, {"frameid": 25, "positionx": 25, "opacity": 100}]},
  {"name": "nobody", "actionframelist": [{"frameid": 5}]}]})";

// Fixture for the animation tests. "walk" and "jump" both act on the hero with tag 3 and so
// compete for it, while "wave" uses tag 4 and can run beside either. The pointers do not own what
// they point to.
class Format1AnimationTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    // The hero's x of -100 and y of -50 cancel the root's offset, which puts it at (0, 0) before
    // anything plays. The last two animations are edge cases, one without nodes and one without a
    // name.
    layer = buildAs<VoLayerJson1x>(doc1(
        node1("ImageView", R"("name": "hero", "anchorPointX": 0, "anchorPointY": 0, "x": -100, "y": -50)"),
        std::string(kWalk) + R"(,
        {"name": "jump", "loop": true, "unittime": 0.05, "actionnodelist": [
          {"name": "hero", "ActionTag": 3, "actionframelist": [{"frameid": 0}, {"frameid": 30, "positiony": 30}]}]},
        {"name": "wave", "actionnodelist": [{"name": "hero", "ActionTag": 4, "actionframelist": [{"frameid": 10, "rotation": 90}]}]},
        {"name": "empty", "actionnodelist": []},
        {"actionnodelist": [{"name": "hero", "actionframelist": [{"frameid": 1}]}]})"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use layer and
    // hero without checking them again.
    ASSERT_NE(layer, nullptr);
    hero = layer->getSubSprite("hero");
    ASSERT_NE(hero, nullptr);
  }
  VoLayerJson1x* layer = nullptr;
  VoSprite* hero = nullptr;
};

TEST_F(Format1AnimationTest, FramesBecomeStepsOfTheirGapsAndTheAnimationLastsToItsLastFrame) {
  // The duration is the last frame's number times "unittime": 25 * 0.1 = 2.5 s for "walk" and 30 *
  // 0.05 = 1.5 s for "jump". An unknown name gives 0.
  EXPECT_FLOAT_EQ(layer->getAnimationDuration("walk"), 2.5f);
  EXPECT_FLOAT_EQ(layer->getAnimationDuration("jump"), 1.5f);
  EXPECT_FLOAT_EQ(layer->getAnimationDuration("nothing"), 0.f);
  const VoJsonAnimation* walk = layer->getJsonAnimation("walk");
  ASSERT_NE(walk, nullptr);
  ASSERT_EQ(walk->getNodes().size(), 1u) << "an unregistered node contributes nothing";
  // The steps last as long as the gaps between frames: (10 - 0) * 0.1 = 1 s and (25 - 10) * 0.1 =
  // 1.5 s, together the same 2.5 s.
  EXPECT_FLOAT_EQ(dynamic_cast<engine::FiniteTimeAction*>(walk->getActions()[0].get())->getDuration(), 2.5f);
  EXPECT_EQ(walk->getActions()[0]->getTag(), 3);
  EXPECT_EQ(layer->getJsonAnimation("empty"), nullptr) << "an animation without nodes is ignored";

  layer->playAnimation("walk", false, false, nullptr, nullptr);
  EXPECT_TRUE(layer->isAnimationPlaying("walk"));
  // The hero moves 10 units a second around this moment, so the tolerance of 0.2 below allows for
  // about 0.02 s of overshoot from whole steps.
  harness.stepSeconds(1.f);
  // Frame positions count from the parent's anchor point: the middle of the 200-wide root.
  EXPECT_NEAR(hero->getPositionX(), 110.f, 0.2f) << "frame 10 after 1 s";
  // The total is now 2.6 s, past the end at 2.5 s, so the final x is exactly 100 + 25 and the
  // animation no longer counts as playing.
  harness.stepSeconds(1.6f);
  EXPECT_FLOAT_EQ(hero->getPositionX(), 125.f);
  EXPECT_EQ(hero->getOpacity(), 100);
  EXPECT_FALSE(layer->isAnimationPlaying("walk"));
}

TEST_F(Format1AnimationTest, TweenTypesPickTheirEasing) {
  const JsonItem frame = JsonItem::parse(R"({"frameid": 1})");
  using Check = bool (*)(engine::FiniteTimeAction*);
  // A sample of the tween numbers, not the full list. Up to 19 the sampled ones fit groups of
  // three in the order in, out, in-out: 10 is quartic in, 14 quintic out, 18 exponential in-out.
  // 0, 28 and the negative number add no easing, so the bare Spawn comes back.
  const struct {
    int type;
    Check isExpected;
  } cases[] = {
      {1, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseSineIn*>(a); }},
      {6, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseQuadraticActionInOut*>(a); }},
      {9, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseCubicActionInOut*>(a); }},
      {10, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseQuarticActionIn*>(a); }},
      {14, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseQuinticActionOut*>(a); }},
      {18, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseExponentialInOut*>(a); }},
      {19, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseCircleActionIn*>(a); }},
      {22, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseElasticIn*>(a); }},
      {23, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseBackOut*>(a); }},
      {24, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseBackInOut*>(a); }},
      {25, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseBounceIn*>(a); }},
      {27, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::EaseBounceInOut*>(a); }},
      {0, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::Spawn*>(a); }},
      {28, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::Spawn*>(a); }},
      {-3, [](engine::FiniteTimeAction* a) { return !!dynamic_cast<engine::Spawn*>(a); }},
  };
  for (const auto& c : cases) {
    JsonItem typed = frame;
    typed["tweenType"] = c.type;
    // Calls the frame reader directly with a duration of 1 s. Nothing is played; the class of the
    // returned step is enough to tell the easing.
    engine::FiniteTimeAction* step = layer->readJsonNodeAnimationFrame(hero, &typed, 1.f);
    ASSERT_NE(step, nullptr) << c.type;
    EXPECT_TRUE(c.isExpected(step)) << c.type;
  }
}

TEST_F(Format1AnimationTest, PlayingStopsTheActionOfTheSameTagOrEverything) {
  layer->playAnimation("jump", false, false, nullptr, nullptr);
  layer->playAnimation("wave", false, false, nullptr, nullptr);
  EXPECT_TRUE(layer->isAnimationPlaying("jump"));
  layer->playAnimation("walk", false, false, nullptr, nullptr);
  EXPECT_EQ(hero->getNumberOfRunningActions(), 2u) << "walk replaced jump (same node, same tag); wave runs on";
  // The running action is the very object stored in the animation, not a copy, so it can be
  // recognised by its address.
  EXPECT_EQ(hero->getActionByTag(3), layer->getJsonAnimation("walk")->getActions()[0].get());
  EXPECT_TRUE(layer->isAnimationPlaying("wave"));
  // Passing true as the second argument stops everything else first, which is why "wave" ends
  // although its tag differs from that of "jump".
  layer->playAnimation("jump", true, false, nullptr, nullptr);
  EXPECT_FALSE(layer->isAnimationPlaying("wave"));
  // Looping comes from the document's "loop" key. A missing key and an unknown name both read as
  // false.
  EXPECT_TRUE(layer->isAnimationLoop("jump"));
  EXPECT_FALSE(layer->isAnimationLoop("walk"));
  EXPECT_FALSE(layer->isAnimationLoop("nothing"));
  // Five seconds is more than three passes of the 1.5 s animation, so it could not still be
  // playing without repeating.
  harness.stepSeconds(5.f);
  EXPECT_TRUE(layer->isAnimationPlaying("jump")) << "a looping animation repeats";
  layer->stopAnimation("jump");
  EXPECT_FALSE(layer->isAnimationPlaying("jump"));

  // "walk" and "jump" share a tag on the same node and cannot both keep running, so "wave", alone
  // on tag 4, is the one checked.
  layer->playAllAnimation(false, false, nullptr, nullptr);
  EXPECT_TRUE(layer->isAnimationPlaying("wave"));
  layer->stopAllAnimation();
  for (const char* name : {"walk", "jump", "wave"}) EXPECT_FALSE(layer->isAnimationPlaying(name)) << name;
  // An unknown name is harmless: playing it returns null and stopping it changes nothing.
  EXPECT_EQ(layer->playAnimation("nothing", false, false, nullptr, nullptr), nullptr);
  layer->stopAnimation("nothing");
  EXPECT_FALSE(layer->isAnimationPlaying("nothing"));
}

TEST_F(Format1AnimationTest, ANodeTakenOutOfTheLayerNoLongerPlays) {
  layer->removeSubNode("hero", true);
  // Emptying the pool drops references still waiting for release, so the calls below meet an
  // animation whose node has really left. The hero member must not be used from here on.
  engine::AutoreleasePool::getInstance()->clear();
  layer->playAnimation("walk", false, false, nullptr, nullptr);
  layer->playAllAnimation(true, false, nullptr, nullptr);
  harness.step(2);
  EXPECT_FALSE(layer->isAnimationPlaying("walk"));
}

TEST_F(Format1Test, DocumentCreationTellsTheFormatsApartByTheWidgetTreeInAnyCase) {
  // The two files should be recognised as format 1 through the common factory, whichever case the
  // widget tree key is written in.
  for (const char* file : {"document/format1.json", "document/widget_tree_upper.json"}) {
    VoLayerJson* layer = VoLayerJson::create(file);
    EXPECT_NE(dynamic_cast<VoLayerJson1x*>(layer), nullptr) << file;
  }
  // The class's own factory follows the same rules as the common one: null for a missing file, and
  // the file name kept as given.
  EXPECT_EQ(VoLayerJson1x::create("document/no_such_file.json"), nullptr);
  VoLayerJson1x* direct = VoLayerJson1x::create("document/format1.json");
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct->getJsonFileName(), "document/format1.json");
}

}  // namespace
}  // namespace format_test
