/*
 * Feeds format-2 JSON documents to VoLayerJson2x and checks how kind words, option keys, nesting
 * and timelines turn into nodes. Where a test needs no file of its own, doc2 wraps the children in
 * the nested Content objects and buildAs makes the layer; its nodes are then fetched by name and
 * compared with expected values. The root object describes the layer itself, so it is neither
 * registered nor counted. The nesting tests load files instead and add the layers to the scene
 * themselves. Several results differ from format 1 for similar keys, among them default anchors,
 * default tags and pressed images.
 */
#include <cmath>
#include <cstdint>

#include "FormatTestSupport.h"
#include "document/VoActionTimeline.h"
#include "document/VoLayerJson2x.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/TMXTiledMap.h"
#include "framework/VoButton.h"
#include "framework/VoHScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoSpriteImageView.h"
#include "framework/VoVScrollLayer.h"

namespace format_test {
namespace {

// A format-2 document whose root holds the given children.
std::string doc2(const std::string& children, const std::string& animation = "") {
  // The animation text is a complete "key": value member placed beside ObjectData in the inner
  // Content object. Its comma is written only when there is one, and several children must arrive
  // already joined with commas.
  return R"({"Content": {"Content": {"ObjectData": {"ctype": "SingleNodeObjectData", "Name": "root", "Children": [)" +
         children + "]}" + (animation.empty() ? "" : ", " + animation) + "}}}";
}

using Format2Test = FormatTest;

TEST_F(Format2Test, EveryKindWordMakesItsNode) {
  using Check = bool (*)(engine::Node*);
  // Rows hold a whole node object, since the extra keys a kind needs differ in shape: a skeleton,
  // a particle system, a bitmap label and a tile map cannot be made without their file. A nested
  // document can, and comes out as an empty layer.
  const struct {
    const char* node;
    Check isExpected;
  } cases[] = {
      {R"({"ctype": "SpriteObjectData", "Name": "n"})",
       [](engine::Node* n) { return dynamic_cast<VoSprite*>(n) && !dynamic_cast<VoSpriteImageView*>(n); }},
      {R"({"ctype": "KuSpriteObjectData", "Name": "n"})", [](engine::Node* n) { return !!dynamic_cast<VoSprite*>(n); }},
      {R"({"ctype": "ImageViewObjectData", "Name": "n"})",
       [](engine::Node* n) { return dynamic_cast<VoSpriteImageView*>(n) && !dynamic_cast<VoButton*>(n); }},
      {R"({"ctype": "PanelObjectData", "Name": "n"})", [](engine::Node* n) { return !!dynamic_cast<VoLayer*>(n); }},
      {R"({"ctype": "LayerObjectData", "Name": "n"})", [](engine::Node* n) { return !!dynamic_cast<VoLayer*>(n); }},
      {R"({"ctype": "SingleNodeObjectData", "Name": "n"})", [](engine::Node* n) { return !!dynamic_cast<VoLayer*>(n); }},
      {R"({"ctype": "ButtonObjectData", "Name": "n"})", [](engine::Node* n) { return !!dynamic_cast<VoButton*>(n); }},
      {R"({"ctype": "TextObjectData", "Name": "n"})", [](engine::Node* n) { return !!dynamic_cast<engine::Label*>(n); }},
      {R"({"ctype": "TextBMFontObjectData", "Name": "n", "LabelBMFontFile_CNB": {"Path": "labels/tiny.fnt"}})",
       [](engine::Node* n) {
         // The cast accepts every label, so the label type is needed to tell a bitmap font from
         // ordinary text.
         auto* label = dynamic_cast<engine::Label*>(n);
         return label && label->getLabelType() == engine::Label::Type::BMFONT;
       }},
      {R"({"ctype": "KuSpineObjectData", "Name": "n", "JsonFile": {"Path": "skeleton/hero.json"}})",
       [](engine::Node* n) { return !!dynamic_cast<VoSkeletonAnimation*>(n); }},
      {R"({"ctype": "ScrollViewObjectData", "Name": "n"})", [](engine::Node* n) { return !!dynamic_cast<VoHScrollLayer*>(n); }},
      {R"({"ctype": "ListViewObjectData", "Name": "n", "DirectionType": "Vertical"})",
       [](engine::Node* n) { return !!dynamic_cast<VoVScrollLayer*>(n); }},
      {R"({"ctype": "PageViewObjectData", "Name": "n"})",
       [](engine::Node* n) {
         // Without a direction a page view is a horizontal list, as a scroll view is; paging being
         // on is the difference.
         auto* list = dynamic_cast<VoHScrollLayer*>(n);
         return list && list->isPagingEnabled();
       }},
      {R"({"ctype": "ParticleObjectData", "Name": "n", "FileData": {"Path": "hints/particles/taphint.plist"}})",
       [](engine::Node* n) { return !!dynamic_cast<engine::ParticleSystemQuad*>(n); }},
      {R"({"ctype": "ProjectNodeObjectData", "Name": "n"})", [](engine::Node* n) { return !!dynamic_cast<VoLayerJson2x*>(n); }},
      {R"({"ctype": "GameMapObjectData", "Name": "n", "FileData": {"Path": "labels/map.tmx"}})",
       [](engine::Node* n) { return !!dynamic_cast<engine::TMXTiledMap*>(n); }},
  };
  for (const auto& c : cases) {
    VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(c.node));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getSubNodeCount(), 1) << c.node;
    engine::Node* node = layer->getSubNode("n");
    ASSERT_NE(node, nullptr) << c.node;
    EXPECT_TRUE(c.isExpected(node)) << c.node;
    EXPECT_EQ(node->getName(), "n");
    // The node hangs directly on the layer, which shows that no separate node is made for the
    // document's root object.
    EXPECT_EQ(node->getParent(), layer);
    EXPECT_TRUE(node->isCascadeColorEnabled() && node->isCascadeOpacityEnabled()) << c.node;
  }
}

