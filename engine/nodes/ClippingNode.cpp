/*
 * Limits the drawing of a node's content to the area covered by a stencil node, or to the rest
 * when inverted, using one stencil-buffer bit per nesting level. visit only queues commands, in a
 * fixed order: onBeforeVisit, the stencil, onAfterDrawStencil, the content, onAfterVisit. The
 * callbacks run later, when the renderer reaches them: the first prepares the level's bit, the
 * second turns on the test against it and the third restores the earlier stencil state.
 * g_stencilLayer links nested nodes, so the first and last callbacks must stay paired.
 */
#include "engine/nodes/ClippingNode.h"

#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"

namespace engine {

namespace {

// The stencil bit of the innermost clipping node being rendered; -1 when none is. Rendering is
// on the main thread only.
int g_stencilLayer = -1;
bool g_warnedDepth = false;

int stencilBits() {
  GLint bits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  return bits;
}

// Covers the node and its whole subtree, as the program state is set sprite by sprite.
void collectSprites(Node* node, std::vector<Sprite*>& out) {
  if (auto* sprite = dynamic_cast<Sprite*>(node)) out.push_back(sprite);
  for (Node* child : node->getChildren()) collectSprites(child, out);
}

}  // namespace

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createAutoreleased<ClippingNode>(stencil); }

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
  if (!Node::init()) return false;
  setStencil(stencil);
  beforeVisitCommand_.func = [this] { onBeforeVisit(); };
  afterDrawStencilCommand_.func = [this] { onAfterDrawStencil(); };
  afterVisitCommand_.func = [this] { onAfterVisit(); };
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_) return;
  if (stencil_ && stencil_->isRunning()) {
    stencil_->onExitTransitionDidStart();
    stencil_->onExit();
  }
  stencil_ = stencil;
  // A stencil given to a running node missed the enter calls, so it gets both at once.
  if (stencil_ && running_) {
    stencil_->onEnter();
    stencil_->onEnterTransitionDidFinish();
  }
}

void ClippingNode::onEnter() {
  Node::onEnter();
  // The stencil is not added to the children, so each life-cycle call is forwarded by hand: after
  // the node's own when entering, before it when leaving.
  if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (stencil_) stencil_->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (stencil_) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::visitStencil(Renderer* renderer, uint32_t flags) {
  if (!stencil_) return;
  // At 1 or more there is no alpha test, and transparent pixels of the stencil count as covered
  // too.
  if (alphaThreshold_ >= 1.f) {
    stencil_->visit(renderer, modelViewTransform_, flags);
    return;
  }
  // The stencil's sprites draw with the alpha-test program for this visit only: their own program
  // states are put back at once, the queued commands keep pointing at the test state, which this
  // node holds.
  if (!alphaTestState_) {
    if (GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST)) {
      alphaTestState_ = GLProgramState::create(program);
    }
  }
  if (!alphaTestState_) {
    stencil_->visit(renderer, modelViewTransform_, flags);
    return;
  }
  alphaTestState_->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_TEST, alphaThreshold_);
  std::vector<Sprite*> sprites;
  collectSprites(stencil_, sprites);
  std::vector<RefPtr<GLProgramState>> saved;
  saved.reserve(sprites.size());
  for (Sprite* sprite : sprites) {
    saved.emplace_back(sprite->getGLProgramState());
    sprite->setGLProgramState(alphaTestState_);
  }
  stencil_->visit(renderer, modelViewTransform_, flags);
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (saved[i]) sprites[i]->setGLProgramState(saved[i]);
  }
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!visible_) return;
  if (!renderer) {
    // No drawing: the transforms and visit order still run.
    Node::visit(renderer, parentTransform, parentFlags);
    if (stencil_) stencil_->visit(renderer, modelViewTransform_, 0);
    return;
  }
  const uint32_t flags = processParentFlags(parentTransform, parentFlags);

  // The renderer is given the addresses of these commands and runs them after visit has returned,
  // so they are members, not locals.
  groupCommand_.init(globalZOrder_);
  renderer->addCommand(&groupCommand_);
  renderer->pushGroup(groupCommand_.getRenderQueueID());

  beforeVisitCommand_.init(globalZOrder_);
  renderer->addCommand(&beforeVisitCommand_);
  visitStencil(renderer, flags);
  afterDrawStencilCommand_.init(globalZOrder_);
  renderer->addCommand(&afterDrawStencilCommand_);

  // The split below relies on sorted children: with z orders -1, 0 and 2, the first goes behind
  // draw and the other two in front.
  sortAllChildren();
  size_t i = 0;
  for (; i < children_.size(); ++i) {
    Node* child = children_[i];
    if (child->getLocalZOrder() >= 0) break;
    child->visit(renderer, modelViewTransform_, flags);
  }
  draw(renderer, modelViewTransform_, flags);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, modelViewTransform_, flags);

  afterVisitCommand_.init(globalZOrder_);
  renderer->addCommand(&afterVisitCommand_);
  renderer->popGroup();
}

