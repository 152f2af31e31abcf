/*
 * Runs the board that slides in over the chefs' scene with either the wardrobe's or the tools'
 * list. boardType_ says which list is open, and the filling, list choice and scrolling all read
 * it, so pressMenu sets it before it fills the board. Filling starts newItemPosY afresh, and the
 * slide in uses those heights, first to place the list and then to glide it. Slides carry one
 * shared tag so that a new one replaces the one under way, and timed follow-ups go through the
 * scene's delayExecute.
 */
#include "scenes/records/StaffBoard.h"

#include <algorithm>

#include "document/SceneLookup.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/platform/Log.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "scenes/records/ExperienceBar.h"
#include "scenes/records/P031.h"
#include "scenes/records/StaffChefs.h"
#include "scenes/records/StaffMenu.h"
#include "scenes/records/StaffToolList.h"
#include "scenes/records/StaffToolPanel.h"
#include "scenes/records/StaffWardrobe.h"
#include "shell/Common.h"
#include "tables/LevelTemplate.h"

namespace {

constexpr float kDesignWidth = 1363.f;
constexpr float kDesignHeight = 768.f;
// The board stands right of the menu frame (128 wide) with room for the chef in front.
constexpr float kBoardLeft = 128.f + 240.f;
constexpr float kBoardY = 30.f;
constexpr float kSlideSeconds = 0.5f;
// Must not be shorter than kSlideSeconds: when pressMenu switches boards, the run-in begins after
// this time and stops a run-out that has not finished.
constexpr float kSwitchSeconds = 0.5f;
constexpr int kBoardSlideTag = 3105;
// Above this level the bar stands full.
constexpr int kTopLevel = 14;
// A new item is brought this far below the top of the list's window.
constexpr float kHalfWindow = 384.f;
constexpr float kNewItemMargin = 140.f;

}  // namespace

StaffBoard::StaffBoard(P031& scene) : scene_(scene) {}

// Must run before any slide, since both slides depend on the layer and the position saved here.
void StaffBoard::initBoardLayer() {
  const SceneLookup find("P031", scene_.sceneJson);
  boardType_ = BoardType::kNoBoard;
  boardLayer = find.layer("boardLayer");
  if (boardLayer) {
    // Keeps the board in place relative to the centre of the design width: at a visible width of
    // 1363 it stands at x 368, at 1163 it stands at 100 + 368 = 468.
    boardLayer->setPosition((kDesignWidth - scene_.visibleRect.size.width) * 0.5f + kBoardLeft, kBoardY);
    // The open position is saved before the board is lifted out of sight; boardLayerRunInAction
    // slides back to exactly this point.
    boardLayer->saveCurrentPosition();
    boardLayer->setPositionY(kDesignHeight);
  }
  boardCloseBtn = find.button("board_closeBtn");
  if (boardCloseBtn) {
    boardCloseBtn->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onBoardCloseBtnClicked(node, event); });
  }
  if (VoSprite* bar = find.sprite("bar"); bar && bar->getParent()) {
    expBar_ = ExperienceBar::replace(bar);
    if (!expBar_) engine::log("P031: the experience bar could not be made from \"bar\"; the board shows no bar");
  }
  scrollTouchArea_ = boardLayer ? find.child(boardLayer, "scrollTouchArea") : nullptr;
}

// ----- the menu's presses -----