TEST_F(Format2Test, EntriesThatAreSkippedDroppedOrReplaced) {
  // Every row must leave nothing behind. The first has a valid sprite below a wrongly written kind
  // word, so it also shows that children of a skipped node are not moved up to its parent.
  const struct {
    const char* node;
    int registered;
    const char* why;
  } cases[] = {
      {R"({"ctype": "sprite", "Name": "n", "Children": [{"ctype": "SpriteObjectData", "Name": "c"}]})", 0,
       "kind words are compared exactly; the subtree goes too"},
      {R"({"Name": "n"})", 0, "no kind word"},
      {R"({"ctype": "SpriteObjectData", "Name": "n", "EditorOnly": true, "Children": [{"ctype": "SpriteObjectData"}]})",
       0, "editor-only sprite"},
      {R"({"ctype": "ImageViewObjectData", "Name": "n", "EditorOnly": true})", 0, "editor-only image view"},
      {R"({"ctype": "KuSpineObjectData", "Name": "n", "EditorOnly": true, "JsonFile": {"Path": "skeleton/hero.json"}})",
       0, "editor-only skeleton"},
      {R"({"ctype": "KuSpineObjectData", "Name": "n"})", 0, "skeleton without a file"},
      {R"({"ctype": "KuSpineObjectData", "Name": "n", "JsonFile": {"Path": "skeleton/none.json"}})", 0,
       "skeleton that cannot be loaded"},
      {R"({"ctype": "ParticleObjectData", "Name": "n", "FileData": {"Path": "hints/none.plist"}})", 0,
       "particle file that cannot be loaded"},
      {R"({"ctype": "GameMapObjectData", "Name": "n"})", 0, "tile map without a file"},
  };
  LogCapture quiet;
  for (const auto& c : cases) {
    VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(c.node));
    EXPECT_EQ(layer->getSubNodeCount(), c.registered) << c.why;
    // The registry and the tree are checked separately, because a node without a name, such as the
    // child of the editor-only sprite, might be attached without showing up in the registry.
    EXPECT_EQ(layer->getChildrenCount(), 0u) << c.why;
  }
}

TEST_F(Format2Test, ALayoutOnlyButtonIsAPlainNodeWithItsNameEntryAndChildren) {
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(
      R"({"ctype": "ButtonObjectData", "Name": "frame", "LayoutOnly": true, "Tag": 4,
          "Children": [{"ctype": "SpriteObjectData", "Name": "inside"}]})"));
  engine::Node* frame = layer->getSubNode("frame");
  ASSERT_NE(frame, nullptr);
  // The replacement carries none of the button's own behaviour, so the typed lookup for a button
  // finds nothing. Shared keys such as Tag still apply, and children are attached to it as usual.
  EXPECT_EQ(VoBase::convertToVoBase(frame), nullptr);
  EXPECT_EQ(layer->getSubButton("frame"), nullptr);
  EXPECT_EQ(frame->getTag(), 4);
  ASSERT_NE(layer->getSubSprite("inside"), nullptr);
  EXPECT_EQ(layer->getSubSprite("inside")->getParent(), frame);
  EXPECT_EQ(layer->getSubKeyByIndex(0), std::string("frame")) << "registered before its children";
}

