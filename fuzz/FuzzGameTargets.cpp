/*
 * Feeds arbitrary bytes to the game's own readers: layer documents, node creation, physics shapes,
 * markup, text parsers, curve lists and bridge answers. Readers that take a path get the bytes
 * through a scratch file, and targets that need several texts cut the input with `lines`. Where a
 * reader yields something that can run, such as animations or physics bodies, the target runs it
 * briefly. Every target returns 0, and those that may create engine objects call dropLeftovers
 * first.
 */
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoLayerJson2x.h"
#include "engine/actions/Action.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/FuzzTargets.h"
#include "gameplay/PhysicsLoader.h"
#include "gameplay/SimpleHtmlParse.h"
#include "platform/JavaBridge.h"
#include "platform/VoUtils.h"

namespace pomel_fuzz {

namespace {

// The input cut at its first `count - 1` newlines.
std::vector<std::string> lines(const uint8_t* data, size_t size, size_t count) {
  std::vector<std::string> parts;
  const std::string all = asText(data, size);
  size_t start = 0;
  // For count 3, "a\nb\nc\nd" becomes "a", "b" and "c\nd", because the last part keeps its
  // newlines. A lone "a" is padded with two empty parts, so callers can index up to count - 1
  // unchecked.
  while (parts.size() + 1 < count) {
    const size_t end = all.find('\n', start);
    if (end == std::string::npos) break;
    parts.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  parts.push_back(start <= all.size() ? all.substr(start) : std::string());
  while (parts.size() < count) parts.emplace_back();
  return parts;
}

}  // namespace

int fuzzDocument(const uint8_t* data, size_t size) {
  const std::string path = writeScratch("fuzz_document.json", data, size);
  if (VoLayerJson* layer = VoLayerJson::create(path.c_str())) {
    // Playing and then stopping the animations tries the actions built from the document as well
    // as its parsing.
    layer->playAllAnimation(false, false, nullptr, nullptr);
    for (int i = 0; i < layer->getSubNodeCount(); ++i) (void)layer->getSubKeyByIndex(i);
    layer->stopAllAnimation();
  }
  dropLeftovers();
  return 0;
}

// The first byte picks the node kind; the lines after it are the name and the two files.
int fuzzNodeFactory(const uint8_t* data, size_t size) {
  // Without this test data[0] would be read from nothing and size - 1 would wrap round to a huge
  // length.
  if (size == 0) return 0;
  // The low four bits choose the type and bit 16 the last argument: a first byte of 19 gives type
  // 3 and true.
  const auto type = static_cast<JsonNodeType>(data[0] % 16);
  const std::vector<std::string> parts = lines(data + 1, size - 1, 3);
  if (VoLayerJson2x* layer = VoLayerJson2x::create()) {
    if (engine::Node* node =
            layer->createJsonNodeByType(parts[0].c_str(), type, parts[1].c_str(), parts[2].c_str(), (data[0] & 16) != 0)) {
      layer->addChild(node);
    }
  }
  dropLeftovers();
  return 0;
}

int fuzzShapeFile(const uint8_t* data, size_t size) {
  const std::string path = writeScratch("fuzz_shapes.plist", data, size);
  PhysicsLoader* loader = PhysicsLoader::getInstance();
  loader->addShapesWithFile(path);
  // The file is read again here only to learn the body names, which are then looked up in the
  // loader.
  const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(path);
  const auto bodies = root.find("bodies");
  // The type is tested first because the input may hold anything under this key.
  if (bodies != root.end() && bodies->second.getType() == engine::Value::Type::MAP) {
    b2World world(b2Vec2(0.f, -10.f));
    for (const auto& [name, body] : bodies->second.asValueMap()) {
      if (!loader->hasShape(name)) continue;
      b2BodyDef def;
      def.type = b2_dynamicBody;
      // The world owns the body and frees it when it goes out of scope, before dropLeftovers runs.
      loader->addFixturesToBodyWithFilter(world.CreateBody(&def), name);
    }
    // Three steps of a sixtieth of a second put the fixtures through collision and solving.
    for (int i = 0; i < 3; ++i) world.Step(1.f / 60.f, 8, 3);
  }
  dropLeftovers();
  return 0;
}

int fuzzMarkup(const uint8_t* data, size_t size) {
  // Only the parsing is tried; the pieces are walked but not used.
  for (const FormatString& piece : SimpleHtmlParse::parseString(asText(data, size))) (void)piece;
  return 0;
}

// Lines: a text to parse every way, then a searched text and its replacement for replaceAll.
int fuzzTextParsers(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = lines(data, size, 3);
  const std::string& input = parts[0];
  float x = 0.f, y = 0.f;
  VoUtils::parsePositionString(input, x, y);
  VoUtils::parsePositionCString(input.c_str(), x, y);
  (void)VoUtils::parseColorString(input);
  std::vector<int> values;
  VoUtils::parseIntString(input, values);
  (void)engine::PointFromString(input);
  (void)engine::SizeFromString(input);
  (void)engine::RectFromString(input);
  (void)engine::Value(input).asInt();
  (void)engine::Value(input).asDouble();
  std::vector<std::string> pieces;
  VoUtils::split(input, ",|", pieces);
  (void)VoUtils::getFileNameNo(input);
  // Of the sizes game texts have, so that a run stays quick.
  if (input.size() <= 4096 && parts[2].size() <= 64) {
    // replaceAll edits its argument in place, so it gets a copy. Within the limits above, 4096
    // single-letter matches replaced by 64 letters each give 262144 bytes. The searched text or
    // its replacement may be empty.
    std::string replaced = input;
    VoUtils::replaceAll(replaced, parts[1], parts[2]);
  }
  return 0;
}

int fuzzBezierList(const uint8_t* data, size_t size) {
  const std::string path = writeScratch("fuzz_bezier.plist", data, size);
  VoUtils::readBezierPonitsFromPlist(path, 5.f, 10);
  // The flag comes from the input's length, odd for true, so both ways are tried without spending
  // a byte on it.
  for (auto& curve : VoUtils::readBezierActionPlist(path, 1.f, (size & 1) != 0)) {
    // The actions come back with a reference that the caller has to give up.
    for (engine::FiniteTimeAction* action : curve) action->release();
  }
  dropLeftovers();
  return 0;
}

// The input is an answers file of the stand-in Java layer; every query whose answer the game
// reads as a number or a list asks it.
int fuzzBridgeAnswers(const uint8_t* data, size_t size) {
  const std::string path = writeScratch("fuzz_answers.properties", data, size);
  // Loaded before the queries, since their answers come from it.
  JavaBridge::loadSettings(path);
  for (char letter : {'B', 'L', 'M'}) (void)VoUtils::getAdsSize(letter);
  (void)VoUtils::getSystemUptime();
  (void)VoUtils::backPressed();
  std::vector<std::string> files;
  VoUtils::getFolderFiles("/sdcard/pictures", files, ".png", 0);
  dropLeftovers();
  return 0;
}

}  // namespace pomel_fuzz
