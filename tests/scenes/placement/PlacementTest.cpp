// What the child must touch or see in each dish step and mini-game, on the pack's documents: the
// real scene entered through the switch, each named node read where it stands on screen, inside
// the playable area and not covered by an opaque node drawn above it. A node on a side board is
// read with its board slid in; the next button counts as shown, since every step brings it up
// over whatever board is in at the time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Graphics.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "document/VoLayerJson.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "shell/PBase.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;
using test_support::GameHarness;

namespace {

// Half the design size: every design point is two pixels across, which is fine enough to tell a
// covered picture from a shown one and keeps a row's many frames quick.
constexpr float kFrameScale = 0.5f;
constexpr float kDesignWidth = 1363.f;
constexpr float kDesignHeight = 768.f;
// A shown node may lose a thin edge (rounding at its border, a shadow over its foot).
constexpr float kMostCovered = 0.1f;
// The pop-ins, the boards' first slides and the first finger hints are over by then.
constexpr float kSettleSeconds = 5.f;

struct Row {
  GameNumber number;
  const char* scene;
  // A name, "parent/name" for one among several of that name, or "board/top" for the topmost
  // picture a side board (or a list on it) offers: the first the child sees under the next button.
  std::vector<const char*> names;
};

std::ostream& operator<<(std::ostream& os, const Row& row) { return os << row.scene; }

const Row kRows[] = {
    {GAME_P001, "P001", {"bolw_salad"}},
    {GAME_P002_01, "P002_01", {"layer_sidebar01/top", "layer_sidebar02/top", "hammer"}},
    {GAME_P002_02, "P002_02", {"furnace"}},
    {GAME_P002_03, "P002_03", {"layer_sidebar01/top", "layer_sidebar02/dishes02"}},
    {GAME_P003_01, "P003_01", {"layer_sidebar/top", "knife"}},
    {GAME_P003_02, "P003_02", {"sidebar", "ginger"}},
    {GAME_P003_03, "P003_03", {"layer_sidebar01/top", "layer_sidebar02/top", "layer_sidebar03/top"}},
    {GAME_P004_01, "P004_01", {"wok", "furnace"}},
    {GAME_P004_02, "P004_02",
     {"layer_sidebar01/top", "layer_sidebar02/top", "layer_sidebar03/top", "layer_sidebar04/top"}},
    {GAME_P005_01, "P005_01", {"ani_box", "ani_waterbox"}},
    {GAME_P005_02, "P005_02", {"icebox", "aniFreezer"}},
    {GAME_P005_03, "P005_03", {"layer_sidebar/garnish01", "Button"}},
    {GAME_P006_01, "P006_01", {"layer_sidebar/top"}},
    {GAME_P006_02, "P006_02", {"ovenknob", "switch_off"}},
    {GAME_P006_03, "P006_03", {"layer_sidebar01/top", "layer_sidebar02/top", "layer_sidebar03/top"}},
    {GAME_P007_01, "P007_01", {"knife"}},
    {GAME_P007_02, "P007_02", {"sidebar02/top"}},
    {GAME_P007_03, "P007_03", {"wok", "switch"}},
    {GAME_P007_04, "P007_04", {"layer_sidebar01/top", "layer_sidebar02/top", "layer_sidebar03/top"}},
    {GAME_P008_01, "P008_01", {"layer_sidebar01/top", "layer_sidebar02/top", "wok"}},
    {GAME_P008_02, "P008_02", {"bowl_side_back"}},
    {GAME_P008_03, "P008_03", {"layer_sidebar/top"}},
    {GAME_P008_04, "P008_04", {"ovenknob", "switch_off"}},
    {GAME_P009_01, "P009_01", {"knife"}},
    {GAME_P009_02, "P009_02", {"layer_sidebar01/top", "layer_sidebar02/top"}},
    {GAME_P009_03, "P009_03", {"layer_bread"}},
    {GAME_P010_01, "P010_01", {"flour_sack", "sugar_sack"}},
    {GAME_P010_02, "P010_02", {"souceLayer/top", "foodLayer/top"}},
    {GAME_P012, "P012", {"layer_sidebar01/top", "layer_sidebar02/top"}},
    {GAME_P013, "P013", {"layer_sidebar01/top", "layer_sidebar02/top", "layer_sidebar03/top"}},
};

// The drawn frame, rows from the top.
struct Frame {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool differs(const uint8_t* a, const uint8_t* b) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(int(a[i]) - int(b[i])) > 8) return true;
  }
  return false;
}

