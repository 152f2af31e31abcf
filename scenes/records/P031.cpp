/*
 * Builds the staff scene in a fixed order and gives its parts the small helpers they share. init
 * loads the layout first, then sets up the interface layer with the camera and the menu, the
 * board, the wardrobe, the tool list, the chefs and the tool panel, and it returns false when the
 * layout or the chefs are missing. The parts exist from the constructor on, but they are set up by
 * these later calls. For a photo, the click handler hides the interface and the chef behind, while
 * two snapshot hooks hide and restore the remaining controls.
 */
#include "scenes/records/P031.h"

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/records/StaffBoard.h"
#include "scenes/records/StaffChefs.h"
#include "scenes/records/StaffMenu.h"
#include "scenes/records/StaffToolList.h"
#include "scenes/records/StaffToolPanel.h"
#include "scenes/records/StaffWardrobe.h"
#include "scenes/restaurant/Chef.h"
#include "shell/PopDialog.h"
#include "shell/ZOrder.h"
#include "tables/MessageTemplate.h"

namespace {

const PBase::Registration<P031> s_loader(GAME_P031);

constexpr float kDesignWidth = 1363.f;
constexpr float kDesignHeight = 768.f;
constexpr float kCameraMargin = 20.f;
constexpr int64_t kCameraThrottleMs = 1000;

}  // namespace

// The parts receive a reference to a scene that is still being constructed, and init loads the
// layout later.
P031::P031()
    : chefs_(std::make_unique<StaffChefs>(*this)),
      menu_(std::make_unique<StaffMenu>(*this)),
      board_(std::make_unique<StaffBoard>(*this)),
      wardrobe_(std::make_unique<StaffWardrobe>(*this)),
      toolList_(std::make_unique<StaffToolList>(*this)),
      toolPanel_(std::make_unique<StaffToolPanel>(*this)) {}

// Defined here because the header only forward-declares the parts, and unique_ptr needs their full
// types to delete them.
P031::~P031() = default;

void P031::onEnter() { PBase::onEnter(); }

void P031::onExit() { PBase::onExit(); }

void P031::update(float dt) { PBase::update(dt); }

bool P031::init() {
  if (!PBase::init()) {
    return false;
  }
  initSceneJson(getLayoutDocument());
  if (!sceneJson) {
    engine::log("P031: no layout document \"%s\"; the staff scene is not built", getLayoutDocument());
    return false;
  }
  initUILayer();
  board_->initBoardLayer();
  wardrobe_->initWardrobe();
  toolList_->initToolList();
  if (!chefs_->initNpc()) {
    engine::log("P031: the chefs could not be built; the staff scene is not built");
    return false;
  }
  toolPanel_->initDetailLayer();
  return true;
}

void P031::initSceneJson(const char* file) {
  const bool first = sceneJson == nullptr;
  PBase::initSceneJson(file);
  // The chef layers and the dialog are made once, on the call that turns sceneJson from null into
  // a layout. Without this test a repeated load would add a second dialog.
  if (!first || !sceneJson) return;
  const SceneLookup find("P031", sceneJson);
  sceneJson->noClickMoveEffect();
  chefs_->initLayers(find);
  popDialog = PopDialog::create(eButtonNumClose, "");
  if (popDialog) {
    addChild(popDialog, ZOrder::kPopup);
  } else {
    engine::log("P031: the message dialog could not be built; locked pieces say nothing");
  }
}

void P031::initUILayer() {
  const SceneLookup find("P031", sceneJson);
  const float width = visibleRect.size.width;
  uiLayer = find.layer("uiLayer");
  cameraBtn = find.sprite("camera");
  if (cameraBtn) {
    const engine::Size size = cameraBtn->getContentSize();
    // Half the extra width moves the button out to the visible right edge. For a visible width of
    // 1663 and a button of 100 by 80, x is 1513 - 50 - 20 = 1443 and y is 768 - 40 - 20 = 708.
    cameraBtn->setPosition((width + kDesignWidth) / 2.f - size.width / 2.f - kCameraMargin,
                           kDesignHeight - size.height / 2.f - kCameraMargin);
    cameraBtn->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onCameraBtnClicked(node, event); });
    cameraBtn->saveCurrentPosition();
  }
  chefs_->readChoice();
  menu_->initFrame();
}

void P031::onEnterTransitionDidFinish() {
  PBase::onEnterTransitionDidFinish();
  if (Chef* front = chefs_->front()) front->sayClothEffect();
}

void P031::setUILayerEnable(bool enabled, bool apply) {
  if (apply && uiLayer) uiLayer->setEnabled(enabled, true);
}

std::vector<std::pair<int, VoLayer*>> P031::listItems(VoScrollLayer* list, int extraEntries, int firstNumber,
                                                      int lastNumber, const char* what) const {
  std::vector<std::pair<int, VoLayer*>> items;
  if (!list) return items;
  const SceneLookup find("P031", sceneJson);
  const int count = list->getItemCount() - extraEntries;
  // The place i runs on over skipped items. With 12 entries, 2 of them extra, firstNumber 5 and
  // lastNumber 12, item01 to item08 stand for 5 to 12, and item09 and item10 are logged and
  // skipped.
  for (int i = 0; i < count; ++i) {
    const std::string name = NumberedText::of("item%02d", i + 1);
    if (firstNumber + i > lastNumber) {
      engine::log("P031: \"%s\" would be %s number %d, past the table's %d; it is left alone", name.c_str(), what,
                  firstNumber + i, lastNumber);
      continue;
    }
    if (auto* item = find.childAs<VoLayer>(list, name.c_str())) items.emplace_back(i, item);
  }
  return items;
}

std::string P031::messageText(const std::string& key) {
  const MessageTemplate* row = ConfigDataTemplate<MessageTemplate>::Find(key);
  return row ? row->text : std::string();
}

std::string P031::messageWith(const char* key, int number) {
  std::string text = messageText(key);
  VoUtils::replace(text, "%d", NumberedText::of("%d", number));
  return text;
}

void P031::setShown(engine::Node* node, bool shown) {
  if (node) node->setVisible(shown);
}

float P031::randomUnit() { return static_cast<float>(engine::Random::randUnit()); }

// ----- camera and photo -----

void P031::onCameraBtnClicked(engine::Node*, VoTouchEvent*) {
  if (!VoUtils::canClick("P031CameraClick", kCameraThrottleMs)) return;
  setShown(uiLayer, false);
  setShown(chefs_->back(), false);
  showSnapshot(nullptr);
  setShown(uiLayer, true);
  setShown(chefs_->back(), true);
}

void P031::onSnapshotBefore() {
  PBase::onSnapshotBefore();
  // The casts give the braced list a single element type. Nodes that were not built are null and
  // are passed over.
  for (engine::Node* node : {static_cast<engine::Node*>(backButton), static_cast<engine::Node*>(chefs_->backShadow()),
                             static_cast<engine::Node*>(board_->layer()), static_cast<engine::Node*>(toolPanel_->layer())}) {
    if (node) node->setVisible(false);
  }
}

void P031::onSnapshotAfter() {
  PBase::onSnapshotAfter();
  for (engine::Node* node : {static_cast<engine::Node*>(backButton), static_cast<engine::Node*>(chefs_->backShadow()),
                             static_cast<engine::Node*>(board_->layer())}) {
    if (node) node->setVisible(true);
  }
  // The panel is missing from the list above because it may have been closed before the photo; the
  // part itself settles its visibility.
  toolPanel_->showAfterPhoto();
}
