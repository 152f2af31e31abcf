/*
 * Turns shared skeleton data into a posable instance and computes where its bones end up. The
 * constructor builds bones, slots and constraints, then fixes an update list that
 * updateWorldTransform walks from front to back. Each bone is posed from its local values and its
 * parent's finished axes, and constraints overwrite results at their place in the list. Local
 * values are inputs and world values outputs, so a change to the former shows only after the next
 * update. Slots pick their attachments through the current skin, with the default skin as
 * fallback.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "engine/skeleton/Animation.h"

namespace engine::skel {

namespace {
constexpr float kPi = 3.1415926535897932385f;
constexpr float kDegToRad = kPi / 180.f;
constexpr float kRadToDeg = 180.f / kPi;
}  // namespace

// ---------------------------------------------------------------- Bone

Bone::Bone(const BoneData& boneData, Skeleton& owner, Bone* parentBone)
    : data(boneData), skeleton(owner), parent(parentBone) {
  setToSetupPose();
}

// Restores the local values only; axes and world position keep their old state until the next
// world update.
void Bone::setToSetupPose() {
  x = data.x;
  y = data.y;
  rotation = data.rotation;
  scaleX = data.scaleX;
  scaleY = data.scaleY;
}

namespace {

// The four terms of a bone's axes: x axis (a, c), y axis (b, d).
struct Axes {
  float a, b, c, d;
};

inline void setAxes(Bone& bone, const Axes& axes) {
  bone.a = axes.a;
  bone.b = axes.b;
  bone.c = axes.c;
  bone.d = axes.d;
}

// The local axes turned by the applied rotations of the ancestors, up to the first one that does
// not itself inherit rotation; their scales are left out.
inline Axes rotatedByAncestors(const Bone& parent, const Axes& local) {
  // Applied rotations are summed, so angles set by IK count too. With a parent at 30 degrees and a
  // grandparent at 20 that does not inherit rotation, the sum is 50, whatever lies above.
  float sum = 0.f;
  for (const Bone* p = &parent; p; p = p->parent) {
    sum += p->appliedRotation;
    if (!p->data.inheritRotation) break;
  }
  float rr = sum * kDegToRad;
  float rc = std::cos(rr), rs = std::sin(rr);
  return {rc * local.a - rs * local.c, rc * local.b - rs * local.d, rs * local.a + rc * local.c,
          rs * local.b + rc * local.d};
}

// The local axes scaled by each ancestor's scale along its own axes, its rotation taken out, up
// to the first one that does not itself inherit scale.
inline Axes scaledByAncestors(const Bone& parent, const Axes& local) {
  float ma = 1.f, mb = 0.f, mc = 0.f, md = 1.f;
  for (const Bone* p = &parent; p; p = p->parent) {
    // Turning into the ancestor's axes, scaling and turning back leaves a pure stretch without
    // rotation. An ancestor scaled (2, 1) and turned 90 degrees gives ta = 1 and td = 2, a stretch
    // along y.
    float pr = p->appliedRotation * kDegToRad;
    float co = std::cos(pr), si = std::sin(pr);
    float psx = p->appliedScaleX, psy = p->appliedScaleY;
    // R(pr) * S * R(-pr)
    float ta = co * co * psx + si * si * psy;
    float tb = co * si * psx - si * co * psy;
    float tc = si * co * psx - co * si * psy;
    float td = si * si * psx + co * co * psy;
    float na = ma * ta + mb * tc, nb = ma * tb + mb * td;
    float nc = mc * ta + md * tc, nd = mc * tb + md * td;
    ma = na; mb = nb; mc = nc; md = nd;
    if (!p->data.inheritScale) break;
  }
  return {ma * local.a + mb * local.c, ma * local.b + mb * local.d, mc * local.a + md * local.c,
          mc * local.b + md * local.d};
}

// A root bone: its local transform is its world transform, mirrored by the skeleton's flips.
inline void setRootTransform(Bone& bone, const Axes& local, float lx, float ly, float sx, float sy) {
  setAxes(bone, local);
  bone.worldX = lx;
  bone.worldY = ly;
  if (bone.skeleton.flipX) { bone.a = -bone.a; bone.b = -bone.b; bone.worldX = -bone.worldX; }
  if (bone.skeleton.flipY) { bone.c = -bone.c; bone.d = -bone.d; bone.worldY = -bone.worldY; }
  // The signs follow the scales alone and leave out the flips, so flipX does not make
  // getWorldScaleX negative. A zero scale counts as negative here.
  bone.worldSignX = sx > 0.f ? 1.f : -1.f;
  bone.worldSignY = sy > 0.f ? 1.f : -1.f;
}

// The body of Bone::updateWorldTransformWith, inlined into the skeleton's loop over its bones.
inline void poseBone(Bone& bone, float lx, float ly, float r, float sx, float sy) {
  // Stored before anything else because IK and the ancestor walks read these applied values, which
  // can differ from the bone's local fields.
  bone.appliedRotation = r;
  bone.appliedScaleX = sx;
  bone.appliedScaleY = sy;
  float sine, cosine;
  ::sincosf(r * kDegToRad, &sine, &cosine);
  const Axes local{cosine * sx, -sine * sy, sine * sx, cosine * sy};
  const Bone* parent = bone.parent;
  if (!parent) {
    setRootTransform(bone, local, lx, ly, sx, sy);
    return;
  }
  // The parent must already be posed in this pass. Its full transform places the bone's origin
  // even when rotation or scale is not inherited; those switches affect only the axes.
  const float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
  bone.worldX = pa * lx + pb * ly + parent->worldX;
  bone.worldY = pc * lx + pd * ly + parent->worldY;
  bone.worldSignX = parent->worldSignX * (sx > 0.f ? 1.f : -1.f);
  bone.worldSignY = parent->worldSignY * (sy > 0.f ? 1.f : -1.f);
  if (bone.data.inheritRotation && bone.data.inheritScale) {
    // The usual bone: the parent's axes times the local ones, the flips already in them.
    setAxes(bone, {pa * local.a + pb * local.c, pa * local.b + pb * local.d, pc * local.a + pd * local.c,
                   pc * local.b + pd * local.d});
    return;
  }
  if (bone.data.inheritRotation) setAxes(bone, rotatedByAncestors(*parent, local));
  else if (bone.data.inheritScale) setAxes(bone, scaledByAncestors(*parent, local));
  else setAxes(bone, local);
  // The partial cases above build axes without the parent's matrix, which is where the flips would
  // otherwise come from, so they are applied here.
  if (bone.skeleton.flipX) { bone.a = -bone.a; bone.b = -bone.b; }
  if (bone.skeleton.flipY) { bone.c = -bone.c; bone.d = -bone.d; }
}

}  // namespace

void Bone::updateWorldTransform() { poseBone(*this, x, y, rotation, scaleX, scaleY); }

// Leaves the local fields untouched. A constraint can therefore override the pose for one update
// without its effect piling up over frames.
void Bone::updateWorldTransformWith(float lx, float ly, float r, float sx, float sy) { poseBone(*this, lx, ly, r, sx, sy); }

Vec2 Bone::worldToLocal(const Vec2& world) const {
  float dx = world.x - worldX, dy = world.y - worldY;
  float det = a * d - b * c;
  // A bone squashed flat, for instance by a zero scale, has no inverse; the zero vector is
  // returned instead of dividing by zero.
  if (det == 0.f) return Vec2::ZERO;
  float inv = 1.f / det;
  return {(dx * d - dy * b) * inv, (dy * a - dx * c) * inv};
}

Vec2 Bone::localToWorld(const Vec2& local) const {
  return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
}

// Angle of the x axis in degrees, flips included: an unrotated root with positive scale reads 180
// under flipX.
float Bone::getWorldRotation() const { return std::atan2(c, a) * kRadToDeg; }
// The lengths of the bone's own axes in skeleton space (the matrix columns). Row norms mix the
// two scales as soon as a non-uniformly scaled bone is turned.
float Bone::getWorldScaleX() const { return std::sqrt(a * a + c * c) * worldSignX; }
float Bone::getWorldScaleY() const { return std::sqrt(b * b + d * d) * worldSignY; }

// ---------------------------------------------------------------- Slot

Slot::Slot(const SlotData& slotData, Bone& slotBone) : data(slotData), bone(slotBone), color(slotData.color) {}

void Slot::setAttachment(const Attachment* attachment) {
  // Setting the same attachment again keeps its start time and deform values; a different one
  // restarts the time and drops the deform, which was made for the old geometry.
  if (attachment == attachment_) return;
  attachment_ = attachment;
  attachmentTime_ = bone.skeleton.time;
  deform.clear();
}

void Slot::setToSetupPose() {
  color = data.color;
  const Attachment* setup =
      data.hasAttachmentName ? bone.skeleton.getAttachment(data.index, data.attachmentName) : nullptr;
  attachment_ = nullptr;  // forces a fresh take, so the deform array is emptied
  if (setup) {
    setAttachment(setup);
  } else {
    attachmentTime_ = bone.skeleton.time;
    deform.clear();
  }
}

// ---------------------------------------------------------------- constraints

void IkConstraint::apply() {
  // Works on world transforms already computed in this pass, so it must run after its bones have
  // been posed.
  if (mix == 0.f || !target) return;
  if (bones.size() == 1) {
    Bone& bone = *bones[0];
    float parentRotation = bone.parent ? bone.parent->getWorldRotation() : 0.f;
    // The direction to the target, made relative to the parent. With the target straight above, a
    // parent at 30 degrees, a local rotation of 0 and mix 0.5, the goal is 90 - 30 = 60 and the
    // bone gets 30.
    float rotationIK = std::atan2(target->worldY - bone.worldY, target->worldX - bone.worldX) * kRadToDeg -
                       parentRotation;
    // An odd number of mirrorings, counting negative scales and flips together, reverses the sense
    // of rotation. A goal of 60 then becomes 300, the same direction as -60.
    if ((bone.worldSignX != bone.worldSignY) != (bone.skeleton.flipX != bone.skeleton.flipY))
      rotationIK = 360.f - rotationIK;
    rotationIK = wrapAngle(rotationIK);
    bone.updateWorldTransformWith(bone.x, bone.y, bone.rotation + (rotationIK - bone.rotation) * mix,
                                  bone.appliedScaleX, bone.appliedScaleY);
    return;
  }
  if (bones.size() != 2) return;
  Bone& parentBone = *bones[0];
  Bone& child = *bones[1];
  float px = parentBone.x, py = parentBone.y;
  float psx = parentBone.appliedScaleX, psy = parentBone.appliedScaleY, csx = child.appliedScaleX;
  // Negative scales are folded into positive lengths: os1 and os2 add the half turn that a
  // negative x scale stands for, and s2 reverses the child's angles when the parent is mirrored on
  // one axis.
  float os1 = 0.f, os2 = 0.f, s2 = 1.f;
  if (psx < 0.f) { psx = -psx; os1 = 180.f; s2 = -1.f; }
  if (psy < 0.f) { psy = -psy; s2 = -s2; }
  if (csx < 0.f) { csx = -csx; os2 = 180.f; }
  Vec2 t(target->worldX, target->worldY), cw(child.worldX, child.worldY);
  // The parent bone's x and y are in its own parent's space, so the target and the child's joint
  // are brought there before they are compared.
  if (parentBone.parent) {
    t = parentBone.parent->worldToLocal(t);
    cw = parentBone.parent->worldToLocal(cw);
  }
  float tx = t.x - px, ty = t.y - py, dx = cw.x - px, dy = cw.y - py;
  // Measured between the posed joints, so the parent's scale is already contained in this length;
  // l2 has to be multiplied by the scales explicitly.
  float l1 = std::sqrt(dx * dx + dy * dy);
  // Non-uniform parent scale is solved with the x scale, as the files of this game need no more.
  float l2 = child.data.length * csx * psx;
  float theta2 = 0.f, theta1;
  float denominator = 2.f * l1 * l2;
  if (denominator != 0.f) {
    // Law of cosines for the bend at the child's joint. Lengths 3 and 4 with a target 5 away give
    // (25 - 9 - 16) / 24 = 0, a bend of 90 degrees. A target 10 away gives 3.125, clamped to 1, so
    // the chain stretches out straight; without the clamp acos would return NaN.
    float cosine = (tx * tx + ty * ty - l1 * l1 - l2 * l2) / denominator;
    if (cosine < -1.f) cosine = -1.f;
    else if (cosine > 1.f) cosine = 1.f;
    theta2 = std::acos(cosine) * static_cast<float>(bendDirection);
  }
  // The tip seen from the parent's joint before the parent turns. Subtracting its angle from the
  // target's gives theta1: with the bend of 90 degrees above and the target at (5, 0), along is 3,
  // across is 4 and theta1 is about -53 degrees.
  float along = l1 + l2 * std::cos(theta2), across = l2 * std::sin(theta2);
  theta1 = std::atan2(ty * along - tx * across, tx * along + ty * across);
  // The child's joint need not lie on the parent's x axis. A child at (3, 3) sits at 45 degrees,
  // so an unmirrored parent turns 45 less and the child 45 more.
  float offset = std::atan2(child.y, child.x) * s2;
  float parentTarget = wrapAngle((theta1 - offset) * kRadToDeg + os1);
  float childTarget = wrapAngle((theta2 + offset) * kRadToDeg * s2 + os2);
  // The parent comes first because posing the child reads the parent's new axes and position.
  parentBone.updateWorldTransformWith(px, py, parentBone.rotation + (parentTarget - parentBone.rotation) * mix,
                                      parentBone.appliedScaleX, parentBone.appliedScaleY);
  child.updateWorldTransformWith(child.x, child.y, child.rotation + (childTarget - child.rotation) * mix,
                                 child.appliedScaleX, child.appliedScaleY);
}

// Pulls only the bone's world position towards a point given in the target's space; its axes stay.
// At translateMix 0.25 a bone at 10 with its goal at 30 moves to 15. Bones posed later in the list
// follow their moved parent.
void TransformConstraint::apply() {
  if (translateMix <= 0.f) return;
  Vec2 p = target->localToWorld(Vec2(data.x, data.y));
  bone->worldX += (p.x - bone->worldX) * translateMix;
  bone->worldY += (p.y - bone->worldY) * translateMix;
}

// ---------------------------------------------------------------- Skeleton

Skeleton::Skeleton(const SkeletonData& data) : data_(data) {
  // Reserving is essential: bones point at their parents inside this same vector, and slots and
  // constraints point into it too, so a reallocation would leave them dangling. Parents must come
  // before their children in the data, and each index must equal the bone's position.
  bones_.reserve(data.bones.size());
  for (const auto& boneData : data.bones) {
    Bone* parent = boneData->parent ? &bones_[static_cast<size_t>(boneData->parent->index)] : nullptr;
    bones_.emplace_back(*boneData, *this, parent);
  }
  slots_.reserve(data.slots.size());
  for (const auto& slotData : data.slots) slots_.emplace_back(*slotData, bones_[static_cast<size_t>(slotData->bone->index)]);
  drawOrder.reserve(slots_.size());
  for (Slot& slot : slots_) drawOrder.push_back(&slot);
  ikConstraints.reserve(data.ikConstraints.size());
  for (const auto& ikData : data.ikConstraints) {
    IkConstraint ik{*ikData, {}, &bones_[static_cast<size_t>(ikData->target->index)], ikData->mix,
                    ikData->bendDirection};
    for (const BoneData* b : ikData->bones) ik.bones.push_back(&bones_[static_cast<size_t>(b->index)]);
    ikConstraints.push_back(std::move(ik));
  }
  transformConstraints.reserve(data.transformConstraints.size());
  for (const auto& tcData : data.transformConstraints) {
    transformConstraints.push_back({*tcData, &bones_[static_cast<size_t>(tcData->bone->index)],
                                    &bones_[static_cast<size_t>(tcData->target->index)], tcData->translateMix});
  }

  // Each bone, then the first IK constraint that ends at it; transform constraints after the
  // later of their two bones.
  std::vector<bool> ikUsed(ikConstraints.size(), false);
  for (Bone& bone : bones_) {
    updateList_.push_back({&bone, nullptr, nullptr});
    for (size_t i = 0; i < ikConstraints.size(); ++i) {
      // Placing the constraint right behind its last bone lets later bones build on the solved
      // pose. With bones 0, 1, 2 and IK over 0 and 1, the order is 0, 1, IK, 2.
      if (!ikUsed[i] && !ikConstraints[i].bones.empty() && ikConstraints[i].bones.back() == &bone) {
        ikUsed[i] = true;
        updateList_.push_back({nullptr, &ikConstraints[i], nullptr});
        break;
      }
    }
  }
  for (TransformConstraint& tc : transformConstraints) {
    // Ends up as the last position holding either bone, so both are posed before the constraint
    // reads them. For bone 1 following bone 0 in a list 0, 1, 2, it goes in just before 2.
    size_t at = 0;
    for (size_t i = 0; i < updateList_.size(); ++i) {
      if (updateList_[i].bone == tc.bone || updateList_[i].bone == tc.target) at = i;
    }
    updateList_.insert(updateList_.begin() + static_cast<long>(at) + 1, {nullptr, nullptr, &tc});
  }

  for (Slot& slot : slots_) slot.setToSetupPose();
  // Computed at once so that bone positions and bounds read before the first frame are the
  // setup pose's, not zero.
  updateWorldTransform();
}

// Every bone is posed afresh from its local values, which discards what constraints did in the
// previous call, so repeated calls do not accumulate. Call it after changing the pose and before
// reading world positions.
void Skeleton::updateWorldTransform() {
  for (const UpdateItem& item : updateList_) {
    if (Bone* bone = item.bone) poseBone(*bone, bone->x, bone->y, bone->rotation, bone->scaleX, bone->scaleY);
    else if (item.ik) item.ik->apply();
    else item.transform->apply();
  }
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& bone : bones_) bone.setToSetupPose();
  // Constraint strengths and bend directions are part of the pose, so they return to the data's
  // values together with the bones.
  for (IkConstraint& ik : ikConstraints) {
    ik.mix = ik.data.mix;
    ik.bendDirection = ik.data.bendDirection;
  }
  for (TransformConstraint& tc : transformConstraints) tc.translateMix = tc.data.translateMix;
}

void Skeleton::setSlotsToSetupPose() {
  // Draw order is rewritten in place and must still have one entry per slot.
  for (size_t i = 0; i < slots_.size(); ++i) drawOrder[i] = &slots_[i];
  for (Slot& slot : slots_) slot.setToSetupPose();
}

Bone* Skeleton::findBone(const std::string& name) {
  for (Bone& bone : bones_)
    if (bone.data.name == name) return &bone;
  return nullptr;
}

int Skeleton::findBoneIndex(const std::string& name) const { return data_.findBoneIndex(name); }

Slot* Skeleton::findSlot(const std::string& name) {
  for (Slot& slot : slots_)
    if (slot.data.name == name) return &slot;
  return nullptr;
}

int Skeleton::findSlotIndex(const std::string& name) const { return data_.findSlotIndex(name); }

IkConstraint* Skeleton::findIkConstraint(const std::string& name) {
  for (IkConstraint& ik : ikConstraints)
    if (ik.data.name == name) return &ik;
  return nullptr;
}

void Skeleton::setSkin(const Skin* newSkin) {
  if (newSkin) {
    if (skin_) {
      // Only slots still showing an attachment of the old skin are switched, so anything set from
      // elsewhere survives. Where the new skin lacks the same slot and key, the old skin's
      // attachment stays in the slot and must remain alive.
      for (const Skin::Entry& entry : skin_->getEntries()) {
        Slot& slot = slots_[static_cast<size_t>(entry.slotIndex)];
        if (slot.getAttachment() != entry.attachment.get()) continue;
        if (const Attachment* replacement = newSkin->getAttachment(entry.slotIndex, entry.key))
          slot.setAttachment(replacement);
      }
    } else {
      // With no skin before, slots named in the setup pose take the new skin's version, replacing
      // whatever they currently show.
      for (Slot& slot : slots_) {
        if (!slot.data.hasAttachmentName) continue;
        if (const Attachment* attachment = newSkin->getAttachment(slot.data.index, slot.data.attachmentName))
          slot.setAttachment(attachment);
      }
    }
  }
  // A null skin only ends the lookup through it; slots keep their present attachments.
  skin_ = newSkin;
}

bool Skeleton::setSkinByName(const std::string& name) {
  const Skin* found = data_.findSkin(name);
  // An unknown name leaves the current skin in place.
  if (!found) return false;
  setSkin(found);
  return true;
}

const Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const {
  if (skin_) {
    // The current skin wins over the default one, so a skin needs to hold only the attachments it
    // changes.
    if (const Attachment* attachment = skin_->getAttachment(slotIndex, name)) return attachment;
  }
  if (data_.defaultSkin) return data_.defaultSkin->getAttachment(slotIndex, name);
  return nullptr;
}

const Attachment* Skeleton::getAttachment(const std::string& slotName, const std::string& name) const {
  int index = data_.findSlotIndex(slotName);
  return index < 0 ? nullptr : getAttachment(index, name);
}

bool Skeleton::setAttachment(const std::string& slotName, const char* attachmentName) {
  Slot* slot = findSlot(slotName);
  if (!slot) return false;
  // Null empties the slot and counts as success. A name that neither skin knows returns false and
  // leaves the slot as it was.
  if (!attachmentName) {
    slot->setAttachment(nullptr);
    return true;
  }
  const Attachment* attachment = getAttachment(slot->data.index, attachmentName);
  if (!attachment) return false;
  slot->setAttachment(attachment);
  return true;
}

}  // namespace engine::skel
