/*
 * Keeps a tree of reference-counted nodes and carries position, colour, opacity and running state
 * down it. Setters store a value and mark the cached transform stale; the matrix is composed on
 * the next read, usually during a visit, which multiplies it with the parent's and draws the
 * children around the node. Colour and opacity take another path: they are pushed to the children
 * at once, when a value or a cascade switch changes. Adding and removing children drives the enter
 * and exit calls, and these pause and resume the callbacks, actions and listeners held by the
 * Director's services. Z-order changes just raise a flag, and the sort waits for the next visit.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
  // Children hold no pointer back once they are released; a child that survives (retained
  // elsewhere) must not keep pointing at a dead parent.
  for (Node* child : children_) {
    // The link is cleared before the release, because that release may destroy the child.
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  // The scheduler and the dispatcher keep raw pointers to their targets; a node that dies without
  // its cleanup must not leave them dangling.
  if (Director* director = Director::peekInstance()) {
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
  }
}

bool Node::init() { return true; }

void Node::coverDesignArea() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setContentSize(Director::getInstance()->getWinSize());
}

// --- transform ---

void Node::setPosition(const Vec2& position) { setTransformInput(position_, position); }

// A one-time conversion: the fraction is not stored, so a later resize of the parent does not move
// the node. In a 200 x 100 parent, (0.5, 0.25) becomes (100, 25). Without a parent the call
// changes nothing.
void Node::setNormalizedPosition(const Vec2& position) {
  if (!parent_) return;
  const Size& size = parent_->getContentSize();
  setPosition(Vec2(size.width * position.x, size.height * position.y));
}

// The anchor in points is a stored product of anchor and content size, so this setter and
// setContentSize both refresh it and may be called in either order. An anchor of (0.5, 0.5) on a
// 100 x 50 node gives (50, 25).
void Node::setAnchorPoint(const Vec2& anchor) {
  if (anchorPoint_ == anchor) return;
  anchorPoint_ = anchor;
  anchorPointInPoints_ = Vec2(contentSize_.width * anchor.x, contentSize_.height * anchor.y);
  markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  setTransformInput(ignoreAnchorPointForPosition_, ignore);
}

void Node::setContentSize(const Size& size) {
  if (contentSize_ == size) return;
  contentSize_ = size;
  anchorPointInPoints_ = Vec2(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
  transform_.markContentSizeChanged();
  markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
  if (scaleX_ == scaleX && scaleY_ == scaleY) return;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
  // Both values are compared because the two skews can be set apart: after setRotationSkewY(30) on
  // an unrotated node, setRotation(0) still has work to do although getRotation() already returns
  // 0.
  if (rotationSkewX_ == degrees && rotationSkewY_ == degrees) return;
  rotationSkewX_ = rotationSkewY_ = degrees;
  markTransformDirty();
}

void Node::setRotationSkewX(float degrees) { setTransformInput(rotationSkewX_, degrees); }

void Node::setRotationSkewY(float degrees) { setTransformInput(rotationSkewY_, degrees); }

void Node::setSkewX(float degrees) { setTransformInput(skewX_, degrees); }

void Node::setSkewY(float degrees) { setTransformInput(skewY_, degrees); }

// Several setter calls in a row cost one composition, made at the first read. The cache is mutable
// so that this const getter can fill it. takeParentFlags recognises the cache's own matrix by its
// address.
const Mat4& Node::getNodeToParentTransform() const {
  if (transform_.isCurrent()) return transform_.matrix();
  return transform_.compose(position_, anchorPointInPoints_, ignoreAnchorPointForPosition_, scaleX_, scaleY_,
                            rotationSkewX_, rotationSkewY_, skewX_, skewY_);
}

AffineTransform Node::getNodeToParentAffineTransform() const {
  return getNodeToParentTransform().toAffine();
}

Mat4 Node::getParentToNodeTransform() const { return getNodeToParentTransform().getInversed(); }

Mat4 Node::getNodeToWorldTransform() const {
  Mat4 t = getNodeToParentTransform();
  // Ancestors multiply from the left, so the node's own transform applies first and the root's
  // last. The walk reads current transforms instead of the last visit's model view, so the result
  // is right even before the node has been drawn.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getNodeToWorldAffineTransform() const {
  return getNodeToWorldTransform().toAffine();
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().transformPoint(nodePoint);
}

// With a 100 x 50 node anchored at its middle, the node-space point (60, 30) becomes (10, 5).
// convertToWorldSpaceAR adds the same offset back before it transforms.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  // A null touch yields (0, 0), which a caller cannot tell from a real touch at the node's origin.
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
  return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

// Built from the content size alone, so children that reach outside it do not enlarge the box.
Rect Node::getBoundingBox() const {
  return getNodeToParentAffineTransform().applyRect(Rect(Vec2::ZERO, contentSize_));
}

// --- look ---

void Node::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // A hidden node leaves visit before it takes its parent's flags, so it missed whatever they
  // announced meanwhile. Marking the transform stale makes its next visit start from a change.
  if (visible) markTransformDirty();
}

void Node::setOpacity(uint8_t opacity) {
  realOpacity_ = opacity;
  displayedOpacity_ = opacity;
  updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // The product is computed as int, so it cannot overflow before the division, and the fraction is
  // dropped: 200 under a parent at 128 gives 25600 / 255 = 100. It starts from the real opacity,
  // so repeated updates do not fade the node further.
  displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
  updateColor();
  if (cascadeOpacityEnabled_) {
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
  }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (cascadeOpacityEnabled_ == enabled) return;
  cascadeOpacityEnabled_ = enabled;
  if (enabled) {
    updateCascadeOpacity();
  } else {
    disableCascadeOpacity();
  }
}

void Node::updateCascadeOpacity() {
  uint8_t parentOpacity = 255;
  // The parent's displayed opacity already contains the share of its own ancestors, so one level
  // is enough. A parent that does not cascade counts as 255, which leaves the real opacity
  // unchanged.
  if (parent_ && parent_->isCascadeOpacityEnabled()) parentOpacity = parent_->getDisplayedOpacity();
  updateDisplayedOpacity(parentOpacity);
}

// The flag is already off when this runs from the setter, so updateDisplayedOpacity would no
// longer reach the children. They are therefore updated here with 255, and those that cascade pass
// their new value further down.
void Node::disableCascadeOpacity() {
  displayedOpacity_ = realOpacity_;
  updateColor();
  for (Node* child : children_) child->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color) {
  realColor_ = color;
  displayedColor_ = color;
  updateCascadeColor();
}

// Channels are scaled separately and rounded down: a red of 100 under a parent red of 128 shows as
// 12800 / 255 = 50. The real colour stays untouched, so the tint can be recomputed or removed
// later.
void Node::updateDisplayedColor(const Color3B& parentColor) {
  displayedColor_.r = static_cast<uint8_t>(realColor_.r * parentColor.r / 255);
  displayedColor_.g = static_cast<uint8_t>(realColor_.g * parentColor.g / 255);
  displayedColor_.b = static_cast<uint8_t>(realColor_.b * parentColor.b / 255);
  updateColor();
  if (cascadeColorEnabled_) {
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
  }
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (cascadeColorEnabled_ == enabled) return;
  cascadeColorEnabled_ = enabled;
  if (enabled) {
    updateCascadeColor();
  } else {
    disableCascadeColor();
  }
}

void Node::updateCascadeColor() {
  Color3B parentColor = Color3B::WHITE;
  if (parent_ && parent_->isCascadeColorEnabled()) parentColor = parent_->getDisplayedColor();
  updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor() {
  displayedColor_ = realColor_;
  updateColor();
  // White is the neutral factor, so the children return to their own colours.
  for (Node* child : children_) child->updateDisplayedColor(Color3B::WHITE);
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
  cameraMask_ = mask;
  if (applyChildren) {
    for (Node* child : children_) child->setCameraMask(mask, true);
  }
}

// --- life cycle ---

namespace {
// Life-cycle handlers may add or remove children; walk a retained copy of the list.
template <typename F>
void forEachChildSafely(const std::vector<Node*>& children, F&& f) {
  if (children.empty()) return;
  // The copy keeps the walk valid while handlers change the list, and the retains keep a removed
  // child alive until its turn has passed. A child added during the walk is not in the copy;
  // addChild makes its enter calls itself.
  std::vector<Node*> copy(children);
  for (Node* child : copy) child->retain();
  for (Node* child : copy) f(child);
  for (Node* child : copy) child->release();
}
}  // namespace

// The flags are set before the children are entered: a child added by a handler then gets onEnter
// from addChild, while its transition call waits for the later walk. Resuming comes last, so
// callbacks and actions registered before the node was running start after its children have
// entered.
void Node::onEnter() {
  transitionFinished_ = false;
  running_ = true;
  forEachChildSafely(children_, [](Node* child) { child->onEnter(); });
  resume();
}

void Node::onEnterTransitionDidFinish() {
  // Set before the walk, so a child added by one of these handlers gets both enter calls from
  // addChild instead of missing the second.
  transitionFinished_ = true;
  forEachChildSafely(children_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
  forEachChildSafely(children_, [](Node* child) { child->onExitTransitionDidStart(); });
}

// The reverse of onEnter: this node's work is paused before its children leave. With running_
// already false, a child added by an exit handler is not entered, and newly scheduled work starts
// paused.
void Node::onExit() {
  pause();
  running_ = false;
  forEachChildSafely(children_, [](Node* child) { child->onExit(); });
}

// Pausing on exit can be undone by the next onEnter, but this discards the registrations. A node
// meant to be put back with its actions and timers intact has to be removed with cleanup set to
// false.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  getEventDispatcher()->removeEventListenersForTarget(this);
  forEachChildSafely(children_, [](Node* child) { child->cleanup(); });
}

void Node::update(float) {}

// --- drawing ---

// Written once for the visit, where the frame spends most on it, and the hook subclasses call.
inline uint32_t Node::takeParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
  // Read before clearChanges below, which drops the record of what changed since the last visit.
  const uint32_t flags = transform_.visitFlags(parentFlags);
  // Always recomputed: callers such as off-screen captures visit with a transform of their own
  // without marking anything dirty, and one product per node is cheap.
  const Mat4& own = getNodeToParentTransform();
  // This class's own transform is affine by construction; what a subclass hands back is checked.
  if (&own == &transform_.matrix() || own.isAffine2D()) {
    parentTransform.multiplyAffineInto(own, modelViewTransform_);
  } else {
    modelViewTransform_ = parentTransform * own;
  }
  transform_.clearChanges();
  return flags;
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
  return takeParentFlags(parentTransform, parentFlags);
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // An invisible node hides its whole subtree, since the children are reached from here.
  if (!visible_) return;
  const uint32_t flags = takeParentFlags(parentTransform, parentFlags);
  if (reorderChildDirty_) sortAllChildren();
  // Indexes, not iterators: a draw hook that adds a child must not invalidate the walk.
  size_t i = 0;
  // The list is sorted by z, so the first child at zero or above ends this loop, and the second
  // loop continues from the same index. With z values -1, 0 and 2, one child is visited before
  // draw and two after it. A child appended by a draw hook is reached in the same walk and takes
  // its sorted place at the next visit.
  for (; i < children_.size(); ++i) {
    Node* child = children_[i];
    if (child->localZOrder_ >= 0) break;
    child->visit(renderer, modelViewTransform_, flags);
  }
  draw(renderer, modelViewTransform_, flags);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, modelViewTransform_, flags);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// --- actions ---

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // On a node that is not running the action is added paused, and the resume in onEnter sets it
  // going. The scheduling calls below pass !running_ for the same reason.
  getActionManager()->addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
  if (action) getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
  return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
  getScheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.f, Scheduler::REPEAT_FOREVER, 0.f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
  schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
  getScheduler()->schedule(selector, this, interval, repeat, delay, !running_);
}

// A repeat count of 0 means a single run, so the interval of 0 plays no part and the delay alone
// sets the time.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { getScheduler()->unschedule(selector, this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const { return getScheduler()->isScheduled(selector, this); }

// The key stands for the callback in later calls, because two std::function objects cannot be
// compared with each other. unschedule and isScheduled need the same string.
void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
  schedule(callback, 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
  schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
  getScheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
  schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// Acts on this node alone, not on its children. Since onEnter resumes, a pause made by hand does
// not outlast leaving and re-entering the scene.
void Node::pause() {
  getScheduler()->pauseTarget(this);
  getActionManager()->pauseTarget(this);
  getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  getScheduler()->resumeTarget(this);
  getActionManager()->resumeTarget(this);
  getEventDispatcher()->resumeEventListenersForTarget(this);
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

namespace {
// One counter for the whole tree, so that equal z-orders keep the order in which children arrived.
unsigned long long s_orderOfArrival = 1;

// The arrival number breaks ties because std::sort does not keep equal elements in order. The
// numbers come in as arguments since orderOfArrival_ is protected and this is a free function.
bool childComesBefore(const Node* a, const Node* b, unsigned long long arrivalA,
                      unsigned long long arrivalB) {
  if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
  return arrivalA < arrivalB;
}
}  // namespace

// --- z-order and children ---

void Node::setLocalZOrder(int z) {
  // Setting the present value again leaves the node's place among equal siblings alone, whereas a
  // direct reorderChild call would move it behind them.
  if (localZOrder_ == z) return;
  if (parent_) {
    // The parent has to do this, because its list must be marked for sorting and the node needs a
    // new arrival number.
    parent_->reorderChild(this, z);
  } else {
    localZOrder_ = z;
  }
}

void Node::addChild(Node* child) {
  if (child) addChild(child, child->localZOrder_, child->name_);
}

void Node::addChild(Node* child, int localZOrder) {
  if (child) addChild(child, localZOrder, child->name_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (!child || child->parent_) {
    addChild(child, localZOrder, std::string());  // logs the refusal
    return;
  }
  // Set after the check above, so a child refused because it already has a parent keeps its old
  // tag.
  child->tag_ = tag;
  const std::string name = child->name_;
  addChild(child, localZOrder, name);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (!child) {
    logPrint(LogPriority::WARN, "engine", "addChild: null child");
    return;
  }
  if (child->parent_) {
    logPrint(LogPriority::WARN, "engine", "addChild: the child already has a parent");
    return;
  }
  if (child == this) {
    logPrint(LogPriority::WARN, "engine", "addChild: a node cannot be its own child");
    return;
  }
  // This is the parent's own hold on the child. It is given up in detachChild,
  // removeAllChildrenWithCleanup or the destructor.
  child->retain();
  insertChild(child, localZOrder);
  child->name_ = name;
  // The link is in place before onEnter runs, so enter handlers can use getParent and getScene.
  child->parent_ = this;
  child->markTransformDirty();

  if (running_) {
    child->onEnter();
    if (transitionFinished_) child->onEnterTransitionDidFinish();
  }
  // Done after entering, so colours and opacities set by the enter handlers are included. Without
  // a cascade here, the child's displayed values stay as they were.
  if (cascadeColorEnabled_) child->updateCascadeColor();
  if (cascadeOpacityEnabled_) child->updateCascadeOpacity();
}

// Appends without sorting, so adding many children costs one sort at the next visit. Until then
// getChildren can show them out of z-order.
void Node::insertChild(Node* child, int z) {
  reorderChildDirty_ = true;
  children_.push_back(child);
  child->localZOrder_ = z;
  child->orderOfArrival_ = s_orderOfArrival++;
}

// Searches direct children and returns the first match in the current list order, so with
// duplicate tags the result can change after a sort.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  // An empty name finds nothing, so children left unnamed are not picked by accident.
  if (name.empty()) return nullptr;
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // This may drop the last reference and destroy the node, so a caller that wants to keep using it
  // must retain it first.
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || children_.empty()) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
  // Keep the child alive through its exit handlers, which may touch the tree.
  child->retain();
  // The exit calls come before the unlinking, so handlers still see the parent and the scene.
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // An exit handler may have moved things around: find the child again.
  if (index >= children_.size() || children_[index] != child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    // The list size stands for "not found": a handler has already removed the child, and the
    // parent's hold went with it. The block below is then skipped, and just the retain made above
    // is released.
    index = it == children_.end() ? children_.size() : static_cast<size_t>(it - children_.begin());
  }
  if (index < children_.size()) {
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    child->release();
  }
  child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Take the list first: exit handlers may add or remove children of this node.
  std::vector<Node*> children;
  // After the swap a handler that calls removeChild on this node finds nothing, so no child is
  // released twice. Children added by handlers land in the new list and remain. getParent still
  // returns this node until the exit and cleanup calls are done.
  children.swap(children_);
  for (Node* child : children) {
    if (running_) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  reorderChildDirty_ = true;
  // A new arrival number puts the child last among those with equal z. With A, B and C at z 0,
  // reorderChild(A, 0) leads to B, C, A after the next sort.
  child->orderOfArrival_ = s_orderOfArrival++;
  child->localZOrder_ = localZOrder;
}

void Node::sortAllChildren() {
  if (!reorderChildDirty_) return;
  std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    return childComesBefore(a, b, a->orderOfArrival_, b->orderOfArrival_);
  });
  reorderChildDirty_ = false;
}

Scene* Node::getScene() const {
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  // The topmost ancestor need not be a scene: for a detached subtree the cast yields null. Called
  // on a scene without a parent, it returns that scene.
  return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

}  // namespace engine
