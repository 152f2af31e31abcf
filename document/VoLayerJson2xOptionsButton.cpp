// Format-2 buttons: the image-view keys, the state images and the title.

#include <nlohmann/json.hpp>
#include <string>

#include "document/JsonBuildScope.h"
#include "document/VoLayerJson2x.h"
#include "framework/VoButton.h"

// Builds on the image-view reader, then adds state images and a title. That reader may hand back
// null or a plain node for editor-only and layout-only entries; the cast then fails and its result
// is passed on. The title and enabled state are set on every button, from defaults where keys are
// missing.
engine::Node* VoLayerJson2x::readJsonNodeOptionsButton(const JsonItem* object, engine::Node* node) {
  node = readJsonNodeOptionsImageView(object, node);
  auto* button = dynamic_cast<VoButton*>(node);
  if (!button) return node;
  // Held as strings so that the comparison of normal and pressed below compares text, not
  // pointers.
  const std::string normal = parseJsonFilePath(JsonLookup::member(object, "NormalFileData"));
  const std::string disabled = parseJsonFilePath(JsonLookup::member(object, "DisabledFileData"));
  const std::string pressed = parseJsonFilePath(JsonLookup::member(object, "PressedFileData"));
  if (!normal.empty()) {
    button->initWithFile(normal, true);
    button->setNormalFileName(normal.c_str());
  }
  if (!disabled.empty()) button->setDisabledFileName(disabled.c_str());
  if (!pressed.empty()) {
    // With "a.png" for both states the click effect stays; with "a.png" and "b.png" it goes.
    button->setSelectedFileName(pressed.c_str());
    // Its own pressed image replaces the pressed look.
    if (!normal.empty() && normal != pressed) button->noClickMoveEffect();
  }

  const char* text = JsonLookup::getString(object, "ButtonText", "");
  const char* font = parseJsonFilePath(JsonLookup::member(object, "FontResource"));
  const float size = JsonBuildScope::fontSize(static_cast<float>(JsonLookup::getInt(object, "FontSize", 14)));
  const engine::Color3B color = parseJsonColor(JsonLookup::member(object, "TextColor"));
  if (*font) {
    button->setTitle(text, font, size, color);
  } else {
    // Without a font file, size and colour need their own calls.
    button->setTitle(text);
    button->setTitleFontSize(size);
    button->setTitleColor(color);
  }
  button->setEnabled(Json_getBool(object, "DisplayState", true), true);
  return button;
}
