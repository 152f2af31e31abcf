/*
 * Keeps three lists behind the changes to a running skeleton: replacement attachments, nodes bound
 * to bones, and slot alpha fades. A replacement is built from a small atlas text and stays owned
 * by its record; the slot only points at it, so disposal takes it off the slots first. Pixel
 * writes leave the attachments alone and alter the atlas page's texture instead. Once a frame
 * updateSlots places the bound nodes, then advances the fades. Bindings and fades hold plain
 * pointers to nodes, bones and slots, which must outlive their entries.
 */
#include "document/VoSkeletonSlots.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonTextureGlue.h"
#include "platform/VoUtils.h"

using engine::Vec2;
namespace skel = engine::skel;

namespace {
constexpr const char* kSlotTextureKey = "_slotTextureKey_";
// Written as the region name in the atlas text and looked up again by newRegionAttachment, so both
// must use this one name.
constexpr const char* kReplacementName = "voattachment";
}  // namespace

// Left to itself, destruction would run in reverse order of declaration, loader first. The resets
// put the attachment first, because its region pointer leads into the atlas.
VoSkeletonSlots::SlotTextureRecord::~SlotTextureRecord() {
  attachment.reset();
  atlas.reset();  // gives the page texture back
  loader.reset();
}

// The base skeleton node still exists while this body runs, so disposal can reach its slots and
// empty those that show a replacement.
VoSkeletonSlots::~VoSkeletonSlots() {
  disposeSlotTextures();
  bindings_.clear();
  clearSlotFadeTo();
}

// Taking the last record each time means no other record shifts, and each pass removes exactly
// one.
void VoSkeletonSlots::disposeSlotTextures() {
  while (!slotTextures_.empty()) disposeSlotTextureRecord(static_cast<int>(slotTextures_.size()) - 1);
}

// ---------------------------------------------------------------- slot images

const skel::Attachment* VoSkeletonSlots::placementAttachment(const skel::Slot* slot) const {
  // The setup attachment comes first because the slot may already show a replacement: a second
  // replacement then still gets the original placement. When the setup name leads to nothing, what
  // the slot shows now is used, which may be null.
  if (slot->data.hasAttachmentName) {
    if (const skel::Attachment* setup = getAttachment(slot->data.name, slot->data.attachmentName)) return setup;
  }
  return slot->getAttachment();
}

// A name that is not found does not fail but falls through to the next choice. The shown
// attachment may be a replacement, and a pixel write then goes to that replacement's own page.
// Null comes back only when all three choices give nothing.
const skel::Attachment* VoSkeletonSlots::pickAttachment(const skel::Slot* slot, const char* name) const {
  if (name) {
    if (const skel::Attachment* named = getAttachment(slot->data.name, name)) return named;
  }
  if (slot->getAttachment()) return slot->getAttachment();
  if (slot->data.hasAttachmentName) return getAttachment(slot->data.name, slot->data.attachmentName);
  return nullptr;
}

// Compares by identity, so an attachment that belongs to the skeleton data gives -1, and so does
// an empty slot.
int VoSkeletonSlots::findSlotTextureRecord(const skel::Attachment* attachment) const {
  if (!attachment) return -1;
  for (size_t i = 0; i < slotTextures_.size(); ++i)
    if (slotTextures_[i]->attachment.get() == attachment) return static_cast<int>(i);
  return -1;
}

void VoSkeletonSlots::disposeSlotTextureRecord(int index) {
  const skel::Attachment* attachment = slotTextures_[static_cast<size_t>(index)]->attachment.get();
  // No slot may keep showing an attachment that is about to go.
  if (skel::Skeleton* skeleton = getSkeleton()) {
    // All slots are searched, not just the one being changed, since several may point at the same
    // attachment.
    for (skel::Slot& slot : skeleton->getSlots())
      if (slot.getAttachment() == attachment) slot.setAttachment(nullptr);
  }
  // Deletes the attachment and its atlas. Later records move down by one, so an index found before
  // this call no longer holds.
  slotTextures_.erase(slotTextures_.begin() + index);
}

