// The staff scene's menu, the board with the chef's level and experience, the placement of the
// open list, the badges and the camera.
#include <algorithm>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/records/P031.h"
#include "scenes/restaurant/Chef.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/SettingsKeys.h"
#include "tables/LevelTemplate.h"

namespace {

constexpr float kDesignWidth = 1363.f;
constexpr float kDesignHeight = 768.f;
constexpr float kCameraMargin = 20.f;
// The board stands right of the menu frame (128 wide) with room for the chef in front.
constexpr float kBoardLeft = 128.f + 240.f;
// Height of the board when it is in view; out of view it is parked at kDesignHeight.
constexpr float kBoardY = 30.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kSwitchSeconds = 0.5f;
// The slide in and the slide out share this tag, so starting one can stop the other.
constexpr int kBoardSlideTag = 3105;
constexpr float kFrontAsideX = 304.5f;
constexpr float kBackAsideX = 152.25f;
// Measured from the visible left edge, not from the design's left edge.
constexpr float kBackAsideFromEdge = 173.f;
constexpr int kFadeDepth = 3;
// Above this level the bar stands full.
constexpr int kTopLevel = 14;
// A new item is brought this far below the top of the list's window.
constexpr float kHalfWindow = 384.f;
constexpr float kNewItemMargin = 140.f;
constexpr float kBadgeSwell = 1.1f;
constexpr float kBadgeSeconds = 0.15f;
constexpr int64_t kCameraThrottleMs = 1000;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The badge pulses for as long as it is shown.
void showBadge(engine::Node* badge, bool shown) {
  if (!badge) return;
  // Stopping first keeps repeated calls from stacking pulses on one badge, and it also ends the
  // pulse of a badge that is being hidden.
  badge->stopAllActions();
  badge->setVisible(shown);
  if (!shown) return;
  badge->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(kBadgeSeconds, kBadgeSwell), engine::ScaleTo::create(kBadgeSeconds, 1.f))));
}

}  // namespace

// ----- set-up -----

void P031::initUILayer() {
  const SceneLookup find("P031", sceneJson);
  const float width = visibleRect.size.width;
  uiLayer = find.layer("uiLayer");
  cameraBtn = find.sprite("camera");
  if (cameraBtn) {
    const engine::Size size = cameraBtn->getContentSize();
    cameraBtn->setPosition((width + kDesignWidth) / 2.f - size.width / 2.f - kCameraMargin,
                           kDesignHeight - size.height / 2.f - kCameraMargin);
    cameraBtn->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onCameraBtnClicked(node, event); });
    cameraBtn->saveCurrentPosition();
  }
  // A missing setting gives 1 and a stored value other than 1 counts as 2, so npcSelected is 1 or
  // 2 from here on.
  npcSelected = settings()->getIntegerForKey(SettingsKeys::kNpcSelected, 1) == 1 ? 1 : 2;
  initFrame();
}

void P031::initFrame() {
  const SceneLookup find("P031", sceneJson);
  // Puts the frame at the visible left edge: a visible width of 1663 gives (1363 - 1663) / 2 =
  // -150.
  if (VoSprite* frame = find.sprite("frame")) frame->setPositionX((kDesignWidth - visibleRect.size.width) / 2.f);
  clothBtn = find.button("cloth_btn");
  clothHighlightBtn = find.button("cloth_highlight_btn");
  itemBtn = find.button("item_btn");
  // The button's own name, spelled as the layout spells it.
  itemHighlightBtn = find.button("item_highlitht_btn");
  checkGotNewNode();
  isItemBtnEnabled = true;
  // The plain and the highlighted button share one handler, so a tap on the highlighted one
  // reaches pressMenu with the type already open and closes the board.
  for (VoButton* button : {clothBtn, clothHighlightBtn}) {
    if (button) button->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onClothBtnClicked(node, event); });
  }
  for (VoButton* button : {itemBtn, itemHighlightBtn}) {
    if (button) {
      button->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onCookToolBtnClicked(node, event); });
    }
  }
  setShown(clothBtn, true);
  setShown(itemBtn, true);
  setShown(clothHighlightBtn, false);
  setShown(itemHighlightBtn, false);
}

