/*
 * Builds the level-up pop-up from a JSON layout and runs its entrance and exit. The save data is
 * changed while building: new tools are equipped, the pictures shown are collected in items_ and
 * the lists of new items are emptied. Leaving can end in two ways: the last flying picture closes
 * the dialog, or, with items_ empty, the layout's exit animation does. Both call the base class's
 * close directly, because the override here starts the leaving sequence and ignores a second call.
 */
#include "scenes/restaurant/UpGradeLayer.h"

#include <new>
#include <string>

#include "document/SceneLookup.h"
#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/Log.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/RestaurantPopup.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"
#include "tables/ClothTemplate.h"
#include "tables/CookToolTemplate.h"
#include "tables/MessageTemplate.h"
#include "tables/SoundTemplate.h"

namespace {

constexpr const char* kTag = "UpGradeLayer";
// The argument given to the base class both for showing and for the final close.
constexpr int kShowAtOnce = 10;
constexpr float kLightTurnSeconds = 5.f;
constexpr float kLightPulseScale = 1.5f;
constexpr float kLightPulseSeconds = 1.f;
constexpr float kHatScale = 0.85f;
constexpr float kClothScale = 0.75f;
constexpr float kToolScale = 0.7f;
constexpr float kFlightInterval = 0.2f;
constexpr float kFlightSeconds = 1.f;
constexpr float kFlightScale = 0.5f;
constexpr float kMaskFadeSeconds = 0.3f;
constexpr int kBurstZOrder = ZOrder::kOverPopups;
constexpr const char* kButtonSound = "Common:button";

// A missing row gives an empty string, so a label shows nothing instead of the key.
std::string messageText(const char* key) {
  const MessageTemplate* row = ConfigDataTemplate<MessageTemplate>::Find(key);
  return row ? row->text : std::string();
}

float clothScale(const std::string& part) {
  if (part == "hat") return kHatScale;
  if (part == "cloth") return kClothScale;
  return 1.f;
}

}  // namespace

UpGradeLayer* UpGradeLayer::create() { return RestaurantPopup::create(new (std::nothrow) UpGradeLayer()); }

bool UpGradeLayer::init() {
  // The content is filled in before the dialog takes the layout. If hosting fails, layout_ is
  // cleared so that it does not point at a layout this pop-up does not hold.
  if (!initJson()) return false;
  if (!RestaurantPopup::hostLayout(this, layout_, true, kTag)) {
    layout_ = nullptr;
    return false;
  }
  return true;
}

bool UpGradeLayer::initJson() {
  layout_ = RestaurantPopup::createLayout(kTag, getLayoutDocument());
  if (!layout_) return false;

  const SceneLookup find(kTag, layout_);
  if (VoButton* ok = find.button("ok")) {
    ok->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onOkBtnClicked(node, event); });
  }
  if (engine::Node* light = find.layer("layer_light")) {
    // The turn and the pulse are separate endless actions with unrelated periods: 5 seconds for a
    // turn, 2 seconds for growing to 1.5 and shrinking back to 1.
    light->runAction(engine::RepeatForever::create(engine::RotateBy::create(kLightTurnSeconds, 360.f)));
    light->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::ScaleTo::create(kLightPulseSeconds, kLightPulseScale)),
        engine::EaseSineInOut::create(engine::ScaleTo::create(kLightPulseSeconds, 1.f)))));
  }
  const bool boy = GameSaveData::getInstance()->getNpcSelected(1) == 1;
  initChef(boy);
  initItems(boy);
  return true;
}

