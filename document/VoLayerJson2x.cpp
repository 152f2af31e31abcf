/*
 * Turns a format-2 document into a tree of nodes inside the layer and passes playback calls to the
 * playback_ member. initFromJson reads the root object onto the layer itself, then the timeline.
 * For each child, createAndReadJsonNode finds the kind and makes the node, and readJsonNode
 * applies its options and descends into its own children. A reader may return another node than it
 * was given, or null, so callers go on with the returned one. A null drops the node together with
 * its subtree.
 */
#include "document/VoLayerJson2x.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "document/JsonBuildScope.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/platform/Log.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSpriteImageView.h"

namespace {

constexpr const char* kLogTag = "VoLayerJson";

// Children get local z-orders 10, 20, ... in document order.
constexpr int kChildZOrderStep = 10;

bool hasFile(const char* file) { return file && *file; }
bool hasName(const char* name) { return name && *name; }

// The kinds whose reader makes the node itself.
bool readerMakesNode(JsonNodeType kind) {
  // This list has to agree with readKindOptions: these are the kinds whose readers there take a
  // name instead of a node. A kind missing here would get a node that its reader never uses, and
  // one listed wrongly would hand its reader a null node.
  return kind == JsonNodeTypeSkeleton || isJsonScrollKind(kind) || kind == JsonNodeTypeParticle ||
         kind == JsonNodeTypeTMXTiledMap;
}

}  // namespace

VoLayerJson2x* VoLayerJson2x::create(const char* file) {
  return engine::createAutoreleasedWith<VoLayerJson2x>([file](VoLayerJson2x* layer) {
    return layer->initFromJsonFile(file);
  });
}

VoLayerJson2x* VoLayerJson2x::create() { return engine::createAutoreleased<VoLayerJson2x>(); }

VoLayerJson2x::~VoLayerJson2x() = default;

// A particle system or tile map without a file stays null, and that null also passes through
// cascadeColorAndOpacity on the way out. Kinds not handled here fall through to the base class.
engine::Node* VoLayerJson2x::createJsonNodeByType(const char* name, JsonNodeType type, const char* file1,
                                                  const char* file2, bool flag) {
  engine::Node* node = nullptr;
  switch (type) {
    case JsonNodeTypeImageView:
      node = VoSpriteImageView::create();
      break;
    case JsonNodeTypeParticle:
      if (hasFile(file1)) node = engine::ParticleSystemQuad::create(file1);
      break;
    case JsonNodeTypeProjectNode:
      // The nested layer starts without a document. Its file is read later, by the kind's option
      // reader, so that a failed load still leaves a node to place.
      node = VoLayerJson2x::create();
      break;
    case JsonNodeTypeTMXTiledMap:
      if (hasFile(file1)) node = engine::TMXTiledMap::create(file1);
      break;
    default:
      node = VoLayerJson::createJsonNodeByType(name, type, file1, file2, flag);
      break;
  }
  return cascadeColorAndOpacity(node);
}

bool VoLayerJson2x::initFromJsonFile(const char* file) { return buildFromFile(file); }

bool VoLayerJson2x::initFromJson(const JsonItem* json, const char* file) {
  if (!VoLayer::init()) return false;
  VoLayerJson::initFromJson(json, file);
  // Playback state is cleared before anything is built, so a layer initialised again does not keep
  // the timeline of its earlier document.
  playback_.reset();
  // The scope stays open until this function returns and so covers the whole build, nested
  // documents included. A scope that is not admitted fails the build before any node is made.
  JsonBuildScope scope(file);
  if (!scope.admitted()) return false;
  const JsonItem* content = JsonLookup::member(JsonLookup::member(json, "Content"), "Content");
  if (!content) return true;
  // Passing the layer itself as the node marks this object as the root, which the option reader
  // treats differently from a child. The result is not needed, and the timeline is read even when
  // the root was dropped. The nodes exist by then.
  if (const JsonItem* root = JsonLookup::member(content, "ObjectData")) readJsonNode(root, this);
  playback_.readTimeline(content);
  return true;
}

