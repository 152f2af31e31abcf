/*
 * Builds a live node tree from a parsed widget tree, then binds the document's animations to it.
 * The build starts in initFromJson with the layer itself as the root; readJsonNode applies an
 * entry's options and calls createAndReadJsonNode for its children, which calls readJsonNode
 * again, so the two recurse down the tree. Kept nodes are registered by name on the way, and the
 * animations are read last because they find their targets by those names. Afterwards the play,
 * stop and query methods work on the finished animation records alone.
 */
#include "document/VoLayerJson1x.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "document/JsonBuildScope.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoScrollLayer.h"
#include "platform/VoUtils.h"

namespace {

// The kinds whose option reader makes the node itself.
bool readerMakesNode(JsonNodeType kind) { return kind == JsonNodeTypeSkeleton || isJsonScrollKind(kind); }

const JsonItem* arrayMember(const JsonItem* object, const char* key) {
  const JsonItem* value = JsonLookup::member(object, key);
  return value && value->is_array() ? value : nullptr;
}

}  // namespace

VoLayerJson1x* VoLayerJson1x::create(const char* file) {
  return engine::createAutoreleasedWith<VoLayerJson1x>(
      [file](VoLayerJson1x* layer) { return layer->initFromJsonFile(file); });
}

VoLayerJson1x* VoLayerJson1x::create() { return engine::createAutoreleased<VoLayerJson1x>(); }

VoLayerJson1x::VoLayerJson1x() = default;

VoLayerJson1x::~VoLayerJson1x() = default;

engine::Node* VoLayerJson1x::createJsonNodeByType(const char* name, JsonNodeType type, const char* file1,
                                                  const char* file2, bool flag) {
  // This override is virtual, so the nodes that the scroll and skeleton readers make for
  // themselves pass through here too and get the same cascade.
  return cascadeColorAndOpacity(VoLayerJson::createJsonNodeByType(name, type, file1, file2, flag));
}

bool VoLayerJson1x::initFromJsonFile(const char* file) { return buildFromFile(file); }

bool VoLayerJson1x::initFromJson(const JsonItem* json, const char* file) {
  if (!VoLayer::init()) return false;
  VoLayerJson::initFromJson(json, file);
  // Both resets matter when a layer is built a second time: old records would still answer to
  // their names, and a sheet flag left on would make plain image paths be taken for sprite-frame
  // names.
  animations_.clear();
  forgetSpriteSheets();
  // Lives until the function returns, so it spans the sheets, the tree and the animations. The
  // node and level checks made during the recursion belong to this build.
  JsonBuildScope scope(file);
  if (!scope.admitted()) return false;
  // Must come before the tree: loadImage chooses between frame name and file by the flag set here,
  // and the frames have to be in the cache by then.
  loadSpriteSheets(json, VoUtils::getFilePath(file ? file : ""));
  // A document without a "widgetTree" is not a failure; the layer stays empty and the result is
  // still true.
  if (const JsonItem* root = JsonLookup::member(json, "widgetTree")) readJsonNode(root, this);
  readAllJsonAnimation(arrayMember(JsonLookup::member(json, "animation"), "actionlist"));
  return true;
}

JsonNodeType VoLayerJson1x::getJsonNodeType(const JsonItem* object) {
  static const struct {
    const char* word;
    JsonNodeType kind;
  } kKinds[] = {
      {"Panel", JsonNodeTypeLayer},         {"ImageView", JsonNodeTypeSprite},
      {"Button", JsonNodeTypeButton},       {"Label", JsonNodeTypeLabel},
      {"KuSpineView", JsonNodeTypeSkeleton}, {"LabelBMFont", JsonNodeTypeLabelBMFont},
      {"ScrollView", JsonNodeTypeScrollView}, {"ListView", JsonNodeTypeListView},
      {"PageView", JsonNodeTypePageView},
  };
  const char* word = JsonLookup::getString(object, "classname", nullptr);
  if (!word) return JsonNodeTypeNone;
  // The match is exact and case-sensitive: "Panel" gives the layer kind, while "panel" falls
  // through to JsonNodeTypeNone and the entry is skipped.
  for (const auto& entry : kKinds) {
    if (std::strcmp(word, entry.word) == 0) return entry.kind;
  }
  return JsonNodeTypeNone;
}