void UpGradeLayer::initChef(bool boy) {
  const SceneLookup find(kTag, layout_);
  VoSprite* boyFrame = find.sprite("frame_boy");
  VoSprite* girlFrame = find.sprite("frame_girl");
  if (boyFrame) boyFrame->setVisible(boy);
  if (girlFrame) girlFrame->setVisible(!boy);
  if (VoSprite* head = find.sprite("head")) {
    head->loadSpriteTexture(boy ? "game/p059_choose/Z_boy.png" : "game/p059_choose/Z_girl.png", false, true);
  }
  const int level = GameSaveData::getInstance()->getChefLevel(boy);
  if (engine::Label* text = find.label("text_lv")) {
    // The text carries a "%d" that is replaced as plain text, not formatted: "Level %d" would
    // become "Level 7" for a chef at level 7.
    text->setString(VoUtils::replace(messageText("p031:level").c_str(), "%d", std::to_string(level)));
  }
  GameUtils::setLableString(find.label("new_txt"), "p058:item");
}

void UpGradeLayer::initItems(bool boy) {
  GameSaveData* save = GameSaveData::getInstance();
  const GameSaveData::IntList cloths = save->getGotCloths();
  const GameSaveData::IntList tools = save->getGotCookTools();
  const SceneLookup find(kTag, layout_);
  VoLayer* pair = find.layer("type01");
  VoLayer* triple = find.layer("type02");
  if (pair) pair->setVisible(false);
  if (triple) triple->setVisible(false);
  const size_t count = cloths.size() + tools.size();
  if (count == 0) return;

  // Every new tool is the chef's from now on, however many items came with it; only two or three
  // items have a group of pictures to show them in.
  for (int row : tools) {
    // Stored rows count from 0 and table keys from 1, so row 4 looks up number 5. A row without a
    // tool is logged and skipped, and the remaining tools are still equipped.
    const CookToolTemplate* tool = ConfigDataTemplate<CookToolTemplate>::Find(VoUtils::createFileName("ct", row + 1, 2, ""));
    if (!tool) {
      engine::logPrint(engine::LogPriority::WARN, kTag, "no kitchen tool in row %d: nothing equipped", row);
      continue;
    }
    save->saveCookToolEquip(boy, tool->kind, tool->grade);
  }
  // Clothes and tools count together: one of each uses type01, two clothes and one tool use
  // type02. With one item, or more than three, no group is shown and items_ stays empty, which
  // makes close wait for the exit animation.
  VoLayer* group = count == 2 ? pair : count == 3 ? triple : nullptr;
  if (group) {
    group->setVisible(true);
    items_.clear();
    int slot = 0;
    for (int row : cloths) {
      const std::string key = VoUtils::createFileName(boy ? "boy:" : "girl:", row + 1, 3, "");
      // The slot number rises even when the node is missing, and it runs on into the tools: after
      // two clothes the first tool looks for the third place.
      auto* item = find.childAs<VoSprite>(group, VoUtils::createFileName("item", ++slot, 2, "").c_str());
      const ClothTemplate* cloth = ConfigDataTemplate<ClothTemplate>::Find(key);
      if (!item) continue;
      if (!cloth) {
        engine::logPrint(engine::LogPriority::WARN, kTag, "no clothes under %s: its place keeps its picture", key.c_str());
      } else {
        if (!cloth->picture.empty()) {
          item->loadSpriteTexture("game/p031_information/cloth/" + cloth->picture, false, true);
        }
        item->setScale(clothScale(cloth->part));
      }
      // An item without a table row is still listed, so its picture flies off with the others.
      items_.push_back(item);
    }
    for (int row : tools) {
      auto* item = find.childAs<VoSprite>(group, VoUtils::createFileName("item", ++slot, 2, "").c_str());
      const CookToolTemplate* tool = ConfigDataTemplate<CookToolTemplate>::Find(VoUtils::createFileName("ct", row + 1, 2, ""));
      if (!item) continue;
      if (tool) {
        // Kind picks the picture's number and grade its ending, so grade 2 gives "_2.png".
        const std::string grade = "_" + std::to_string(tool->grade) + ".png";
        item->loadSpriteTexture(VoUtils::createFileName("game/p031_information/cooker/item", tool->kind, 2, grade.c_str()),
                                false, true);
      }
      item->setScale(kToolScale);
      items_.push_back(item);
    }
  }
  // Emptied after both loops have worked from their local copies. A pop-up built again before new
  // items are earned finds nothing to announce.
  save->setGotCloths({});
  save->setGotCookTools({});
}