void P031::initBoardLayer() {
  const SceneLookup find("P031", sceneJson);
  boardType = kNoBoard;
  boardLayer = find.layer("boardLayer");
  if (boardLayer) {
    // The place in view is saved before the board is lifted to its parking height, because the
    // slide in heads for the saved position. With a visible width of 1363 the saved place is (368,
    // 30); with 1663 it is (218, 30).
    boardLayer->setPosition((kDesignWidth - visibleRect.size.width) * 0.5f + kBoardLeft, kBoardY);
    boardLayer->saveCurrentPosition();
    boardLayer->setPositionY(kDesignHeight);
  }
  boardCloseBtn = find.button("board_closeBtn");
  if (boardCloseBtn) {
    boardCloseBtn->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onBoardCloseBtnClicked(node, event); });
  }
  resetBtn = find.button("board_resetBtn");
  if (resetBtn) {
    // Stays hidden and disabled until updateBoardLayerData shows it for the clothes.
    resetBtn->setVisible(false);
    resetBtn->setEnabled(false, true);
    resetBtn->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onResetButtonClicked(node, event); });
  }
  // The layout's bar sprite is swapped for a progress timer that takes over its texture, anchor,
  // position and drawing order. If the timer can't be made, expBar stays null and
  // updateBoardLayerData skips the experience figure.
  if (VoSprite* bar = find.sprite("bar"); bar && bar->getParent()) {
    engine::Sprite* image = engine::Sprite::createWithTexture(bar->getTexture());
    expBar = image ? engine::ProgressTimer::create(image) : nullptr;
    if (expBar) {
      expBar->setType(engine::ProgressTimer::Type::BAR);
      // A midpoint at x 0 with a change rate of (1, 0) makes the bar grow from left to right at
      // full height.
      expBar->setMidpoint(engine::Vec2(0.f, 0.f));
      expBar->setBarChangeRate(engine::Vec2(1.f, 0.f));
      expBar->setAnchorPoint(bar->getAnchorPoint());
      expBar->setPosition(bar->getPosition());
      expBar->setPercentage(0.f);
      // The timer is added before the sprite is removed, since the parent is reached through the
      // sprite and would be lost with it.
      bar->getParent()->addChild(expBar, bar->getLocalZOrder());
      bar->removeFromParent();
    } else {
      engine::log("P031: the experience bar could not be made from \"bar\"; the board shows no bar");
    }
  }
  scrollTouchArea = boardLayer ? find.child(boardLayer, "scrollTouchArea") : nullptr;
  clothScroll = find.scrollLayer("clothScroll");
  itemScroll = find.scrollLayer("itemScroll");
  for (VoScrollLayer* list : {clothScroll, itemScroll}) {
    if (!list) continue;
    list->setRelativeMove(true);
    list->saveCurrentPosition();
  }
}

// ----- menu -----

void P031::setItemBtnEnabled(bool enabled) {
  // The flag is kept beside the buttons' own state because pressMenu tests it before doing
  // anything.
  isItemBtnEnabled = enabled;
  for (VoButton* button : {clothBtn, itemBtn, clothHighlightBtn, itemHighlightBtn}) {
    if (button) button->setEnabled(enabled, true);
  }
}

void P031::onClothBtnClicked(engine::Node*, VoTouchEvent*) { pressMenu(kClothBoard); }

void P031::onCookToolBtnClicked(engine::Node*, VoTouchEvent*) { pressMenu(kToolBoard); }

