/*
 * Fills and slides the panel for one tool item, and saves the tool as equipped when its button is
 * pressed. The usual order is updateDetailLayer and then detailLayerRunInAction; the item is kept
 * as the layer's user object, so the button handler and showAfterPhoto can find it again.
 * detailToolId tells the tool list which tool is open, and goes back to -1 on the way out. The
 * layer's saved position is the place in view, from which the parked place is worked out.
 */
#include "scenes/records/StaffToolPanel.h"

#include "document/SceneLookup.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/SimpleHtmlParse.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/records/P031.h"
#include "scenes/records/StaffBoard.h"
#include "scenes/records/StaffChefs.h"
#include "scenes/records/StaffToolList.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "tables/CookToolTemplate.h"

namespace {

constexpr int64_t kPanelThrottleMs = 1000;
constexpr float kPanelSeconds = 0.5f;
constexpr float kPanelRise = 768.f;
// Both slides carry this tag, so starting one cancels the other. A panel called back in on its way
// out therefore also loses the hiding that was to end that way.
constexpr int kPanelSlideTag = 3104;

const CookToolTemplate* toolRow(int number) {
  return ConfigDataTemplate<CookToolTemplate>::Find(NumberedText::of("ct%02d", number));
}

void setText(engine::Label* label, const std::string& text) {
  if (label) label->setString(text);
}

void setMarkedText(engine::Label* label, const std::string& text) {
  if (label) SimpleHtmlParse::formatLabelWithColor(label, text);
}

}  // namespace

StaffToolPanel::StaffToolPanel(P031& scene) : scene_(scene) {}

void StaffToolPanel::initDetailLayer() {
  const SceneLookup find("P031", scene_.sceneJson);
  stage_ = Stage::kOut;
  detailLayer = find.layer("detailLayer");
  if (detailLayer) {
    detailLayer->setVisible(false);
    detailLayer->setUserRef(nullptr);
    VoLayer* board = scene_.board().layer();
    // The saved height, not the current one, so the result does not depend on where the board
    // stands now.
    const float boardY = board ? board->getSavedPosition().y : detailLayer->getPositionY();
    detailLayer->setPosition(detailLayer->getPositionX(), boardY);
    // Saved before the panel is lifted: with a board height of 100, 100 is the place in view and
    // 868 the parked one.
    detailLayer->saveCurrentPosition();
    detailLayer->setPositionY(boardY + kPanelRise);
  }
  detailToolId = -1;
  if (VoButton* close = find.button("detail_closeBtn")) {
    close->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onDetailCloseBtnClicked(node, event); });
  }
  if (VoSprite* ok = find.sprite("button_back")) {
    ok->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onDetailOkBtnClicked(node, event); });
  }
}

// ----- the panel's contents -----

void StaffToolPanel::updateDetailLayer(VoLayer* item) {
  if (!item || !detailLayer) return;
  const SceneLookup find("P031", scene_.sceneJson);
  detailLayer->setUserRef(item);
  const int number = item->getTag() + 1;
  const CookToolTemplate* row = toolRow(number);
  if (!row) return;
  // A visible mark means the tool is still listed as new in the save, so both are cleared
  // together.
  if (engine::Node* mark = item->getChildByName("new"); mark && mark->isVisible()) {
    mark->setVisible(false);
    GameSaveData::getInstance()->deleteOneNewCookTool(scene_.chefs().isBoy(), number);
  }
  // The picture is taken over from the item, which already shows the locked or the graded version.
  auto* toolPicture = find.childAs<VoSprite>(item, "item");
  if (auto* picture = find.childAs<VoSprite>(detailLayer, "item"); picture && toolPicture) {
    picture->loadSpriteTexture(toolPicture->getSpriteFileName(), false, true);
  }
  const Texts texts{find.label("name_txt"), find.label("intro_txt"), find.label("remark_txt"), find.label("button_txt"),
                    find.sprite("button_back")};
  if (texts.name) texts.name->setHorizontalAlignment(engine::TextHAlignment::CENTER);
  P031::setShown(texts.button, true);
  P031::setShown(texts.remark, false);
  // Set once the row is known, so a missing row leaves the previous number standing.
  detailToolId = number;
  const std::string& state = item->getUserString();
  if (state == StaffToolList::kLock) {
    showLocked(*row, texts);
  } else {
    showFree(*row, state, texts);
  }
  fitButtonText();
}

void StaffToolPanel::showLocked(const CookToolTemplate& row, const Texts& texts) {
  P031::setShown(texts.button, false);
  // The lock text holds a %s that is replaced by the text for the tool's grade.
  std::string lockName = P031::messageText(NumberedText::of("p031:cook%02d_intro_lock", row.kind));
  VoUtils::replace(lockName, "%s", P031::messageText(NumberedText::of("p031:level%02d", row.grade)));
  setMarkedText(texts.name, lockName);
  setMarkedText(texts.intro, P031::messageWith("p031:talk_lock", row.unlockLevel));
}

void StaffToolPanel::showFree(const CookToolTemplate& row, const std::string& state, const Texts& texts) {
  if (state == StaffToolList::kEquiped) {
    P031::setShown(texts.remark, true);
    setText(texts.remark, P031::messageText("p031:remark"));
    P031::setShown(texts.button, false);
    setText(texts.buttonText, P031::messageText("p031:ok"));
  } else {
    setText(texts.buttonText, P031::messageText("p031:use"));
  }
  setMarkedText(texts.name, P031::messageText(NumberedText::of("p031:cook%02d_%d_name", row.kind, row.grade)));
  setMarkedText(texts.intro, P031::messageText(NumberedText::of("p031:cook%02d_%d_intro", row.kind, row.grade)));
}

