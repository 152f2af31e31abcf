/*
 * Runs the tile-laying stage: it pairs the pieces of one randomly drawn board with the worn floor
 * tiles and turns drags into placements. initTile must come first, because showSideBoard works
 * from the board and the pairs it found. The touch handlers then look a piece up in pieces_ and
 * layings_, which share their keys and lose a piece together once it has landed. pieces_ also
 * serves as the progress count: when it runs empty, the scene is told to finish.
 */
#include "scenes/minigames/FloorTiles.h"

#include <map>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "scenes/minigames/P013.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;


}  // namespace

FloorTiles::FloorTiles(P013& scene) : scene_(scene) {}

void FloorTiles::initTile() {
  std::vector<VoLayer*> boards;
  // The search stops at the first number without a layer, so boards need numbers without gaps:
  // with 01, 02 and 04 in the document, 04 is not in the draw.
  for (int n = 1;; ++n) {
    VoLayer* board = scene_.sceneJson->getSubLayer(NumberedText::of("layer_sidebar%02d", n).c_str());
    if (!board) break;
    boards.push_back(board);
  }
  GameUtils::MakeRandomVector(boards);
  sideBoard_ = boards.empty() ? nullptr : boards.front();
  if (!sideBoard_) engine::log("P013: no side board \"layer_sidebar01\"; every tile is renewed at once");
  std::map<int, VoSprite*> byNumber;
  if (sideBoard_) {
    scene_.initBoardLayer(sideBoard_);
    for (Node* child : sideBoard_->getChildren()) {
      const std::string& name = child->getName();
      if (name.empty() || name.find("sidebar") != std::string::npos) continue;
      // The last character alone picks the tile: a name ending in "_03" goes to tile 3, while one
      // ending in "0" or "6" is passed over.
      const char last = name.back();
      if (last < '1' || last > '5') continue;
      auto* piece = dynamic_cast<VoSprite*>(child);
      if (!piece) continue;
      // Of two pieces for one tile, the later one is the piece; the earlier stays on the board.
      byNumber[last - '0'] = piece;
    }
  }
  for (int u = 1; u <= kTiles; ++u) {
    VoSprite* tile = scene_.findSprite(NumberedText::of("tile01_%02d", u).c_str());
    if (!tile) continue;
    tile->setVisible(true);
    const std::string renewed = NumberedText::of("game/p013_hygiene/tile/tile03_%02d.png", u);
    auto found = byNumber.find(u);
    // A tile renewed here stays out of pieces_, so the end of the game does not wait for it.
    if (found == byNumber.end()) {
      tile->loadSpriteTexture(renewed, false, true);
      continue;
    }
    VoSprite* piece = found->second;
    pieces_[piece] = {piece, tile};
    layings_[piece] = Laying{renewed, false};
    piece->noClickMoveEffect();
    TouchBinder::bind(piece, this, &FloorTiles::do_Tile_TouchaAble, &FloorTiles::do_Tile_WillMoveTo, &FloorTiles::do_Tile_TouchEnded);
    // The piece stays locked until the callback in showSideBoard opens it, so it cannot be taken
    // while its board is still moving.
    piece->setEnabled(false, true);
  }
}

void FloorTiles::showSideBoard() {
  if (pieces_.empty() || !sideBoard_) {
    // Nothing to lay: the stage is over as soon as it begins.
    scene_.pFinshGame();
    return;
  }
  // Tiles already renewed in initTile are not in the map and so stay in view.
  for (auto& entry : pieces_) entry.second.second->runActionFadeOut(0.5f, 0.f, false);
  scene_.moveBoardLayerIn(sideBoard_, 0.5f, 0.5f, engine::CallFunc::create([this] {
                     for (auto& entry : pieces_) entry.first->setEnabled(true, true);
                   }));
}

bool FloorTiles::do_Tile_TouchaAble(Node* node, VoTouchEvent*) {
  auto* piece = dynamic_cast<VoSprite*>(node);
  if (!piece || scene_.getStage() != P013::Stage::Tiles || !pieces_.count(piece)) return false;
  node->setLocalZOrder(ZOrder::FloorTiles::kHeldTile);
  // The lift starts from the saved scale, not the current one, so quick repeated touches do not
  // add up: a saved scale of 1 gives 1.1 each time.
  engine::Action* lift =
      engine::ScaleTo::create(0.1f, piece->getSavedScaleX() * 1.1f, piece->getSavedScaleY() * 1.1f);
  lift->setTag(P013::kGestureTag);
  node->runAction(lift);
  return true;
}

bool FloorTiles::do_Tile_WillMoveTo(Node* node, VoTouchEvent* event) {
  auto* piece = dynamic_cast<VoSprite*>(node);
  if (!piece || !event || !event->touch) return false;
  piece->setPositionWorld(event->touch->getLocation());
  auto laying = layings_.find(piece);
  if (laying != layings_.end() && !laying->second.moving) {
    Common::sound.play("Common:take");
    // A lift still running would work on the same scale as the shrink, so it is stopped by its tag
    // first.
    node->stopActionByTag(P013::kGestureTag);
    node->runAction(engine::ScaleTo::create(0.1f, 1.f));
    laying->second.moving = true;
  }
  return false;
}

void FloorTiles::do_Tile_TouchEnded(Node* node, VoTouchEvent*) {
  auto* piece = dynamic_cast<VoSprite*>(node);
  auto entry = piece ? pieces_.find(piece) : pieces_.end();
  if (entry == pieces_.end()) return;
  VoSprite* tile = entry->second.second;
  // A short touch can leave the lift or the shrink running; both must end before the way to the
  // tile or home begins.
  node->stopAllActions();
  Laying& laying = layings_[piece];
  laying.moving = false;
  // The piece's own position must lie inside the tile's rectangle; overlapping edges are not
  // enough.
  if (tile->getContentRectInWorld().containsPoint(piece->getPositionWorld())) {
    piece->setEnabled(false, true);
    Common::sound.play("P013:005");
    // The piece stays in pieces_ during its flight, so with the last two on their way at once the
    // game ends when the second has landed, not when it is dropped.
    node->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, piece->getPositionFromNode(tile)),
                                             engine::CallFunc::create([this, piece, tile, renewed = laying.renewedPicture] {
                                               piece->setVisible(false);
                                               // showSideBoard faded this tile out, so without full
                                               // opacity the new picture would stay unseen.
                                               tile->setOpacity(255);
                                               tile->loadSpriteTexture(renewed, false, true);
                                               pieces_.erase(piece);
                                               layings_.erase(piece);
                                               if (pieces_.empty()) scene_.pFinshGame();
                                             })));
    return;
  }
  // No touch until it is home: a piece caught in flight would start its next way home from there.
  piece->setEnabled(false, true);
  node->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(0.1f, piece->getSavedPosition()),
                            engine::ScaleTo::create(0.1f, piece->getSavedScaleX(), piece->getSavedScaleY())),
      engine::CallFunc::create([piece] {
        piece->restoreSavedZOrder();
        piece->setEnabled(true, true);
      })));
}