engine::Node* VoLayerJson1x::createAndReadJsonNode(const JsonItem* object, JsonNodeType* kind) {
  const JsonNodeType type = getJsonNodeType(object);
  if (kind) *kind = type;
  if (type == JsonNodeTypeNone) return nullptr;
  // Asked only for entries of a known kind. A refusal drops the entry together with its whole
  // subtree, while its siblings are still tried.
  if (!JsonBuildScope::takeNode()) return nullptr;
  const char* name = JsonLookup::getString(JsonLookup::member(object, "options"), "name", "");
  engine::Node* node = nullptr;
  // For scroll and skeleton kinds the node stays null here and is made in readJsonNodeOptions.
  // That method goes by the "classname" inside the options, so both words must agree: a
  // "ScrollView" object with "Panel" options hands null to the panel reader and is dropped.
  if (!readerMakesNode(type)) {
    node = createJsonNodeByType(name, type, nullptr, nullptr, false);
    if (!node) return nullptr;
  }
  return readJsonNode(object, node);
}

engine::Node* VoLayerJson1x::readJsonNode(const JsonItem* object, engine::Node* node) {
  const JsonItem* options = JsonLookup::member(object, "options");
  // The node that comes back may be a new one, so everything below must use it and not the
  // argument. On null the children are not read at all.
  node = readJsonNodeOptions(options, node);
  if (!node) return nullptr;
  const JsonItem* children = arrayMember(object, "children");
  if (children && !children->empty()) {
    JsonBuildScope::Level level;
    // If the level is refused, the node itself is kept, just without its children.
    if (level.entered()) {
      for (const JsonItem& childObject : *children) {
        JsonNodeType childKind = JsonNodeTypeNone;
        engine::Node* child = createAndReadJsonNode(&childObject, &childKind);
        if (!child) continue;
        // The child is already complete here, with its own subtree built and its z-order set from
        // its options.
        node->addChild(child, child->getLocalZOrder());
        // Positions in the document are relative to the parent's anchor point.
        const engine::Size size = node->getContentSize();
        // In a 200 by 100 parent with anchor (0.5, 0.5), a child with x 10 and y -20 lands at (100
        // + 10, 50 - 20) = (110, 30). This needs the parent's size and anchor, which
        // readJsonNodeOptions has set before the loop.
        const engine::Vec2 anchor = node->getAnchorPoint();
        child->setPosition(engine::Vec2(size.width * anchor.x, size.height * anchor.y) + child->getPosition());
        // The child's saveCurrentProperties ran before the offset was added, so its position has
        // to be saved again.
        if (VoBase* base = VoBase::convertToVoBase(child)) base->saveCurrentPosition();
        if (isJsonScrollKind(childKind)) {
          // Runs only now because the list's items were added during its own readJsonNode.
          if (auto* list = dynamic_cast<VoScrollLayer*>(child)) list->initWithSubNodes(list->isClipAreaEnabled());
        }
      }
    }
  }
  if (getJsonNodeType(object) == JsonNodeTypeListView) alignListViewToTop(node);
  // Called for children before their parent, and before any animation has been read.
  if (node != this) readJsonNodeCompleted(JsonLookup::getString(options, "name", ""), node);
  return node;
}

