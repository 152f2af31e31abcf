// Format-1 buttons: flips, the state images, the title, colour, opacity and size.

#include <nlohmann/json.hpp>

#include "document/JsonBuildScope.h"
#include "document/VoLayerJson1x.h"
#include "framework/VoButton.h"

engine::Node* VoLayerJson1x::readOptionsButton(const JsonItem* options, engine::Node* node) {
  if (!node) return nullptr;
  readOptionsFlips(options, node);
  // A node that is no VoButton skips the images and the title but still gets its colour, opacity
  // and size below.
  if (auto* button = dynamic_cast<VoButton*>(node)) {
    if (const char* normal = getJsonOptionsPath(options, "normalData")) {
      button->setNormalFileName(normal);
      loadImage(button, normal);
    }
    if (const char* pressed = getJsonOptionsPath(options, "pressedData")) {
      button->setSelectedFileName(pressed);
      button->noClickMoveEffect();
    }
    if (const char* disabled = getJsonOptionsPath(options, "disabledData")) button->setDisabledFileName(disabled);
    const char* text = JsonLookup::getString(options, "text", nullptr);
    const char* font = JsonLookup::getString(options, "fontName", nullptr);
    // The title needs both a text and a font name. With either one missing, the button's title is
    // left alone and the size and colour keys are not read.
    if (text && font) {
      const engine::Color3B color(JsonLookup::getByte(options, "textColorR", 255),
                                  JsonLookup::getByte(options, "textColorG", 255),
                                  JsonLookup::getByte(options, "textColorB", 255));
      button->setTitle(text, font, JsonBuildScope::fontSize(JsonLookup::getFloat(options, "fontSize", 20.f)), color);
    }
  }
  // This comes after the image is loaded, so an explicit size in the options has the last word
  // over the size of the image.
  readOptionsLook(options, node);
  return node;
}
