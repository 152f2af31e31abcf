/*
 * Draws small solid squares into a 100 x 100 frame and reads pixels back to check how colours mix
 * and where drawing is cut off. A hook node queues one command before its children and one after,
 * so that a test can change the renderer's blend equation or scissor box for that subtree alone
 * and then put it back. The hooks' functions run while the frame is drawn, not while the scene is
 * built, so what they record may be read only after the harness has stepped.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;
using rendertest::near;

namespace {

Sprite* square(Texture2D* texture, const Vec2& at, float size) {
  Sprite* s = Sprite::createWithTexture(texture);
  // Scales by width alone, so the texture has to be square for the result to be one: 4 texels
  // shown at size 20 give a scale of 5.
  s->setScale(size / texture->getContentSize().width);
  s->setPosition(at);
  return s;
}

// A node that runs a function at its place in the render queue, around its children.
class Hook : public Node {
 public:
  static Hook* create(std::function<void()> before, std::function<void()> after) {
    auto* h = new Hook();
    h->init();
    // The functions are kept in commands that are members of the node, and the renderer is given
    // their addresses. The hook must therefore stay alive until the queue has been drawn.
    h->before_.func = std::move(before);
    h->after_.func = std::move(after);
    h->autorelease();
    return h;
  }
  // The order of the three calls makes the bracket: opening command, children, closing command.
  // Both commands carry the hook's own global order, so the bracket is meant for children queued
  // at that same order.
  void visit(Renderer* renderer, const Mat4& parent, uint32_t flags) override {
    // Without a renderer nothing is queued and the children are not visited either.
    if (!renderer) return;
    before_.init(globalZOrder_);
    renderer->addCommand(&before_);
    Node::visit(renderer, parent, flags);
    after_.init(globalZOrder_);
    renderer->addCommand(&after_);
  }

 private:
  CustomCommand before_, after_;
};

}  // namespace

TEST(Blending, PremultipliedAndStraightAlphaGiveTheSameOverBlue) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Texture2D* blue = rendertest::solidTexture("solid-blue", 4, 4, Color4B(0, 0, 255, 255));
  // Half-transparent red, once premultiplied (the default) and once straight.
  Texture2D* premultiplied = rendertest::solidTexture("red-half-pm", 4, 4, Color4B(255, 0, 0, 128));
  // The vector starts zeroed, so writing red and alpha alone leaves green and blue at 0.
  std::vector<uint8_t> straightPixels(4 * 4 * 4);
  for (size_t i = 0; i < straightPixels.size(); i += 4) {
    straightPixels[i] = 255;
    straightPixels[i + 3] = 128;
  }
  Image straightImage;
  straightImage.initWithRawData(straightPixels.data(), straightPixels.size(), 4, 4, 8, false);
  // Clears the key first, so that the texture added next is made from these pixels and not one
  // left there earlier.
  TextureCache::getInstance()->removeTextureForKey("red-half-straight");
  Texture2D* straight = TextureCache::getInstance()->addImage(&straightImage, "red-half-straight");
  // An opaque red texture shown at opacity 128: with premultiplied texels the colour is scaled too.
  Texture2D* opaqueRed = rendertest::solidTexture("solid-red", 4, 4, Color4B(255, 0, 0, 255));

  Scene* scene = Scene::create();
  scene->addChild(square(blue, Vec2(50, 50), 100));
  Sprite* a = square(premultiplied, Vec2(20, 50), 20);
  Sprite* b = square(straight, Vec2(50, 50), 20);
  Sprite* c = square(opaqueRed, Vec2(80, 50), 20);
  // Opacity 128 on opaque red should match the half-transparent red texture, since the check below
  // expects the sprite's opacity to scale its colour as well as its alpha.
  c->setOpacity(128);
  scene->addChild(a);
  scene->addChild(b);
  scene->addChild(c);
  EXPECT_EQ(a->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_EQ(b->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_TRUE(c->isOpacityModifyRGB());
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  // Red is 255 * 128 / 255 = 128, blue keeps 255 * 127 / 255 = 127, and the alpha adds up to 128 +
  // 127 = 255. The tolerance of 2 leaves room for rounding.
  const Color4B expected(128, 0, 127, 255);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(20, 50)), expected, 2) << gfx.pixelAtDesign(Vec2(20, 50));
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(80, 50)), expected, 2) << gfx.pixelAtDesign(Vec2(80, 50));
  // Straight alpha blends the frame's alpha with the same factors: 0.5 * 0.5 + 1 * 0.5.
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(50, 50)), Color4B(128, 0, 127, 191), 2) << gfx.pixelAtDesign(Vec2(50, 50));
}

TEST(Blending, EachBlendEquationAppliesToTheHookedSubtreeOnly) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Texture2D* grey = rendertest::solidTexture("solid-grey200", 4, 4, Color4B(200, 200, 200, 255));
  Texture2D* brown = rendertest::solidTexture("solid-100-50-0", 4, 4, Color4B(100, 50, 0, 255));
  // With both factors ONE, adding gives 100 + 200 = 300, held at 255, then 250 and 200.
  // Subtracting takes the destination from the source, so each colour falls below 0 and is held
  // there. The reverse takes the source from the destination: 100, 150, 200.
  struct Case {
    BlendEquation equation;
    Color4B expected;
  };
  // Source (100, 50, 0) onto destination (200, 200, 200) with factors (ONE, ONE).
  const Case cases[] = {
      {BlendEquation::ADD, Color4B(255, 250, 200, 255)},
      {BlendEquation::SUBTRACT, Color4B(0, 0, 0, 0)},
      {BlendEquation::REVERSE_SUBTRACT, Color4B(100, 150, 200, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.equation));
    Scene* scene = Scene::create();
    scene->addChild(square(grey, Vec2(50, 50), 100));
    // The equation stays in force for later draws until it is set again, so the closing function
    // has to put ADD back. The reference to the case holds because the table outlives the drawn
    // frames.
    Hook* hook = Hook::create([&c] { Renderer::setBlendEquation(c.equation); },
                              [] { Renderer::setBlendEquation(BlendEquation::ADD); });
    Sprite* inside = square(brown, Vec2(25, 50), 20);
    inside->setBlendFunc(BlendFunc{blend::ONE, blend::ONE});
    hook->addChild(inside);
    scene->addChild(hook);
    // Queued after the hook closed: back to adding.
    Sprite* after = square(brown, Vec2(75, 50), 20);
    after->setBlendFunc(BlendFunc{blend::ONE, blend::ONE});
    scene->addChild(after);
    Director::getInstance()->replaceScene(scene);
    gfx.step(2);
    const Color4B got = gfx.pixelAtDesign(Vec2(25, 50));
    // The alpha is set to 0 on both sides, so this compares colour only and the alpha in the table
    // is not checked.
    EXPECT_PRED3(near, Color4B(got.r, got.g, got.b, 0), Color4B(c.expected.r, c.expected.g, c.expected.b, 0), 1)
        << got;
    // Same colours and factors as the ADD row, whatever equation the hook used, so a leaked
    // equation shows here.
    EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(75, 50)), Color4B(255, 250, 200, 255), 1);
  }
}

TEST(Scissor, NestedClipsDrawOnlyInTheirIntersectionAndRestore) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Texture2D* red = rendertest::solidTexture("solid-red", 4, 4, Color4B(255, 0, 0, 255));
  Texture2D* green = rendertest::solidTexture("solid-green", 4, 4, Color4B(0, 255, 0, 255));
  // Each clip intersects with the box already in force and puts the previous state back after.
  auto clip = [](Rect box, Renderer::ScissorState* saved, Rect* seen) {
    // The closing function reads what the opening one stored through the pointer, so each clip
    // needs a state of its own, and it must outlive the frame.
    return Hook::create(
        [box, saved, seen] {
          *saved = Renderer::saveScissorState();
          Rect r = box;
          // With no box in force the clip's own box is used whole. For the inner clip, 40 to 100
          // meets the saved 0 to 60 on both axes, which leaves (40, 40) with size 20 x 20.
          if (saved->enabled) {
            r = box.intersection(Rect(float(saved->x), float(saved->y), float(saved->width), float(saved->height)));
          }
          Renderer::setScissorEnabled(true);
          Renderer::setScissorRect(r.origin.x, r.origin.y, r.size.width, r.size.height);
          *seen = Renderer::getScissorRect();
        },
        [saved] { Renderer::restoreScissorState(*saved); });
  };
  Renderer::ScissorState outerSaved, innerSaved;
  Rect outerSeen, innerSeen;
  Scene* scene = Scene::create();
  Hook* outer = clip(Rect(0, 0, 60, 60), &outerSaved, &outerSeen);
  Hook* inner = clip(Rect(40, 40, 60, 60), &innerSaved, &innerSeen);
  // The red square covers the whole frame, so a black pixel inside it can come only from the
  // clipping.
  inner->addChild(square(red, Vec2(50, 50), 100));
  outer->addChild(inner);
  scene->addChild(outer);
  // After both clips closed, drawing reaches the whole frame again.
  scene->addChild(square(green, Vec2(90, 10), 10));
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  // The outer clip found scissoring off and the inner one found it on. Closing runs inner first,
  // then outer, so the frame ends with scissoring off again.
  EXPECT_FALSE(outerSaved.enabled);
  EXPECT_TRUE(innerSaved.enabled);
  EXPECT_EQ(innerSeen, Rect(40, 40, 20, 20));
  EXPECT_FALSE(Renderer::isScissorEnabled());
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(50, 50)), Color4B(255, 0, 0, 255), 1);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(30, 30)), Color4B(0, 0, 0, 255), 1);  // outer only
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(70, 70)), Color4B(0, 0, 0, 255), 1);  // inner only
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(90, 10)), Color4B(0, 255, 0, 255), 1);
}

TEST(Scissor, DisjointNestedClipsDrawNothing) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Texture2D* red = rendertest::solidTexture("solid-red", 4, 4, Color4B(255, 0, 0, 255));
  // Both saved states are captured by reference and filled in during the step, so they have to
  // outlive it.
  Renderer::ScissorState saved;
  Scene* scene = Scene::create();
  Hook* outer = Hook::create(
      [&saved] {
        saved = Renderer::saveScissorState();
        // The inner hook does not switch scissoring on itself; it relies on this call still being
        // in force.
        Renderer::setScissorEnabled(true);
        Renderer::setScissorRect(0, 0, 30, 30);
      },
      [&saved] { Renderer::restoreScissorState(saved); });
  Renderer::ScissorState innerSaved;
  Hook* inner = Hook::create(
      [&innerSaved] {
        innerSaved = Renderer::saveScissorState();
        Renderer::setScissorRect(0, 0, 0, 0);  // no overlap with (60, 60)-(100, 100)
      },
      [&innerSaved] { Renderer::restoreScissorState(innerSaved); });
  inner->addChild(square(red, Vec2(50, 50), 100));
  outer->addChild(inner);
  scene->addChild(outer);
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  // One point lies inside the outer box and one outside it. Both stay black because the empty
  // inner box lets no pixel of the full-size red square through.
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(10, 10)), Color4B(0, 0, 0, 255), 1);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(80, 80)), Color4B(0, 0, 0, 255), 1);
}
