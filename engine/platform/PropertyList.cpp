#include "engine/platform/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

#include "engine/base/Text.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "plist";
// Deeper nesting than any real list is treated as hostile: recursion must not blow the stack.
constexpr int kMaxDepth = 256;

std::string trimmed(const char* text) { return trimSpaces(text ? text : ""); }

// Reads one value tree; the first oddity inside is logged once, the rest of the list still loads.
class Reader {
 public:
  explicit Reader(const std::string& source) : source_(source) {}

  Value read(const pugi::xml_node& node, int depth) {
    if (depth > kMaxDepth) {
      warn("nesting deeper than %d levels", kMaxDepth);
      return Value();
    }
    const std::string name = node.name();
    if (name == "dict") return Value(readDict(node, depth));
    if (name == "array") return Value(readArray(node, depth));
    if (name == "string" || name == "date") return Value(std::string(node.child_value()));
    if (name == "integer") return readInteger(node.child_value());
    if (name == "real") return readReal(node.child_value());
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);
    if (name == "data") {
      std::string bytes;
      if (!PropertyList::decodeBase64(node.child_value(), bytes)) {
        warn("<data> that is not base64");
        bytes.clear();
      }
      return Value(std::move(bytes));
    }
    warn("unknown element <%s>", name.c_str());
    return Value();
  }

  ValueMap readDict(const pugi::xml_node& node, int depth) {
    ValueMap map;
    pugi::xml_node child = node.first_child();
    auto nextElement = [](pugi::xml_node n) {
      while (n && n.type() != pugi::node_element) n = n.next_sibling();
      return n;
    };
    child = nextElement(child);
    while (child) {
      if (std::string(child.name()) != "key") {
        warn("<%s> without a key in a dict", child.name());
        child = nextElement(child.next_sibling());
        continue;
      }
      std::string key = child.child_value();
      pugi::xml_node value = nextElement(child.next_sibling());
      if (!value || std::string(value.name()) == "key") {
        warn("key \"%s\" without a value", key.c_str());
        child = value;
        continue;
      }
      map[std::move(key)] = read(value, depth + 1);
      child = nextElement(value.next_sibling());
    }
    return map;
  }

  ValueVector readArray(const pugi::xml_node& node, int depth) {
    ValueVector list;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      list.push_back(read(child, depth + 1));
    }
    return list;
  }

  Value readInteger(const char* raw) {
    const std::string text = trimmed(raw);
    if (text.empty()) return Value(0);
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) {
      warn("integer \"%s\" is not a number", text.c_str());
      return Value(0);
    }
    // Values past the int range keep their size as a double rather than wrapping.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return Value(std::strtod(text.c_str(), nullptr));
    return Value(static_cast<int>(v));
  }

  Value readReal(const char* raw) {
    const std::string text = trimmed(raw);
    if (text.empty()) return Value(0.0);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
      warn("real \"%s\" is not a number", text.c_str());
      return Value(0.0);
    }
    return Value(v);
  }

 private:
  template <typename... Args>
  void warn(const char* format, Args... args) {
    if (warned_) return;
    warned_ = true;
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    logPrint(LogPriority::WARN, kTag, "%s: %s (skipped)", source_.c_str(), text);
  }

  const std::string& source_;
  bool warned_ = false;
};

// The root value of a property list, or a null pugi node (after a log line) when there is none.
bool loadRoot(pugi::xml_document& doc, const char* data, size_t size, const std::string& source,
              pugi::xml_node& root) {
  if (!data || size == 0) {
    logPrint(LogPriority::WARN, kTag, "%s: empty property list", source.c_str());
    return false;
  }
  // pugixml copies the buffer, so it never reads past `size` and needs no terminator.
  const pugi::xml_parse_result result =
      doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!result) {
    logPrint(LogPriority::WARN, kTag, "%s: not a property list (%s at offset %td)", source.c_str(),
             result.description(), result.offset);
    return false;
  }
  pugi::xml_node plist = doc.document_element();
  if (std::string(plist.name()) != "plist") {
    logPrint(LogPriority::WARN, kTag, "%s: root element is <%s>, not <plist>", source.c_str(),
             plist.name());
    return false;
  }
  root = plist.first_child();
  while (root && root.type() != pugi::node_element) root = root.next_sibling();
  if (!root) {
    logPrint(LogPriority::WARN, kTag, "%s: property list holds no value", source.c_str());
    return false;
  }
  return true;
}

void writeValue(pugi::xml_node parent, const Value& value);

