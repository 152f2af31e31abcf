#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/ViewTest.h"

namespace engine {

namespace {
Renderer* g_renderer = nullptr;
// 16-bit indices address at most 65536 vertices: 16384 quads per draw call.
constexpr size_t kMaxBatchQuads = 16384;
constexpr size_t kMaxBatchVertices = kMaxBatchQuads * 4;

// Transforms vertices by the model view into `dst`: each vertex is copied whole, then its position
// replaced, one loop per form, chosen once. A 2D node's model view moves vertices within their
// plane: the terms left out below are products with zero, so the values are those of the full product.
inline void transformVertices(const V3F_C4B_T2F* src, size_t count, const Mat4& modelView, V3F_C4B_T2F* dst) {
  const float* m = modelView.m;
  if (modelView.isAffine2D()) {
    if (modelView.isIdentity()) {
      std::copy(src, src + count, dst);
    } else {
      const float m0 = m[0], m1 = m[1], m4 = m[4], m5 = m[5], m12 = m[12], m13 = m[13];
      for (size_t i = 0; i < count; ++i) {
        const Vec3 in = src[i].vertices;
        dst[i] = src[i];
        dst[i].vertices.x = m0 * in.x + m4 * in.y + m12;
        dst[i].vertices.y = m1 * in.x + m5 * in.y + m13;
      }
    }
  } else {
    for (size_t i = 0; i < count; ++i) {
      const Vec3 in = src[i].vertices;
      dst[i] = src[i];
      dst[i].vertices = Vec3(m[0] * in.x + m[4] * in.y + m[8] * in.z + m[12],
                             m[1] * in.x + m[5] * in.y + m[9] * in.z + m[13],
                             m[2] * in.x + m[6] * in.y + m[10] * in.z + m[14]);
    }
  }
}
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
  vertices_.resize(4 * 1024);
  indices_.reserve(6 * 1024);
}

Renderer::~Renderer() {
  if (GLContext::current()) {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (trianglesIbo_) glDeleteBuffers(1, &trianglesIbo_);
  }
}

void Renderer::addCommand(RenderCommand* command) { addCommand(command, groupStack_.back()); }

void Renderer::addCommand(RenderCommand* command, int renderQueueID) {
  if (!command || renderQueueID < 0 || renderQueueID >= static_cast<int>(queues_.size())) return;
  queues_[static_cast<size_t>(renderQueueID)].push_back(command);
}

void Renderer::releaseRunsIfUnqueued() {
  if (staging_.empty()) return;
  for (const auto& q : queues_)
    if (!q.empty()) return;
  // Staging storage is written again after the reset: a batch still drawing from it keeps a copy.
  ownBatchVertices();
  staging_.reset();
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
  batchBorrowed_ = nullptr;
  for (auto& q : queues_) q.clear();
  releaseRunsIfUnqueued();
  groupStack_.resize(1);
  vertexCount_ = 0;
  indices_.clear();
  batchOpen_ = false;
  batchHasTriangles_ = false;
}

void Renderer::cleanQueue(int renderQueueID) {
  if (renderQueueID < 0 || renderQueueID >= static_cast<int>(queues_.size())) return;
  queues_[static_cast<size_t>(renderQueueID)].clear();
  releaseRunsIfUnqueued();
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
  releaseBuffers();
  for (auto& q : queues_) q.clear();
  releaseRunsIfUnqueued();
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
  releaseBuffers();
  queues_[static_cast<size_t>(renderQueueID)].clear();
  releaseRunsIfUnqueued();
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
        if (staging_.holds(*static_cast<QuadCommand*>(command)))
          appendRun(*static_cast<QuadStaging::Run*>(command));
        else
          appendQuads(*static_cast<QuadCommand*>(command));
        break;
      case RenderCommand::Type::TRIANGLES:
        appendTriangles(*static_cast<TrianglesCommand*>(command));
        break;
      case RenderCommand::Type::CUSTOM:
        flush();
        releaseBuffers();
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
  glGenBuffers(1, &trianglesIbo_);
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

void Renderer::joinBatch(unsigned int textureId, GLProgramState* programState, const BlendFunc& blend,
                         size_t vertexCount) {
  const size_t pending = vertexCount_;
  if (batchOpen_ && !(batchKey_.textureId == textureId && batchKey_.programState == programState &&
                      batchKey_.blend == blend))
    flush();
  if (vertexCount_ + vertexCount > kMaxBatchVertices) flush();
  if (vertexCount_ != pending) {
    // Forwards within the storage: the destination starts before the source.
    std::copy(vertices_.begin() + static_cast<std::ptrdiff_t>(pending),
              vertices_.begin() + static_cast<std::ptrdiff_t>(pending + vertexCount), vertices_.begin());
  }
  if (!batchOpen_) {
    batchOpen_ = true;
    batchKey_ = BatchKey{textureId, programState, blend};
  }
}

V3F_C4B_T2F* Renderer::vertexRoom(size_t count) {
  ownBatchVertices();
  if (vertices_.size() < vertexCount_ + count) vertices_.resize(std::max(vertexCount_ + count, vertices_.size() * 2));
  return vertices_.data() + vertexCount_;
}

void Renderer::updateProjectionForm() {
  if (!projectionChanged_) return;
  const float* p = projection_.back().m;
  projectionOrthographic_ = p[1] == 0.f && p[2] == 0.f && p[3] == 0.f && p[4] == 0.f && p[6] == 0.f &&
                            p[7] == 0.f && p[8] == 0.f && p[9] == 0.f && p[11] == 0.f && p[15] == 1.f;
  projectionChanged_ = false;
}

bool Renderer::anyInView(const V3F_C4B_T2F* vertices, size_t count) const {
  return ViewTest{projection_.back().m, projectionOrthographic_}.anyInside(vertices, count);
}

bool Renderer::transformVisible(const V3F_C4B_T2F* src, size_t count, const Mat4& modelView, V3F_C4B_T2F* dst) {
  updateProjectionForm();
  transformVertices(src, count, modelView, dst);
  return anyInView(dst, count);
}

namespace {

// Corner order of a quad: tl, bl, tr, br; the same triangles as the shared quad indices.
void writeQuadIndices(uint16_t* index, size_t firstVertex, size_t quads) {
  for (size_t q = 0; q < quads; ++q, index += 6) {
    const auto base = static_cast<uint16_t>(firstVertex + q * 4);
    index[0] = base;
    index[1] = static_cast<uint16_t>(base + 1);
    index[2] = static_cast<uint16_t>(base + 2);
    index[3] = static_cast<uint16_t>(base + 3);
    index[4] = static_cast<uint16_t>(base + 2);
    index[5] = static_cast<uint16_t>(base + 1);
  }
}

}  // namespace

void Renderer::indexBatchQuads() {
  const size_t quads = vertexCount_ / 4;
  indices_.resize(quads * 6);
  writeQuadIndices(indices_.data(), 0, quads);
}

void Renderer::appendQuads(const QuadCommand& command) {
  if (command.getQuadCount() == 0 || !command.getQuads()) return;
  const size_t count = command.getQuadCount() * 4;
  // Wholly outside the view (whichever target it is drawn into): nothing to draw. The vertices
  // go past the batch's, which they join only once they are known to be drawn.
  if (!transformVisible(&command.getQuads()->tl, count, command.getModelView(), vertexRoom(count))) return;
  // Nearly every quad joins the open batch where its vertices already are; joinBatch sees to the rest.
  const bool joinsOpenBatch = batchOpen_ && batchKey_.textureId == command.getTextureId() &&
                              batchKey_.programState == command.getProgramState() &&
                              batchKey_.blend == command.getBlendType() && vertexCount_ + count <= kMaxBatchVertices;
  if (!joinsOpenBatch) joinBatch(command.getTextureId(), command.getProgramState(), command.getBlendType(), count);
  const size_t first = vertexCount_;
  vertexCount_ += count;
  if (!batchHasTriangles_) return;
  const size_t start = indices_.size();
  indices_.resize(start + command.getQuadCount() * 6);
  writeQuadIndices(indices_.data() + start, first, command.getQuadCount());
}

void Renderer::appendRun(const QuadStaging::Run& run) {
  updateProjectionForm();
  if (run.allSeenUnder(projection_.back())) {
    appendSeenRun(run);
    return;
  }
  ownBatchVertices();
  const ViewTest view{projection_.back().m, projectionOrthographic_};
  const BatchKey key{run.getTextureId(), run.getProgramState(), run.getBlendType()};
  // Room for every quad at once: a flush only moves the batch's end back.
  const size_t most = vertexCount_ + run.quadCount * 4;
  if (vertices_.size() < most) vertices_.resize(std::max(most, vertices_.size() * 2));
  bool joined = batchOpen_ && batchKey_.textureId == key.textureId && batchKey_.programState == key.programState &&
                batchKey_.blend == key.blend;
  // Each quad as a command of its own: wholly outside the view it is left out and the batch stays
  // as it is; otherwise it joins the batch (a new one when the open one differs or is full). The
  // corners are copied one by one: the copy stays in registers, where one long copy would not.
  for (size_t q = 0; q < run.quadCount; ++q) {
    const V3F_C4B_T2F_Quad& quad = run.getQuads()[q];
    if (!view.quadVisible(quad)) continue;
    V3F_C4B_T2F* dst = vertices_.data() + vertexCount_;
    dst[0] = quad.tl;
    dst[1] = quad.bl;
    dst[2] = quad.tr;
    dst[3] = quad.br;
    if (!joined || vertexCount_ + 4 > kMaxBatchVertices) {
      joinBatch(key.textureId, key.programState, key.blend, 4);
      joined = true;
    }
    const size_t first = vertexCount_;
    vertexCount_ += 4;
    if (!batchHasTriangles_) continue;
    const size_t start = indices_.size();
    indices_.resize(start + 6);
    writeQuadIndices(indices_.data() + start, first, 1);
  }
}

void Renderer::appendSeenRun(const QuadStaging::Run& run) {
  static_assert(sizeof(V3F_C4B_T2F_Quad) == 4 * sizeof(V3F_C4B_T2F), "a quad is its four corners in a row");
  const auto* corners = reinterpret_cast<const V3F_C4B_T2F*>(run.getQuads());
  bool joined = batchOpen_ && batchKey_.textureId == run.getTextureId() &&
                batchKey_.programState == run.getProgramState() && batchKey_.blend == run.getBlendType();
  // The quads as they would join one by one: as many as the batch has room for at a time, a full
  // batch drawn before the next quad.
  for (size_t left = run.quadCount * 4; left > 0;) {
    if (joined && vertexCount_ + 4 > kMaxBatchVertices) {
      flush();
      joined = false;
    }
    if (!joined) {
      joinBatch(run.getTextureId(), run.getProgramState(), run.getBlendType(), 0);
      joined = true;
    }
    const size_t count = std::min(left, (kMaxBatchVertices - vertexCount_) / 4 * 4);
    if (vertexCount_ == 0 && !batchHasTriangles_) {
      // A batch that begins with the run draws from the staged corners themselves until anything
      // else joins it.
      batchBorrowed_ = corners;
    } else {
      const size_t first = vertexCount_;
      std::memcpy(static_cast<void*>(vertexRoom(count)), corners, count * sizeof(V3F_C4B_T2F));
      if (batchHasTriangles_) {
        const size_t start = indices_.size();
        indices_.resize(start + count / 4 * 6);
        writeQuadIndices(indices_.data() + start, first, count / 4);
      }
    }
    vertexCount_ += count;
    corners += count;
    left -= count;
  }
}

void Renderer::ownBatchVertices() {
  if (!batchBorrowed_) return;
  if (vertices_.size() < vertexCount_) vertices_.resize(std::max(vertexCount_, vertices_.size() * 2));
  std::memcpy(static_cast<void*>(vertices_.data()), batchBorrowed_, vertexCount_ * sizeof(V3F_C4B_T2F));
  batchBorrowed_ = nullptr;
}

void Renderer::appendTriangles(const TrianglesCommand& command) {
  const size_t count = command.getVertexCount();
  if (count == 0 || command.getIndexCount() == 0 || !command.getVertices() || !command.getIndices()) return;
  // More vertices than 16-bit indices reach cannot be drawn in one call of any batch.
  if (count > kMaxBatchVertices) return;
  if (!transformVisible(command.getVertices(), count, command.getModelView(), vertexRoom(count))) return;
  joinBatch(command.getTextureId(), command.getProgramState(), command.getBlendType(), count);
  if (!batchHasTriangles_) indexBatchQuads();
  const size_t first = vertexCount_;
  vertexCount_ += count;
  const uint16_t* src = command.getIndices();
  const size_t start = indices_.size();
  indices_.resize(start + command.getIndexCount());
  for (size_t i = 0; i < command.getIndexCount(); ++i) {
    // An index past the command's vertices would read another command's vertex: it draws the
    // first vertex instead, a degenerate triangle.
    const size_t index = src[i] < count ? src[i] : 0;
    indices_[start + i] = static_cast<uint16_t>(first + index);
  }
  batchHasTriangles_ = true;
}

void Renderer::flush() {
  // A batch of quads alone draws with the shared quad indices, six for every four vertices.
  const size_t indexCount = batchHasTriangles_ ? indices_.size() : vertexCount_ / 4 * 6;
  if (!batchOpen_ || vertexCount_ == 0 || indexCount == 0) {
    resetBatch();
    return;
  }
  GLProgramState* state = batchKey_.programState;
  if (!state) state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  if (state) {
    state->apply(Mat4::IDENTITY);
    gl::bindTexture2D(batchKey_.textureId);
    gl::blendFunc(batchKey_.blend);
    bindBatchArrays();
    uploadBatchVertices();
    bindBatchIndices();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
    drawnBatches_ += 1;
    drawnVertices_ += vertexCount_;
  }
  resetBatch();
}

void Renderer::bindBatchArrays() {
  if (arraysBound_) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::enableVertexAttribs(gl::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
  const auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, vertices)));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, colors)));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, u)));
  arraysBound_ = true;
}

