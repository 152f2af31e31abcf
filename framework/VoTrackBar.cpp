/*
 * Builds a row of dot sprites as children tagged 0 to count - 1, and marks the current page by
 * laying one selected sprite over a normal dot and hiding that dot. New files or a new count
 * discard all the children and build them again. Files and count may arrive in either order, as
 * nothing is built until both are there.
 */
#include "framework/VoTrackBar.h"

#include "framework/VoSprite.h"

namespace {
// The selected dot's child tag; the normal dots use their index.
constexpr int kSelectedDotTag = -1;
}  // namespace

VoTrackBar* VoTrackBar::create() { return engine::createAutoreleased<VoTrackBar>(); }

bool VoTrackBar::init() {
  if (!VoLayer::init()) return false;
  // The anchor set next centres the bar only if positioning does not ignore it.
  setIgnoreAnchorPointForPosition(false);
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  return true;
}

void VoTrackBar::setSpriteFile(const char* normalFile, const char* selectedFile, float scale,
                               float spacing) {
  normalFile_ = normalFile;
  selectedFile_ = selectedFile;
  scale_ = scale;
  spacing_ = spacing;
  recreateSprites();
}

void VoTrackBar::setCount(int count) {
  if (count <= 0) return;
  count_ = count;
  recreateSprites();
  setSelectIndex(1);
}

void VoTrackBar::setSelectIndex(int index) {
  if (index < 0 || index >= count_) return;
  // The starting -1 is also the selected sprite's tag, so without this test the first selection
  // would fetch that sprite as the previous dot.
  if (selectedIndex_ >= 0) {
    if (engine::Node* previous = getChildByTag(selectedIndex_)) previous->setVisible(true);
  }
  // Without built dots (the count set before the files) only the index is kept; the next
  // selection after the files arrive shows it.
  engine::Node* dot = getChildByTag(index);
  if (selectedSprite_ && dot && dot != selectedSprite_) {
    selectedSprite_->setVisible(true);
    selectedSprite_->setPosition(dot->getPosition());
  }
  selectedIndex_ = index;
  // Hiding comes after the previous dot is shown, so selecting the same index again still leaves
  // its dot hidden.
  if (dot && dot != selectedSprite_) dot->setVisible(false);
}

void VoTrackBar::recreateSprites() {
  removeAllChildrenWithCleanup(true);
  selectedSprite_ = nullptr;
  if (count_ < 1 || !normalFile_) return;

  VoSprite* selected = selectedFile_ ? VoSprite::create(selectedFile_, true) : nullptr;
  if (!selected) return;
  selected->setScale(scale_);
  selected->setAnchorPoint(engine::Vec2::ZERO);
  // Hidden until setSelectIndex gives it a place.
  selected->setVisible(false);
  addChild(selected, 1, kSelectedDotTag);
  selectedSprite_ = selected;

  // Measured after scaling, so the layout uses the size on screen. Three dots 10 wide with spacing
  // 4 start at 0, 14 and 28 and make the bar 38 wide.
  const engine::Size dot = selected->getBoundingBox().size;
  setContentSize(engine::Size(count_ * dot.width + (count_ - 1) * spacing_, dot.height));
  for (int i = 0; i < count_; ++i) {
    VoSprite* normal = VoSprite::create(normalFile_, true);
    if (!normal) continue;
    normal->setScale(scale_);
    normal->setAnchorPoint(engine::Vec2::ZERO);
    normal->setPosition(engine::Vec2(i * (dot.width + spacing_), 0.f));
    addChild(normal, 0, i);
  }
}

VoBase* VoTrackBar::clone(bool, bool) {
  VoTrackBar* copy = VoTrackBar::create();
  if (!copy) return nullptr;
  copyProperties(this, copy, true);
  copy->normalFile_ = normalFile_;
  copy->selectedFile_ = selectedFile_;
  copy->count_ = count_;
  copy->scale_ = scale_;
  copy->spacing_ = spacing_;
  copy->recreateSprites();
  // Comes last because it needs the count and the built dots; -1 is rejected and leaves the copy
  // unselected.
  copy->setSelectIndex(selectedIndex_);
  return copy;
}