void VoSkeletonSlots::setSlotTexture(const char* slotName, const char* image, const char* pixelFormat,
                                     bool flipY) {
  skel::Slot* slot = slotName ? findSlot(slotName) : nullptr;
  if (!slot || !image) return;
  // The placement is read before a replacement it may come from is disposed of.
  const skel::Attachment* source = placementAttachment(slot);
  if (!source || source->getType() != skel::AttachmentType::Region) return;
  const skel::RegionAttachment placement = *static_cast<const skel::RegionAttachment*>(source);

  // Registered textures are tried before the texture cache, so a registered key is not taken for a
  // file name.
  engine::Texture2D* texture = skel::_getSlotAttachmentTexture(image);
  if (!texture) texture = engine::TextureCache::getInstance()->addImage(image);
  if (!texture) return;
  const float w = texture->getContentSize().width, h = texture->getContentSize().height;

  const int shown = findSlotTextureRecord(slot->getAttachment());
  if (shown >= 0) disposeSlotTextureRecord(shown);

  // Takes only the lines with numbers; the image name goes straight into the string, so this size
  // does not limit its length.
  char line[128];
  std::string text = "\n";
  text += image;
  text += "\nformat: ";
  text += pixelFormat ? pixelFormat : "RGBA8888";
  text += "\nfilter: Linear,Linear\nrepeat: none\n";
  text += kReplacementName;
  text += "\n  rotate: false\n  xy: 0, 0\n";
  std::snprintf(line, sizeof line, "  size: %f, %f\n", w, h);
  text += line;
  // Flipping is expressed through the region's numbers alone: a 64 by 32 image gets orig 64, -32
  // and offset 0, -32 instead of orig 64, 32 and offset 0, 0.
  if (flipY) {
    std::snprintf(line, sizeof line, "  orig: %f, %f\n  offset: 0, %f\n", w, -h, -h);
  } else {
    std::snprintf(line, sizeof line, "  orig: %f, %f\n  offset: 0, 0\n", w, h);
  }
  text += line;
  text += "  index: -1\n";

  // Stays local until everything is made, so an early return below frees whatever was built so
  // far.
  auto record = std::make_unique<SlotTextureRecord>();
  const skel::PageTextureLoader pageLoader = skel::textureCachePageLoader();
  record->atlas = skel::Atlas::createFromText(text, "", &pageLoader);
  if (!record->atlas) return;
  record->loader = std::make_unique<skel::AtlasAttachmentLoader>(*record->atlas);
  record->attachment = record->loader->newRegionAttachment(nullptr, kReplacementName, kReplacementName);
  if (!record->attachment) return;
  skel::RegionAttachment& made = *record->attachment;
  // The size is copied along with the position, so the image fills the old attachment's box: a 64
  // by 32 image put over a 100 by 100 attachment is stretched to 100 by 100.
  made.x = placement.x;
  made.y = placement.y;
  made.scaleX = placement.scaleX;
  made.scaleY = placement.scaleY;
  made.rotation = placement.rotation;
  made.width = placement.width;
  made.height = placement.height;
  // Must follow the assignments above, since the corner offsets are computed from those fields.
  made.updateOffset();
  record->loader->configureAttachment(&made);
  slot->setAttachment(&made);
  // Moving the record moves only its pointer, so the attachment address just given to the slot
  // stays valid, also when the vector grows.
  slotTextures_.push_back(std::move(record));
}

void VoSkeletonSlots::setSlotTexture(const char* slot, engine::Texture2D* texture, bool flipY) {
  if (!texture) return;
  // One key serves every call, so the registration lasts just for the nested call, whose atlas
  // text names its page by this key.
  skel::_addSlotAttachmentTexture(kSlotTextureKey, texture);
  setSlotTexture(slot, kSlotTextureKey, "RGBA8888", flipY);
  skel::_removeSlotAttachmentTexture(kSlotTextureKey);
}

void VoSkeletonSlots::clearSlotTexture(const char* slotName) {
  skel::Slot* slot = slotName ? findSlot(slotName) : nullptr;
  if (!slot) return;
  const int shown = findSlotTextureRecord(slot->getAttachment());
  if (shown >= 0) disposeSlotTextureRecord(shown);
  // Disposal has already emptied a slot that showed a replacement; this line is for a slot showing
  // its own attachment.
  slot->setAttachment(nullptr);
}