void writeMap(pugi::xml_node dict, const ValueMap& map) {
  std::vector<const std::string*> keys;
  keys.reserve(map.size());
  for (const auto& entry : map) keys.push_back(&entry.first);
  std::sort(keys.begin(), keys.end(), [](auto* a, auto* b) { return *a < *b; });
  for (const std::string* key : keys) {
    dict.append_child("key").text().set(key->c_str());
    writeValue(dict, map.at(*key));
  }
}

// The shortest text that reads back as the same number.
template <typename Number>
std::string formatReal(Number v) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

void writeValue(pugi::xml_node parent, const Value& value) {
  switch (value.getType()) {
    case Value::Type::NONE: parent.append_child("string"); break;
    case Value::Type::BOOLEAN: parent.append_child(value.asBool() ? "true" : "false"); break;
    case Value::Type::INTEGER: parent.append_child("integer").text().set(value.asInt()); break;
    case Value::Type::FLOAT:
      parent.append_child("real").text().set(formatReal(value.asFloat()).c_str());
      break;
    case Value::Type::DOUBLE:
      parent.append_child("real").text().set(formatReal(value.asDouble()).c_str());
      break;
    case Value::Type::STRING: {
      pugi::xml_node s = parent.append_child("string");
      const std::string text = value.asString();
      if (!text.empty()) s.append_child(pugi::node_pcdata).set_value(text.c_str());
      break;
    }
    case Value::Type::VECTOR: {
      pugi::xml_node array = parent.append_child("array");
      for (const Value& item : value.asValueVector()) writeValue(array, item);
      break;
    }
    case Value::Type::MAP: writeMap(parent.append_child("dict"), value.asValueMap()); break;
    case Value::Type::INT_KEY_MAP: {
      ValueMap asText;
      for (const auto& [key, item] : value.asIntKeyMap()) asText[std::to_string(key)] = item;
      writeMap(parent.append_child("dict"), asText);
      break;
    }
  }
}

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

ValueMap PropertyList::parseDictionary(const char* data, size_t size, const std::string& source) {
  pugi::xml_document doc;
  pugi::xml_node root;
  if (!loadRoot(doc, data, size, source, root)) return {};
  if (std::string(root.name()) != "dict") {
    logPrint(LogPriority::WARN, kTag, "%s: root is <%s>, not a dict", source.c_str(), root.name());
    return {};
  }
  Reader reader(source);
  return reader.readDict(root, 0);
}

ValueVector PropertyList::parseArray(const char* data, size_t size, const std::string& source) {
  pugi::xml_document doc;
  pugi::xml_node root;
  if (!loadRoot(doc, data, size, source, root)) return {};
  if (std::string(root.name()) != "array") {
    logPrint(LogPriority::WARN, kTag, "%s: root is <%s>, not an array", source.c_str(),
             root.name());
    return {};
  }
  Reader reader(source);
  return reader.readArray(root, 0);
}

std::string PropertyList::serialize(const ValueMap& map) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  doc.append_child(pugi::node_doctype)
      .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  pugi::xml_node plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  writeMap(plist.append_child("dict"), map);
  std::ostringstream out;
  // Elements holding only text are written inline, so indenting never changes a string's value.
  doc.save(out, "\t", pugi::format_indent | pugi::format_no_declaration);
  return out.str();
}

bool PropertyList::decodeBase64(const std::string& text, std::string& out, Base64Mode mode) {
  const bool lenient = mode == Base64Mode::Lenient;
  out.clear();
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  int padding = 0;
  for (char c : text) {
    if (lenient ? (c == ' ' || c == '\n' || c == '\r' || c == '\t') : isSpace(c)) continue;
    if (c == '=') {
      if (lenient) break;
      ++padding;
      continue;
    }
    const int digit = base64Digit(c);
    if (digit < 0 || padding > 0) return false;  // only padding may follow padding
    bits = (bits << 6) | static_cast<uint32_t>(digit);
    if (++count == 4) {
      out.push_back(static_cast<char>((bits >> 16) & 0xff));
      out.push_back(static_cast<char>((bits >> 8) & 0xff));
      out.push_back(static_cast<char>(bits & 0xff));
      bits = 0;
      count = 0;
    }
  }
  if (padding > 2) return false;
  if (count == 1 && !lenient) return false;
  if (count == 2) out.push_back(static_cast<char>((bits >> 4) & 0xff));
  if (count == 3) {
    out.push_back(static_cast<char>((bits >> 10) & 0xff));
    out.push_back(static_cast<char>((bits >> 2) & 0xff));
  }
  return true;
}

}  // namespace engine