TEST_F(Format2Test, SharedKeysAndTheirDefaults) {
  // "bare" gives only a name and shows the defaults. "empties" has its Scale and AnchorPoint
  // objects present but without members, which must give the same defaults as leaving them out.
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(R"(
    {"ctype": "SpriteObjectData", "Name": "bare"},
    {"ctype": "SpriteObjectData", "Name": "set", "Tag": 12, "Position": {"X": 10.567, "Y": -3.339},
     "Scale": {"ScaleX": 0.5, "ScaleY": 2.257}, "AnchorPoint": {"ScaleX": 0.5, "ScaleY": 1},
     "RotationSkewX": 30, "RotationSkewY": 30.2, "CColor": {"R": 10, "G": 20},
     "VisibleForFrame": false, "Alpha": 100, "UserData": "gift", "ActionTag": 9},
    {"ctype": "SpriteObjectData", "Name": "empties", "Scale": {}, "AnchorPoint": {}, "RotationSkewX": 30, "RotationSkewY": 30.25},
    {"ctype": "SpriteObjectData", "Name": "turned", "Rotation": 45},
    {"ctype": "SpriteObjectData", "Name": "clamped", "Alpha": 900, "CColor": {"R": -5, "G": 300, "B": 1.9}})"));
  VoSprite* bare = layer->getSubSprite("bare");
  ASSERT_NE(bare, nullptr);
  // The tag stays at -1 when missing, not 0 as in format 1, and the anchor is the bottom left
  // corner, not the centre.
  EXPECT_EQ(bare->getTag(), -1);
  EXPECT_EQ(bare->getPosition(), engine::Vec2::ZERO);
  EXPECT_EQ(bare->getScaleX(), 1.f);
  EXPECT_EQ(bare->getScaleY(), 1.f);
  EXPECT_EQ(bare->getAnchorPoint(), engine::Vec2::ZERO);
  EXPECT_TRUE(bare->isVisible());
  EXPECT_EQ(bare->getOpacity(), 255);
  EXPECT_EQ(bare->getColor(), engine::Color3B::WHITE);
  EXPECT_EQ(bare->getAnimationActionTag(), 0);

  VoSprite* set = layer->getSubSprite("set");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->getTag(), 12);
  // Positions and scales are cut to two decimals, not rounded: 10.567 gives 10.56, -3.339 gives
  // -3.33 and 2.257 gives 2.25.
  EXPECT_FLOAT_EQ(set->getPositionX(), 10.56f);
  EXPECT_FLOAT_EQ(set->getPositionY(), -3.33f);
  EXPECT_FLOAT_EQ(set->getScaleY(), 2.25f);
  EXPECT_EQ(set->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
  EXPECT_FLOAT_EQ(set->getRotationSkewX(), 30.f);
  // The two skews differ by 0.2, so the X value of 30 is used for both. "empties" sits right on
  // the limit with a difference of 0.25 and keeps its two separate values.
  EXPECT_FLOAT_EQ(set->getRotationSkewY(), 30.f) << "skews closer than 0.25 are one rotation";
  // Blue is missing from the colour and falls back to 255, so a partial colour leans toward white
  // and not toward black.
  EXPECT_EQ(set->getColor(), engine::Color3B(10, 20, 255));
  EXPECT_FALSE(set->isVisible());
  EXPECT_EQ(set->getOpacity(), 100);
  EXPECT_EQ(set->getUserString(), "gift");
  EXPECT_EQ(set->getAnimationActionTag(), 9);

  VoSprite* empties = layer->getSubSprite("empties");
  EXPECT_EQ(empties->getScaleX(), 1.f);
  EXPECT_EQ(empties->getAnchorPoint(), engine::Vec2::ZERO);
  EXPECT_FLOAT_EQ(empties->getRotationSkewY(), 30.25f);

  VoSprite* turned = layer->getSubSprite("turned");
  // A single Rotation key sets both skews to the same angle, which is a plain rotation without
  // distortion.
  EXPECT_FLOAT_EQ(turned->getRotationSkewX(), 45.f);
  EXPECT_FLOAT_EQ(turned->getRotationSkewY(), 45.f);

  VoSprite* clamped = layer->getSubSprite("clamped");
  // Values beyond a byte are held at its ends and do not wrap: 900 becomes 255, -5 becomes 0 and
  // 300 becomes 255. The fraction of 1.9 is dropped, leaving 1.
  EXPECT_EQ(clamped->getOpacity(), 255);
  EXPECT_EQ(clamped->getColor(), engine::Color3B(0, 255, 1));
}

TEST_F(Format2Test, CutToTwoDecimalsTruncatesTowardZero) {
  // The negative row tells truncation from rounding down, which would give -10.57. 1e30 has to
  // come back unchanged: a hundred times that is far beyond a 64-bit integer, so a conversion
  // through one would spoil it.
  const struct {
    float in, out;
  } cases[] = {{10.567f, 10.56f}, {-10.567f, -10.56f}, {0.009f, 0.f}, {3.f, 3.f}, {1e30f, 1e30f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(JsonLookup::cutToTwoDecimals(c.in), c.out) << c.in;
}

TEST_F(Format2Test, ActionTagsOfPlainNodesLiveInTheirUserDataAndDriveTimelines) {
  // The node and the timeline are tied together only by the ActionTag of 7 they share; the
  // timeline does not mention the node's name.
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(
      doc2(R"({"ctype": "ParticleObjectData", "Name": "sparks", "ActionTag": 7,
               "FileData": {"Path": "hints/particles/taphint.plist"}})",
           R"("Animation": {"Duration": 10, "Timelines": [{"ActionTag": 7, "Property": "Position",
               "Frames": [{"FrameIndex": 0, "X": 5, "Y": 6}]}]})"));
  engine::ParticleSystemQuad* sparks = layer->getSubParticle("sparks");
  ASSERT_NE(sparks, nullptr);
  // The user data pointer holds the tag itself as an integer and is no address. Code that handles
  // such a node must not dereference it or store something else there, or its timeline could no
  // longer find it.
  EXPECT_EQ(reinterpret_cast<intptr_t>(sparks->getUserData()), 7);
  // The node gives no position of its own, so (5, 6) can only come from the timeline, and nothing
  // has been played yet.
  EXPECT_EQ(sparks->getPosition(), engine::Vec2(5.f, 6.f)) << "frame 0 is shown when the document is read";
}