bool VoSkeletonSlots::setSlotAttachmentTexture(const char* slotName, const char* attachmentName,
                                               engine::Image* image) {
  skel::Slot* slot = slotName ? findSlot(slotName) : nullptr;
  if (!slot) return false;
  const skel::Attachment* attachment = pickAttachment(slot, attachmentName);
  if (!attachment) return false;

  const skel::AtlasRegion* region = nullptr;
  float u = 0.f, v = 0.f;
  if (attachment->getType() == skel::AttachmentType::Region) {
    const auto* quad = static_cast<const skel::RegionAttachment*>(attachment);
    region = quad->region;
    // The corners are stored as u, v pairs: index 0 is the first corner's u and index 3 the second
    // corner's v. Together they give the corner where the upload starts.
    u = quad->uvs[0];
    v = quad->uvs[3];
  } else if (attachment->getType() != skel::AttachmentType::BoundingBox) {
    region = static_cast<const skel::MeshAttachment*>(attachment)->region;
    if (region) {
      u = region->u;
      v = region->v;
    }
  }
  // A bounding box leaves the region null and ends here.
  if (!region || !region->page) return false;
  skel::AtlasPage& page = *region->page;
  // A page read on a worker thread may not have its texture yet, so this comes before page.texture
  // is used.
  if (!skel::loadPageTexture(page)) return false;
  engine::Texture2D* texture = page.texture;

  const int width = region->width, height = region->height;
  // Checked before the casts to size_t, which would turn a negative size into a huge one.
  if (width <= 0 || height <= 0) return false;
  // The rows are read straight from the image: a smaller one would be read past its end.
  if (image && (image->getWidth() != width || image->getHeight() < height ||
                image->getDataLen() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4u)) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s %d", "setSlotAttachmentTexture",
                     "image does not fit the region of width", width);
    return false;
  }
  // Turns texture coordinates into pixels, dropping fractions: u = 0.25 on a page 1024 pixels wide
  // gives x = 256.
  const int x = static_cast<int>(static_cast<float>(texture->getPixelsWide()) * u);
  const int y = static_cast<int>(static_cast<float>(texture->getPixelsHigh()) * v);
  // Declared outside the branch so that the cleared pixels live until the upload. A 64 by 32
  // region needs 8192 zero bytes, four per pixel.
  std::vector<uint8_t> zeros;
  const uint8_t* pixels = nullptr;
  if (image) {
    pixels = image->getData();
  } else {
    zeros.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
    pixels = zeros.data();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Bound through the state cache rather than by a direct GL call, so the cache's idea of the
  // bound texture stays true.
  engine::gl::bindTexture2DN(0, texture->getName());
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  engine::gl::bindTexture2DN(0, 0);
  return true;
}

bool VoSkeletonSlots::setSlotAttachmentTexture(const char* slot, const char* attachment, const char* imageFile) {
  // A missing file name fails here; it does not clear the region as a null image does.
  if (!imageFile) return false;
  const auto image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
  return image->initWithImageFile(imageFile) && setSlotAttachmentTexture(slot, attachment, image);
}

bool VoSkeletonSlots::setSlotAttachmentTexture(const char* slot, const char* imageFile) {
  return setSlotAttachmentTexture(slot, nullptr, imageFile);
}

// ---------------------------------------------------------------- slot opacity and fades

void VoSkeletonSlots::setSlotOpacity(const char* slotName, uint8_t opacity) {
  // A running fade is not stopped: it keeps its speed and target and goes on from this value.
  if (skel::Slot* slot = slotName ? findSlot(slotName) : nullptr) slot->color.a = opacity / 255.f;
}

uint8_t VoSkeletonSlots::getSlotOpacity(const char* slotName) const {
  const skel::Slot* slot = slotName ? findSlot(slotName) : nullptr;
  // The fraction is dropped, so an alpha of 0.5 reads as 127.
  return slot ? static_cast<uint8_t>(slot->color.a * 255.f) : 255;
}

