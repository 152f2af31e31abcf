/*
 * Manages the storage behind staged quads. openRun queues a run starting at the next free slot,
 * which add then fills, and holds recognises runs by address. reset only rewinds the counters,
 * keeping the allocations.
 */
#include "engine/renderer/QuadStaging.h"

#include <functional>

namespace engine {

QuadStaging::Run* QuadStaging::openRun(std::vector<RenderCommand*>& queue, float globalOrder, unsigned int textureId,
                                       GLProgramState* programState, const BlendFunc& blend, const Mat4& projection,
                                       bool orthographic) {
  // After 4096 quads the next chunk is begun; growing this one would move quads that runs point
  // to.
  if (chunkUsed_ == kChunkQuads) {
    ++chunk_;
    chunkUsed_ = 0;
  }
  if (chunk_ == chunks_.size()) chunks_.push_back(std::make_unique<V3F_C4B_T2F_Quad[]>(kChunkQuads));
  if (runsUsed_ == runs_.size()) runs_.push_back(std::make_unique<Run>());
  Run* run = runs_[runsUsed_++].get();
  // Identity, because add stores corners already in world space.
  run->init(globalOrder, textureId, programState, blend, chunks_[chunk_].get() + chunkUsed_, 0, Mat4::IDENTITY);
  run->quadCount = 0;
  run->projection = projection;
  run->orthographic = orthographic;
  const float* p = projection.m;
  run->clipScale = Run::Lanes{p[0], p[5], p[10], 0.f};
  run->clipOffset = Run::Lanes{p[12], p[13], p[14], 0.f};
  run->allSeen = true;
  queue.push_back(run);
  lastRun_ = run;
  return run;
}

bool QuadStaging::holds(const QuadCommand& command) const {
  if (runsUsed_ == 0) return false;
  // std::less gives a total order even for pointers into unrelated arrays, where the built-in <
  // does not.
  const std::less<const V3F_C4B_T2F_Quad*> before;
  const V3F_C4B_T2F_Quad* quads = command.getQuads();
  for (size_t c = 0; c <= chunk_ && c < chunks_.size(); ++c) {
    const V3F_C4B_T2F_Quad* chunk = chunks_[c].get();
    if (!before(quads, chunk) && before(quads, chunk + kChunkQuads)) return true;
  }
  return false;
}

void QuadStaging::reset() {
  runsUsed_ = 0;
  lastRun_ = nullptr;
  chunk_ = 0;
  chunkUsed_ = 0;
}

}  // namespace engine