TEST_F(Format2Test, CallBackNameMakesTheNodeAClickableSwallowingButtonOfItsSize) {
  // The two panels differ only in CallBackName. Its value is an empty string, so it is the
  // presence of the key that makes a panel clickable.
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(R"(
    {"ctype": "PanelObjectData", "Name": "hit", "Size": {"X": 80, "Y": 40}, "CallBackName": ""},
    {"ctype": "PanelObjectData", "Name": "plain", "Size": {"X": 80, "Y": 40}})"));
  VoLayer* hit = layer->getSubLayer("hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->isClickAble());
  EXPECT_TRUE(hit->isTouchSwallowsTouches());
  EXPECT_FALSE(hit->getClickEffect());
  // The touch area is set from the Size key and starts at the panel's own origin, so it covers the
  // panel exactly. The click effect is off even though the panel can be clicked.
  EXPECT_EQ(hit->getCustomizeTouchRect(), engine::Rect(0.f, 0.f, 80.f, 40.f));
  EXPECT_FALSE(layer->getSubLayer("plain")->isClickAble());
}

TEST_F(Format2Test, ChildrenAreNumberedTenTwentyInDocumentOrderSkippingTheSkipped) {
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(R"(
    {"ctype": "SpriteObjectData", "Name": "a", "Position": {"X": 3}},
    {"ctype": "Unknown", "Name": "b"},
    {"ctype": "SpriteObjectData", "Name": "c"})"));
  // Orders go up in tens as nodes are added. The skipped "b" uses up no number, so "c" gets 20 and
  // not 30.
  EXPECT_EQ(layer->getSubSprite("a")->getLocalZOrder(), 10);
  EXPECT_EQ(layer->getSubSprite("c")->getLocalZOrder(), 20);
  // The missing Y counts as 0. The position is saved as part of building, without a call from the
  // test.
  EXPECT_EQ(layer->getSubSprite("a")->getSavedPosition(), engine::Vec2(3.f, 0.f)) << "saved once added";
  EXPECT_EQ(layer->getSubNodeCount(), 2);
}

TEST_F(Format2Test, TheRootDescribesTheLayerItself) {
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(
      R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData", "Name": "scene", "Tag": 3,
          "Size": {"X": 400, "Y": 300}, "AnchorPoint": {"ScaleX": 0.5, "ScaleY": 0.5},
          "Children": [{"ctype": "SpriteObjectData", "Name": "s"}]}}}})");
  // The root's shared keys are applied to the layer that was built, so its tag, name and size are
  // read from the layer directly.
  EXPECT_EQ(layer->getTag(), 3);
  EXPECT_EQ(layer->getName(), "scene");
  EXPECT_EQ(layer->getContentSize(), engine::Size(400.f, 300.f));
  // If the anchor were ignored, a position would place the layer's corner; with it respected, the
  // position refers to the layer's middle.
  EXPECT_FALSE(layer->isIgnoreAnchorPointForPosition()) << "a layer anchored off its corner";
  // An index of -1 is the answer for a key that is not registered.
  EXPECT_EQ(layer->getSubNodeIndexByKey("scene"), -1) << "the root is never registered";
  EXPECT_EQ(layer->getSubNodeCount(), 1);

  // An unknown kind has a milder effect on the root than on a child: the root loses its own
  // options but keeps its children, while an unknown child is dropped together with everything
  // below it.
  VoLayerJson2x* unknownRoot = buildAs<VoLayerJson2x>(
      R"({"Content": {"Content": {"ObjectData": {"ctype": "Mystery", "Name": "x", "Tag": 3,
          "Children": [{"ctype": "SpriteObjectData", "Name": "s"}]}}}})");
  EXPECT_NE(unknownRoot->getTag(), 3) << "no options for a root of no known kind";
  EXPECT_EQ(unknownRoot->getSubNodeCount(), 1) << "but its children are built";
}