JsonNodeType VoLayerJson2x::getJsonNodeType(const JsonItem* object) {
  static const struct {
    const char* word;
    JsonNodeType kind;
  } kKinds[] = {
      {"SpriteObjectData", JsonNodeTypeSprite},
      {"KuSpriteObjectData", JsonNodeTypeSprite},
      {"ImageViewObjectData", JsonNodeTypeImageView},
      {"PanelObjectData", JsonNodeTypeLayer},
      {"LayerObjectData", JsonNodeTypeLayer},
      {"SingleNodeObjectData", JsonNodeTypeLayer},
      {"KuSpineObjectData", JsonNodeTypeSkeleton},
      {"ButtonObjectData", JsonNodeTypeButton},
      {"TextObjectData", JsonNodeTypeLabel},
      {"TextBMFontObjectData", JsonNodeTypeLabelBMFont},
      {"ScrollViewObjectData", JsonNodeTypeScrollView},
      {"ListViewObjectData", JsonNodeTypeListView},
      {"PageViewObjectData", JsonNodeTypePageView},
      {"ParticleObjectData", JsonNodeTypeParticle},
      {"ProjectNodeObjectData", JsonNodeTypeProjectNode},
      {"GameMapObjectData", JsonNodeTypeTMXTiledMap},
  };
  // Several words can share a kind: panels, layers and single nodes all become plain layers. The
  // comparison is exact and respects case, so "buttonObjectData" gives JsonNodeTypeNone.
  const char* word = JsonLookup::getString(object, "ctype", nullptr);
  if (!word) return JsonNodeTypeNone;
  for (const auto& entry : kKinds) {
    if (std::strcmp(word, entry.word) == 0) return entry.kind;
  }
  return JsonNodeTypeNone;
}

engine::Node* VoLayerJson2x::createAndReadJsonNode(const JsonItem* object, JsonNodeType* kind) {
  const JsonNodeType type = getJsonNodeType(object);
  // The kind is reported before any of the early returns, so the caller learns it even when no
  // node comes back.
  if (kind) *kind = type;
  if (type == JsonNodeTypeNone) return nullptr;
  // Objects of an unknown kind have returned already and take nothing here. When takeNode refuses,
  // the object is skipped with its children, since readJsonNode is never reached.
  if (!JsonBuildScope::takeNode()) return nullptr;
  const char* name = JsonLookup::getString(object, "Name", "");
  engine::Node* node = readerMakesNode(type) ? nullptr : createJsonNodeByType(name, type, nullptr, nullptr, false);
  // A null node is expected for the kinds whose reader makes the node; for the others it means
  // that creation failed.
  if (!node && !readerMakesNode(type)) return nullptr;
  return readJsonNode(object, node);
}

engine::Node* VoLayerJson2x::readJsonNode(const JsonItem* object, engine::Node* node) {
  JsonNodeType kind = JsonNodeTypeNone;
  // The returned node replaces the argument, because a layout-only sprite comes back as a new
  // plain node. The children must go into that one.
  node = readJsonNodeOptions(object, node, &kind);
  if (!node) return nullptr;
  const JsonItem* children = JsonLookup::member(object, "Children");
  if (children && children->is_array() && !children->empty()) {
    // A refused level leaves out the children but keeps this node with its options.
    JsonBuildScope::Level level;
    if (level.entered()) {
      int zOrder = 0;
      for (const JsonItem& childObject : *children) {
        JsonNodeType childKind = JsonNodeTypeNone;
        engine::Node* child = createAndReadJsonNode(&childObject, &childKind);
        if (!child) continue;
        // The step is added only for children that survive. If the second of three is skipped, the
        // other two get 10 and 20, with no gap.
        zOrder += kChildZOrderStep;
        node->addChild(child, zOrder);
        // The properties are saved once the child has its options, its own children and its
        // parent, so the saved state is that of the finished node.
        if (VoBase* base = VoBase::convertToVoBase(child)) base->saveCurrentProperties();
        if (isJsonScrollKind(childKind)) {
          // The list's items were added while the child was being read, so they are present when
          // the list sets itself up from them. Its clipping state was set by its option reader and
          // is passed on here.
          if (auto* list = dynamic_cast<VoScrollLayer*>(child)) list->initWithSubNodes(list->isClipAreaEnabled());
        }
      }
    }
  }
  // For a nested list this runs inside its own read, so before the parent calls initWithSubNodes
  // on it.
  if (kind == JsonNodeTypeListView) alignListViewToTop(node);
  // Completion is reported from the leaves upwards, since a node's children are finished before it
  // is. The root layer gets no such call here.
  if (node != this) readJsonNodeCompleted(JsonLookup::getString(object, "Name", ""), node);
  return node;
}

