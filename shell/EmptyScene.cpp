#include "shell/EmptyScene.h"

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "shell/Common.h"

bool EmptyScene::init() {
  if (!PBase::init()) {
    return false;
  }
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), win.width, win.height), -1);
  engine::Label* name = engine::Label::createWithSystemFont(Common::getGameName(gameNumber_), "", 40.f);
  if (name) {
    name->setName("name");
    name->setTextColor(engine::Color4B(90, 90, 90, 255));
    name->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(name);
  }
  return true;
}

namespace {

#define EMPTY_SCENE(number) const PBase::Registration<EmptyScene, number> s_empty##number(number)

EMPTY_SCENE(GAME_P004_01);
EMPTY_SCENE(GAME_P004_02);
EMPTY_SCENE(GAME_P005_01);
EMPTY_SCENE(GAME_P005_02);
EMPTY_SCENE(GAME_P005_03);
EMPTY_SCENE(GAME_P005_04);
EMPTY_SCENE(GAME_P006_01);
EMPTY_SCENE(GAME_P006_02);
EMPTY_SCENE(GAME_P006_03);
EMPTY_SCENE(GAME_P007_01);
EMPTY_SCENE(GAME_P007_02);
EMPTY_SCENE(GAME_P007_03);
EMPTY_SCENE(GAME_P007_04);
EMPTY_SCENE(GAME_P008_01);
EMPTY_SCENE(GAME_P008_02);
EMPTY_SCENE(GAME_P008_03);
EMPTY_SCENE(GAME_P008_04);
EMPTY_SCENE(GAME_P009_01);
EMPTY_SCENE(GAME_P009_02);
EMPTY_SCENE(GAME_P009_03);
EMPTY_SCENE(GAME_P009_04);
EMPTY_SCENE(GAME_P010_01);
EMPTY_SCENE(GAME_P010_02);
EMPTY_SCENE(GAME_P010_03);
EMPTY_SCENE(GAME_P011);
EMPTY_SCENE(GAME_P012);
EMPTY_SCENE(GAME_P013);
EMPTY_SCENE(GAME_P020);
EMPTY_SCENE(GAME_P031);
EMPTY_SCENE(GAME_TEST);

#undef EMPTY_SCENE

}  // namespace
