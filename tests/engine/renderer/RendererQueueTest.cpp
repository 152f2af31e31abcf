/*
 * Queues commands and nodes by hand and checks what render() makes of them, through the order of
 * callbacks, the draw counts and the pixels left in a 100 x 100 frame. Commands are handed over by
 * address and run only in render(), so they have to live until then. The cases that queue by hand
 * and read pixels first step one frame, which clears it and sets the projection their drawing
 * uses. The colour layers go through a scene instead, and the step itself draws them.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;
using rendertest::near;

TEST(RendererQueue, StableByGlobalOrderAndGroupsSortAmongThemselves) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Renderer* r = gfx.renderer();
  std::string order;
  CustomCommand commands[6];
  // Each callback adds its own letter, a for command 0 up to f for 5. It runs long after add() has
  // returned, so i is captured by value, while order is shared by reference.
  auto add = [&](int i, float z) {
    commands[i].init(z);
    commands[i].func = [&order, i] { order += char('a' + i); };
    r->addCommand(&commands[i]);
  };
  GroupCommand group;
  add(0, 2.f);
  add(1, 0.f);
  group.init(1.f);
  r->addCommand(&group);
  // From here to popGroup() commands go into the group's own queue. Outside, the whole group
  // counts as one entry of order 1, whatever orders its members have.
  r->pushGroup(group.getRenderQueueID());
  add(2, 5.f);   // inside the group: after d, still before a
  add(3, -5.f);
  r->popGroup();
  add(4, 0.f);   // equal order to b: keeps visit order
  add(5, 1.f);   // equal order to the group, queued after it
  r->render();
  // Order 0 gives b and e, order 1 gives the group (d at -5, then c at 5) and then f, and order 2
  // gives a. Without the group, one flat sort would give "dbefac".
  EXPECT_EQ(order, "bedcfa");
  // Everything was carried out once: a second render draws nothing again.
  order.clear();
  r->render();
  EXPECT_EQ(order, "");
}

TEST(RendererQueue, MatrixStacksPushAndPopAndRenderNowFlushesMidFrame) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Renderer* r = gfx.renderer();
  const Mat4 base = r->getMatrix(Renderer::MatrixStack::MODELVIEW);
  r->pushMatrix(Renderer::MatrixStack::MODELVIEW);
  r->multiplyMatrix(Renderer::MatrixStack::MODELVIEW, Mat4::createTranslation(5, 6, 0));
  EXPECT_EQ(r->getMatrix(Renderer::MatrixStack::MODELVIEW).transformPoint(Vec2(1, 1)), Vec2(6, 7));
  r->popMatrix(Renderer::MatrixStack::MODELVIEW);
  EXPECT_EQ(r->getMatrix(Renderer::MatrixStack::MODELVIEW), base);
  r->popMatrix(Renderer::MatrixStack::MODELVIEW);  // the bottom entry stays
  EXPECT_EQ(r->getMatrix(Renderer::MatrixStack::MODELVIEW), base);

  // A sprite queued and rendered at once reaches the frame before the frame's own render.
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  // This frame is drawn before the sprite exists, so the red pixel below can come only from the
  // render() call that follows.
  gfx.step(1);
  Sprite* s = Sprite::createWithTexture(rendertest::solidTexture("solid-red", 4, 4, Color4B(255, 0, 0, 255)));
  s->setScale(5.f);
  s->setPosition(Vec2(50, 50));
  // The sprite has no parent, so the test plays that part: it passes an identity transform and
  // flags it as changed.
  s->visit(r, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
  // Drops the counts of the step above, leaving one quad of four vertices to be counted.
  r->clearDrawStats();
  r->render();
  EXPECT_EQ(r->getDrawnBatches(), 1u);
  EXPECT_EQ(r->getDrawnVertices(), 4u);
  EXPECT_PRED3(near, gfx.pixelAt(50, 50), Color4B(255, 0, 0, 255), 1);
}

TEST(RendererQueue, StencilMasksDrawingAndItsStateRestores) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Texture2D* red = rendertest::solidTexture("solid-red", 4, 4, Color4B(255, 0, 0, 255));
  Renderer::StencilState saved;
  CustomCommand writeMask, useMask, restore;
  writeMask.func = [&saved] {
    saved = Renderer::saveStencilState();
    glEnable(GL_STENCIL_TEST);
    // glClear() honours the stencil write mask, so all eight bits are opened before the clear.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Every fragment passes and writes 1 into the stencil, while the colour mask keeps the mask
    // sprite itself out of the picture.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  };
  useMask.func = [] {
    // Without colour writes back on, the content would stay invisible. It then passes only where
    // the stencil holds 1, and leaves those values alone.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  };
  restore.func = [&saved] { Renderer::restoreStencilState(saved); };
  Renderer* r = gfx.renderer();
  gfx.step(1);  // clears the frame (and drains the pool: the sprites below are made after it)
  Sprite* mask = Sprite::createWithTexture(red);
  mask->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  mask->setScale(12.5f, 25.f);  // the left half of the frame
  Sprite* content = Sprite::createWithTexture(red);
  content->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  // 4 x 25 gives 100 pixels, the whole frame, so it is the stencil alone that keeps the right half
  // black.
  content->setScale(25.f);
  r->addCommand(&writeMask);
  mask->visit(r, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
  // Both sprites share a texture and could be drawn in one call. This command between them ends
  // the batch, so the mask is drawn before the stencil test changes.
  r->addCommand(&useMask);
  content->visit(r, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
  r->addCommand(&restore);
  r->render();
  EXPECT_PRED3(near, gfx.pixelAt(25, 50), Color4B(255, 0, 0, 255), 1);
  EXPECT_PRED3(near, gfx.pixelAt(75, 50), Color4B(0, 0, 0, 255), 1);
  const Renderer::StencilState after = Renderer::saveStencilState();
  EXPECT_FALSE(after.enabled);
  EXPECT_EQ(after.func, static_cast<unsigned>(GL_ALWAYS));
  EXPECT_EQ(gfx.renderer()->getDrawnBatches() > 0, true);
}

TEST(ColourLayers, DrawTheirColourAndGradient) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Scene* scene = Scene::create();
  LayerColor* half = LayerColor::create(Color4B(0, 0, 255, 128), 50, 50);
  scene->addChild(half);
  LayerGradient* gradient = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255));
  gradient->setContentSize(Size(50, 100));
  gradient->setPosition(Vec2(50, 0));
  scene->addChild(gradient);
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  // Blue at alpha 128 over black gives 255 x 128 / 255 = 128. Alpha is set to 0 on both sides to
  // keep it out of the comparison.
  EXPECT_PRED3(near, Color4B(gfx.pixelAt(25, 25).r, gfx.pixelAt(25, 25).g, gfx.pixelAt(25, 25).b, 0),
               Color4B(0, 0, 128, 0), 2);
  EXPECT_PRED3(near, gfx.pixelAt(25, 75), Color4B(0, 0, 0, 255), 1);
  // The gradient runs from its start colour at the top to its end colour at the bottom.
  const Color4B top = gfx.pixelAt(75, 98), bottom = gfx.pixelAt(75, 1);
  // Pixel row 98 has its centre at 98.5 of 100, so red is about 251 and green about 4. Row 1
  // mirrors this.
  EXPECT_GT(top.r, 240);
  EXPECT_LT(top.g, 15);
  EXPECT_GT(bottom.g, 240);
  EXPECT_LT(bottom.r, 15);
}

TEST(RendererQueue, QuadDrawnAtOnceFollowsItsTransform) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  gfx.step(1);
  Sprite* stamp = Sprite::createWithTexture(rendertest::solidTexture("solid-red", 4, 4, Color4B(255, 0, 0, 255)));
  Renderer* r = gfx.renderer();
  // A 4 x 4 quad in its own space, moved to (60, 20) and scaled 3: it covers (60, 20)-(72, 32).
  const Mat4 transform = Mat4::createTranslation(60, 20, 0) * Mat4::createScale(3, 3, 1);
  CustomCommand now;
  // The quad is taken from a sprite that is never visited, so its place comes from transform
  // alone. The scale applies first: corner (4, 4) becomes (12, 12), then (72, 32).
  now.func = [&] { r->drawQuadNow(stamp->getQuad(), stamp->getTexture()->getName(), stamp->getBlendFunc(), transform); };
  r->addCommand(&now);
  r->render();
  EXPECT_PRED3(near, gfx.pixelAt(66, 26), Color4B(255, 0, 0, 255), 1);
  // The two black probes lie two pixels outside the left edge at 60 and the right edge at 72.
  EXPECT_PRED3(near, gfx.pixelAt(58, 26), Color4B(0, 0, 0, 255), 1);
  EXPECT_PRED3(near, gfx.pixelAt(74, 26), Color4B(0, 0, 0, 255), 1);
}
