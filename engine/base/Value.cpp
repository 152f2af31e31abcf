/*
 * Implements a value that holds one of several kinds of data, from booleans and numbers to text
 * and nested containers. The type tag decides which member is meaningful, and the methods consult
 * it before reading one. Copies are deep, while moves hand over the storage and leave the source
 * tagged as NONE. The `as` readers convert between scalars and text where they can and otherwise
 * give false, zero or something empty, so callers need not check the type first.
 */
#include "engine/base/Value.h"

#include <cstdlib>
#include <sstream>

#include "engine/base/SaturatingNumbers.h"

namespace engine {

const Value Value::Null;

Value::Value(bool v) : type_(Type::BOOLEAN) { scalar_.b = v; }
Value::Value(int v) : type_(Type::INTEGER) { scalar_.i = v; }
// Shares the signed type, so numbers above 2147483647 come back negative: 4294967295 reads as -1.
Value::Value(unsigned int v) : type_(Type::INTEGER) { scalar_.i = static_cast<int>(v); }
Value::Value(float v) : type_(Type::FLOAT) { scalar_.f = v; }
Value::Value(double v) : type_(Type::DOUBLE) { scalar_.d = v; }
// A null pointer becomes an empty string, still of type STRING; building a std::string from null
// would be undefined.
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(const std::string& v) : type_(Type::STRING), string_(v) {}
Value::Value(std::string&& v) : type_(Type::STRING), string_(std::move(v)) {}
// Elements are Values themselves, so a container sits behind a pointer and the type does not have
// to contain itself.
Value::Value(const ValueVector& v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const ValueMapIntKey& v) : type_(Type::INT_KEY_MAP), intMap_(std::make_unique<ValueMapIntKey>(v)) {}
Value::Value(ValueMapIntKey&& v)
    : type_(Type::INT_KEY_MAP), intMap_(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      scalar_(other.scalar_),
      string_(std::move(other.string_)),
      vector_(std::move(other.vector_)),
      map_(std::move(other.map_)),
      intMap_(std::move(other.intMap_)) {
  // The containers have moved away, so the old tag would lead the accessors to a null pointer.
  other.type_ = Type::NONE;
}

Value::~Value() = default;

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // Copying first leaves this value intact if an allocation throws, and lets `other` be an
    // element of the container being replaced.
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  // A self-move would otherwise end with the tag set to NONE and lose the content.
  if (this != &other) {
    type_ = other.type_;
    scalar_ = other.scalar_;
    string_ = std::move(other.string_);
    // All three pointers are taken over, null ones included, so a container of the previous type
    // is freed.
    vector_ = std::move(other.vector_);
    map_ = std::move(other.map_);
    intMap_ = std::move(other.intMap_);
    other.type_ = Type::NONE;
  }
  return *this;
}

// Expects a freshly constructed object: null pointers in `other` are skipped, so an older
// container here would stay. Copying a container copies its elements through this method again,
// down to the last level.
void Value::copyFrom(const Value& other) {
  type_ = other.type_;
  scalar_ = other.scalar_;
  string_ = other.string_;
  if (other.vector_) vector_ = std::make_unique<ValueVector>(*other.vector_);
  if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
  if (other.intMap_) intMap_ = std::make_unique<ValueMapIntKey>(*other.intMap_);
}

bool Value::operator==(const Value& o) const {
  // Types are not converted, so an integer 1 differs from a float 1. Equal tags also guarantee
  // that the pointers followed below are set on both sides.
  if (type_ != o.type_) return false;
  switch (type_) {
    case Type::NONE: return true;
    case Type::BOOLEAN: return scalar_.b == o.scalar_.b;
    case Type::INTEGER: return scalar_.i == o.scalar_.i;
    case Type::FLOAT: return scalar_.f == o.scalar_.f;
    case Type::DOUBLE: return scalar_.d == o.scalar_.d;
    case Type::STRING: return string_ == o.string_;
    case Type::VECTOR: return *vector_ == *o.vector_;
    case Type::MAP: return *map_ == *o.map_;
    case Type::INT_KEY_MAP: return *intMap_ == *o.intMap_;
  }
  return false;
}

bool Value::asBool() const {
  switch (type_) {
    case Type::BOOLEAN: return scalar_.b;
    case Type::INTEGER: return scalar_.i != 0;
    case Type::FLOAT: return scalar_.f != 0.f;
    case Type::DOUBLE: return scalar_.d != 0.0;
    // The match is exact: "0.0", "False" and " 0" all count as true.
    case Type::STRING: return !(string_.empty() || string_ == "0" || string_ == "false");
    // Containers are false even when they have elements.
    default: return false;
  }
}

int Value::asInt() const {
  switch (type_) {
    case Type::BOOLEAN: return scalar_.b ? 1 : 0;
    case Type::INTEGER: return scalar_.i;
    // Truncates toward zero and stays in range: -2.7 gives -2, 1e20 gives 2147483647 and NaN gives
    // 0.
    case Type::FLOAT: return saturatingCast<int>(static_cast<double>(scalar_.f));
    case Type::DOUBLE: return saturatingCast<int>(scalar_.d);
    // Reads leading decimal digits only, so "1e3" gives 1 here but 1000 from asDouble, and "true"
    // gives 0.
    case Type::STRING: return parseIntSaturated(string_.c_str());
    default: return 0;
  }
}

// Large integers lose precision in a float: 16777217 becomes 16777216.
float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
  switch (type_) {
    case Type::BOOLEAN: return scalar_.b ? 1.0 : 0.0;
    case Type::INTEGER: return scalar_.i;
    case Type::FLOAT: return scalar_.f;
    case Type::DOUBLE: return scalar_.d;
    // Takes the number at the start and ignores what follows, so "0.5x" gives 0.5; text without
    // one gives 0.
    case Type::STRING: return std::strtod(string_.c_str(), nullptr);
    default: return 0.0;
  }
}

