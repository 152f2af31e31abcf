/*
 * Puts a node's state on screen by changing the node itself: its tint, opacity, texture and shader
 * program. The effect and suffix setters only record what the pressed look consists of; it shows
 * when setEffect applies the enabled parts, and setIsSelected goes through that same call before
 * it tells the host. Tint, opacity and grey can travel down the child tree, where a VoBase child
 * handles its own subtree and another child is changed alone.
 */
#include "framework/VoNodeLook.h"

#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "framework/VoBase.h"
#include "framework/VoSpriteShaderGray.h"

using engine::Node;

namespace {

// Every look is the part of a VoBase (its constructor is open to VoBase alone).
VoBase& host(VoNodeLook& look) { return static_cast<VoBase&>(look); }

engine::GLProgram* standardProgram() {
  return engine::GLProgramCache::getInstance()->getGLProgram(
      engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

void setSpriteProgram(Node* node, bool gray) {
  auto* sprite = dynamic_cast<engine::Sprite*>(node);
  // Without a GL context there is no program to give (and asking for one would leave the program
  // cache without its built-ins); the flag still records the look.
  if (!sprite || !engine::GLContext::current()) return;
  engine::GLProgram* program = gray ? VoSpriteShaderGray::getShader() : standardProgram();
  if (program) sprite->setGLProgram(program);
}

}  // namespace

// Switching off does not bring back earlier values: it writes plain white and an opacity of 255. A
// part whose switch is off is skipped both ways, so a switch cleared while the look is on leaves
// that part showing.
void VoNodeLook::setEffect(bool on) {
  VoBase& base = host(*this);
  if (selectedSpriteSuffix_) {
    if (on) {
      base.loadSpriteTextureAddSuffix(selectedSpriteSuffix_, selectedFileName_.c_str(),
                                      selectedAsyncLoad_);
    } else {
      base.loadSpriteTextureRemoveSuffix(selectedSpriteSuffix_, selectedAsyncLoad_);
    }
  }
  if (effectColorEnabled_) setColorAndChildren(on ? effectColor_ : engine::Color3B::WHITE);
  if (effectOpacityEnabled_) setOpacityAndChildren(on ? effectOpacity_ : 255);
}

void VoNodeLook::setIsSelected(bool selected) {
  selected_ = selected;
  setEffect(selected_);
  VoBase& base = host(*this);
  // The flag and the look are set before the host is told, so its handler finds the new state in
  // place. Without a node no event is sent.
  if (Node* node = base.nodeInstance()) base.doEventSelected(node, selected_);
}

VoBase* VoNodeLook::noClickMoveEffect() {
  // Changes settings only; a tint already on the node stays until something sets it again.
  clickEffect_ = moveEffect_ = false;
  effectColor_ = engine::Color3B::WHITE;
  effectOpacity_ = 255;
  effectColorEnabled_ = effectOpacityEnabled_ = false;
  return &host(*this);
}

VoBase* VoNodeLook::defaultClickMoveEffect() {
  clickEffect_ = moveEffect_ = true;
  // Not the values a new node starts with, which are a tint of 166 and an opacity of 200.
  effectColor_ = engine::Color3B::GRAY;
  effectOpacity_ = 180;
  effectColorEnabled_ = effectOpacityEnabled_ = true;
  return &host(*this);
}

void VoNodeLook::setSelectedSpriteSuffix(const char* suffix, const char* fileName, bool async) {
  selectedSpriteSuffix_ = suffix;
  // A null name keeps the one stored earlier, while a null suffix turns the texture part of
  // setEffect off.
  if (fileName) selectedFileName_ = fileName;
  selectedAsyncLoad_ = async;
}

void VoNodeLook::setDisabledSpriteSuffix(const char* suffix, const char* fileName) {
  disabledSpriteSuffix_ = suffix;
  if (fileName) disabledFileName_ = fileName;
}

void VoNodeLook::setNormalFileName(const char* fileName) {
  // Null clears the name here, unlike in the two suffix setters.
  normalFileName_ = fileName ? fileName : "";
}

void VoNodeLook::setSelectedFileName(const char* fileName) {
  setSelectedSpriteSuffix("|", fileName, false);
}

void VoNodeLook::setDisabledFileName(const char* fileName) { setDisabledSpriteSuffix("|", fileName); }

void VoNodeLook::setOpacityAndChildren(uint8_t opacity) {
  Node* node = host(*this).nodeInstance();
  if (!node) return;
  node->setOpacity(opacity);
  // With cascading on, the node's own value already reaches the children, so writing it to them
  // too would apply it twice.
  if (node->isCascadeOpacityEnabled()) return;
  for (Node* child : node->getChildren()) {
    if (VoBase* base = VoBase::convertToVoBase(child)) base->setOpacityAndChildren(opacity);
    else child->setOpacity(opacity);
  }
}

void VoNodeLook::setColorAndChildren(const engine::Color3B& color) {
  Node* node = host(*this).nodeInstance();
  if (!node) return;
  node->setColor(color);
  // The opacity switch decides here as well: the colour goes down whenever the opacity does.
  if (node->isCascadeOpacityEnabled()) return;
  for (Node* child : node->getChildren()) {
    if (VoBase* base = VoBase::convertToVoBase(child)) base->setColorAndChildren(color);
    else child->setColor(color);
  }
}

void VoNodeLook::setGrayEnabled(bool gray, bool recursive) {
  Node* node = host(*this).nodeInstance();
  // The guard covers this node alone. The children are walked even when the flag is unchanged, so
  // one added after the node turned grey is caught by a repeated call.
  if (gray != grayEnabled_) {
    grayEnabled_ = gray;
    setSpriteProgram(node, gray);
  }
  if (!recursive || !node) return;
  for (Node* child : node->getChildren()) {
    if (VoBase* base = VoBase::convertToVoBase(child)) base->setGrayEnabled(gray, true);
    else setSpriteProgram(child, gray);
  }
}
