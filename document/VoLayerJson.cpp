/*
 * Turns a layout document file into a layer and keeps its named nodes in two parallel lists.
 * Creation reads and parses the file, picks the subclass for its format, lets it build from the
 * parsed tree and then frees the tree. A nested document takes the same read path on a layer that
 * already exists, after its file size has been charged to a byte budget. Lookups by name scan the
 * name list and use the index found in the node list. That list holds raw pointers, so registering
 * a node does not keep it alive.
 */
#include "document/VoLayerJson.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "document/JsonBuildScope.h"
#include "document/VoLayerJson1x.h"
#include "document/VoLayerJson2x.h"
#include "document/VoSkeletonAnimation.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "framework/VoButton.h"
#include "framework/VoHScrollLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoSpriteImageView.h"
#include "framework/VoVScrollLayer.h"

namespace {
constexpr const char* kLogTag = "VoLayerJson";

// Strings and the %s of a log line need a non-null pointer.
const char* orEmpty(const char* s) { return s ? s : ""; }
}  // namespace

VoLayerJson::~VoLayerJson() = default;

engine::Node* VoLayerJson::createJsonNodeByType(const char* /*name*/, JsonNodeType type, const char* file1,
                                                const char* file2, bool flag) {
  switch (type) {
    case JsonNodeTypeLayer:
      return VoLayer::create();
    case JsonNodeTypeSprite:
      return VoSprite::create();
    case JsonNodeTypeButton:
      return VoButton::create();
    case JsonNodeTypeLabel:
    case JsonNodeTypeLabelBMFont:
      return engine::Label::create();
    case JsonNodeTypeSkeleton: {
      if (!file1 || !*file1) {
        engine::logPrint(engine::LogPriority::WARN, kLogTag, "skeleton node without a skeleton file");
        return nullptr;
      }
      // A cache hit builds the node from data already loaded, so the file names have to be handed
      // to it separately.
      if (VoSkeletonData* holder = VoSkeletonDataCache::getInstance()->getSkeletonData(file1)) {
        VoSkeletonAnimation* node = VoSkeletonAnimation::createWithData(holder);
        if (node) {
          node->setSkeletonDataFile(file1);
          node->setAtlasFile(file2);
        }
        return node;
      }
      VoSkeletonAnimation* node = VoSkeletonAnimation::createWithFile(file1, orEmpty(file2), 1.f);
      if (!node) {
        engine::logPrint(engine::LogPriority::WARN, kLogTag, "cannot load skeleton %s with atlas %s", file1,
                         orEmpty(file2));
      }
      return node;
    }
    // All three list kinds share the scroll layers, and the flag picks the horizontal one.
    case JsonNodeTypeScrollView:
    case JsonNodeTypeListView:
    case JsonNodeTypePageView:
      if (flag) return VoHScrollLayer::create();
      return VoVScrollLayer::create();
    default:
      return nullptr;
  }
}

// Does nothing here, so an override loses nothing by not calling it.
void VoLayerJson::readJsonNodeCompleted(const char* /*name*/, engine::Node* /*node*/) {}

// This and the two variants below start nothing and never call the callback; null tells the caller
// so.
VoActionTimeline* VoLayerJson::playAnimationOnly(const char*, bool, bool, engine::Node*,
                                                 const VoActionTimelineCallback&) {
  return nullptr;
}

VoActionTimeline* VoLayerJson::playAnimationFramesOnly(const char*, bool, bool, engine::Node*,
                                                       const VoActionTimelineCallback&) {
  return nullptr;
}

VoActionTimeline* VoLayerJson::playAnimationRelative(engine::Node*, const char*, bool, bool,
                                                     const VoActionTimelineCallback&) {
  return nullptr;
}

VoActionTimeline* VoLayerJson::getActionTimeline() { return nullptr; }

// The parsed tree is not used at this level, which is why buildFromFile can pass null to reset a
// layer. Clearing both lists together with the children leaves no registry pointer to a node that
// was just removed.
bool VoLayerJson::initFromJson(const JsonItem* /*json*/, const char* file) {
  jsonFileName_ = orEmpty(file);
  removeAllChildrenWithCleanup(true);
  subNodeNames_.clear();
  subNodes_.clear();
  return true;
}

