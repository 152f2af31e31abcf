/*
 * Makes a scene and falls back to a plain page when it is absent or its document could not be
 * built. The page is made with the same number and data, and a tap on it asks the scene flow where
 * that number leads. If the page fails too, an empty layer is returned.
 */
#include "shell/EmptyScene.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/Log.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/SceneFlow.h"

engine::Node* EmptyScene::createOrStandIn(engine::Node* (*create)(void*), GameNumber number, void* data) {
  // The record of an earlier failure is cleared first, so that a document named after a null
  // result belongs to this attempt.
  PBase::forgetUnbuiltDocument();
  engine::Node* root = create ? create(data) : nullptr;
  const PBase* scene = dynamic_cast<const PBase*>(root);
  // A root that is not a PBase keeps no document record and is accepted as it is.
  if (root && (!scene || scene->getUnbuiltDocument().empty())) {
    return root;
  }
  // A scene that exists names its own document; with no scene, only the shared last record can
  // tell.
  const std::string& document = scene ? scene->getUnbuiltDocument() : PBase::lastUnbuiltDocument();
  const std::string name = Common::getGameName(number);
  const std::string why = document.empty() ? "the scene could not be made" : document + " could not be built";
  engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: %s", name.c_str(),
                   (why + "; the stand-in page \"" + name + "\" is shown instead").c_str());
  if (EmptyScene* page = PBase::createScene<EmptyScene>(data, number)) {
    return page;
  }
  // Not even the page: an empty layer still ends the switch.
  return engine::Layer::create();
}

GameNumber EmptyScene::leadsTo(GameNumber number) {
  switch (number) {
    case GAME_P054:
      return SceneFlow::targetOf(number, SceneExit::StoryDone);
    case GAME_P053:
      return SceneFlow::targetOf(number, SceneExit::Home);
    case GAME_P051:
      return GAME_NONE;
    default:
      return SceneFlow::targetOf(number, SceneExit::DishLeft);
  }
}

bool EmptyScene::init() {
  if (!PBase::init()) {
    return false;
  }
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // Placed at -1, the white sheet lies behind the label and the base's buttons.
  addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), win.width, win.height), -1);
  engine::Label* name = engine::Label::createWithSystemFont(Common::getGameName(gameNumber_), "", 40.f);
  if (name) {
    name->setName("name");
    name->setTextColor(engine::Color4B(90, 90, 90, 255));
    name->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(name);
  }
  // The base gave every other scene its back button; the restaurant's menu would take the back
  // key from the platform's exit action, so it stays hidden, as on the restaurant's street.
  if (gameNumber_ == GAME_P051) {
    setPopupMenuVisible(false);
  }
  setClickAble(true);
  noClickMoveEffect();
  // The whole window takes the tap, so the player need not hit the name.
  setCustomizeTouchRect(engine::Rect(0.f, 0.f, win.width, win.height), false);
  setOnClick([this](engine::Node*, VoTouchEvent*) { leadOn(); });
  return true;
}

void EmptyScene::leadOn() {
  const GameNumber next = leadsTo(gameNumber_);
  // A second tap during a running switch is dropped, so it neither sounds nor requests another
  // jump.
  if (next == GAME_NONE || Loading::isSwitching()) {
    return;
  }
  Common::sound.play("Common:button");
  SceneFlow::jumpTo(next);
}
