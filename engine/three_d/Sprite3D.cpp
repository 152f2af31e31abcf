/*
 * Loads an OBJ model into meshes and draws them through the renderer's command queue. The draw
 * method only stores the transform and queues command_; the GL calls are made in onDraw, when the
 * renderer runs the command's function. The command and the transform are members, so the sprite
 * must stay alive until the command has run, and a second draw before then would replace the
 * transform of the first.
 */
#include "engine/three_d/Sprite3D.h"

#include <cstddef>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/WhiteTexture.h"
#include "engine/three_d/Mesh.h"
#include "engine/three_d/ObjReader.h"

namespace engine {

Sprite3D* Sprite3D::create(const std::string& modelFile) {
  auto* sprite = new Sprite3D();
  if (sprite->initWithFile(modelFile)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

Sprite3D* Sprite3D::create(const std::string& modelFile, const std::string& textureFile) {
  Sprite3D* sprite = create(modelFile);
  if (sprite) sprite->setTexture(textureFile);
  return sprite;
}

Sprite3D::~Sprite3D() {
  // Balances the retain made for each mesh in initWithFile.
  for (Mesh* mesh : meshes_) mesh->release();
}

bool Sprite3D::initWithFile(const std::string& modelFile) {
  if (!Node::init()) return false;
  const std::string text = FileUtils::getInstance()->getStringFromFile(modelFile);
  if (text.empty()) {
    logPrint(LogPriority::WARN, "engine", "Sprite3D: model %s not found", modelFile.c_str());
    return false;
  }
  std::vector<ObjReader::Part> parts;
  std::string error;
  if (!ObjReader::read(text, parts, error)) {
    logPrint(LogPriority::WARN, "engine", "Sprite3D: model %s is malformed: %s", modelFile.c_str(), error.c_str());
    return false;
  }
  for (auto& part : parts) {
    if (Mesh* mesh = Mesh::create(part.name, std::move(part.triangles))) {
      // Mesh::create returns an autoreleased object and meshes_ holds plain pointers, so without
      // this the meshes would be freed when the pool drains.
      mesh->retain();
      meshes_.push_back(mesh);
    }
  }
  command_.func = [this] { onDraw(); };
  return !meshes_.empty();
}

void Sprite3D::setTexture(const std::string& textureFile) {
  // A failed load leaves the current textures in place, so create with a texture file still
  // returns the sprite, untextured.
  if (Texture2D* texture = TextureCache::getInstance()->addImage(textureFile)) setTexture(texture);
}

void Sprite3D::setTexture(Texture2D* texture) {
  for (Mesh* mesh : meshes_) mesh->setTexture(texture);
  // A premultiplied texture already has its colour scaled by alpha, and blending it the ordinary
  // way would apply alpha twice. Null keeps the last blend function.
  if (texture) blendFunc_ = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

Mesh* Sprite3D::getMeshByName(const std::string& name) const {
  // With duplicate names the first in file order wins.
  for (Mesh* mesh : meshes_)
    if (mesh->getName() == name) return mesh;
  return nullptr;
}

AABB Sprite3D::getAABB() const {
  AABB box;
  for (const Mesh* mesh : meshes_)
    if (mesh->isVisible()) box.merge(mesh->getAABB());
  // Stays empty when all meshes are hidden; the node's own transform is not applied.
  return box;
}

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  if (!renderer || meshes_.empty() || !isVisitableByVisitingCamera()) return;
  drawTransform_ = transform;
  command_.init(globalZOrder_);
  renderer->addCommand(&command_);
}

void Sprite3D::onDraw() {
  GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
  if (!state) return;
  state->apply(drawTransform_);
  gl::blendFunc(blendFunc_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  // With a buffer bound, GL would read the pointers below as offsets into it; unbound, they are
  // addresses in the meshes' own vertex arrays.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl::enableVertexAttribs(gl::VERTEX_ATTRIB_FLAG_POSITION | gl::VERTEX_ATTRIB_FLAG_TEX_COORD);
  const float alpha = displayedOpacity_ / 255.f;
  // The colour array is not among the enabled ones, so this one value serves every vertex: an
  // opacity of 51 gives an alpha of 0.2.
  glVertexAttrib4f(GLProgram::VERTEX_ATTRIB_COLOR, displayedColor_.r / 255.f, displayedColor_.g / 255.f,
                   displayedColor_.b / 255.f, alpha);
  size_t drawn = 0;
  for (const Mesh* mesh : meshes_) {
    if (!mesh->isVisible()) continue;
    // Sampling white leaves the sprite's colour unchanged, so untextured meshes can use the same
    // shader.
    Texture2D* texture = mesh->getTexture() ? mesh->getTexture() : whiteTexture();
    gl::bindTexture2D(texture ? texture->getName() : 0);
    const auto stride = static_cast<GLsizei>(sizeof(Mesh::Vertex));
    const auto* base = reinterpret_cast<const uint8_t*>(mesh->getVertices().data());
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(Mesh::Vertex, position));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(Mesh::Vertex, u));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh->getVertices().size()));
    drawn += mesh->getVertices().size();
  }
  // Left on, the depth test could hide flat content drawn later behind this model's depths.
  glDisable(GL_DEPTH_TEST);
  if (Renderer* renderer = Renderer::instanceIfAny()) {
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(drawn);
  }
}

}  // namespace engine