// Handles three cases: no board open, this board open, or the other board open. The menu is locked
// at the start and released when the slides are due to end, after 0.5 seconds for the first two
// cases and after 1 second for a change of board.
void P031::pressMenu(BoardType type) {
  if (!isItemBtnEnabled) return;
  const SceneLookup find("P031", sceneJson);
  const bool clothes = type == kClothBoard;
  VoButton* plain = clothes ? clothBtn : itemBtn;
  VoButton* highlight = clothes ? clothHighlightBtn : itemHighlightBtn;
  setItemBtnEnabled(false);
  GameSaveData* save = GameSaveData::getInstance();
  // Opening or closing through the menu counts as having seen the news, so the saved flag for this
  // kind is cleared along with its badge. The marks on the single items are kept separately.
  if (clothes) {
    save->setIsGotNewCloth(isBoy(), false);
  } else {
    save->setIsGotNewCookTool(isBoy(), false);
  }
  showBadge(find.node(clothes ? "cloth_new" : "item_new"), false);
  if (boardType == kNoBoard) {
    boardType = type;
    // The contents are filled before the slide, because the slide in places the list by the
    // new-item positions gathered here.
    updateBoardLayerData();
    setShown(plain, false);
    setShown(highlight, true);
    boardLayerRunInAction();
    frontBackLayerRunRightAction();
    delayExecute(kSwitchSeconds, [this] { setItemBtnEnabled(true); });
  } else if (boardType == type) {
    // Cleared before the run-out, which may also close the tool panel; the recount that this
    // triggers then returns at once.
    boardType = kNoBoard;
    setShown(plain, true);
    setShown(highlight, false);
    boardLayerRunOutAction();
    frontBackLayerRunLeftAction();
    delayExecute(kSwitchSeconds, [this] { setItemBtnEnabled(true); });
  } else {
    // From the other board: it goes out and comes back with this list; the chefs stay aside.
    boardType = type;
    setShown(highlight, true);
    setShown(plain, false);
    setShown(clothes ? itemBtn : clothBtn, true);
    setShown(clothes ? itemHighlightBtn : clothHighlightBtn, false);
    boardLayerRunOutAction();
    // The contents are replaced after the first slide has had its time, so the old list stays in
    // view while the board leaves.
    delayExecute(kSwitchSeconds, [this] {
      updateBoardLayerData();
      boardLayerRunInAction();
      delayExecute(kSwitchSeconds, [this] { setItemBtnEnabled(true); });
    });
  }
}

void P031::onBoardCloseBtnClicked(engine::Node*, VoTouchEvent*) {
  // Held off for the length of the slide so that a second tap does not start the run-out again.
  if (boardCloseBtn) boardCloseBtn->setEnabled(false, true);
  setShown(clothBtn, true);
  setShown(itemBtn, true);
  setShown(clothHighlightBtn, false);
  setShown(itemHighlightBtn, false);
  boardType = kNoBoard;
  boardLayerRunOutAction();
  frontBackLayerRunLeftAction();
  delayExecute(kSwitchSeconds, [this] {
    if (boardCloseBtn) boardCloseBtn->setEnabled(true, true);
  });
}

// ----- board movement -----

void P031::boardLayerRunInAction() {
  if (!boardLayer) return;
  Common::sound.play("P031:002");
  // The list is set to its starting place before the board comes into view; autoMoveScrollLayer
  // glides it on once the board has arrived.
  setScrollLayerStartY();
  // A run-out still under way would hide the lists when it ends.
  boardLayer->stopActionByTag(kBoardSlideTag);
  boardLayer
      ->runAction(engine::Sequence::create(
          engine::EaseSineOut::create(engine::MoveTo::create(kSlideSeconds, boardLayer->getSavedPosition())),
          engine::CallFunc::create([this] { autoMoveScrollLayer(); })))
      ->setTag(kBoardSlideTag);
}