void ClippingNode::onBeforeVisit() {
  GLboolean colorMask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
  for (int i = 0; i < 4; ++i) savedColorMask_[i] = colorMask[i] == GL_TRUE;
  GLboolean depthMask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  savedDepthMask_ = depthMask == GL_TRUE;

  // The stencil's own pixels never show.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);

  // The outermost node gets 0, a node inside it 1. With an 8-bit buffer, layers 0 to 7 can clip; a
  // deeper node leaves g_stencilLayer as it is and draws within the outer clip.
  layer_ = g_stencilLayer + 1;
  clipping_ = layer_ < stencilBits();
  if (!clipping_) {
    if (!g_warnedDepth) {
      g_warnedDepth = true;
      logPrint(LogPriority::WARN, "engine", "ClippingNode: nested deeper than the stencil buffer; drawing unclipped");
    }
    return;
  }
  g_stencilLayer = layer_;
  savedStencil_ = Renderer::saveStencilState();

  const GLuint bit = 1u << layer_;
  glEnable(GL_STENCIL_TEST);
  // This level's bit starts as "outside" (or "inside" when inverted); the stencil's fragments
  // then write the other value. GL_NEVER keeps them out of the colour buffer for sure.
  glStencilMask(bit);
  glClearStencil(inverted_ ? static_cast<GLint>(bit) : 0);
  // The clear obeys the stencil mask, so outer levels keep their bits.
  glClear(GL_STENCIL_BUFFER_BIT);
  glClearStencil(0);
  glStencilFunc(GL_NEVER, inverted_ ? 0 : static_cast<GLint>(bit), bit);
  // Since each fragment fails the test, the first operation, GL_REPLACE, is the one that writes
  // the bit.
  glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterDrawStencil() {
  glColorMask(savedColorMask_[0], savedColorMask_[1], savedColorMask_[2], savedColorMask_[3]);
  glDepthMask(savedDepthMask_ ? GL_TRUE : GL_FALSE);
  // The masks above are restored first because onBeforeVisit changes them even at a level too deep
  // to clip.
  if (!clipping_) return;
  // Inside means this level's bit and every outer level's bit are set.
  const GLuint bit = 1u << layer_;
  // For layer 2 the bit is 4 and the value is 4 | 3 = 7, so content passes only where the bits of
  // levels 0, 1 and 2 are all set.
  const GLuint upToHere = bit | (bit - 1);
  // The content tests the bits but must not change them.
  glStencilMask(0);
  glStencilFunc(GL_EQUAL, static_cast<GLint>(upToHere), upToHere);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterVisit() {
  if (!clipping_) return;
  Renderer::restoreStencilState(savedStencil_);
  // Back to the enclosing level, or to -1 after the outermost node.
  g_stencilLayer = layer_ - 1;
  clipping_ = false;
}

}  // namespace engine