std::string Value::asString() const {
  std::ostringstream out;
  switch (type_) {
    case Type::STRING: return string_;
    case Type::BOOLEAN: return scalar_.b ? "true" : "false";
    case Type::INTEGER: return std::to_string(scalar_.i);
    // The stream keeps six significant digits, so 1234567 becomes "1.23457e+06" and reading the
    // text back may not restore the number.
    case Type::FLOAT: out << scalar_.f; return out.str();
    case Type::DOUBLE: out << scalar_.d; return out.str();
    default: return "";
  }
}

namespace {
// One spare container per thread and kind, so threads cannot clear each other's. It is emptied on
// each call, which removes whatever a caller wrote into it and also empties references handed out
// earlier.
ValueVector& emptyVector() { thread_local ValueVector v; v.clear(); return v; }
ValueMap& emptyMap() { thread_local ValueMap m; m.clear(); return m; }
ValueMapIntKey& emptyIntMap() { thread_local ValueMapIntKey m; m.clear(); return m; }
}  // namespace

// On a type mismatch the reference leads to the spare container, so writing through it does not
// change this value or turn it into a vector. The accessors below follow the same rule.
ValueVector& Value::asValueVector() { return type_ == Type::VECTOR ? *vector_ : emptyVector(); }
const ValueVector& Value::asValueVector() const { return type_ == Type::VECTOR ? *vector_ : emptyVector(); }
ValueMap& Value::asValueMap() { return type_ == Type::MAP ? *map_ : emptyMap(); }
const ValueMap& Value::asValueMap() const { return type_ == Type::MAP ? *map_ : emptyMap(); }
ValueMapIntKey& Value::asIntKeyMap() { return type_ == Type::INT_KEY_MAP ? *intMap_ : emptyIntMap(); }
const ValueMapIntKey& Value::asIntKeyMap() const { return type_ == Type::INT_KEY_MAP ? *intMap_ : emptyIntMap(); }

// Builds readable text by recursion, such as [1, "a"]. Quotes inside strings are not escaped, so
// the result is not meant to be parsed back.
std::string Value::getDescription() const {
  switch (type_) {
    case Type::NONE: return "null";
    case Type::STRING: return "\"" + string_ + "\"";
    case Type::VECTOR: {
      std::string s = "[";
      for (size_t i = 0; i < vector_->size(); ++i) s += (i ? ", " : "") + (*vector_)[i].getDescription();
      return s + "]";
    }
    case Type::MAP: {
      std::string s = "{";
      bool first = true;
      // The flag places separators between entries, since map iteration offers no index; entries
      // appear in the map's own order.
      for (const auto& [k, v] : *map_) { s += (first ? "" : ", ") + k + ": " + v.getDescription(); first = false; }
      return s + "}";
    }
    case Type::INT_KEY_MAP: {
      std::string s = "{";
      bool first = true;
      for (const auto& [k, v] : *intMap_) { s += (first ? "" : ", ") + std::to_string(k) + ": " + v.getDescription(); first = false; }
      return s + "}";
    }
    default: return asString();
  }
}

}  // namespace engine
