#pragma once

#include <gtest/gtest.h>

#include "gameplay/SimpleBox2d.h"  // the blender step builds its world inline
#include "scenes/dishes/P001.h"
#include "scenes/dishes/P002_01.h"
#include "scenes/dishes/P002_02.h"
#include "scenes/dishes/P002_03.h"
#include "scenes/dishes/P003_01.h"
#include "scenes/dishes/P003_02.h"
#include "scenes/dishes/P003_03.h"
#include "scenes/dishes/P004_01.h"
#include "scenes/dishes/P004_02.h"
#include "scenes/dishes/P005_01.h"
#include "scenes/dishes/P005_02.h"
#include "scenes/dishes/P005_03.h"
#include "scenes/dishes/P005_04.h"
#include "scenes/dishes/P006_01.h"
#include "scenes/dishes/P006_02.h"
#include "scenes/dishes/P006_03.h"
#include "scenes/dishes/P007_01.h"
#include "scenes/dishes/P007_02.h"
#include "scenes/dishes/P007_03.h"
#include "scenes/dishes/P007_04.h"
#include "scenes/dishes/P008_01.h"
#include "scenes/dishes/P008_02.h"
#include "scenes/dishes/P008_03.h"
#include "scenes/dishes/P008_04.h"
#include "scenes/dishes/P009_01.h"
#include "scenes/dishes/P009_02.h"
#include "scenes/dishes/P009_03.h"
#include "scenes/dishes/P009_04.h"
#include "scenes/dishes/P010_01.h"
#include "scenes/dishes/P010_02.h"
#include "scenes/dishes/P010_03.h"
#include "scenes/minigames/P011.h"
#include "scenes/minigames/P012.h"
#include "scenes/minigames/P013.h"
#include "scenes/minigames/P020.h"
#include "scenes/records/P021.h"
#include "scenes/records/P031.h"
#include "scenes/records/P053.h"
#include "scenes/restaurant/P051.h"
#include "shell/P054.h"
#include "shell/Common.h"
#include "shell/GameNumber.h"
#include "shell/PLoader.h"
#include "support/SceneOnDocument.h"

namespace scene_classes {

// Every scene class the game registers that builds a layout document of its own, each on the
// other document of SceneOnDocument. The developer's test scene has none and is not here.
struct SceneClass {
  GameNumber number;
  engine::Node* (*onOtherDocument)(void*);
};

using test_support::onOtherDocument;

inline constexpr SceneClass kSceneClasses[] = {
    {GAME_P001, onOtherDocument<P001>},
    {GAME_P002_01, onOtherDocument<P002_01>},
    {GAME_P002_02, onOtherDocument<P002_02>},
    {GAME_P002_03, onOtherDocument<P002_03>},
    {GAME_P003_01, onOtherDocument<P003_01>},
    {GAME_P003_02, onOtherDocument<P003_02>},
    {GAME_P003_03, onOtherDocument<P003_03>},
    {GAME_P004_01, onOtherDocument<P004_01>},
    {GAME_P004_02, onOtherDocument<P004_02>},
    {GAME_P005_01, onOtherDocument<P005_01>},
    {GAME_P005_02, onOtherDocument<P005_02>},
    {GAME_P005_03, onOtherDocument<P005_03>},
    {GAME_P005_04, onOtherDocument<P005_04>},
    {GAME_P006_01, onOtherDocument<P006_01>},
    {GAME_P006_02, onOtherDocument<P006_02>},
    {GAME_P006_03, onOtherDocument<P006_03>},
    {GAME_P007_01, onOtherDocument<P007_01>},
    {GAME_P007_02, onOtherDocument<P007_02>},
    {GAME_P007_03, onOtherDocument<P007_03>},
    {GAME_P007_04, onOtherDocument<P007_04>},
    {GAME_P008_01, onOtherDocument<P008_01>},
    {GAME_P008_02, onOtherDocument<P008_02>},
    {GAME_P008_03, onOtherDocument<P008_03>},
    {GAME_P008_04, onOtherDocument<P008_04>},
    {GAME_P009_01, onOtherDocument<P009_01>},
    {GAME_P009_02, onOtherDocument<P009_02>},
    {GAME_P009_03, onOtherDocument<P009_03>},
    {GAME_P009_04, onOtherDocument<P009_04>},
    {GAME_P010_01, onOtherDocument<P010_01>},
    {GAME_P010_02, onOtherDocument<P010_02>},
    {GAME_P010_03, onOtherDocument<P010_03>},
    {GAME_P011, onOtherDocument<P011>},
    {GAME_P012, onOtherDocument<P012>},
    {GAME_P013, onOtherDocument<P013>},
    {GAME_P020, onOtherDocument<P020>},
    {GAME_P021, onOtherDocument<P021>},
    {GAME_P031, onOtherDocument<P031>},
    {GAME_P053, onOtherDocument<P053>},
    {GAME_P051, onOtherDocument<P051>},
    {GAME_P054, onOtherDocument<P054>},
};

// The class registered under the number; null when it is not listed.
inline const SceneClass* sceneClassOf(GameNumber number) {
  for (const SceneClass& scene : kSceneClasses) {
    if (scene.number == number) return &scene;
  }
  return nullptr;
}

// Expects a row of the table for every scene the game registers that builds a layout document of
// its own (all but the developer's test scene), and its class in the list above.
template <typename Rows>
void expectARowForEveryScene(const Rows& rows) {
  for (int number = GAME_P001; number <= GAME_P101; ++number) {
    const auto scene = static_cast<GameNumber>(number);
    if (!PLoader::getLoader(scene) || scene == GAME_TEST) continue;
    SCOPED_TRACE(Common::getGameName(scene));
    bool listed = false;
    for (const auto& row : rows) listed = listed || row.scene == scene;
    EXPECT_TRUE(listed);
    EXPECT_NE(sceneClassOf(scene), nullptr);
  }
}

}  // namespace scene_classes