TEST_F(Format2Test, LayerBackgroundsSitInTheProtectedNodeUnderTheirTag) {
  // ComboBoxIndex picks the colour background: 1 a single colour, 2 a gradient, while 5 gives
  // none. An image from FileData is independent of it, so "both" ends up with a colour layer and
  // an image.
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(R"(
    {"ctype": "PanelObjectData", "Name": "both", "Size": {"X": 100, "Y": 60}, "ComboBoxIndex": 1,
     "SingleColor": {"R": 255, "G": 0, "B": 0}, "BackColorAlpha": 128, "FileData": {"Path": "framework/cup.png"},
     "ClipAble": true},
    {"ctype": "PanelObjectData", "Name": "gradient", "Size": {"X": 100, "Y": 60}, "ComboBoxIndex": 2,
     "FirstColor": {"R": 0}, "EndColor": {"G": 0}, "ColorVector": {"ScaleX": 1, "ScaleY": 0}},
    {"ctype": "PanelObjectData", "Name": "nine", "Size": {"X": 100, "Y": 60}, "Scale9Enable": true,
     "FileData": {"Path": "framework/frame9.png"}, "Scale9OriginX": 2, "Scale9OriginY": 3, "Scale9Width": 4, "Scale9Height": 5},
    {"ctype": "PanelObjectData", "Name": "none", "ComboBoxIndex": 5})"));
  VoLayer* both = layer->getSubLayer("both");
  ASSERT_TRUE(both->hasProtectedNode());
  const auto& backgrounds = both->getProtectedNode()->getChildren();
  // Exactly two children in this order: later children draw over earlier ones, so the image lies
  // on the colour. Both carry the same tag, so a lookup by tag alone cannot tell them apart.
  ASSERT_EQ(backgrounds.size(), 2u);
  auto* color = dynamic_cast<engine::LayerColor*>(backgrounds[0]);
  ASSERT_NE(color, nullptr) << "the colour layer first";
  EXPECT_EQ(color->getTag(), VoLayerJson::kBackgroundTag);
  EXPECT_EQ(color->getColor(), engine::Color3B(255, 0, 0));
  EXPECT_EQ(color->getOpacity(), 128);
  EXPECT_EQ(color->getContentSize(), engine::Size(100.f, 60.f));
  EXPECT_EQ(color->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  // The centre anchor on (50, 30), half of 100 x 60, makes the colour cover the panel exactly.
  // That works only while the anchor is respected; if it were ignored, the colour's corner would
  // sit at that point.
  EXPECT_EQ(color->getPosition(), engine::Vec2(50.f, 30.f));
  EXPECT_FALSE(color->isIgnoreAnchorPointForPosition());
  ASSERT_NE(dynamic_cast<engine::Sprite*>(backgrounds[1]), nullptr) << "the image second";
  EXPECT_EQ(backgrounds[1]->getTag(), VoLayerJson::kBackgroundTag);
  EXPECT_EQ(backgrounds[1]->getPosition(), engine::Vec2(50.f, 30.f));
  EXPECT_TRUE(both->isClipAreaEnabled());
  // ClipAble limits drawing to the panel's full size, measured from its own origin.
  EXPECT_EQ(both->getClipRect(), engine::Rect(0.f, 0.f, 100.f, 60.f));

  VoLayer* gradientLayer = layer->getSubLayer("gradient");
  ASSERT_TRUE(gradientLayer->hasProtectedNode());
  auto* gradient = dynamic_cast<engine::LayerGradient*>(gradientLayer->getProtectedNode()->getChildren().at(0));
  ASSERT_NE(gradient, nullptr);
  // Each colour gives one channel as 0, and the channels left out become 255. This makes the start
  // (0, 255, 255) and the end (255, 0, 255).
  EXPECT_EQ(gradient->getStartColor(), engine::Color3B(0, 255, 255));
  EXPECT_EQ(gradient->getEndColor(), engine::Color3B(255, 0, 255));
  EXPECT_EQ(gradient->getContentSize(), engine::Size(100.f, 60.f));

  auto* nine = dynamic_cast<engine::Scale9Sprite*>(layer->getSubLayer("nine")->getProtectedNode()->getChildren().at(0));
  ASSERT_NE(nine, nullptr);
  EXPECT_TRUE(nine->isScale9Enabled());
  // With Scale9Enable the image is stretched over the whole panel, and the four Scale9 keys become
  // the cap insets in the order x, y, width, height.
  EXPECT_EQ(nine->getContentSize(), engine::Size(100.f, 60.f));
  EXPECT_EQ(nine->getCapInsets(), engine::Rect(2.f, 3.f, 4.f, 5.f));

  // Neither a known colour choice nor an image is given, and the protected node is then not made
  // at all, so callers have to ask for it first.
  EXPECT_FALSE(layer->getSubLayer("none")->hasProtectedNode());
}

TEST_F(Format2Test, SpriteImageViewAndButtonKeys) {
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(R"(
    {"ctype": "SpriteObjectData", "Name": "cup", "FileData": {"Path": "framework/cup.png"}, "FlipX": true,
     "BlendFunc": {"Src": 770, "Dst": 1}},
    {"ctype": "ImageViewObjectData", "Name": "frame", "FileData": {"Path": "framework/frame9.png"},
     "Size": {"X": 90, "Y": 70}, "Scale9Enable": true, "Scale9OriginX": 4, "Scale9OriginY": 4, "Scale9Width": 8, "Scale9Height": 8},
    {"ctype": "ButtonObjectData", "Name": "ok", "NormalFileData": {"Path": "framework/plate.png"},
     "PressedFileData": {"Path": "framework/plate_s.png"}, "DisabledFileData": {"Path": "framework/plate_d.png"},
     "ButtonText": "OK", "FontSize": 30, "TextColor": {"R": 1, "G": 2, "B": 3}, "DisplayState": false},
    {"ctype": "ButtonObjectData", "Name": "same", "NormalFileData": {"Path": "framework/plate.png"},
     "PressedFileData": {"Path": "framework/plate.png"}})"));
  VoSprite* cup = layer->getSubSprite("cup");
  ASSERT_NE(cup, nullptr);
  EXPECT_TRUE(cup->isFlippedX());
  EXPECT_FALSE(cup->isFlippedY());
  EXPECT_GT(cup->getContentSize().width, 0.f) << "the image is loaded";
  // The two blend factors are passed on as the numbers in the document.
  EXPECT_EQ(cup->getBlendFunc().src, 770u);
  EXPECT_EQ(cup->getBlendFunc().dst, 1u);

  VoSpriteImageView* frame = layer->getSubImageView("frame");
  ASSERT_NE(frame, nullptr);
  // An image view takes its Size directly; there is no key that has to allow it, as ignoreSize
  // does in format 1.
  EXPECT_EQ(frame->getContentSize(), engine::Size(90.f, 70.f));
  EXPECT_TRUE(frame->isScale9Enabled());
  EXPECT_EQ(frame->getCapInsets(), engine::Rect(4.f, 4.f, 8.f, 8.f));

  VoButton* ok = layer->getSubButton("ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getNormalFileName(), "framework/plate.png");
  EXPECT_EQ(ok->getSelectedFileName(), "framework/plate_s.png");
  EXPECT_EQ(ok->getDisabledFileName(), "framework/plate_d.png");
  EXPECT_FALSE(ok->getClickEffect()) << "its own pressed image replaces the pressed look";
  // DisplayState false disables the button, which is separate from being hidden by
  // VisibleForFrame.
  EXPECT_FALSE(ok->isEnabled());
  // The title is made although no font file is given; in format 1 the same text without a font
  // makes none.
  ASSERT_NE(ok->getTitleControl(), nullptr);
  EXPECT_EQ(ok->getTitleControl()->getString(), "OK");
  // A button title takes its colour on the label node itself, while a text label further down
  // keeps its node white and colours only the text.
  EXPECT_EQ(ok->getTitleControl()->getColor(), engine::Color3B(1, 2, 3));
  // Only a pressed image that differs from the normal one turns the click effect off. "ok" has
  // such an image, while "same" repeats the normal path and keeps the effect.
  EXPECT_TRUE(layer->getSubButton("same")->getClickEffect()) << "the same image as pressed keeps the pressed look";
}

TEST_F(Format2Test, TextLabelKeys) {
  // The first row leaves both keys out and so pins the defaults, left and top. Non-empty key
  // strings end in a comma because LabelText always follows them in the object.
  const struct {
    const char* keys;
    engine::TextHAlignment h;
    engine::TextVAlignment v;
  } alignments[] = {
      {"", engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP},
      {R"("HorizontalAlignmentType": "HT_Center", "VerticalAlignmentType": "VT_Center",)", engine::TextHAlignment::CENTER,
       engine::TextVAlignment::CENTER},
      {R"("HorizontalAlignmentType": "HT_Left", "VerticalAlignmentType": "VT_Top",)", engine::TextHAlignment::RIGHT,
       engine::TextVAlignment::BOTTOM},
  };
  for (const auto& a : alignments) {
    VoLayerJson2x* layer =
        buildAs<VoLayerJson2x>(doc2(std::string(R"({"ctype": "TextObjectData", "Name": "t", )") + a.keys + R"("LabelText": "hi"})"));
    engine::Label* label = layer->getSubLabel("t");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getHorizontalAlignment(), a.h) << a.keys;
    EXPECT_EQ(label->getVerticalAlignment(), a.v) << a.keys;
  }

  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(R"(
    {"ctype": "TextObjectData", "Name": "t", "IsCustomSize": true, "Size": {"X": 120, "Y": 30}, "FontSize": 22,
     "CColor": {"R": 10, "G": 20, "B": 30}, "ShadowEnabled": true, "ShadowColor": {"R": 0, "G": 0, "B": 0},
     "ShadowOffsetX": 3, "LabelText": "Hello"},
    {"ctype": "TextObjectData", "Name": "free", "Size": {"X": 120, "Y": 30}})"));
  engine::Label* label = layer->getSubLabel("t");
  ASSERT_NE(label, nullptr);
  // Size becomes the label's text area only because IsCustomSize is true. "free" has the same Size
  // without that key and stays unbounded.
  EXPECT_EQ(label->getDimensions(), engine::Size(120.f, 30.f));
  // No font file is named, so the size is applied as a system font size; the test with a font file
  // reads it from the TrueType settings instead.
  EXPECT_EQ(label->getSystemFontSize(), 22.f);
  EXPECT_EQ(label->getTextColor(), engine::Color4B(10, 20, 30, 255));
  EXPECT_EQ(label->getColor(), engine::Color3B::WHITE) << "the colour is the text's, not the node's";
  EXPECT_TRUE(label->isShadowEnabled());
  // Only ShadowOffsetX is given, and the missing Y offset falls back to -2, which drops the shadow
  // below the text.
  EXPECT_EQ(label->getShadowOffset(), engine::Size(3.f, -2.f));
  EXPECT_EQ(label->getString(), "Hello");
  EXPECT_EQ(layer->getSubLabel("free")->getDimensions(), engine::Size::ZERO) << "no custom size";
}

TEST_F(Format2Test, AFontFileGivesATrueTypeLabelAndOnlyThenAnOutline) {
  const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The skip returns from the whole test, including the checks on the system and bitmap labels
  // that do not use this font.
  if (!engine::FileUtils::getInstance()->isFileExist(font)) GTEST_SKIP() << "no TrueType font on this machine";
  // The font key is appended as the last member of two of the objects below, which is why the text
  // before it ends in a comma.
  const std::string fontKey = std::string(R"("FontResource": {"Path": ")") + font + R"("})";
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(
      R"({"ctype": "TextObjectData", "Name": "ttf", "FontSize": 18, "OutlineEnabled": true, "OutlineColor": {"R": 0},
          "OutlineSize": 3, "LabelText": "A", )" + fontKey + "}," +
      R"({"ctype": "TextObjectData", "Name": "system", "OutlineEnabled": true, "LabelText": "A"},
         {"ctype": "TextBMFontObjectData", "Name": "bitmap", "LabelBMFontFile_CNB": {"Path": "labels/tiny.fnt"}, "LabelText": "ab"},
         {"ctype": "ButtonObjectData", "Name": "titled", "ButtonText": "Go", "FontSize": 16, )" + fontKey + "}"));
  engine::Label* ttf = layer->getSubLabel("ttf");
  ASSERT_NE(ttf, nullptr);
  EXPECT_EQ(ttf->getLabelType(), engine::Label::Type::TTF);
  EXPECT_EQ(ttf->getTTFConfig().fontSize, 18.f);
  EXPECT_EQ(ttf->getOutlineSize(), 3);
  // The outline colour names only red, so green and blue are filled with 255, as for the other
  // colours, and alpha is 255.
  EXPECT_EQ(ttf->getOutlineColor(), engine::Color4B(0, 255, 255, 255));
  EXPECT_FALSE(layer->getSubLabel("system")->isOutlineEnabled()) << "no font file, no outline";
  EXPECT_EQ(layer->getSubLabel("bitmap")->getString(), "ab");
  engine::Label* title = layer->getSubButton("titled")->getTitleControl();
  ASSERT_NE(title, nullptr);
  // The same FontResource key works for a button and turns its title into a TrueType label.
  EXPECT_EQ(title->getLabelType(), engine::Label::Type::TTF);
  EXPECT_EQ(title->getString(), "Go");
}