std::vector<uint8_t> VoLayerJson::readJsonFileData(const char* file) {
  if (!file || !*file) return {};
  auto* files = engine::FileUtils::getInstance();
  std::string full = files->fullPathForFilename(file);
  // The path is resolved first, so the size check and the read below work on the same file.
  if (full.empty()) return {};
  // A layout document is a few hundred kilobytes; a huge file is no document and would only be
  // read whole and parsed into a tree many times its size.
  if (files->getFileSize(full) > kMaxDocumentBytes) {
    engine::logPrint(engine::LogPriority::WARN, kLogTag, "layout document %s is larger than %lld bytes and is not read",
                     file, static_cast<long long>(kMaxDocumentBytes));
    return {};
  }
  return files->getDataFromFile(full);
}

JsonItem* VoLayerJson::readJsonFromFile(const char* file, bool* flag) {
  if (flag) *flag = false;
  std::vector<uint8_t> data = readJsonFileData(file);
  // A missing, an oversized and an empty file all arrive here as an empty byte list.
  if (data.empty()) {
    engine::logPrint(engine::LogPriority::WARN, kLogTag, "layout document %s is missing or empty", orEmpty(file));
    return nullptr;
  }
  // The parser takes the byte range, so it never reads past the file's length.
  JsonItem parsed = JsonItem::parse(data.begin(), data.end(), nullptr, false);
  // The last parse argument switches exceptions off, so bad JSON comes back as a discarded value
  // instead of a throw.
  if (parsed.is_discarded()) {
    engine::logPrint(engine::LogPriority::WARN, kLogTag, "layout document %s is no valid JSON", orEmpty(file));
    return nullptr;
  }
  return new JsonItem(std::move(parsed));
}

void VoLayerJson::disposeJson(JsonItem* json, bool /*flag*/) { delete json; }

bool VoLayerJson::isJson1x(const JsonItem* json) {
  return JsonLookup::member(json, "widgetTree") != nullptr;
}

const JsonItem* VoLayerJson::Json_getItemAt(const JsonItem* item, int index) {
  // The type test is needed because the JSON library reports a size of 1 for a plain number or
  // string. With three children, index -1 gives the first and index 3 gives null.
  if (!item || !(item->is_array() || item->is_object()) || item->empty()) return nullptr;
  if (index < 0) index = 0;
  if (static_cast<size_t>(index) >= item->size()) return nullptr;
  auto it = item->begin();
  std::advance(it, index);
  // The pointer leads into the parsed tree and is valid only until the document is freed.
  return &*it;
}

bool VoLayerJson::Json_getBool(const JsonItem* item, const char* key, bool def) {
  const JsonItem* v = JsonLookup::member(item, key);
  if (!v) return def;
  // A present value of another type, such as the number 1 or the string "true", gives false even
  // when the default is true.
  return v->is_boolean() && v->get<bool>();
}

