#pragma once

#include <cstdint>

// The node kinds of layout documents, shared by both document formats and the preload scans.
enum JsonNodeType : int32_t {
  JsonNodeTypeNone = 0,
  JsonNodeTypeLayer = 1,
  JsonNodeTypeSprite = 2,
  JsonNodeTypeButton = 3,
  JsonNodeTypeLabel = 4,
  JsonNodeTypeSkeleton = 5,
  JsonNodeTypeLabelBMFont = 6,
  JsonNodeTypeScrollView = 7,
  JsonNodeTypeListView = 8,
  JsonNodeTypePageView = 9,
  JsonNodeTypeImageView = 10,
  JsonNodeTypeParticle = 11,
  JsonNodeTypeProjectNode = 12,
  JsonNodeTypeTMXTiledMap = 13,
};

// The scroll, list and page views: paging lists that build their items from their children.
inline bool isJsonScrollKind(JsonNodeType kind) {
  return kind == JsonNodeTypeScrollView || kind == JsonNodeTypeListView || kind == JsonNodeTypePageView;
}
