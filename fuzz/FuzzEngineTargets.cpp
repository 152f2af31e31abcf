/*
 * Feeds arbitrary bytes to the engine's file readers, one function per format, each returning 0
 * whatever the reader made of them. Readers that work from memory get the bytes directly, while
 * those that open a path get them through a scratch file. Several targets go on to use the result,
 * since bad values may only matter after parsing. Targets that create nodes, fonts or sprite
 * frames end with dropLeftovers.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/nodes/FontFreeType.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/three_d/ObjReader.h"
#include "fuzz/FuzzTargets.h"

namespace pomel_fuzz {

namespace {

engine::ValueMap dictionary(const uint8_t* data, size_t size) {
  return engine::FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(data), size);
}

// A page loader that makes no texture: the atlas reader is what is tried, not the image files.
engine::skel::PageTextureLoader noTextures() {
  // The callbacks are empty functions rather than null, so they can be called for a page and do
  // nothing.
  return engine::skel::PageTextureLoader{[](engine::skel::AtlasPage&) {}, [](engine::skel::AtlasPage&) {}};
}

}  // namespace

int fuzzPropertyList(const uint8_t* data, size_t size) {
  const engine::ValueMap map = dictionary(data, size);
  // Every conversion a reader may ask of a value.
  for (const auto& [key, value] : map) {
    (void)value.asInt();
    (void)value.asFloat();
    (void)value.asBool();
    (void)value.asString();
  }
  // The same bytes are parsed a second time as a list with an array at its root.
  engine::PropertyList::parseArray(reinterpret_cast<const char*>(data), size, "fuzz");
  if (!map.empty()) (void)engine::PropertyList::serialize(map);
  return 0;
}

int fuzzParticleList(const uint8_t* data, size_t size) {
  const engine::ValueMap map = dictionary(data, size);
  if (engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(map)) {
    // Five steps of 0.25 make 1.25 seconds, so the values read also drive emission and ageing.
    for (int i = 0; i < 5; ++i) particles->update(0.25f);
  }
  dropLeftovers();
  return 0;
}

int fuzzSpriteSheet(const uint8_t* data, size_t size) {
  // Created on the first run and kept for the whole process, so later runs share it. Its buffer is
  // 4 x 4 pixels of 4 bytes, 64 bytes in all.
  static engine::Texture2D* texture = [] {
    const uint8_t pixels[4 * 4 * 4] = {};
    auto* t = new engine::Texture2D();
    t->initWithData(pixels, sizeof pixels, 4, 4);
    return t;
  }();
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(dictionary(data, size), texture);
  dropLeftovers();
  return 0;
}

int fuzzFont(const uint8_t* data, size_t size) {
  // These are the opening bytes of TrueType and OpenType files. The size test comes first so that
  // four bytes can be read; a shorter input goes to the bitmap font reader.
  const bool trueType = size >= 4 && ((data[0] == 0 && data[1] == 1 && data[2] == 0 && data[3] == 0) ||
                                      asText(data, 4) == "OTTO" || asText(data, 4) == "true");
  if (trueType) {
    const std::string path = writeScratch("fuzz.ttf", data, size);
    if (auto font = engine::FontFreeType::create({path}, 24)) {
      engine::GlyphBitmap fill, outline;
      float advance = 0.f;
      // The same two bitmaps serve all three characters, so each glyph is drawn into whatever the
      // one before left.
      for (char32_t c : {U'A', U'g', U'\u4e2d'}) font->renderGlyph(c, 1, &fill, &outline, &advance);
    }
  } else {
    const std::string path = writeScratch("fuzz.fnt", data, size);
    // The escaped bytes are the UTF-8 form of U+4E2D, so a character outside ASCII is looked up
    // here too.
    if (engine::Label* label = engine::Label::createWithBMFont(path, "Soup 12, \xe4\xb8\xad!")) {
      (void)label->getContentSize();
    }
  }
  dropLeftovers();
  return 0;
}

int fuzzTileMap(const uint8_t* data, size_t size) {
  const std::string path = writeScratch("fuzz.tmx", data, size);
  if (engine::TMXTiledMap* map = engine::TMXTiledMap::create(path)) (void)map->getContentSize();
  dropLeftovers();
  return 0;
}

int fuzzObjModel(const uint8_t* data, size_t size) {
  std::vector<engine::ObjReader::Part> parts;
  std::string error;
  engine::ObjReader::read(asText(data, size), parts, error);
  return 0;
}

int fuzzImage(const uint8_t* data, size_t size) {
  auto* image = new engine::Image();
  image->initWithImageData(data, size);
  // Drops the reference that `new` gave, whether or not decoding succeeded.
  image->release();
  return 0;
}

int fuzzSkeletonJson(const uint8_t* data, size_t size) {
  // The atlas is given this loader's address. Being static and built first, the loader is
  // destroyed after the atlas.
  static const engine::skel::PageTextureLoader loader = noTextures();
  // The only region is called body, so an attachment in the input finds a region only by that
  // name.
  static const std::unique_ptr<engine::skel::Atlas> atlas = [] {
    const std::string hero =
        "hero.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "body\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n";
    return engine::skel::Atlas::createFromText(hero, "", &loader);
  }();
  if (!atlas) return 0;
  engine::skel::SkeletonJson reader(*atlas);
  reader.readSkeletonData(asText(data, size));
  return 0;
}

int fuzzAtlas(const uint8_t* data, size_t size) {
  static const engine::skel::PageTextureLoader loader = noTextures();
  // The returned atlas is a temporary, destroyed at the end of this statement, so its teardown
  // runs as well.
  engine::skel::Atlas::createFromText(asText(data, size), "", &loader);
  return 0;
}

}  // namespace pomel_fuzz