int VoLayerJson::getSubNodeIndexByKey(const char* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < subNodeNames_.size(); ++i) {
    if (subNodeNames_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Null can also mean an entry that was registered without a node, since addSubNode and setSubNode
// store a null node as given.
engine::Node* VoLayerJson::getSubNodeByIndex(int index) const {
  if (index < 0 || index >= getSubNodeCount()) return nullptr;
  return subNodes_[index];
}

const char* VoLayerJson::getSubKeyByIndex(int index) const {
  if (index < 0 || index >= getSubNodeCount()) return nullptr;
  return subNodeNames_[index].c_str();
}

const char* VoLayerJson::getSubKeyByNode(const engine::Node* node) const {
  auto it = std::find(subNodes_.begin(), subNodes_.end(), node);
  if (it == subNodes_.end()) return nullptr;
  return subNodeNames_[it - subNodes_.begin()].c_str();
}

// An unknown name gives index -1, which the range check in getSubNodeByIndex turns into null.
engine::Node* VoLayerJson::getSubNode(const char* name) const {
  return getSubNodeByIndex(getSubNodeIndexByKey(name));
}

// The cast crosses from the engine node to its framework part, so a node without one gives null,
// just like an unknown name.
VoBase* VoLayerJson::getSubBase(const char* name) const { return dynamic_cast<VoBase*>(getSubNode(name)); }

// Both lists must grow together. A null name is stored as an empty string, so it is found again by
// an empty name but not by null.
void VoLayerJson::addSubNode(const char* name, engine::Node* node) {
  subNodeNames_.emplace_back(orEmpty(name));
  subNodes_.push_back(node);
}

void VoLayerJson::setSubNode(const char* name, engine::Node* node) {
  // A null name is never found, so each such call appends another entry.
  int index = getSubNodeIndexByKey(name);
  if (index < 0) {
    addSubNode(name, node);
    return;
  }
  subNodes_[index] = node;
}

void VoLayerJson::replaceSubNode(const char* name, engine::Node* node, bool copy) {
  int index = getSubNodeIndexByKey(name);
  if (index < 0 || !node) return;
  engine::Node* old = subNodes_[index];
  // Without this exit the node would be added to its own parent a second time and then removed
  // from it.
  if (old == node) return;
  node->setName(subNodeNames_[index]);
  if (old) {
    if (copy) {
      node->setPosition(old->getPosition());
      node->setScaleX(old->getScaleX());
      node->setScaleY(old->getScaleY());
      node->setRotationSkewX(old->getRotationSkewX());
      node->setRotationSkewY(old->getRotationSkewY());
      node->setOpacity(old->getOpacity());
      node->setColor(old->getColor());
    }
    // An old node outside the tree has no place to hand over, so the new one then changes only in
    // the registry.
    if (engine::Node* parent = old->getParent()) {
      // Parent, z-order and tag are read while the old node is still attached. Removing it may
      // free it, because the registry holds no reference, so it must not be touched afterwards.
      parent->addChild(node, old->getLocalZOrder(), old->getTag());
      old->removeFromParentAndCleanup(true);
    }
  }
  subNodes_[index] = node;
}

void VoLayerJson::removeSubNode(const char* name, bool cleanup) {
  int index = getSubNodeIndexByKey(name);
  if (index < 0) return;
  // The node leaves the tree while the index still names it, then both lists lose the same entry.
  // Later entries move down by one, so indices held by callers shift, and a second entry of the
  // same name becomes the one that lookups find.
  if (engine::Node* node = subNodes_[index]) node->removeFromParentAndCleanup(cleanup);
  subNodeNames_.erase(subNodeNames_.begin() + index);
  subNodes_.erase(subNodes_.begin() + index);
}

VoBase* VoLayerJson::setSubNodeOnClick(const char* name, const VoTouchCallback& onClick, int effect,
                                       int priority, bool swallow) {
  VoBase* base = getSubBase(name);
  if (!base) return nullptr;
  base->setOnClick(onClick);
  if (effect == 0) {
    base->noClickMoveEffect();
  } else if (effect == 1) {
    base->defaultClickMoveEffect();
  }
  base->setTouchSwallowsTouches(swallow);
  base->setTouchPriority(priority);
  return base;
}

// An unknown name gives null silently, while a node of the wrong kind is logged, since that points
// to a mismatch between document and calling code. The kind text serves only the log line. The
// template is defined in this source file because the typed getters below are its users.
template <typename T>
T* VoLayerJson::getSubAs(const char* name, const char* kind) const {
  engine::Node* node = getSubNode(name);
  if (!node) return nullptr;
  T* typed = dynamic_cast<T*>(node);
  if (!typed) {
    engine::logPrint(engine::LogPriority::WARN, kLogTag, "node %s of %s is no %s", orEmpty(name),
                     jsonFileName_.c_str(), kind);
  }
  return typed;
}

VoSprite* VoLayerJson::getSubSprite(const char* name) const { return getSubAs<VoSprite>(name, "sprite"); }
VoSpriteImageView* VoLayerJson::getSubImageView(const char* name) const {
  return getSubAs<VoSpriteImageView>(name, "image view");
}
// A nested document passes as a layer too, since VoLayerJson derives from VoLayer.
VoLayer* VoLayerJson::getSubLayer(const char* name) const { return getSubAs<VoLayer>(name, "layer"); }
VoButton* VoLayerJson::getSubButton(const char* name) const { return getSubAs<VoButton>(name, "button"); }
engine::Label* VoLayerJson::getSubLabel(const char* name) const { return getSubAs<engine::Label>(name, "label"); }
VoSkeletonAnimation* VoLayerJson::getSubSkeleton(const char* name) const {
  return getSubAs<VoSkeletonAnimation>(name, "skeleton");
}
VoScrollLayer* VoLayerJson::getSubScrollLayer(const char* name) const {
  return getSubAs<VoScrollLayer>(name, "scroll list");
}
engine::ParticleSystemQuad* VoLayerJson::getSubParticle(const char* name) const {
  return getSubAs<engine::ParticleSystemQuad>(name, "particle system");
}
VoLayerJson* VoLayerJson::getSubLayerJson(const char* name) const {
  return getSubAs<VoLayerJson>(name, "nested document");
}
engine::TMXTiledMap* VoLayerJson::getSubTMXTiledMap(const char* name) const {
  return getSubAs<engine::TMXTiledMap>(name, "tile map");
}

void VoLayerJson::alignListViewToTop(engine::Node* node) {
  auto* list = dynamic_cast<VoVScrollLayer*>(node);
  if (!list || list->getChildren().empty()) return;
  // The first child alone decides the shift, and every child moves by the same amount, so the gaps
  // between items stay as they were.
  engine::Node* first = list->getChildren().front();
  // The top edge is the position plus the part of the height above the anchor. With y 380, anchor
  // 0.5 and height 80 it is 420, so in a list 400 high d is 20 and every item moves down by 20.
  const float top = first->getPositionY() + (1.f - first->getAnchorPoint().y) * first->getContentSize().height;
  const float d = top - list->getContentSize().height;
  // Content that ends at or below the top edge is left where it is.
  if (d <= 0.f) return;
  for (engine::Node* child : list->getChildren()) {
    child->setPositionY(child->getPositionY() - d);
    if (VoBase* base = VoBase::convertToVoBase(child)) base->saveCurrentPosition();
  }
}

// Accepts null so that a factory result can be passed straight through.
engine::Node* VoLayerJson::cascadeColorAndOpacity(engine::Node* node) {
  if (node) {
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
  }
  return node;
}

bool VoLayerJson::buildFromFile(const char* file) {
  // A document nested many times over is read at every place: bound what that reads in all.
  const int64_t size = file && *file ? engine::FileUtils::getInstance()->getFileSize(file) : 0;
  JsonItem* json = JsonBuildScope::takeNestedBytes(size) ? readJsonFromFile(file, nullptr) : nullptr;
  // A refused byte budget and an unreadable file both end here.
  if (!json) {
    // The qualified call skips the subclass override, so only the base reset runs: the file name
    // is kept while children and registry are emptied.
    if (VoLayer::init()) VoLayerJson::initFromJson(nullptr, file);
    return false;
  }
  // This call is virtual, so the format reader of the layer's own subclass builds the content.
  const bool built = initFromJson(json, file);
  disposeJson(json, false);
  return built;
}

// Document creation: one call builds a scene or pop-up from its layout document, whatever its format.

VoLayerJson* VoLayerJson::create(const char* file) {
  JsonItem* json = readJsonFromFile(file, nullptr);
  if (!json) return nullptr;
  VoLayerJson* layer = nullptr;
  // The format has to be known before construction, because each one is read by its own class.
  if (isJson1x(json)) {
    layer = engine::createAutoreleasedWith<VoLayerJson1x>(
        [json, file](VoLayerJson1x* created) { return created->initFromJson(json, file); });
  } else {
    layer = engine::createAutoreleasedWith<VoLayerJson2x>(
        [json, file](VoLayerJson2x* created) { return created->initFromJson(json, file); });
  }
  // The tree is freed whether or not the build succeeded, so a layer must copy what it needs and
  // keep no pointer into it.
  disposeJson(json, false);
  return layer;
}
