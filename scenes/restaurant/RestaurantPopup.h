#pragma once

#include <new>

class KuModalDialogEx;
class VoLayerJson;

// What the restaurant's pop-ups (the level gift, the table-cloth picker, the chef level-up) share
// in how they are made: a layout document centred in the window as the content of the game's
// pop-up dialog, and a creation that reports a failed initialisation as null.
class RestaurantPopup {
 public:
  RestaurantPopup() = delete;

  // Runs the new pop-up's initialisation and hands it back autoreleased; null (the pop-up
  // deleted) when the initialisation fails.
  template <typename T>
  static T* create(T* popup) {
    if (!popup) return nullptr;
    if (!popup->init()) {
      delete popup;
      return nullptr;
    }
    popup->autorelease();
    return popup;
  }
  // The document's layer with its anchor in its middle, placed at the centre of the window; null
  // (logged for the owner) when the document cannot be built.
  static VoLayerJson* createLayout(const char* owner, const char* document);
  // Makes the layout the dialog's content; false (logged) when the dialog cannot take it, and
  // the layout is then released.
  static bool hostLayout(KuModalDialogEx* dialog, VoLayerJson* layout, bool removeOnClose, const char* owner);
};