// The node's box on screen: its bounding box in its parent, taken to the world.
Rect worldBox(Node* node) {
  const Rect local = node->getBoundingBox();
  const engine::AffineTransform toWorld =
      node->getParent() ? node->getParent()->getNodeToWorldAffineTransform() : engine::AffineTransform::IDENTITY;
  const Vec2 corners[] = {toWorld.apply(Vec2(local.getMinX(), local.getMinY())),
                          toWorld.apply(Vec2(local.getMaxX(), local.getMinY())),
                          toWorld.apply(Vec2(local.getMinX(), local.getMaxY())),
                          toWorld.apply(Vec2(local.getMaxX(), local.getMaxY()))};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Whether the node draws something of its own: a picture, a skeleton or a colour.
bool hasPicture(Node* node) {
  return dynamic_cast<engine::Sprite*>(node) || dynamic_cast<engine::SkeletonAnimation*>(node) ||
         dynamic_cast<engine::LayerColor*>(node);
}

// The topmost picture a board offers besides its own background: the deepest list items included.
Node* topPicture(Node* board) {
  Node* best = nullptr;
  float bestTop = -1e9f;
  std::vector<Node*> open{board};
  while (!open.empty()) {
    Node* node = open.back();
    open.pop_back();
    for (Node* child : node->getChildren()) {
      if (child->getName() == "sidebar" || child->getName().rfind("sidebar_", 0) == 0) continue;
      if (hasPicture(child) && worldBox(child).size.width > 0.f) {
        const float top = worldBox(child).getMaxY();
        if (top > bestTop) {
          bestTop = top;
          best = child;
        }
        continue;
      }
      open.push_back(child);
    }
  }
  return best;
}

// A side board: a node with a child "sidebar" whose width places it at the playable right edge,
// or a board that is itself the picture "sidebar". Null when the node stands on none.
Node* boardOf(Node* node, Node* document) {
  for (Node* n = node; n && n != document; n = n->getParent()) {
    if (n->getName() == "sidebar" && n->getParent() == document) return n;
    if (Node* sidebar = n->getChildByName("sidebar"); sidebar && sidebar != node) return n;
  }
  return nullptr;
}

float boardWidth(Node* board) {
  Node* sidebar = board->getName() == "sidebar" ? board : board->getChildByName("sidebar");
  return sidebar->getContentSize().width * sidebar->getScaleX();
}

void moveBoardTo(Node* board, float worldX) {
  const Vec2 at(worldX, board->getParent()->convertToWorldSpace(board->getPosition()).y);
  board->stopAllActions();
  board->setPosition(board->getParent()->convertToNodeSpace(at));
}

// A board's lists as the slide-in leaves them: scrolled through their range to the start, the
// first items in view.
void listsAtTheirStart(Node* board) {
  std::vector<Node*> open{board};
  while (!open.empty()) {
    Node* node = open.back();
    open.pop_back();
    for (Node* child : node->getChildren()) open.push_back(child);
    if (auto* list = dynamic_cast<VoScrollLayer*>(node)) {
      list->stopAllActions();
      if (list->isHScrollbox()) {
        list->setPositionX(list->getMaxPosition());
      } else {
        list->setPositionY(list->getMinPosition());
      }
    }
  }
}

// Slides every board of the document out beyond the right edge.
void parkBoards(Node* document, const Rect& playable) {
  std::vector<Node*> open{document};
  while (!open.empty()) {
    Node* node = open.back();
    open.pop_back();
    for (Node* child : node->getChildren()) {
      if (child->getChildByName("sidebar") || (child->getName() == "sidebar" && node == document)) {
        moveBoardTo(child, playable.getMaxX() + boardWidth(child));
      } else {
        open.push_back(child);
      }
    }
  }
}

class PlacementCheck : public ::testing::TestWithParam<Row> {
 public:
  static GameHarness::Options drawing() {
    GameHarness::Options options;
    options.graphics = true;
    options.frameSize = engine::Size(kDesignWidth * kFrameScale, kDesignHeight * kFrameScale);
    return options;
  }
  PlacementCheck() : game(drawing()) {}

  Frame draw() {
    Frame frame;
    engine::Graphics::drawScene(game.runningScene());
    engine::Graphics::readLastFrame(frame.pixels, frame.width, frame.height);
    return frame;
  }

  Node* named(const std::string& name) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos) return game.findNode(name);
    Node* parent = game.findNode(name.substr(0, slash));
    if (!parent) return nullptr;
    const std::string child = name.substr(slash + 1);
    return child == "top" ? topPicture(parent) : game.findNode(child, parent);
  }

  // Hides every node that is neither the node's ancestor nor inside it; the hidden ones, to show
  // again.
  std::vector<Node*> isolate(Node* node) {
    std::vector<Node*> hidden;
    for (Node* n = node; n->getParent(); n = n->getParent()) {
      for (Node* sibling : n->getParent()->getChildren()) {
        if (sibling != n && sibling->isVisible()) {
          sibling->setVisible(false);
          hidden.push_back(sibling);
        }
      }
    }
    return hidden;
  }

  // The share of the node's own pixels that the nodes drawn above it cover.
  float coveredShare(Node* node, const Frame& all) {
    node->setVisible(false);
    const Frame without = draw();
    const std::vector<Node*> others = isolate(node);
    const Frame bare = draw();
    node->setVisible(true);
    const Frame alone = draw();
    for (Node* n : others) n->setVisible(true);
    int own = 0;
    int shown = 0;
    for (int y = 0; y < all.height; ++y) {
      for (int x = 0; x < all.width; ++x) {
        if (!differs(alone.at(x, y), bare.at(x, y))) continue;
        ++own;
        shown += differs(all.at(x, y), without.at(x, y));
      }
    }
    return own == 0 ? 0.f : 1.f - static_cast<float>(shown) / static_cast<float>(own);
  }

  GameHarness game;
};