void P031::boardLayerRunOutAction() {
  if (!boardLayer) return;
  Common::sound.play("P031:002");
  boardLayer->stopActionByTag(kBoardSlideTag);
  boardLayer
      ->runAction(engine::Sequence::create(
          engine::EaseSineOut::create(
              engine::MoveTo::create(kSlideSeconds, engine::Vec2(boardLayer->getPositionX(), kDesignHeight))),
          engine::CallFunc::create([this] {
            // The lists are hidden when the slide has ended, so the board does not empty while it
            // is still in view.
            setShown(clothScroll, false);
            setShown(itemScroll, false);
            setUILayerEnable(true, true);
          })))
      ->setTag(kBoardSlideTag);
  // A tool panel that is still open leaves together with the board, and true gives it the same
  // easing curve.
  if (detailToolId >= 1) detailLayerRunOutAction(true);
}

void P031::frontBackLayerRunRightAction() {
  // On wide views the chef behind follows the visible left edge. A width of 1363 gives min(152.25,
  // 173) = 152.25, while 1663 gives min(152.25, -150 + 173) = 23.
  const float backX = std::min(kBackAsideX, (kDesignWidth - visibleRect.size.width) / 2.f + kBackAsideFromEdge);
  // The height comes from the saved position rather than the current one, so a move started during
  // another still ends on the chef's own line.
  if (frontLayer) {
    frontLayer->runAction(engine::EaseSineOut::create(
        engine::MoveTo::create(kSlideSeconds, engine::Vec2(kFrontAsideX, frontLayer->getSavedPosition().y))));
  }
  if (backLayer) {
    backLayer->runAction(engine::EaseSineOut::create(
        engine::MoveTo::create(kSlideSeconds, engine::Vec2(backX, backLayer->getSavedPosition().y))));
  }
  if (backNpc) backNpc->runActionFadeTo(kSlideSeconds, 0, 0.f, true, kFadeDepth, true);
  if (backShadow) backShadow->runActionFadeTo(kSlideSeconds, 0, 0.f, true, kFadeDepth, true);
}

void P031::frontBackLayerRunLeftAction() {
  // The saved positions are the chefs' home places; stepping aside does not overwrite them, so
  // they serve for the way back.
  for (VoLayer* layer : {frontLayer, backLayer}) {
    if (layer) layer->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kSlideSeconds, layer->getSavedPosition())));
  }
  if (backNpc) backNpc->runActionFadeTo(kSlideSeconds, 255, 0.f, true, kFadeDepth, true);
  if (backShadow) backShadow->runActionFadeTo(kSlideSeconds, 255, 0.f, true, kFadeDepth, true);
}

// ----- board contents -----

// Read through the save data, which refuses a stored figure outside what play can reach.
int P031::getNpcExp() const { return GameSaveData::getInstance()->getChefExp(isBoy()); }

const char* P031::getNpcName() const {
  return isBoy() ? "game/p031_information/boy.png" : "game/p031_information/girl.png";
}

void P031::updateBoardLayerData() {
  const SceneLookup find("P031", sceneJson);
  // The item checks below append to this list, so positions from the last filling have to go
  // first.
  newItemPosY.clear();
  if (VoSprite* name = find.sprite("board_name")) name->loadSpriteTexture(getNpcName(), false, true);
  const int level = getNpcLevel();
  if (engine::Label* label = find.label("board_level")) label->setString(messageWith("p031:level_short", level));
  if (expBar) {
    float percent = 100.f;
    // The table is asked up to level 14. With a need of 200 and 50 points earned the bar stands at
    // 25 percent; from level 15 on it keeps the starting value of 100.
    if (level <= kTopLevel) {
      const LevelTemplate* row = ConfigDataTemplate<LevelTemplate>::Find(NumberedText::of("level%02d", level));
      if (row && row->exp > 0) {
        percent = static_cast<float>(getNpcExp()) * 100.f / static_cast<float>(row->exp);
      } else {
        engine::log("P031: no experience need for level %d; the bar stands empty", level);
        percent = 0.f;
      }
    }
    // Experience beyond the need, such as 250 of 200, would give 125 percent and is cut to 100.
    expBar->setPercentage(std::clamp(percent, 0.f, 100.f));
  }
  // The two cloth frames and the reset button belong to the clothes, so they are switched together
  // with the list.
  if (boardType == kClothBoard) {
    updateClothData();
    setShown(clothScroll, true);
    setShown(itemScroll, false);
    if (boardLayer) {
      setShown(boardLayer->getChildByName("cloth_frame01"), true);
      setShown(boardLayer->getChildByName("cloth_frame02"), true);
    }
    setShown(resetBtn, true);
    checkRestButtonEnable();
  } else if (boardType == kToolBoard) {
    updateCookToolData();
    setShown(clothScroll, false);
    setShown(itemScroll, true);
    if (boardLayer) {
      setShown(boardLayer->getChildByName("cloth_frame01"), false);
      setShown(boardLayer->getChildByName("cloth_frame02"), false);
    }
    setShown(resetBtn, false);
  }
}