void StaffBoard::pressMenu(BoardType type) {
  StaffMenu& menu = scene_.menu();
  if (boardType_ == BoardType::kNoBoard) {
    // The type comes first because updateBoardLayerData fills the list it names, and the filling
    // comes before the slide because the slide reads the heights of new items.
    boardType_ = type;
    updateBoardLayerData();
    menu.showBoard(type);
    boardLayerRunInAction();
    scene_.chefs().frontBackLayerRunRightAction();
    scene_.delayExecute(kSwitchSeconds, [&menu] { menu.setItemBtnEnabled(true); });
  } else if (boardType_ == type) {
    boardType_ = BoardType::kNoBoard;
    menu.showBoard(boardType_);
    boardLayerRunOutAction();
    scene_.chefs().frontBackLayerRunLeftAction();
    scene_.delayExecute(kSwitchSeconds, [&menu] { menu.setItemBtnEnabled(true); });
  } else {
    // From the other board: it goes out and comes back with this list; the chefs stay aside.
    boardType_ = type;
    menu.showBoard(type);
    boardLayerRunOutAction();
    // The refill waits until the old list has gone up with the board. The run-out's last step and
    // this call fall due at the same moment, and either order works: if the run-out ends first,
    // the refill shows the new list again; if this comes first, the run-in stops the run-out
    // before it can hide anything. The buttons come back after the second wait, 1 s after the
    // press.
    scene_.delayExecute(kSwitchSeconds, [this, &menu] {
      updateBoardLayerData();
      boardLayerRunInAction();
      scene_.delayExecute(kSwitchSeconds, [&menu] { menu.setItemBtnEnabled(true); });
    });
  }
}

void StaffBoard::onBoardCloseBtnClicked(engine::Node*, VoTouchEvent*) {
  // Disabled for the length of the slide, so a second press cannot send the board and the chefs
  // off again.
  if (boardCloseBtn) boardCloseBtn->setEnabled(false, true);
  scene_.menu().showBoard(BoardType::kNoBoard);
  boardType_ = BoardType::kNoBoard;
  boardLayerRunOutAction();
  scene_.chefs().frontBackLayerRunLeftAction();
  scene_.delayExecute(kSwitchSeconds, [this] {
    if (boardCloseBtn) boardCloseBtn->setEnabled(true, true);
  });
}

// Switches just the close button; the lists themselves are not touched.
void StaffBoard::setScrollLayerEnable(bool enabled) {
  if (boardCloseBtn) boardCloseBtn->setEnabled(enabled, true);
}

// ----- board movement -----

void StaffBoard::boardLayerRunInAction() {
  if (!boardLayer) return;
  Common::sound.play("P031:002");
  setScrollLayerStartY();
  // A run-out still under way would hide the lists when it ends.
  boardLayer->stopActionByTag(kBoardSlideTag);
  boardLayer
      ->runAction(engine::Sequence::create(
          engine::EaseSineOut::create(engine::MoveTo::create(kSlideSeconds, boardLayer->getSavedPosition())),
          engine::CallFunc::create([this] { autoMoveScrollLayer(); })))
      ->setTag(kBoardSlideTag);
}

void StaffBoard::boardLayerRunOutAction() {
  if (!boardLayer) return;
  Common::sound.play("P031:002");
  boardLayer->stopActionByTag(kBoardSlideTag);
  boardLayer
      ->runAction(engine::Sequence::create(
          engine::EaseSineOut::create(
              engine::MoveTo::create(kSlideSeconds, engine::Vec2(boardLayer->getPositionX(), kDesignHeight))),
          engine::CallFunc::create([this] {
            // The lists are hidden at the end of the slide and not at its start, so the board does
            // not go up empty.
            P031::setShown(scene_.wardrobe().list(), false);
            P031::setShown(scene_.toolList().list(), false);
            scene_.setUILayerEnable(true, true);
          })))
      ->setTag(kBoardSlideTag);
  // A tool's detail panel that is still open leaves along with the board.
  if (scene_.toolPanel().getDetailToolId() >= 1) scene_.toolPanel().detailLayerRunOutAction(true);
}

// ----- board contents -----

