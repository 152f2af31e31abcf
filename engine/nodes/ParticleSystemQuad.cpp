/*
 * Keeps one textured quad per particle slot and hands the live ones to the renderer as a single
 * command. allocateQuads sizes the array and fills in the texture coordinates once;
 * updateParticleQuad then rewrites just the colours and corner positions, so a slot must be
 * allocated before it is updated. draw submits the leading particleCount_ entries, which relies on
 * live particles filling the array from the front.
 */
#include "engine/nodes/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

// Clamps before scaling, since converting an out-of-range float to uint8_t is undefined; the
// fraction is cut, so 0.5 gives 127.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::min(1.f, std::max(0.f, v)) * 255.f); }

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
  return createAutoreleased<ParticleSystemQuad>(plistFile);
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
  return createAutoreleased<ParticleSystemQuad>(dictionary);
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
  auto* system = new ParticleSystemQuad();
  if (system->initWithTotalParticles(numberOfParticles)) {
    system->autorelease();
    return system;
  }
  delete system;
  return nullptr;
}

void ParticleSystemQuad::allocateQuads(int capacity) {
  // A negative capacity becomes 0 here; cast directly to size_t it would ask for a huge array.
  quads_.resize(static_cast<size_t>(std::max(0, capacity)));
  // Texture coordinates cover the whole texture and never change; rows run from the top.
  for (auto& q : quads_) {
    q.tl.u = 0.f; q.tl.v = 0.f;
    q.bl.u = 0.f; q.bl.v = 1.f;
    q.tr.u = 1.f; q.tr.v = 0.f;
    q.br.u = 1.f; q.br.v = 1.f;
  }
}

void ParticleSystemQuad::updateParticleQuad(int index, const Particle& p, const Vec2& at) {
  V3F_C4B_T2F_Quad& q = quads_[static_cast<size_t>(index)];
  Color4B color;
  if (opacityModifyRGB_) {
    // Alpha is clamped before it scales the colour, so an alpha of 2 cannot brighten it; red 1
    // with alpha 0.5 gives 127 in both bytes.
    const float a = std::min(1.f, std::max(0.f, p.color.a));
    color = Color4B(toByte(p.color.r * a), toByte(p.color.g * a), toByte(p.color.b * a), toByte(p.color.a));
  } else {
    color = Color4B(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a));
  }
  q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = color;

  const float half = p.size * 0.5f;
  if (p.rotation != 0.f) {
    // Spin is clockwise positive, so the corners turn by its negative.
    const float r = -p.rotation * 3.14159265358979f / 180.f;
    // With a rotation of 90, c is 0 and s is -1, so the top left corner (-half, half) lands at
    // (half, half), a clockwise quarter turn.
    const float c = std::cos(r), s = std::sin(r);
    const auto corner = [&](float x, float y) { return Vec3(at.x + x * c - y * s, at.y + x * s + y * c, 0.f); };
    q.bl.vertices = corner(-half, -half);
    q.br.vertices = corner(half, -half);
    q.tl.vertices = corner(-half, half);
    q.tr.vertices = corner(half, half);
  } else {
    q.bl.vertices = Vec3(at.x - half, at.y - half, 0.f);
    q.br.vertices = Vec3(at.x + half, at.y - half, 0.f);
    q.tl.vertices = Vec3(at.x - half, at.y + half, 0.f);
    q.tr.vertices = Vec3(at.x + half, at.y + half, 0.f);
  }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  if (!renderer || !texture_ || particleCount_ == 0 || !isVisitableByVisitingCamera()) return;
  GLProgramState* state =
      GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  command_.init(globalZOrder_, texture_->getName(), state, blendFunc_, quads_.data(),
                static_cast<size_t>(particleCount_), transform);
  renderer->addCommand(&command_);
}

}  // namespace engine