TEST_F(Format2Test, SkeletonNodesTakeSkinAndStartTheirAnimationUnlessAutoPlayIsOff) {
  // The third node has no skeleton file, which would normally drop it, but LayoutOnly replaces it
  // with a plain node before the file matters.
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(R"(
    {"ctype": "KuSpineObjectData", "Name": "hero", "JsonFile": {"Path": "skeleton/hero.json"}, "Skin": "red",
     "Animation": "walk", "Loop": false},
    {"ctype": "KuSpineObjectData", "Name": "still", "JsonFile": {"Path": "skeleton/hero.json"}, "Animation": "walk",
     "AutoPlay": false},
    {"ctype": "KuSpineObjectData", "Name": "frame", "LayoutOnly": true})"));
  VoSkeletonAnimation* hero = layer->getSubSkeleton("hero");
  ASSERT_NE(hero, nullptr);
  // The entry on track 0 is there without a call to play, so "walk" was started while reading.
  // "still" names the same animation but has AutoPlay off, and its track stays empty.
  ASSERT_NE(hero->getCurrent(0), nullptr);
  EXPECT_FALSE(hero->getCurrent(0)->loop);
  VoSkeletonAnimation* still = layer->getSubSkeleton("still");
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->getCurrent(0), nullptr);
  EXPECT_STREQ(still->getAtlasFile(), "skeleton/hero.atlas") << "the atlas is the skeleton file's name with .atlas";
  ASSERT_NE(layer->getSubNode("frame"), nullptr);
  EXPECT_EQ(layer->getSubSkeleton("frame"), nullptr);
}