engine::Node* VoLayerJson2x::readJsonNodeOptions(const JsonItem* object, engine::Node* node, JsonNodeType* kind) {
  const JsonNodeType type = getJsonNodeType(object);
  if (kind) *kind = type;
  const bool isRoot = node == this;
  // The root describes the layer itself: no options for an unknown kind, and never a node of
  // another kind in the layer's place.
  if (isRoot && (type == JsonNodeTypeNone || readerMakesNode(type))) {
    // A root of a kind whose reader makes the node still gives the layer its name and the shared
    // keys; only the keys of that kind are left unread. An unknown kind changes nothing.
    if (type != JsonNodeTypeNone) {
      setName(JsonLookup::getString(object, "Name", ""));
      readJsonNodeOptionsGeneral(object, this, type);
    }
    return this;
  }
  const char* name = JsonLookup::getString(object, "Name", "");
  engine::Node* result = readKindOptions(object, node, name, type);
  if (isRoot) {
    // An editor-only root leaves the layer empty; a replacement is never put in its place.
    if (!result) return nullptr;
    // A layout-only sprite as root is such a case: its reader returns a new plain node. That node
    // is not used, and the name and shared keys go to the layer.
    if (result != this) {
      engine::logPrint(engine::LogPriority::WARN, kLogTag, "root of %s cannot be replaced; its kind's options are ignored",
                       getJsonFileName().c_str());
    }
    setName(name);
    readJsonNodeOptionsGeneral(object, this, type);
    return this;
  }
  if (!result) return nullptr;
  result->setName(name);
  // The shared keys come after the kind's own reader because the touch rectangle is taken from the
  // node's content size, which that reader may set. The node is registered under its name last.
  readJsonNodeOptionsGeneral(object, result, type);
  addSubNode(name, result);
  return result;
}

engine::Node* VoLayerJson2x::readKindOptions(const JsonItem* object, engine::Node* node, const char* name,
                                             JsonNodeType type) {
  switch (type) {
    case JsonNodeTypeLayer:
      return readJsonNodeOptionsLayer(object, node);
    case JsonNodeTypeSprite:
      return readJsonNodeOptionsSprite(object, node);
    case JsonNodeTypeImageView:
      return readJsonNodeOptionsImageView(object, node);
    case JsonNodeTypeButton:
      return readJsonNodeOptionsButton(object, node);
    case JsonNodeTypeLabel:
      return readJsonNodeOptionsLabel(object, node);
    case JsonNodeTypeLabelBMFont:
      return readJsonNodeOptionsBMFont(object, node);
    case JsonNodeTypeSkeleton:
      return readJsonNodeOptionsSpine(object, name);
    case JsonNodeTypeScrollView:
    case JsonNodeTypeListView:
    case JsonNodeTypePageView:
      return readJsonNodeOptionsScrollLayer(object, name, type);
    case JsonNodeTypeParticle:
      return readJsonNodeOptionsParticle(object, name);
    case JsonNodeTypeProjectNode:
      return readJsonNodeOptionsLayerJson(object, node);
    case JsonNodeTypeTMXTiledMap:
      return readJsonNodeOptionsTMXTiledMap(object, name);
    // Null here makes the caller drop the object, so a new kind needs a case of its own even if it
    // has no options to read.
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------- playback

VoActionTimeline* VoLayerJson2x::playAllAnimation(bool stopOthers, bool loop, engine::Node* target,
                                                  const VoActionTimelineCallback& onStarted) {
  return playback_.playAll(stopOthers, loop, target, onStarted);
}

VoActionTimeline* VoLayerJson2x::playAnimation(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                               const VoActionTimelineCallback& onStarted) {
  if (!hasName(name)) return playAllAnimation(stopOthers, loop, target, nullptr);
  return playback_.playRange(name, stopOthers, loop, target, onStarted);
}

VoActionTimeline* VoLayerJson2x::playAnimationFramesOnly(const char* name, bool stopOthers, bool loop,
                                                         engine::Node* target,
                                                         const VoActionTimelineCallback& onStarted, bool trim) {
  return playback_.playFramesOnly(name, stopOthers, loop, target, onStarted, trim);
}

VoActionTimeline* VoLayerJson2x::playAnimationOnly(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                                   const VoActionTimelineCallback& onStarted) {
  // Without trimming, a kept track still holds all its keyframes. For a range of 10 to 20, a track
  // with keys at 5, 15 and 30 keeps all three; with trimming, only the key at 15 stays.
  return playAnimationFramesOnly(name, stopOthers, loop, target, onStarted, false);
}

VoActionTimeline* VoLayerJson2x::playAnimationFramesOnly(const char* name, bool stopOthers, bool loop,
                                                         engine::Node* target,
                                                         const VoActionTimelineCallback& onStarted) {
  return playAnimationFramesOnly(name, stopOthers, loop, target, onStarted, true);
}

VoActionTimeline* VoLayerJson2x::playAnimationRelative(engine::Node* target, const char* name, bool stop, bool loop,
                                                       const VoActionTimelineCallback& onStarted) {
  return playback_.playRelative(target, name, stop, loop, onStarted);
}

void VoLayerJson2x::stopAllAnimation() { stopAllActionsByTag(kActionTimelineTag); }

float VoLayerJson2x::getAnimationDuration(const char* name) { return playback_.duration(name); }

VoActionTimeline* VoLayerJson2x::getActionTimeline() { return playback_.timeline(); }