TEST_P(PlacementCheck, WhatTheChildMustTouchOrSeeStandsInThePlayableAreaUncovered) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  const Row& row = GetParam();
  auto* scene = dynamic_cast<PBase*>(game.enterScene(row.number));
  ASSERT_NE(scene, nullptr) << row.scene;
  const Rect playable(0.f, 0.f, kDesignWidth, kDesignHeight);

  // The hint finger points only at places inside the playable area.
  std::vector<Vec2> fingerOutside;
  for (int frame = 0; frame < static_cast<int>(kSettleSeconds * 60.f); ++frame) {
    game.step();
    Node* finger = scene->fingerTip;
    if (finger && finger->isVisible() && finger->getDisplayedOpacity() > 0 && finger->getParent()) {
      const Vec2 tip = finger->getParent()->convertToWorldSpace(finger->getPosition());
      if (!playable.containsPoint(tip)) fingerOutside.push_back(tip);
    }
  }
  EXPECT_TRUE(fingerOutside.empty()) << row.scene << ": the hint finger points outside the playable area at ("
                                     << fingerOutside.front().x << ", " << fingerOutside.front().y << ")";

  Node* document = scene->sceneJson;
  ASSERT_NE(document, nullptr);
  if (scene->nextButton) {
    scene->nextButton->setVisible(true);
    scene->nextButton->setScale(scene->nextButton->getSavedScaleX());
  }
  parkBoards(document, playable);
  for (const char* name : row.names) {
    Node* node = named(name);
    ASSERT_NE(node, nullptr) << row.scene << " has no node " << name;
    // Only the node's own board in, as it is when its stage comes.
    Node* board = boardOf(node, document);
    if (board) {
      moveBoardTo(board, playable.getMaxX() - boardWidth(board) / 2.f);
      listsAtTheirStart(board);
    }
    // Shown with everything that holds it.
    for (Node* n = node; n; n = n->getParent()) n->setVisible(true);
    const Rect box = worldBox(node);
    EXPECT_TRUE(box.getMinX() >= -1.f && box.getMinY() >= -1.f && box.getMaxX() <= kDesignWidth + 1.f &&
                box.getMaxY() <= kDesignHeight + 1.f)
        << row.scene << ": " << name << " stands at (" << box.getMinX() << ", " << box.getMinY() << ") to ("
        << box.getMaxX() << ", " << box.getMaxY() << "), outside the playable area";
    const Frame all = draw();
    // With POMEL_PLACEMENT_FRAMES naming a folder, the frame each node was judged on is kept there.
    if (const char* folder = std::getenv("POMEL_PLACEMENT_FRAMES")) {
      std::string file = std::string(folder) + "/" + row.scene + "_" + name + ".png";
      std::replace(file.begin() + static_cast<std::ptrdiff_t>(std::string(folder).size()) + 1, file.end(), '/', '_');
      engine::Graphics::saveLastFrame(file);
    }
    if (hasPicture(node) || !node->getChildren().empty()) {
      const float covered = coveredShare(node, all);
      EXPECT_LE(covered, kMostCovered) << row.scene << ": " << name << " is " << std::lround(covered * 100.f)
                                       << "% covered by what is drawn above it";
    }
    if (board) moveBoardTo(board, playable.getMaxX() + boardWidth(board));
  }
}

INSTANTIATE_TEST_SUITE_P(DishStepsAndMiniGames, PlacementCheck, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.scene); });

}  // namespace