TEST_F(Format2Test, ScrollListsTakeTheirDirectionPagingAndItems) {
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(doc2(R"(
    {"ctype": "ScrollViewObjectData", "Name": "scroll", "DirectionType": "Vertical"},
    {"ctype": "ScrollViewObjectData", "Name": "vscroll", "ScrollDirectionType": "Vertical"},
    {"ctype": "ListViewObjectData", "Name": "list", "DirectionType": "Vertical", "Size": {"X": 100, "Y": 200},
     "ComboBoxIndex": 1, "Children": [
       {"ctype": "PanelObjectData", "Name": "row1", "Size": {"X": 100, "Y": 50}, "Position": {"Y": 180}},
       {"ctype": "PanelObjectData", "Name": "row2", "Size": {"X": 100, "Y": 50}, "Position": {"Y": 120}}]},
    {"ctype": "ListViewObjectData", "Name": "fits", "DirectionType": "Vertical", "Size": {"X": 100, "Y": 200},
     "Children": [{"ctype": "PanelObjectData", "Name": "row3", "Size": {"X": 100, "Y": 50}, "Position": {"Y": 100}}]},
    {"ctype": "ListViewObjectData", "Name": "wide", "Size": {"X": 100, "Y": 200},
     "Children": [{"ctype": "PanelObjectData", "Name": "row4", "Size": {"X": 100, "Y": 50}, "Position": {"Y": 180}}]})"));
  // "scroll" has DirectionType set to vertical and still comes out horizontal, because scroll
  // views look at ScrollDirectionType, as "vscroll" does. List views do use DirectionType.
  EXPECT_NE(dynamic_cast<VoHScrollLayer*>(layer->getSubScrollLayer("scroll")), nullptr)
      << "a scroll view reads its own direction key";
  EXPECT_NE(dynamic_cast<VoVScrollLayer*>(layer->getSubScrollLayer("vscroll")), nullptr);
  VoScrollLayer* list = layer->getSubScrollLayer("list");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isPagingEnabled());
  EXPECT_EQ(list->getItemCount(), 2) << "items made from its children";
  // The first row's top edge is 230, 30 above the list's top: every row moves down by 30.
  EXPECT_FLOAT_EQ(layer->getSubLayer("row1")->getSavedPosition().y, 150.f);
  // The row moves by the same 30 as the first one, from 120 to 90, so the distance of 60 between
  // the rows is kept.
  EXPECT_FLOAT_EQ(layer->getSubLayer("row2")->getSavedPosition().y, 90.f);
  // Its top edge is 100 + 50 = 150, below the list's top at 200, so there is nothing to correct.
  EXPECT_FLOAT_EQ(layer->getSubLayer("row3")->getSavedPosition().y, 100.f) << "a first row that fits stays";
  // The row's top edge is at 230 here too, but the list names no direction and is horizontal, and
  // the correction applies to vertical lists.
  EXPECT_FLOAT_EQ(layer->getSubLayer("row4")->getSavedPosition().y, 180.f) << "a horizontal list stays";
}

