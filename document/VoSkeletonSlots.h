#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {
class Image;
class Texture2D;
}  // namespace engine

namespace engine::skel {
class Atlas;
class AtlasAttachmentLoader;
class RegionAttachment;
}  // namespace engine::skel

// What a skeleton node shows changed at run time, over the engine's skeleton node: images put on
// slots in place of their attachments or drawn into an attachment's atlas rectangle, slot
// opacity and fades, and nodes that follow a bone or a slot's attachment every frame. The
// framework's skeleton node (VoSkeletonAnimation) is built on it.
class VoSkeletonSlots : public engine::SkeletonAnimation {
 public:
  // ----- slot images -----
  // Shows an image file (or a registered replacement texture's key) on the slot in place of its
  // attachment, at the placement of the slot's setup attachment (else of what it shows).
  void setSlotTexture(const char* slot, const char* image, const char* pixelFormat = "RGBA8888",
                      bool flipY = false);
  // The same with a texture in memory.
  void setSlotTexture(const char* slot, engine::Texture2D* texture, bool flipY = false);
  // Drops the slot's replacement and shows nothing on the slot (also instead of its own image).
  void clearSlotTexture(const char* slot);
  // Writes the RGBA image (as wide as the attachment's region, at least as high) into the
  // region's rectangle of its shared atlas page, or clears it to transparent for a null image;
  // every skeleton on that page shows the change. False for a missing slot or attachment, a
  // bounding box, or an image of the wrong size.
  bool setSlotAttachmentTexture(const char* slot, const char* attachment, engine::Image* image);
  bool setSlotAttachmentTexture(const char* slot, const char* attachment, const char* imageFile);
  bool setSlotAttachmentTexture(const char* slot, const char* imageFile);

  // ----- slot opacity and fades (0 to 255) -----
  void setSlotOpacity(const char* slot, uint8_t opacity);
  // 255 for a slot the skeleton does not have.
  uint8_t getSlotOpacity(const char* slot) const;
  // Fades the slot's alpha to the opacity over the duration, by the frame time the node gets
  // (also while its time scale is 0).
  void slotFadeTo(const char* slot, float duration, uint8_t opacity);
  void slotFadeIn(const char* slot, float duration) { slotFadeTo(slot, duration, 255); }
  void slotFadeOut(const char* slot, float duration) { slotFadeTo(slot, duration, 0); }
  // Stops the slot's fade where it is.
  void stopSlotFadeTo(const char* slot);
  void stopSlotFadeTo(const engine::skel::Slot* slot);
  void clearSlotFadeTo();

  // ----- nodes that follow the skeleton (not retained: unbind before they go) -----
  // Places the node on the bone every frame (plus the offset in skeleton space), optionally
  // turning and scaling it with the bone; false when there is no such bone.
  bool bindNodeToBone(engine::Node* node, const std::string& bone, const engine::Vec2& offset = engine::Vec2::ZERO,
                      bool followRotation = false, float rotationOffset = 0.f, bool followScale = false,
                      float scaleFactor = 1.f);
  // The same on the placement point of a region attachment of the slot (the named one, else
  // the shown one, else the setup one); false when there is none or it is not a region.
  bool bindNodeToSlotAttachment(engine::Node* node, const char* slot, const char* attachment, bool followRotation,
                                bool followScale, const engine::Vec2& offset = engine::Vec2::ZERO,
                                float rotationOffset = 0.f, float scaleFactor = 1.f);
  bool bindNodeToSlotAttachment(engine::Node* node, const char* slot, bool followRotation, bool followScale,
                                const engine::Vec2& offset = engine::Vec2::ZERO, float rotationOffset = 0.f,
                                float scaleFactor = 1.f);
  // Removes the node's first binding; the node itself stays as it is.
  void removeBindNode(engine::Node* node);

 protected:
  VoSkeletonSlots() = default;
  ~VoSkeletonSlots() override;
  // Drops every replacement image, taking it off the slots that show it.
  void disposeSlotTextures();
  // The per-frame part, after the engine's step: the bound nodes, then the slot fades.
  void updateSlots(float dt);

 private:
  // A one-region atlas made in memory for one replacement image, and what was made from it.
  struct SlotTextureRecord {
    std::unique_ptr<engine::skel::Atlas> atlas;
    std::unique_ptr<engine::skel::RegionAttachment> attachment;
    std::unique_ptr<engine::skel::AtlasAttachmentLoader> loader;
    ~SlotTextureRecord();
  };
  struct BindingRecord {
    engine::Node* node;
    engine::skel::Bone* root;
    engine::skel::Bone* bone;
    engine::Vec2 offset;
    bool followRotation;
    float rotationOffset;
    bool followScale;
    float scaleFactor;
    const engine::skel::RegionAttachment* attachment;
  };
  struct SlotFadeRecord {
    engine::skel::Slot* slot;
    float speed;   // alpha per second, negative when fading out
    float target;  // alpha 0 to 1
  };
  // The attachment the slot would show without any replacement: its setup one, else its own.
  const engine::skel::Attachment* placementAttachment(const engine::skel::Slot* slot) const;
  // The named attachment of the slot, else the shown one, else the setup one.
  const engine::skel::Attachment* pickAttachment(const engine::skel::Slot* slot, const char* name) const;
  // The record whose attachment that is, or -1.
  int findSlotTextureRecord(const engine::skel::Attachment* attachment) const;
  void disposeSlotTextureRecord(int index);
  bool bind(engine::Node* node, engine::skel::Bone* bone, const engine::Vec2& offset, bool followRotation,
            float rotationOffset, bool followScale, float scaleFactor,
            const engine::skel::RegionAttachment* attachment);
  void updateBindings();
  void updateSlotFades(float dt);

  std::vector<std::unique_ptr<SlotTextureRecord>> slotTextures_;
  std::vector<BindingRecord> bindings_;
  std::vector<SlotFadeRecord> slotFades_;

};
