/*
 * Checks a particle hint from creation through immediate and delayed play to stop and removal. The
 * hint is a sprite that carries a particle system as its child, and showing or hiding the sprite
 * governs both. Play calls take a world point and convert it to the parent's space, so the hint
 * needs a parent before it is played.
 */
#include <string>

#include "engine/nodes/ParticleSystemQuad.h"
#include "gameplay/TipParticles.h"
#include "tests/gameplay/hints/HintsTestSupport.h"

namespace hints_test {
namespace {

using TipParticlesTest = HintsTest;

TEST_F(TipParticlesTest, CreateCarriesTheDefaultParticlesAtItsCentreHidden) {
  TipParticles* hint = TipParticles::create();
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->isVisible());
  EXPECT_STREQ(hint->getSpriteFileName(), VoSprite::kPlaceholderFile);
  engine::ParticleSystemQuad* particles = hint->getParticleSystem();
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->getParent(), hint);
  const engine::Size size = hint->getContentSize();
  EXPECT_EQ(particles->getPosition(), Vec2(size.width / 2, size.height / 2));
}

TEST_F(TipParticlesTest, ParticleFilesThatDoNotLoadGiveNoHintAndALogLine) {
  const std::string drawn = std::string(POMEL_FIXTURES_DIR) + "/drawn/";
  // Each file must give null and be named in the log, whether it is missing or its content is not
  // usable.
  for (const std::string& file : {std::string("particles/absent.plist"), drawn + "not_a_plist.plist",
                                  drawn + "bad_emitter_type.plist"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(TipParticles::create(file.c_str()), nullptr);
    EXPECT_TRUE(logged(file));
  }
}

TEST_F(TipParticlesTest, PlayShowsTheHintAtAWorldPointAndADelayedPlayCanBeStopped) {
  engine::Node* parent = engine::Node::create();
  parent->setPosition(Vec2(100, 50));
  scene->addChild(parent);
  TipParticles* hint = TipParticles::create();
  ASSERT_NE(hint, nullptr);
  parent->addChild(hint);

  hint->playTipRapeat(Vec2(400, 300));
  EXPECT_TRUE(hint->isVisible());
  // The parent sits at (100, 50), so the world point (400, 300) becomes (300, 250).
  EXPECT_EQ(hint->getPosition(), Vec2(300, 250));

  hint->playTipDelay(Vec2(600, 300), 1.f);
  // A delayed play first hides the hint that is showing.
  EXPECT_FALSE(hint->isVisible());
  gfx.stepSeconds(1.1f);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->getPosition(), Vec2(500, 250));

  hint->playTipDelay(Vec2(700, 300), 1.f);
  gfx.stepSeconds(0.5f);
  hint->stopTipAni();
  gfx.stepSeconds(1.f);
  EXPECT_FALSE(hint->isVisible());
  // The new point is applied only when the delay ends, so the stopped play leaves the old
  // position.
  EXPECT_EQ(hint->getPosition(), Vec2(500, 250));

  hint->playTipDelay(Vec2(700, 300), 0.5f);
  hint->removeFromParent();
  gfx.stepSeconds(1.f);
}

TEST_F(TipParticlesTest, TheHintTakesNoTouches) {
  TipParticles* hint = TipParticles::create();
  ASSERT_NE(hint, nullptr);
  bool clicked = false;
  // The touch area covers the whole window, so a tap that is not taken cannot be explained by a
  // miss.
  hint->setCustomizeTouchRect(engine::Rect(0, 0, 1363, 768), false);
  hint->setOnClick([&clicked](engine::Node*, VoTouchEvent*) { clicked = true; });
  scene->addChild(hint);
  hint->playTipRapeat(Vec2(200, 200));
  gfx.step();
  gfx.tap(1, Vec2(200, 200));
  gfx.step();
  EXPECT_FALSE(clicked);
}

}  // namespace
}  // namespace hints_test