void VoSkeletonSlots::slotFadeTo(const char* slotName, float duration, uint8_t opacity) {
  skel::Slot* slot = slotName ? findSlot(slotName) : nullptr;
  // Written as a negated test so that NaN is refused along with zero and negative durations,
  // before the division below.
  if (!slot || !(duration > 0.f)) return;
  // A fade with speed 0 would meet neither finish test in updateSlotFades and stay in the list.
  if (opacity == static_cast<int>(slot->color.a * 255.f)) return;
  stopSlotFadeTo(slot);
  const float target = opacity / 255.f;
  // Fading from alpha 1 to opacity 0 over 2 seconds stores speed -0.5 and target 0. The old fade
  // was removed above, so a slot has at most one entry.
  slotFades_.push_back({slot, (target - slot->color.a) / duration, target});
}

void VoSkeletonSlots::stopSlotFadeTo(const char* slotName) {
  if (skel::Slot* slot = slotName ? findSlot(slotName) : nullptr) stopSlotFadeTo(slot);
}

void VoSkeletonSlots::stopSlotFadeTo(const skel::Slot* slot) {
  for (auto it = slotFades_.begin(); it != slotFades_.end(); ++it) {
    if (it->slot == slot) {
      slotFades_.erase(it);
      // The erase has invalidated the iterator, and a slot has no second entry to look for.
      return;
    }
  }
}

void VoSkeletonSlots::clearSlotFadeTo() { slotFades_.clear(); }

void VoSkeletonSlots::updateSlotFades(float dt) {
  if (!(dt > 0.f) || slotFades_.empty()) return;
  bool anyFinished = false;
  std::vector<bool> finished(slotFades_.size(), false);
  for (size_t i = 0; i < slotFades_.size(); ++i) {
    SlotFadeRecord& fade = slotFades_[i];
    float alpha = fade.slot->color.a + fade.speed * dt;
    // The sign of the speed tells on which side the target is passed. At alpha 0.01, speed -0.5
    // and dt 0.05 the step gives -0.015, which is set to the target 0.
    if ((fade.speed > 0.f && alpha >= fade.target) || (fade.speed < 0.f && alpha <= fade.target)) {
      alpha = fade.target;
      finished[i] = anyFinished = true;
    }
    fade.slot->color.a = alpha;
  }
  if (!anyFinished) return;
  // Closes the gaps in place and keeps the order. The write position never passes the read
  // position, so no unread entry is overwritten.
  size_t kept = 0;
  for (size_t i = 0; i < slotFades_.size(); ++i)
    if (!finished[i]) slotFades_[kept++] = slotFades_[i];
  slotFades_.resize(kept);
}

// ---------------------------------------------------------------- bound nodes

bool VoSkeletonSlots::bind(engine::Node* node, skel::Bone* bone, const Vec2& offset, bool followRotation,
                           float rotationOffset, bool followScale, float scaleFactor,
                           const skel::RegionAttachment* attachment) {
  if (!node || !bone) return false;
  // The root bone is looked up once, here; if there is none by that name the pointer is null and
  // updateBindings leaves its part out. Binding a node twice adds a second entry, which is applied
  // after the first.
  bindings_.push_back({node, findBone("root"), bone, offset, followRotation, rotationOffset, followScale,
                       scaleFactor, attachment});
  return true;
}

bool VoSkeletonSlots::bindNodeToBone(engine::Node* node, const std::string& boneName, const Vec2& offset,
                                     bool followRotation, float rotationOffset, bool followScale,
                                     float scaleFactor) {
  return bind(node, findBone(boneName), offset, followRotation, rotationOffset, followScale, scaleFactor, nullptr);
}

bool VoSkeletonSlots::bindNodeToSlotAttachment(engine::Node* node, const char* slotName,
                                               const char* attachmentName, bool followRotation,
                                               bool followScale, const Vec2& offset, float rotationOffset,
                                               float scaleFactor) {
  skel::Slot* slot = slotName ? findSlot(slotName) : nullptr;
  if (!slot) return false;
  const skel::Attachment* attachment = pickAttachment(slot, attachmentName);
  // Only a region attachment has the position, rotation and scale that updateBindings reads. The
  // binding keeps the attachment picked now and does not follow later changes of what the slot
  // shows.
  if (!attachment || attachment->getType() != skel::AttachmentType::Region) return false;
  return bind(node, &slot->bone, offset, followRotation, rotationOffset, followScale, scaleFactor,
              static_cast<const skel::RegionAttachment*>(attachment));
}

