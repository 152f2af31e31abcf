#pragma once

#include <map>
#include <string>
#include <utility>

class P013;
class VoLayer;
class VoSprite;
class VoTouchEvent;
namespace engine {
class Node;
}

// The cleaning's last stage: the five worn floor tiles are renewed by dragging new ones off a side
// board (one of the document's boards, drawn at random) onto their places; a tile without a piece
// on the board is renewed at once. The last one laid ends the game.
class FloorTiles {
 public:
  static constexpr int kTiles = 5;

  explicit FloorTiles(P013& scene);
  FloorTiles(const FloorTiles&) = delete;
  FloorTiles& operator=(const FloorTiles&) = delete;

  void initTile();
  // The worn tiles fade and the board slides in; with nothing to lay the game ends at once.
  void showSideBoard();

  // ----- what the scene and the tests read -----
  VoLayer* getSideBoard() const { return sideBoard_; }
  // The pieces still to be placed, each with its floor tile.
  const std::map<VoSprite*, std::pair<VoSprite*, VoSprite*>>& getPieceMap() const { return pieces_; }

 private:
  bool do_Tile_TouchaAble(engine::Node* node, VoTouchEvent* event);
  bool do_Tile_WillMoveTo(engine::Node* node, VoTouchEvent* event);
  void do_Tile_TouchEnded(engine::Node* node, VoTouchEvent* event);

  // What a piece still to be laid carries: the picture its tile shows once renewed, and whether
  // it has moved since it was taken (its take sound and shrink come at the first move only).
  struct Laying {
    std::string renewedPicture;
    bool moving = false;
  };

  P013& scene_;
  VoLayer* sideBoard_ = nullptr;
  std::map<VoSprite*, std::pair<VoSprite*, VoSprite*>> pieces_;
  // Keyed as pieces_ is, and left with it.
  std::map<const VoSprite*, Laying> layings_;
};