engine::Node* VoLayerJson1x::readJsonNodeOptions(const JsonItem* options, engine::Node* node) {
  const JsonNodeType type = getJsonNodeType(options);
  const bool isRoot = node == this;
  const char* name = JsonLookup::getString(options, "name", "");
  engine::Node* result = node;
  // The root describes the layer itself: a kind that makes a node of its own gives it no options.
  if (!(isRoot && readerMakesNode(type))) {
    switch (type) {
      case JsonNodeTypeSprite:
        result = readOptionsImage(options, node);
        break;
      case JsonNodeTypeButton:
        result = readOptionsButton(options, node);
        break;
      case JsonNodeTypeLayer:
        result = readOptionsPanel(options, node);
        break;
      case JsonNodeTypeScrollView:
      case JsonNodeTypeListView:
      case JsonNodeTypePageView:
        result = readOptionsScrollLayer(options, name, type);
        break;
      case JsonNodeTypeLabel:
        result = readOptionsLabel(options, node);
        break;
      case JsonNodeTypeSkeleton:
        result = readOptionsSpine(options, name);
        break;
      case JsonNodeTypeLabelBMFont:
        result = readOptionsBMFont(options, node);
        break;
      default:
        break;
    }
  }
  if (!result) return nullptr;
  if (isRoot) result = this;
  // Comes after the kind's reader because scroll and skeleton nodes do not exist until then.
  readOptionsGeneral(options, result);
  if (auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(result);
      skeleton && type == JsonNodeTypeSkeleton && !Json_getBool(options, "ignoreSize", true)) {
    skeleton->setTouchAbleSize(engine::Size(JsonLookup::getFloat(options, "width", 0.f),
                                            JsonLookup::getFloat(options, "height", 0.f)));
  }
  if (VoBase* base = VoBase::convertToVoBase(result)) base->saveCurrentProperties();
  if (result != this) {
    addSubNode(name, result);
    result->setName(name);
  }
  return result;
}

// ---------------------------------------------------------------- animations

void VoLayerJson1x::readAllJsonAnimation(const JsonItem* actionList) { animations_.readAll(actionList, *this); }

void VoLayerJson1x::readJsonAnimation(const JsonItem* animation) { animations_.read(animation, *this); }

engine::Action* VoLayerJson1x::readJsonNodeAnimation(engine::Node* node, const JsonItem* actionNode, bool loop,
                                                     float unit, float* max) {
  return VoLayerJson1xAnimation::readNodeAnimation(node, actionNode, loop, unit, max);
}

engine::FiniteTimeAction* VoLayerJson1x::readJsonNodeAnimationFrame(engine::Node* node, const JsonItem* frame,
                                                                    float duration) {
  return VoLayerJson1xAnimation::readNodeAnimationFrame(node, frame, duration);
}

const VoJsonAnimation* VoLayerJson1x::getJsonAnimation(const char* name) const { return animations_.find(name); }

VoActionTimeline* VoLayerJson1x::playAnimation(const char* name, bool stopOthers, bool, engine::Node*,
                                               const VoActionTimelineCallback&) {
  if (auto* animation = animations_.find(name)) animation->playAnimation(stopOthers);
  return nullptr;
}

VoActionTimeline* VoLayerJson1x::playAllAnimation(bool stopOthers, bool, engine::Node*,
                                                  const VoActionTimelineCallback&) {
  // Goes through the virtual playAnimation, so an override in a subclass sees each name;
  // stopAllAnimation talks to the records directly instead.
  for (const auto& entry : animations_.records()) {
    playAnimation(entry.first.c_str(), stopOthers, true, nullptr, nullptr);
  }
  return nullptr;
}

void VoLayerJson1x::stopAnimation(const char* name) {
  if (auto* animation = animations_.find(name)) animation->stopAnimation();
}

void VoLayerJson1x::stopAllAnimation() {
  for (const auto& entry : animations_.records()) entry.second->stopAnimation();
}

bool VoLayerJson1x::isAnimationLoop(const char* name) {
  const VoJsonAnimation* animation = animations_.find(name);
  return animation && animation->isLoop();
}

bool VoLayerJson1x::isAnimationPlaying(const char* name) {
  const VoJsonAnimation* animation = animations_.find(name);
  return animation && animation->isAnimationPlaying();
}

float VoLayerJson1x::getAnimationDuration(const char* name) {
  const VoJsonAnimation* animation = animations_.find(name);
  return animation ? animation->getDuration() : 0.f;
}
