#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Types.h"

class VoBase;

// The looks a framework node shows for its state: pressed (a tint, an opacity, or the texture
// with a suffix), selected (the pressed look kept after the release), disabled (the texture with
// a suffix, which the host shows) and grey. The touch handling of VoBase shows and takes back the
// pressed look; VoBase is the only one of them, and reaches this part as its own calls.
class VoNodeLook {
 public:
  VoNodeLook(const VoNodeLook&) = delete;
  VoNodeLook& operator=(const VoNodeLook&) = delete;

  virtual bool getClickEffect() const { return clickEffect_; }
  virtual void setClickEffect(bool on) { clickEffect_ = on; }
  virtual bool getMoveEffect() const { return moveEffect_; }
  virtual void setMoveEffect(bool on) { moveEffect_ = on; }
  virtual bool getEffectOpacityEnabled() const { return effectOpacityEnabled_; }
  virtual void setEffectOpacityEnabled(bool on) { effectOpacityEnabled_ = on; }
  virtual uint8_t getEffectOpacity() const { return effectOpacity_; }
  virtual void setEffectOpacity(uint8_t opacity) { effectOpacity_ = opacity; }
  virtual bool getEffectColorEnabled() const { return effectColorEnabled_; }
  virtual void setEffectColorEnabled(bool on) { effectColorEnabled_ = on; }
  virtual const engine::Color3B& getEffectColor() const { return effectColor_; }
  virtual void setEffectColor(const engine::Color3B& color) { effectColor_ = color; }

  // Sets the opacity, and on the children too when the node does not cascade opacity.
  virtual void setOpacityAndChildren(uint8_t opacity);
  // Sets the colour, and on the children too when the node does not cascade opacity.
  virtual void setColorAndChildren(const engine::Color3B& color);

  // Draws the node (and with recursive its children) through the grey program.
  virtual void setGrayEnabled(bool gray, bool recursive = false);
  virtual bool isGrayEnabled() const { return grayEnabled_; }

  // ----- pressed look and selection -----
  void setEffect(bool on);
  void setIsSelected(bool selected);
  bool isSelected() const { return selected_; }
  // Switches the pressed look off entirely.
  VoBase* noClickMoveEffect();
  // Switches it back on (pressed opacity 180).
  VoBase* defaultClickMoveEffect();
  // The suffix is borrowed (pass a literal); the file name is copied.
  void setSelectedSpriteSuffix(const char* suffix, const char* fileName = nullptr,
                               bool async = false);
  void setDisabledSpriteSuffix(const char* suffix, const char* fileName = nullptr);
  const std::string& getSelectedFileName() const { return selectedFileName_; }
  const std::string& getDisabledFileName() const { return disabledFileName_; }
  // The file the "|" pressed look returns to.
  void setNormalFileName(const char* fileName);
  const std::string& getNormalFileName() const { return normalFileName_; }
  void setSelectedFileName(const char* fileName);
  void setDisabledFileName(const char* fileName);

 protected:
  ~VoNodeLook() = default;

  bool selected_ = false;
  bool grayEnabled_ = false;
  const char* selectedSpriteSuffix_ = nullptr;
  std::string selectedFileName_;
  bool selectedAsyncLoad_ = false;
  std::string normalFileName_;
  const char* disabledSpriteSuffix_ = nullptr;
  std::string disabledFileName_;
  bool clickEffect_ = true;
  bool moveEffect_ = true;
  bool effectOpacityEnabled_ = true;
  uint8_t effectOpacity_ = 200;
  bool effectColorEnabled_ = true;
  engine::Color3B effectColor_{166, 166, 166};

 private:
  // Only a VoBase is one: its calls reach the node through it.
  VoNodeLook() = default;
  friend class VoBase;
};
