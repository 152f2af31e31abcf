#include "engine/renderer/Renderer.h"

#include <algorithm>

#include "engine/base/SaturatingNumbers.h"
#include "engine/platform/Log.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/QuadCommand.h"

namespace engine {

namespace {
Renderer* g_renderer = nullptr;
// 16-bit indices address at most 65536 vertices: 16384 quads per draw call.
constexpr size_t kMaxBatchQuads = 16384;
}  // namespace

Renderer* Renderer::getInstance() {
  if (!g_renderer) g_renderer = new Renderer();
  return g_renderer;
}

Renderer* Renderer::instanceIfAny() { return g_renderer; }

void Renderer::destroyInstance() {
  Renderer* renderer = g_renderer;
  g_renderer = nullptr;
  delete renderer;
}

Renderer::Renderer() {
  queues_.emplace_back();
  groupStack_.push_back(0);
  modelView_.emplace_back();
  projection_.emplace_back();
  vertices_.reserve(4 * 1024);
}

Renderer::~Renderer() {
  if (GLContext::current()) {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
  }
}

void Renderer::addCommand(RenderCommand* command) { addCommand(command, groupStack_.back()); }

void Renderer::addCommand(RenderCommand* command, int renderQueueID) {
  if (!command || renderQueueID < 0 || renderQueueID >= static_cast<int>(queues_.size())) return;
  queues_[static_cast<size_t>(renderQueueID)].push_back(command);
}

void Renderer::pushGroup(int renderQueueID) { groupStack_.push_back(renderQueueID); }

void Renderer::popGroup() {
  if (groupStack_.size() > 1) groupStack_.pop_back();
}

int Renderer::acquireRenderQueue() {
  if (!freeQueues_.empty()) {
    const int id = freeQueues_.back();
    freeQueues_.pop_back();
    return id;
  }
  queues_.emplace_back();
  return static_cast<int>(queues_.size() - 1);
}

void Renderer::releaseRenderQueue(int renderQueueID) {
  if (renderQueueID <= 0 || renderQueueID >= static_cast<int>(queues_.size())) return;
  queues_[static_cast<size_t>(renderQueueID)].clear();
  freeQueues_.push_back(renderQueueID);
}

void Renderer::clean() {
  for (auto& q : queues_) q.clear();
  groupStack_.resize(1);
  vertices_.clear();
  batchHead_ = nullptr;
  batchQuads_ = 0;
}

void Renderer::cleanQueue(int renderQueueID) {
  if (renderQueueID < 0 || renderQueueID >= static_cast<int>(queues_.size())) return;
  queues_[static_cast<size_t>(renderQueueID)].clear();
}

void Renderer::clear() {
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::render() {
  if (rendering_) {
    // A custom command asked for a render while one runs: the outer render carries on with the
    // rest of the queue, so nothing is lost by ignoring the inner request.
    return;
  }
  rendering_ = true;
  setupBuffers();
  processQueue(0);
  flush();
  for (auto& q : queues_) q.clear();
  rendering_ = false;
  ++renderCount_;
}

void Renderer::renderQueue(int renderQueueID) {
  if (renderQueueID < 0 || renderQueueID >= static_cast<int>(queues_.size())) return;
  const bool outer = !rendering_;
  rendering_ = true;
  setupBuffers();
  flush();
  processQueue(renderQueueID);
  flush();
  queues_[static_cast<size_t>(renderQueueID)].clear();
  if (outer) rendering_ = false;
  ++renderCount_;
}

void Renderer::processQueue(int renderQueueID) {
  auto& queue = queues_[static_cast<size_t>(renderQueueID)];
  const auto byOrder = [](const RenderCommand* a, const RenderCommand* b) {
    return a->getGlobalOrder() < b->getGlobalOrder();
  };
  // Most frames use one global order throughout: checking is linear, sorting is not.
  if (!std::is_sorted(queue.begin(), queue.end(), byOrder)) std::stable_sort(queue.begin(), queue.end(), byOrder);
  // Indexed loop: a custom command may queue more commands (the queue can grow meanwhile).
  for (size_t i = 0; i < queue.size(); ++i) {
    RenderCommand* command = queue[i];
    switch (command->getType()) {
      case RenderCommand::Type::QUAD:
        appendQuads(*static_cast<QuadCommand*>(command));
        break;
      case RenderCommand::Type::CUSTOM:
        flush();
        static_cast<CustomCommand*>(command)->execute();
        gl::invalidate();
        break;
      case RenderCommand::Type::GROUP: {
        flush();
        const int id = static_cast<GroupCommand*>(command)->getRenderQueueID();
        if (id != renderQueueID && id > 0 && id < static_cast<int>(queues_.size())) {
          processQueue(id);
          queues_[static_cast<size_t>(id)].clear();
        }
        break;
      }
    }
  }
}

void Renderer::setupBuffers() {
  if (vbo_) return;
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  std::vector<GLushort> indices(kMaxBatchQuads * 6);
  for (size_t i = 0; i < kMaxBatchQuads; ++i) {
    const auto base = static_cast<GLushort>(i * 4);
    // Corner order of a quad: tl, bl, tr, br.
    indices[i * 6 + 0] = base + 0;
    indices[i * 6 + 1] = base + 1;
    indices[i * 6 + 2] = base + 2;
    indices[i * 6 + 3] = base + 3;
    indices[i * 6 + 4] = base + 2;
    indices[i * 6 + 5] = base + 1;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
               indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Renderer::appendQuads(const QuadCommand& command) {
  if (command.getQuadCount() == 0 || !command.getQuads()) return;
  if (batchHead_ && !batchHead_->batchesWith(command)) flush();
  if (batchQuads_ + command.getQuadCount() > kMaxBatchQuads) flush();
  if (!batchHead_) batchHead_ = &command;
  const Mat4& mv = command.getModelView();
  const bool identity = mv.isIdentity();
  const V3F_C4B_T2F* src = &command.getQuads()->tl;
  const size_t count = command.getQuadCount() * 4;
  const size_t start = vertices_.size();
  vertices_.resize(start + count);
  V3F_C4B_T2F* dst = vertices_.data() + start;
  const float* m = mv.m;
  for (size_t i = 0; i < count; ++i) {
    dst[i] = src[i];
    if (!identity) {
      const Vec3& p = src[i].vertices;
      dst[i].vertices = Vec3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                             m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                             m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
    }
  }
  batchQuads_ += command.getQuadCount();
}

void Renderer::flush() {
  if (!batchHead_ || batchQuads_ == 0) {
    batchHead_ = nullptr;
    batchQuads_ = 0;
    vertices_.clear();
    return;
  }
  GLProgramState* state = batchHead_->getProgramState();
  if (!state) state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  if (state) {
    state->apply(Mat4::IDENTITY);
    gl::bindTexture2D(batchHead_->getTextureId());
    gl::blendFunc(batchHead_->getBlendType());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The buffer keeps its storage and only grows: re-specifying it on every batch makes the
    // driver map and unmap fresh memory each time.
    const size_t bytes = vertices_.size() * sizeof(V3F_C4B_T2F);
    if (bytes > vboCapacity_) {
      vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    gl::enableVertexAttribs(gl::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    const auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, vertices)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, u)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchQuads_ * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    drawnBatches_ += 1;
    drawnVertices_ += batchQuads_ * 4;
  }
  batchHead_ = nullptr;
  batchQuads_ = 0;
  vertices_.clear();
}

void Renderer::drawQuadNow(const V3F_C4B_T2F_Quad& quad, unsigned int textureId, const BlendFunc& blend,
                           const Mat4& modelView) {
  flush();
  GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
  if (!state) return;
  state->apply(modelView);
  gl::bindTexture2D(textureId);
  gl::blendFunc(blend);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl::enableVertexAttribs(gl::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
  const auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
  const auto* base = reinterpret_cast<const uint8_t*>(&quad);
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                        base + offsetof(V3F_C4B_T2F, vertices));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        base + offsetof(V3F_C4B_T2F, colors));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                        base + offsetof(V3F_C4B_T2F, u));
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  drawnBatches_ += 1;
  drawnVertices_ += 4;
}

void Renderer::pushMatrix(MatrixStack stack) {
  auto& s = stack == MatrixStack::MODELVIEW ? modelView_ : projection_;
  s.push_back(s.back());
}

void Renderer::popMatrix(MatrixStack stack) {
  auto& s = stack == MatrixStack::MODELVIEW ? modelView_ : projection_;
  if (s.size() > 1) s.pop_back();
}

void Renderer::loadIdentityMatrix(MatrixStack stack) { loadMatrix(stack, Mat4::IDENTITY); }

void Renderer::loadMatrix(MatrixStack stack, const Mat4& matrix) {
  auto& s = stack == MatrixStack::MODELVIEW ? modelView_ : projection_;
  s.back() = matrix;
}

void Renderer::multiplyMatrix(MatrixStack stack, const Mat4& matrix) {
  auto& s = stack == MatrixStack::MODELVIEW ? modelView_ : projection_;
  s.back() = s.back() * matrix;
}

const Mat4& Renderer::getMatrix(MatrixStack stack) const {
  return stack == MatrixStack::MODELVIEW ? modelView_.back() : projection_.back();
}

void Renderer::setViewport(int x, int y, int width, int height) {
  viewport_ = Rect(float(x), float(y), float(width), float(height));
  if (GLContext::current()) glViewport(x, y, width, height);
}

void Renderer::setBlendEquation(BlendEquation equation) { gl::blendEquation(equation); }

bool Renderer::isScissorEnabled() { return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; }

void Renderer::setScissorEnabled(bool enabled) {
  if (enabled) glEnable(GL_SCISSOR_TEST); else glDisable(GL_SCISSOR_TEST);
}

Rect Renderer::getScissorRect() {
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  return Rect(float(box[0]), float(box[1]), float(box[2]), float(box[3]));
}

void Renderer::setScissorRect(float x, float y, float width, float height) {
  // Rectangles come from node transforms, which layout documents can push beyond any int.
  glScissor(saturatingCast<GLint>(static_cast<double>(x)), saturatingCast<GLint>(static_cast<double>(y)),
            saturatingCast<GLsizei>(static_cast<double>(width > 0 ? width : 0)),
            saturatingCast<GLsizei>(static_cast<double>(height > 0 ? height : 0)));
}

Renderer::ScissorState Renderer::saveScissorState() {
  ScissorState s;
  s.enabled = isScissorEnabled();
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  s.x = box[0];
  s.y = box[1];
  s.width = box[2];
  s.height = box[3];
  return s;
}

void Renderer::restoreScissorState(const ScissorState& state) {
  glScissor(state.x, state.y, state.width, state.height);
  setScissorEnabled(state.enabled);
}

Renderer::StencilState Renderer::saveStencilState() {
  StencilState s;
  GLint v = 0;
  s.enabled = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
  glGetIntegerv(GL_STENCIL_WRITEMASK, &v);
  s.writeMask = static_cast<unsigned int>(v);
  glGetIntegerv(GL_STENCIL_FUNC, &v);
  s.func = static_cast<unsigned int>(v);
  glGetIntegerv(GL_STENCIL_REF, &v);
  s.ref = v;
  glGetIntegerv(GL_STENCIL_VALUE_MASK, &v);
  s.valueMask = static_cast<unsigned int>(v);
  glGetIntegerv(GL_STENCIL_FAIL, &v);
  s.fail = static_cast<unsigned int>(v);
  glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &v);
  s.passDepthFail = static_cast<unsigned int>(v);
  glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &v);
  s.passDepthPass = static_cast<unsigned int>(v);
  return s;
}

void Renderer::restoreStencilState(const StencilState& state) {
  if (state.enabled) glEnable(GL_STENCIL_TEST); else glDisable(GL_STENCIL_TEST);
  glStencilMask(state.writeMask);
  glStencilFunc(state.func, state.ref, state.valueMask);
  glStencilOp(state.fail, state.passDepthFail, state.passDepthPass);
}

}  // namespace engine