void UpGradeLayer::show() { KuModalDialogEx::show(kShowAtOnce); }

void UpGradeLayer::onDialogShown() {
  // The base class finishes its own work before the entrance starts. A layout without the
  // animation is logged and the pop-up simply stands there.
  KuModalDialogEx::onDialogShown();
  if (!layout_->playAnimation("aniIn", false, false, nullptr, nullptr)) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "%s has no \"aniIn\"", getLayoutDocument());
  }
}

void UpGradeLayer::onOkBtnClicked(engine::Node* node, VoTouchEvent*) {
  // The button is disabled first, so further taps during the leaving sequence do not replay the
  // sound.
  if (auto* button = dynamic_cast<VoBase*>(node)) button->setEnabled(false, true);
  if (hasSoundKey(kButtonSound)) Common::sound.play(kButtonSound);
  close(0);
}

void UpGradeLayer::close(int) {
  if (closing_) return;
  // Set before anything else starts, so a repeated call cannot launch the flights or the exit a
  // second time.
  closing_ = true;
  flyItems();
  if (engine::LayerColor* mask = getMaskLayer()) {
    // A mask fade still running from the entrance would compete with this one, so it is stopped
    // first.
    mask->stopAllActions();
    mask->runAction(engine::FadeTo::create(kMaskFadeSeconds, 0));
  }
  // Without pictures in flight, the end of the layout's exit closes the pop-up.
  const bool noItems = items_.empty();
  // Names the base class on purpose: a plain close would reach the override and return at
  // closing_.
  auto closeAtOnce = [this] { KuModalDialogEx::close(kShowAtOnce); };
  VoActionTimeline* out = layout_->playAnimation("aniOut", false, false, nullptr, nullptr);
  if (out) {
    if (noItems) out->setLastFrameCallFunc(closeAtOnce);
  } else {
    engine::logPrint(engine::LogPriority::WARN, kTag, "%s has no \"aniOut\"", getLayoutDocument());
    if (noItems) closeAtOnce();
  }
}

void UpGradeLayer::flyItems() {
  engine::Node* parent = getParent();
  if (!parent) {
    // Nowhere to fly to: the pictures leave with the pop-up.
    items_.clear();
    return;
  }
  const engine::Vec2 origin = Common::getVisibleOrigin();
  // The head's place is given in world coordinates and converted for the parent the pictures move
  // to. With origin 0 and width 1000 the x is 916, the same inset the head-up display uses for its
  // head.
  const engine::Vec2 head = parent->convertToNodeSpace(
      engine::Vec2(origin.x + Common::getVisibleSize().width - kHeadFromRightEdge, kHeadY));
  for (size_t k = 0; k < items_.size(); ++k) {
    VoSprite* item = items_[k];
    // The pictures leave the layout for the pop-up's parent so that the exit animation does not
    // carry them along, and they are drawn one step above the pop-up.
    GameUtils::layerChange(item, parent, 0.f);
    item->setLocalZOrder(getLocalZOrder() + 1);
    const bool last = k + 1 == items_.size();
    // The pictures no longer belong to the pop-up, so each sequence holds a reference that keeps
    // it alive until the callback has run.
    engine::RefPtr<UpGradeLayer> self(this);
    item->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFlightInterval * static_cast<float>(k)),
        engine::Spawn::create(engine::EaseBackIn::create(engine::ScaleTo::create(kFlightSeconds, kFlightScale)),
                              engine::EaseBackIn::create(engine::MoveTo::create(kFlightSeconds, head))),
        engine::CallFunc::create([self, item, last] {
          GameUtils::playParticle(item, "particles/getfree.plist", engine::Vec2::ZERO, kBurstZOrder, true);
          if (last) self->KuModalDialogEx::close(kShowAtOnce);
        }),
        engine::RemoveSelf::create(true)));
  }
}