// Runs the item checks again after the saved state has changed, so that marks, locks and the
// equipped circle match it. Without an open board there is nothing to refresh.
void P031::updateCircle() {
  if (boardType == kNoBoard) return;
  // The marks are counted again from the items.
  newItemPosY.clear();
  if (boardType == kClothBoard) {
    for (const auto& [index, item] : clothItems()) checkClothItem(item);
  } else {
    for (const auto& [index, item] : toolItems()) checkCookToolItem(item);
  }
}

VoScrollLayer* P031::openList() const {
  if (boardType == kNoBoard) return nullptr;
  return boardType == kClothBoard ? clothScroll : itemScroll;
}

// Places the list at once, without a glide, as the starting point for autoMoveScrollLayer. The
// target is computed from the last new position gathered and kept between the two page ends. With
// ends at 100 and 900 and a new item at -200, it is 100 + 384 + 200 = 684.
void P031::setScrollLayerStartY() {
  VoScrollLayer* list = openList();
  if (!list) return;
  const float first = list->getFirstPagePosition().y;
  const float last = list->getLastPagePosition().y;
  const float d = newItemPosY.empty() ? (last - first) * 0.5f : first + kHalfWindow - newItemPosY.back();
  // A scroll still running would carry the list away from the place set next.
  list->stopActionByTag(VoScrollLayer::kScrollActionTag);
  list->setPositionY(d > last ? last : (d < first ? first : d));
}

void P031::autoMoveScrollLayer() {
  VoScrollLayer* list = openList();
  if (!list) return;
  const float first = list->getFirstPagePosition().y;
  const float last = list->getLastPagePosition().y;
  float y;
  if (newItemPosY.empty()) {
    // Without new items the list glides to the lower of its two end positions.
    y = last < first ? last : first;
  } else {
    // Uses the first position gathered where the starting place uses the last, so with several new
    // items the list travels from one to the other. For ends at 100 and 900 and an item at -200,
    // the target is 684 - 140 = 544.
    const float c = first + kHalfWindow - newItemPosY.front() - kNewItemMargin;
    y = c < first ? first : (last < c ? last : c);
  }
  list->runAction(engine::EaseSineInOut::create(
      engine::MoveTo::create(kSlideSeconds, engine::Vec2(list->getPositionX(), y))));
}

// The flags are stored per chef, so the badges have to be set again whenever isBoy() gives another
// answer.
void P031::checkGotNewNode() {
  const SceneLookup find("P031", sceneJson);
  GameSaveData* save = GameSaveData::getInstance();
  showBadge(find.node("cloth_new"), save->getiIsGotNewCloth(isBoy()));
  showBadge(find.node("item_new"), save->getIsGotNewCookTool(isBoy()));
}

// ----- camera -----

void P031::onCameraBtnClicked(engine::Node*, VoTouchEvent*) {
  if (!VoUtils::canClick("P031CameraClick", kCameraThrottleMs)) return;
  setShown(uiLayer, false);
  // The chef behind is hidden on its own because hiding the interface layer is not relied on to
  // cover it. Both are shown again when showSnapshot returns.
  setShown(backNpc, false);
  showSnapshot(nullptr);
  setShown(uiLayer, true);
  setShown(backNpc, true);
}