TEST_F(Format2Test, NestedDocumentsKeepTheirOwnRegistryAndTimeline) {
  VoLayerJson* outer = VoLayerJson::create("document/nested_outer.json");
  ASSERT_NE(outer, nullptr);
  // The layer comes from create and is only autoreleased, so the scene has to hold it, and it must
  // be in the running scene before the steps below can move its timeline.
  scene->addChild(outer);
  VoLayerJson* badge = outer->getSubLayerJson("badge");
  ASSERT_NE(badge, nullptr);
  // Both lookups return the same object: the nested document's layer is itself the node called
  // "badge", without a wrapper around it.
  EXPECT_EQ(outer->getSubLayer("badge"), badge) << "a nested document is a layer";
  EXPECT_EQ(badge->getPosition(), engine::Vec2(100.f, 50.f));
  EXPECT_EQ(badge->getJsonFileName(), "document/nested_inner.json");
  EXPECT_EQ(badge->getSubNodeCount(), 1);
  EXPECT_NE(badge->getSubSprite("star"), nullptr);
  // The name "star" exists in both documents without a clash, because each layer searches only its
  // own registry.
  EXPECT_NE(badge->getSubSprite("star"), outer->getSubSprite("star"));
  EXPECT_EQ(outer->getSubNodeCount(), 4) << "star, badge, missing, blank; none of the nested nodes";
  EXPECT_NE(badge->getActionTimeline(), nullptr);
  EXPECT_EQ(outer->getSubLayerJson("missing")->getSubNodeCount(), 0) << "a missing document stays empty";
  EXPECT_EQ(outer->getSubLayerJson("blank")->getSubNodeCount(), 0);

  // The outer timeline drives its own tag-5 sprite, not the nested one.
  const engine::Vec2 innerStart = badge->getSubSprite("star")->getPosition();
  // A null name plays the document's own timeline. The nested position was copied before this
  // call, so any movement in the inner document would show up as a difference.
  outer->playAnimation(nullptr, false, false, nullptr, nullptr);
  harness.step(30);
  EXPECT_GT(outer->getSubSprite("star")->getPositionX(), 20.f);
  EXPECT_EQ(badge->getSubSprite("star")->getPosition(), innerStart);
}

TEST_F(Format2Test, ADocumentThatNestsItselfIsBuiltOnceWithALogLine) {
  LogCapture log;
  // One file names itself directly, the other reaches itself again through a second document.
  // Adding the layers in this order fixes their places as children 0 and 1 of the scene, which the
  // checks below rely on.
  for (const char* file : {"document/nests_itself.json", "document/cycle_a.json"}) {
    VoLayerJson* layer = VoLayerJson::create(file);
    ASSERT_NE(layer, nullptr) << file;
    scene->addChild(layer);
  }
  // At least one line is expected from each of the two files.
  EXPECT_GE(log.count("nests itself"), 2);
  VoLayerJson* self = dynamic_cast<VoLayerJson*>(scene->getChildren().at(0));
  ASSERT_NE(self, nullptr);
  EXPECT_NE(self->getSubNode("after"), nullptr) << "siblings after the refused one are built";
  // The refused node is not dropped: it stays registered as a layer without content, and that ends
  // the recursion.
  EXPECT_EQ(self->getSubLayerJson("self")->getSubNodeCount(), 0);
  VoLayerJson* a = dynamic_cast<VoLayerJson*>(scene->getChildren().at(1));
  VoLayerJson* b = a->getSubLayerJson("b");
  ASSERT_NE(b, nullptr);
  // In the longer loop a nests b and b nests a. The layer for b is built in full, including its
  // own "inB", and only the second a inside it is left empty.
  EXPECT_NE(b->getSubNode("inB"), nullptr);
  EXPECT_EQ(b->getSubLayerJson("a")->getSubNodeCount(), 0);
}

}  // namespace
}  // namespace format_test
