/*
 * Builds values tagged with their kind. Each typed factory allocates a new object, sets the kind
 * number and fills the one field that belongs to it; the other fields keep their initial values.
 * The numbers 1 to 8 written here must stay equal to those the header's is... tests compare with.
 */
#include "gameplay/UnionData.h"

UnionData* UnionData::create() { return new UnionData(); }

// Kinds are not converted into each other: create(3) is an int, so isFloat() is false and
// getFloat() gives 0.
UnionData* UnionData::create(int value) {
  auto* data = new UnionData();
  data->kind_ = 1;
  data->intValue_ = value;
  return data;
}

UnionData* UnionData::create(float value) {
  auto* data = new UnionData();
  data->kind_ = 2;
  data->floatValue_ = value;
  return data;
}

UnionData* UnionData::create(bool value) {
  auto* data = new UnionData();
  data->kind_ = 3;
  data->boolValue_ = value;
  return data;
}

UnionData* UnionData::create(const std::string& value) {
  auto* data = new UnionData();
  data->kind_ = 4;
  data->stringValue_ = value;
  return data;
}

// Without this form a string literal would pick the bool overload.
UnionData* UnionData::create(const char* value) { return create(std::string(value ? value : "")); }

UnionData* UnionData::create(const engine::Vec2& value) {
  auto* data = new UnionData();
  data->kind_ = 5;
  data->pointValue_ = value;
  return data;
}

UnionData* UnionData::create(const engine::Size& value) {
  auto* data = new UnionData();
  data->kind_ = 6;
  data->sizeValue_ = value;
  return data;
}

UnionData* UnionData::create(const engine::Rect& value) {
  auto* data = new UnionData();
  data->kind_ = 7;
  data->rectValue_ = value;
  return data;
}

UnionData* UnionData::create(engine::CallFunc* value) {
  auto* data = new UnionData();
  data->kind_ = 8;
  data->actionValue_ = value;
  return data;
}
