/*
 * Paints the shells of both tray and plate with the picture saved as food kind 3, collects their
 * raw and baked looks and hands these with the bake settings to the oven, which then runs the
 * step. Set-up fills one settings object and moves it into the oven; the game starts once the
 * entrance transition is over. Control comes back through two callbacks: the bake's end locks the
 * back button, and the oven's finish works out the recipe variant, decorates the plate and ends
 * the dish.
 */
#include "scenes/dishes/P008_04.h"

#include <utility>

#include "document/VoLayerJson.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/SnailRules.h"
#include "shell/GameSaveData.h"

namespace {

constexpr const char* kTray = "plate_snail";
constexpr int kBakeSeconds = 5;
constexpr const char* kShellBackPicture = "game/p008_snail/snail/snail_%02d_back.png";
constexpr const char* kShellCoverPicture = "game/p008_snail/snail/snail_%02d.png";
constexpr const char* kDecoPicture = "game/p008_snail/deco/deco%02d.png";

const PBase::Registration<P008_04> s_loader(GAME_P008_04);

}  // namespace

P008_04::P008_04() { g_bP008PlayTimeSound.fill(false); }

void P008_04::setUpStep() { initScenceData(); }

void P008_04::initScenceData() {
  const int image = GameSaveData::getInstance()->getP008FoodKind3();
  const std::string back = NumberedText::of(kShellBackPicture, image);
  const std::string cover = NumberedText::of(kShellCoverPicture, image);
  // Gives null when the holder has no such shell, while a missing cover is tolerated and the back
  // is still dressed. For n = 2 it looks for snail02_back and inside it for snail02_cover.
  auto dressShell = [&](engine::Node* holder, int n) -> engine::Node* {
    auto* shell = dynamic_cast<VoSprite*>(findChild(holder, NumberedText::of("snail%02d_back", n).c_str()));
    if (!shell) return nullptr;
    shell->loadSpriteTexture(back, false, true);
    if (auto* opening = dynamic_cast<VoSprite*>(findChild(shell, NumberedText::of("snail%02d_cover", n).c_str()))) {
      opening->loadSpriteTexture(cover, false, true);
    }
    return shell;
  };

  Oven::Settings settings;
  settings.bakeSeconds = kBakeSeconds;
  settings.tray = kTray;
  settings.tickFlags = &g_bP008PlayTimeSound;
  settings.style = OvenStyle::snailOven();
  engine::Node* thing = findNode("thing");
  engine::Node* raw = findChild(findChild(thing, kTray), "rawFood");
  for (int n = 1; n <= kShells && raw; ++n) {
    engine::Node* shell = dressShell(raw, n);
    // Both looks are searched for under the shell's back, so a shell without its back adds neither
    // to the oven's lists.
    if (!shell) continue;
    if (engine::Node* look = findChild(shell, NumberedText::of("snail%02d", n).c_str())) {
      settings.rawFood.push_back(look);
    }
    if (engine::Node* look = findChild(shell, NumberedText::of("snail%02d_good", n).c_str())) {
      settings.doneFood.push_back(look);
    }
  }
  dish_ = findNode("p008_layer");
  engine::Node* plate = findChild(dish_, "plate");
  for (int n = 1; n <= kShells && plate; ++n) dressShell(plate, n);
  // From the bake's end on the step is leaving: no way back while the door opens and it hands over.
  settings.baked = [this] {
    if (backButton) backButton->setEnabled(false, true);
  };
  settings.ovenFinish = [this] { ovenFinish(); };
  oven_.setUp(this, std::move(settings));
}

void P008_04::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  startGame();
}

void P008_04::startGame() { oven_.startGame(); }

void P008_04::setFood() {
  GameSaveData* save = GameSaveData::getInstance();
  variant_ = SnailRules::variantOf(save->getP008FoodKind1(), save->getP008FoodKind2(), save->getP008FoodKind4());
  if (auto* deco = dynamic_cast<VoSprite*>(findChild(dish_, "deco"))) {
    deco->loadSpriteTexture(NumberedText::of(kDecoPicture, variant_), false, true);
  }
}

void P008_04::ovenFinish() {
  hideBackButton();
  if (sceneJson) sceneJson->setEnabled(false, true);
  // Must run before endDish: it sets variant_, which would otherwise still hold its initial 0
  // whatever the player cooked.
  setFood();
  endDish(dish_, FOOD_SNAILS, variant_);
}