bool VoSkeletonSlots::bindNodeToSlotAttachment(engine::Node* node, const char* slot, bool followRotation,
                                               bool followScale, const Vec2& offset, float rotationOffset,
                                               float scaleFactor) {
  return bindNodeToSlotAttachment(node, slot, nullptr, followRotation, followScale, offset, rotationOffset,
                                  scaleFactor);
}

void VoSkeletonSlots::removeBindNode(engine::Node* node) {
  for (auto it = bindings_.begin(); it != bindings_.end(); ++it) {
    if (it->node == node) {
      // Only the first match goes: a node bound twice still follows its second binding.
      bindings_.erase(it);
      return;
    }
  }
}

void VoSkeletonSlots::updateBindings() {
  // This node's own rotation and scale are the same for all bindings, so they are worked out at
  // most once per call, and only if some binding follows rotation or scale.
  bool haveOwnChain = false;
  float ownRotation = 0.f;
  Vec2 ownScale(1.f, 1.f);
  for (const BindingRecord& b : bindings_) {
    engine::Node* parent = b.node->getParent();
    // Without a parent there is no space to place the node in. The binding stays and takes effect
    // once the node has one.
    if (!parent) continue;
    const Vec2 root = b.root ? Vec2(b.root->worldX, b.root->worldY) : Vec2::ZERO;
    Vec2 p = b.attachment ? b.bone->localToWorld(Vec2(b.attachment->x, b.attachment->y))
                          : Vec2(b.bone->worldX, b.bone->worldY);
    // Bone at 30, 40, root at 0, 10 and offset 5, 0 give 35, 50 in skeleton space. The next line
    // takes that through world space into the parent's space, which setPosition expects.
    p = p + root + b.offset;
    b.node->setPosition(parent->convertToNodeSpace(convertToWorldSpace(p)));
    if (!b.followRotation && !b.followScale) continue;
    if (!haveOwnChain) {
      ownRotation = VoUtils::getNodeToWorldRotation(this);
      ownScale = VoUtils::getNodeToWorldScale(this);
      haveOwnChain = true;
    }
    if (b.followRotation) {
      // Bone angles enter negated, as node rotation runs the other way. Bone 30, root 0, offset 10
      // and attachment 5 give -25; with this node's chain at 20 and the parent's at 15 the node is
      // set to -20.
      float rotation = -b.bone->getWorldRotation() - (b.root ? b.root->getWorldRotation() : 0.f) + b.rotationOffset;
      if (b.attachment) rotation -= b.attachment->rotation;
      rotation += ownRotation - VoUtils::getNodeToWorldRotation(parent);
      b.node->setRotation(rotation);
    }
    if (b.followScale) {
      // Dividing by the parent's scale cancels what the node inherits from it: bone 2, own chain
      // 1.5, parent 3 and factor 1 set a scale of 1.
      const Vec2 parentScale = VoUtils::getNodeToWorldScale(parent);
      float sx = b.bone->getWorldScaleX() * (b.root ? b.root->getWorldScaleX() : 1.f);
      float sy = b.bone->getWorldScaleY() * (b.root ? b.root->getWorldScaleY() : 1.f);
      if (b.attachment) {
        sx *= b.attachment->scaleX;
        sy *= b.attachment->scaleY;
      }
      // A parent scaled to nothing would divide by zero: the node then keeps its scale.
      if (parentScale.x != 0.f) b.node->setScaleX(sx * ownScale.x / parentScale.x * b.scaleFactor);
      // Each axis is tested by itself, so a parent flattened in x still lets the y scale follow.
      if (parentScale.y != 0.f) b.node->setScaleY(sy * ownScale.y / parentScale.y * b.scaleFactor);
    }
  }
}

void VoSkeletonSlots::updateSlots(float dt) {
  // Reads the bones' world transforms, so they must already be up to date for this frame.
  updateBindings();
  updateSlotFades(dt);
}
