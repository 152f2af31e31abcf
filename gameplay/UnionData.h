#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class CallFunc;
}

// One optional value of one of eight kinds, handed by pointer to the helpers that take optional
// arguments: a null pointer, or a value of another kind than the one a helper expects, stands for
// that helper's default. The caller owns it (plain heap object, not reference counted).
class UnionData {
 public:
  static UnionData* create();
  static UnionData* create(int value);
  static UnionData* create(float value);
  static UnionData* create(bool value);
  static UnionData* create(const std::string& value);
  static UnionData* create(const char* value);
  static UnionData* create(const engine::Vec2& value);
  static UnionData* create(const engine::Size& value);
  static UnionData* create(const engine::Rect& value);
  // The action is not retained: use the value in the frame the action was made in.
  static UnionData* create(engine::CallFunc* value);

  bool isEmpty() const { return kind_ == 0; }
  bool isInt() const { return kind_ == 1; }
  bool isFloat() const { return kind_ == 2; }
  bool isBool() const { return kind_ == 3; }
  bool isString() const { return kind_ == 4; }
  bool isVec2() const { return kind_ == 5; }
  bool isSize() const { return kind_ == 6; }
  bool isRect() const { return kind_ == 7; }
  bool isCallFunc() const { return kind_ == 8; }

  // The field of that kind, whatever the value's kind (its initial value for another kind).
  int getInt() const { return intValue_; }
  float getFloat() const { return floatValue_; }
  bool getBool() const { return boolValue_; }
  std::string getString() const { return stringValue_; }
  engine::Vec2 getVec2() const { return pointValue_; }
  engine::Size getSize() const { return sizeValue_; }
  engine::Rect getRect() const { return rectValue_; }
  engine::CallFunc* getCallFunc() const { return actionValue_; }

 private:
  UnionData() = default;

  int kind_ = 0;
  int intValue_ = 0;
  float floatValue_ = 0.f;
  bool boolValue_ = false;
  std::string stringValue_;
  engine::Vec2 pointValue_;
  engine::Size sizeValue_;
  engine::Rect rectValue_;
  engine::CallFunc* actionValue_ = nullptr;
};