void Renderer::uploadBatchVertices() {
  // The buffer keeps its storage and only grows: re-specifying it on every batch makes the
  // driver map and unmap fresh memory each time.
  const size_t bytes = vertexCount_ * sizeof(V3F_C4B_T2F);
  if (bytes > vboCapacity_) {
    vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  const V3F_C4B_T2F* source = batchBorrowed_ ? batchBorrowed_ : vertices_.data();
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), source);
}

void Renderer::bindBatchIndices() {
  if (!batchHasTriangles_) {
    // Quads only: the shared quad indices say the same.
    if (boundIndexBuffer_ != ibo_) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
      boundIndexBuffer_ = ibo_;
    }
    return;
  }
  if (boundIndexBuffer_ != trianglesIbo_) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, trianglesIbo_);
    boundIndexBuffer_ = trianglesIbo_;
  }
  const size_t indexBytes = indices_.size() * sizeof(uint16_t);
  if (indexBytes > trianglesIboCapacity_) {
    trianglesIboCapacity_ = std::max(indexBytes, trianglesIboCapacity_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(trianglesIboCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices_.data());
}

void Renderer::resetBatch() {
  batchOpen_ = false;
  batchBorrowed_ = nullptr;
  batchHasTriangles_ = false;
  vertexCount_ = 0;
  indices_.clear();
}

void Renderer::releaseBuffers() {
  if (!arraysBound_ && boundIndexBuffer_ == 0) return;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  arraysBound_ = false;
  boundIndexBuffer_ = 0;
}

void Renderer::drawQuadNow(const V3F_C4B_T2F_Quad& quad, unsigned int textureId, const BlendFunc& blend,
                           const Mat4& modelView) {
  flush();
  releaseBuffers();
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
  if (stack == MatrixStack::PROJECTION) projectionMayChange();
  auto& s = stack == MatrixStack::MODELVIEW ? modelView_ : projection_;
  s.push_back(s.back());
}

void Renderer::popMatrix(MatrixStack stack) {
  if (stack == MatrixStack::PROJECTION) projectionMayChange();
  auto& s = stack == MatrixStack::MODELVIEW ? modelView_ : projection_;
  if (s.size() > 1) s.pop_back();
}

void Renderer::projectionMayChange() {
  projectionChanged_ = true;
  staging_.projectionChanged();
}

void Renderer::loadIdentityMatrix(MatrixStack stack) { loadMatrix(stack, Mat4::IDENTITY); }

void Renderer::loadMatrix(MatrixStack stack, const Mat4& matrix) {
  if (stack == MatrixStack::PROJECTION) projectionMayChange();
  auto& s = stack == MatrixStack::MODELVIEW ? modelView_ : projection_;
  s.back() = matrix;
}

void Renderer::multiplyMatrix(MatrixStack stack, const Mat4& matrix) {
  if (stack == MatrixStack::PROJECTION) projectionMayChange();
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

}  // namespace engine