void StaffBoard::updateLevel() {
  const SceneLookup find("P031", scene_.sceneJson);
  const StaffChefs& chefs = scene_.chefs();
  if (VoSprite* name = find.sprite("board_name")) name->loadSpriteTexture(chefs.getNpcName(), false, true);
  const int level = chefs.getNpcLevel();
  if (engine::Label* label = find.label("board_level")) label->setString(P031::messageWith("p031:level_short", level));
  if (!expBar_) return;
  float percent = 100.f;
  if (level <= kTopLevel) {
    const LevelTemplate* row = ConfigDataTemplate<LevelTemplate>::Find(NumberedText::of("level%02d", level));
    if (row && row->exp > 0) {
      percent = static_cast<float>(chefs.getNpcExp()) * 100.f / static_cast<float>(row->exp);
    } else {
      engine::log("P031: no experience need for level %d; the bar stands empty", level);
      percent = 0.f;
    }
  }
  expBar_->setPercentage(std::clamp(percent, 0.f, 100.f));
}

void StaffBoard::updateBoardLayerData() {
  // noteNewItem only appends, so heights left from the last filling would send the list to items
  // that are no longer new or belong to the other list.
  newItemPosY.clear();
  updateLevel();
  // Without a board the name, level and bar are still refreshed, but there is no list to fill or
  // show.
  if (boardType_ == BoardType::kNoBoard) return;
  const bool clothes = boardType_ == BoardType::kClothBoard;
  if (clothes) {
    scene_.wardrobe().updateClothData();
  } else {
    scene_.toolList().updateCookToolData();
  }
  P031::setShown(scene_.wardrobe().list(), clothes);
  P031::setShown(scene_.toolList().list(), !clothes);
  if (boardLayer) {
    P031::setShown(boardLayer->getChildByName("cloth_frame01"), clothes);
    P031::setShown(boardLayer->getChildByName("cloth_frame02"), clothes);
  }
  scene_.wardrobe().showResetButton(clothes);
}

void StaffBoard::updateCircle() {
  if (boardType_ == BoardType::kNoBoard) return;
  // The marks are counted again from the items.
  newItemPosY.clear();
  if (boardType_ == BoardType::kClothBoard) {
    scene_.wardrobe().checkClothItems();
  } else {
    scene_.toolList().checkCookToolItems();
  }
}

VoScrollLayer* StaffBoard::openList() const {
  if (boardType_ == BoardType::kNoBoard) return nullptr;
  return boardType_ == BoardType::kClothBoard ? scene_.wardrobe().list() : scene_.toolList().list();
}

// Places the list at once, without a glide, as the starting point for autoMoveScrollLayer. With
// new items it aims at the last one noted, so the glide then passes back to the first. For first
// 0, last 600 and a last noted height of -100 the position is 0 + 384 + 100 = 484; with no new
// items it is 300. The result is kept between the two page positions.
void StaffBoard::setScrollLayerStartY() {
  VoScrollLayer* list = openList();
  if (!list) return;
  const float first = list->getFirstPagePosition().y;
  const float last = list->getLastPagePosition().y;
  const float d = newItemPosY.empty() ? (last - first) * 0.5f : first + kHalfWindow - newItemPosY.back();
  // A scroll still under way would carry the list off the position set next.
  list->stopActionByTag(VoScrollLayer::kScrollActionTag);
  list->setPositionY(d > last ? last : (d < first ? first : d));
}

// Glides to the first new item, or with none to the lower of the two page positions. A first noted
// height of -300 with first 0 gives 384 + 300 - 140 = 544, which leaves the item at 544 - 300 =
// 244, that is 140 below 384. Near the ends of the list the clamp wins and the item stands
// elsewhere in the window.
void StaffBoard::autoMoveScrollLayer() {
  VoScrollLayer* list = openList();
  if (!list) return;
  const float first = list->getFirstPagePosition().y;
  const float last = list->getLastPagePosition().y;
  float y;
  if (newItemPosY.empty()) {
    y = last < first ? last : first;
  } else {
    const float c = first + kHalfWindow - newItemPosY.front() - kNewItemMargin;
    y = c < first ? first : (last < c ? last : c);
  }
  list->runAction(engine::EaseSineInOut::create(
      engine::MoveTo::create(kSlideSeconds, engine::Vec2(list->getPositionX(), y))));
}
