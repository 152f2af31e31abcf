/*
 * Loads a particle fixture through VoUtils::playParticle and checks where the new system lands and
 * with which settings, on a framework layer, on a plain node and with input that must fail.
 */
#include <string>

#include "engine/nodes/ParticleSystemQuad.h"
#include "platform/VoUtils.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace framework_test {
namespace {

// The folder comes from a macro set at build time; the same full path is later expected as the
// particle's name.
const std::string kParticles = std::string(POMEL_FIXTURES_DIR) + "/drawn/gravity.plist";

TEST_F(FrameworkTest, PlayParticleAtTheCentreOfAFrameworkNodesContent) {
  VoLayer* layer = addLayer(Vec2(0, 0));
  TestSprite* sprite = TestSprite::create();
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->setPosition(Vec2(200, 100));  // the layer's content is where the sprite is
  layer->addChild(sprite);
  engine::ParticleSystemQuad* particle =
      VoUtils::playParticle(kParticles.c_str(), layer, 901, true, true, Vec2(5, 5), 2.f, 30.f);
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->getParent(), layer);
  EXPECT_EQ(particle->getLocalZOrder(), 901);
  EXPECT_EQ(particle->getName(), kParticles);
  EXPECT_TRUE(particle->isAutoRemoveOnFinish());
  EXPECT_EQ(particle->getPosition(), Vec2(225, 125));
  EXPECT_FLOAT_EQ(particle->getScale(), 2.f);
  EXPECT_FLOAT_EQ(particle->getRotation(), 30.f);
}

TEST_F(FrameworkTest, PlayParticleOnPlainNodesAndBadInput) {
  engine::Node* plain = engine::Node::create();
  plain->setContentSize(engine::Size(40, 20));
  scene->addChild(plain);
  // A plain node is centred by its content size: half of 40 x 20 is (20, 10).
  engine::ParticleSystemQuad* centred = VoUtils::playParticle(kParticles.c_str(), plain, 1, false, true);
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(centred->getPosition(), Vec2(20, 10));
  EXPECT_FALSE(centred->isAutoRemoveOnFinish());
  // With centring off, the given position is used as it is.
  engine::ParticleSystemQuad* placed =
      VoUtils::playParticle(kParticles.c_str(), plain, 1, true, false, Vec2(3, 4));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->getPosition(), Vec2(3, 4));

  EXPECT_EQ(VoUtils::playParticle(kParticles.c_str(), nullptr), nullptr);
  EXPECT_EQ(VoUtils::playParticle("particles/missing.plist", plain), nullptr);
  // Only the two successful calls added a child; the failed load left nothing attached.
  EXPECT_EQ(plain->getChildrenCount(), 2u);
}

}  // namespace
}  // namespace framework_test