void StaffToolPanel::fitButtonText() {
  const SceneLookup find("P031", scene_.sceneJson);
  engine::Label* label = find.label("button_txt");
  VoLayer* box = find.layer("button_limited");
  if (!label || !box) return;
  // The layout's scale is kept once; a negative value means it is not read yet. Each fit starts
  // from it, since otherwise the shrinking for a long text would carry over to the next, shorter
  // one.
  if (buttonTextScale < 0.f) buttonTextScale = label->getScale();
  label->setScale(buttonTextScale);
  const engine::Size text = label->getContentSize();
  const engine::Size room = box->getContentSize();
  if (room.width <= 0.f || room.height <= 0.f) return;
  // How full the box is on each side: a text 150 wide at scale 1 in a box of 120 gives 1.25, and
  // the label goes to 1 / 1.25 = 0.8.
  const float rw = text.width * label->getScaleX() / room.width;
  const float rh = text.height * label->getScaleY() / room.height;
  // Only ever shrunk, by the side that overflows more.
  if (rw >= rh && rw > 1.f) {
    label->setScale(label->getScale() / rw);
  } else if (rh > rw && rh > 1.f) {
    label->setScale(label->getScale() / rh);
  }
}

// ----- in and out -----

void StaffToolPanel::detailLayerRunInAction() {
  if (!detailLayer) return;
  // With the panel already in, a tap on another tool refills it without this sound.
  if (stage_ == Stage::kOut) {
    Common::sound.play("P031:002");
    stage_ = Stage::kIn;
  }
  // The way out undoes this with setScrollLayerEnable(true), so the two calls must stay paired.
  scene_.board().setScrollLayerEnable(false);
  detailLayer->setVisible(true);
  detailLayer->stopActionByTag(kPanelSlideTag);
  detailLayer->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kPanelSeconds, detailLayer->getSavedPosition())))
      ->setTag(kPanelSlideTag);
}

void StaffToolPanel::detailLayerRunOutAction(bool easedOut) {
  if (!detailLayer) return;
  stage_ = Stage::kOut;
  Common::sound.play("P031:002");
  scene_.setUILayerEnable(true, true);
  scene_.board().setScrollLayerEnable(true);
  // Cleared before the board's update, so a tool refresh from there finds no open tool and plays
  // no burst.
  detailToolId = -1;
  scene_.board().updateCircle();
  const engine::Vec2 parked = detailLayer->getSavedPosition() + engine::Vec2(0.f, kPanelRise);
  engine::ActionInterval* rise = engine::MoveTo::create(kPanelSeconds, parked);
  // Sine out starts fast and settles gently; sine in starts slowly and leaves at speed.
  engine::ActionInterval* eased = easedOut ? static_cast<engine::ActionInterval*>(engine::EaseSineOut::create(rise))
                                           : static_cast<engine::ActionInterval*>(engine::EaseSineIn::create(rise));
  VoLayer* panel = detailLayer;
  auto parkedAtEnd = engine::CallFunc::create([panel, parked] {
    panel->setVisible(false);
    panel->setPosition(parked);
  });
  detailLayer->stopActionByTag(kPanelSlideTag);
  detailLayer->runAction(engine::Sequence::create(eased, parkedAtEnd))->setTag(kPanelSlideTag);
}

void StaffToolPanel::onDetailCloseBtnClicked(engine::Node*, VoTouchEvent*) {
  if (!VoUtils::canClick("detailClose", kPanelThrottleMs)) return;
  detailLayerRunOutAction(false);
}

void StaffToolPanel::onDetailOkBtnClicked(engine::Node*, VoTouchEvent*) {
  // Shares its throttle key with the close button, so a press on either counts for both.
  if (!VoUtils::canClick("detailClose", kPanelThrottleMs) || !detailLayer) return;
  auto* item = dynamic_cast<VoLayer*>(detailLayer->getUserRef());
  if (!item) return;
  if (item->getUserString() == StaffToolList::kEquiped) {
    detailLayerRunOutAction(false);
  } else if (item->getUserString() != StaffToolList::kLock) {
    particleAndSelectedCookTool(item);
  }
}

void StaffToolPanel::particleAndSelectedCookTool(VoLayer* item) {
  if (!item) return;
  const int number = item->getTag() + 1;
  const CookToolTemplate* row = toolRow(number);
  if (!row) return;
  const bool boy = scene_.chefs().isBoy();
  GameSaveData* save = GameSaveData::getInstance();
  // Saved before the refresh, because the list reads the equipped grade back from the save.
  save->saveCookToolEquip(boy, row->kind, row->grade);
  save->deleteOneNewCookTool(boy, number);
  // updateDetailLayer reads this string, so it must say equipped before the refill at the end for
  // the remark to show and the button to go.
  item->setUserString(StaffToolList::kEquiped);
  scene_.board().updateCircle();
  updateDetailLayer(item);
}

void StaffToolPanel::showAfterPhoto() {
  if (!detailLayer) return;
  if (stage_ == Stage::kIn) {
    if (auto* item = dynamic_cast<VoLayer*>(detailLayer->getUserRef())) updateDetailLayer(item);
  }
  detailLayer->setVisible(true);
}
