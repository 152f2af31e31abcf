#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/JsonLookup.h"
#include "document/JsonNodeType.h"
#include "framework/VoLayer.h"

namespace engine {
class Label;
class ParticleSystemQuad;
class TMXTiledMap;
}  // namespace engine

class VoActionTimeline;
class VoButton;
class VoScrollLayer;
class VoSkeletonAnimation;
class VoSprite;
class VoSpriteImageView;

using VoActionTimelineCallback = std::function<void(VoActionTimeline*)>;

// A framework layer built from a layout document. It keeps the document's named nodes in a
// registry (document order, names not unique, first match wins) so that game code finds them by
// name, and plays the document's animations. Each document format is read by a subclass.
class VoLayerJson : public VoLayer {
 public:
  // Action tag of every document timeline and of every running clone of it.
  static constexpr int kActionTimelineTag = 32019;
  // Node tag of the background images and colour layers in a layer's protected node.
  static constexpr int kBackgroundTag = 32020;

  ~VoLayerJson() override;

  // The layer of a layout document, in the document's format: format 1 when the top-level object
  // has a "widgetTree" member, format 2 otherwise. Null (with a log line) when the file is missing,
  // empty or no valid JSON. The parsed document is freed before it returns.
  static VoLayerJson* create(const char* file);

  // The node factory: an autoreleased node of the given kind, or null for kind 0, an unknown
  // kind or a skeleton that cannot be loaded. The name is not used for construction.
  virtual engine::Node* createJsonNodeByType(const char* name, JsonNodeType type, const char* file1,
                                             const char* file2, bool flag);
  // Called for every node built from the document except the root, after its children were read.
  virtual void readJsonNodeCompleted(const char* name, engine::Node* node);
  // Plays every animation of the document; the started timeline or null.
  virtual VoActionTimeline* playAllAnimation(bool stopOthers, bool loop, engine::Node* target,
                                             const VoActionTimelineCallback& onStarted) = 0;
  // Plays the named animation; the started timeline or null.
  virtual VoActionTimeline* playAnimation(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                          const VoActionTimelineCallback& onStarted) = 0;
  // Plays a timeline reduced to the named range; null here.
  virtual VoActionTimeline* playAnimationOnly(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                              const VoActionTimelineCallback& onStarted);
  // Plays only the frames of the named range; null here.
  virtual VoActionTimeline* playAnimationFramesOnly(const char* name, bool stopOthers, bool loop,
                                                    engine::Node* target, const VoActionTimelineCallback& onStarted);
  // Plays the named range with positions moved by the target's position; null here.
  virtual VoActionTimeline* playAnimationRelative(engine::Node* target, const char* name, bool stop, bool loop,
                                                  const VoActionTimelineCallback& onStarted);
  // Stops every animation of the document.
  virtual void stopAllAnimation() = 0;
  // The named animation's duration in seconds.
  virtual float getAnimationDuration(const char* name) = 0;
  // The document's own timeline (not a clone); null here.
  virtual VoActionTimeline* getActionTimeline();
  // Remembers the file name and empties the layer's children and registry; true on success.
  virtual bool initFromJson(const JsonItem* json, const char* file);

  // The largest layout document file that is read.
  static constexpr int64_t kMaxDocumentBytes = 32LL * 1024 * 1024;

  // The file's bytes through the engine's file search; empty when missing or larger than
  // kMaxDocumentBytes (with a log line). Safe on any thread.
  static std::vector<uint8_t> readJsonFileData(const char* file);
  // The parsed document (free it with disposeJson), or null with a log line when the file is
  // missing, empty or no valid JSON. The out flag is cleared. Safe on any thread.
  static JsonItem* readJsonFromFile(const char* file, bool* flag);
  // Frees a parsed document; null is accepted and the flag is ignored.
  static void disposeJson(JsonItem* json, bool flag);
  // True when the document's top-level object has a member "widgetTree".
  static bool isJson1x(const JsonItem* json);
  // The index-th child counting from 0 (a negative index gives the first), or null past the end.
  static const JsonItem* Json_getItemAt(const JsonItem* item, int index);
  // The default when the key is missing; true only for the JSON literal true.
  static bool Json_getBool(const JsonItem* item, const char* key, bool def);

  // The number of registry entries.
  int getSubNodeCount() const { return static_cast<int>(subNodes_.size()); }
  // The index of the first entry with exactly that name, or -1 (also for a null name).
  int getSubNodeIndexByKey(const char* name) const;
  // The entry's node, or null for an index outside the registry.
  engine::Node* getSubNodeByIndex(int index) const;
  // The entry's name, or null for an index outside the registry.
  const char* getSubKeyByIndex(int index) const;
  // The name of the first entry holding the node (valid until the registry changes), or null.
  const char* getSubKeyByNode(const engine::Node* node) const;
  // The first node registered under the name, or null.
  engine::Node* getSubNode(const char* name) const;
  // The framework part of the first node registered under the name, or null.
  VoBase* getSubBase(const char* name) const;
  // Appends an entry; the node tree is not touched.
  void addSubNode(const char* name, engine::Node* node);
  // Points the first entry of the name at the node, or appends one; the tree is not touched.
  void setSubNode(const char* name, engine::Node* node);
  // Puts the node in the tree and the registry in place of the first node of the name; with copy
  // set it also takes the old node's position, scale, rotation, opacity and colour.
  void replaceSubNode(const char* name, engine::Node* node, bool copy);
  // Takes the first node of the name out of the tree and the registry.
  void removeSubNode(const char* name, bool cleanup);
  // Makes the named framework node click-able with that callback, effect mode (0 none, 1 the
  // default pressed look, else unchanged), priority and swallowing; its framework part or null.
  VoBase* setSubNodeOnClick(const char* name, const VoTouchCallback& onClick, int effect, int priority,
                            bool swallow);
  // The document file name as passed when the layer was made.
  const std::string& getJsonFileName() const { return jsonFileName_; }

  // Typed getters: the first node registered under the name when it is of that kind, else null.
  VoSprite* getSubSprite(const char* name) const;
  VoSpriteImageView* getSubImageView(const char* name) const;
  VoLayer* getSubLayer(const char* name) const;
  VoButton* getSubButton(const char* name) const;
  engine::Label* getSubLabel(const char* name) const;
  VoSkeletonAnimation* getSubSkeleton(const char* name) const;
  VoScrollLayer* getSubScrollLayer(const char* name) const;
  engine::ParticleSystemQuad* getSubParticle(const char* name) const;
  VoLayerJson* getSubLayerJson(const char* name) const;
  engine::TMXTiledMap* getSubTMXTiledMap(const char* name) const;

 protected:
  VoLayerJson() = default;
  // Switches cascading colour and opacity on, so that colour and opacity set on a parent reach its
  // children; the node (or null) is returned.
  static engine::Node* cascadeColorAndOpacity(engine::Node* node);
  // Parses the file and builds it with initFromJson; false when it cannot be parsed, and the layer
  // is then reset to empty (so a nested document whose file is missing stays an empty layer).
  bool buildFromFile(const char* file);
  // A vertical list view whose first item sticks out above its top moves every item down (and a
  // framework item saves its new position), so that the first one starts exactly at the top edge.
  static void alignListViewToTop(engine::Node* node);

 private:
  // The registered node cast to T, logging when it exists but is of another kind.
  template <typename T>
  T* getSubAs(const char* name, const char* kind) const;

  std::string jsonFileName_;
  std::vector<std::string> subNodeNames_;
  std::vector<engine::Node*> subNodes_;
};
