#pragma once

#include "engine/core/Event.h"

namespace engine {

// A key that went down or came up.
class EventKeyboard : public Event {
 public:
  // Key codes. The device's back key is 6 and its menu key 18, the numbers the game compares
  // with; a desktop's Escape key is the back key. Digits and letters use their ASCII codes.
  enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6,
    KEY_ESCAPE = KEY_BACK,
    KEY_BACKSPACE = 7,
    KEY_TAB = 8,
    KEY_ENTER = 13,
    KEY_MENU = 18,
    KEY_SPACE = 32,
    KEY_0 = 48, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
    KEY_A = 65, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L,
    KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y,
    KEY_Z,
    KEY_LEFT_ARROW = 200,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
  };

  EventKeyboard(KeyCode keyCode, bool pressed)
      : Event(Type::KEYBOARD), keyCode_(keyCode), pressed_(pressed) {}

  // The key.
  KeyCode getKeyCode() const { return keyCode_; }
  // True when the key went down, false when it came up.
  bool isPressed() const { return pressed_; }

 private:
  KeyCode keyCode_;
  bool pressed_;
};

}  // namespace engine
