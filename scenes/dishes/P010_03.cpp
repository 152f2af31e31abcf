/*
 * Sets up and finishes the tart's baking. Set-up takes the collected tart out of the shared
 * TartRecord, lays it on the tray and gives the oven the nodes that fade out and in, along with
 * two callbacks. The bake starts only when the scene's enter transition has ended, and it relies
 * on that set-up. When the oven reports its finish, the prepared dish is cloned and stored in
 * GameSaveData as the food, and then the end sequence runs.
 */
#include "scenes/dishes/P010_03.h"

#include <utility>

#include "document/VoLayerJson.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/TartRecord.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"

namespace {

constexpr const char* kTray = "cake_layer";
constexpr int kBakeSeconds = 5;
constexpr const char* kSaucePicture = "game/p010_tart/tart00_%d.png";
constexpr const char* kChipsPicture = "game/p010_tart/tart%02d.png";
constexpr const char* kBakedTopping = "tart%02d_up";

const PBase::Registration<P010_03> s_loader(GAME_P010_03);

// A null node, or one that is no VoSprite, makes the cast null and is skipped, so callers pass
// lookup results on unchecked.
void loadPicture(engine::Node* node, const std::string& picture) {
  if (auto* sprite = dynamic_cast<VoSprite*>(node)) sprite->loadSpriteTexture(picture, false, true);
}

}  // namespace

void P010_03::setUpStep() { initScenceData(); }

void P010_03::initScenceData() {
  const int type = TartRecord::current().dishType;
  const int sauce = TartRecord::current().sauceIdx;
  Oven::Settings settings;
  settings.bakeSeconds = kBakeSeconds;
  settings.tray = kTray;
  settings.style = OvenStyle::tartOven();

  // Kept in a field because ovenFinish plays its particle at the same place where the oven scores
  // and smokes.
  smokePos_ = findNode("smoke_pos");
  settings.scoreAnchor = smokePos_;
  settings.smokePlace = smokePos_;
  engine::Node* tray = findChild(findNode("thing"), kTray);
  engine::Node* tartLayer = findChild(tray, "tartLayer");
  engine::Node* baked = findChild(tartLayer, "goodlayer");
  engine::Node* raw = findChild(tartLayer, "cake_raw");
  // Shown in full first: layCollectedTart hides it only once a collected tart really lies in its
  // place.
  if (raw) {
    raw->setVisible(true);
    raw->setOpacity(255);
  }
  // On success layCollectedTart has set fadingNode_ itself, so the raw picture is just the
  // fallback. With neither, rawFood stays empty.
  if (!layCollectedTart(tartLayer, raw)) fadingNode_ = raw;
  if (fadingNode_) settings.rawFood.push_back(fadingNode_);
  if (baked) {
    dressBakedTart(baked, type, sauce);
    settings.doneFood.push_back(baked);
  }

  // Dressed now but kept hidden until ovenFinish clones it. Type 3 with sauce 2 loads "tart03.png"
  // for the chips and "tart00_2.png" for the sauce.
  if ((dish_ = findLayer("p010_tart"))) {
    dish_->setVisible(false);
    loadPicture(findChild(dish_, "sauce"), NumberedText::of(kSaucePicture, sauce));
    loadPicture(findChild(dish_, "chips"), NumberedText::of(kChipsPicture, type));
  }
  // From the bake's end on the step is leaving: no way back while the door opens and it hands over.
  settings.baked = [this] {
    if (backButton) backButton->setEnabled(false, true);
  };
  settings.ovenFinish = [this] { ovenFinish(); };
  oven_.setUp(this, std::move(settings));
}

bool P010_03::layCollectedTart(engine::Node* tartLayer, engine::Node* raw) {
  // Taken once: the record forgets it, and from here the tray owns it.
  const engine::RefPtr<VoLayer> collected = TartRecord::current().takeCollectLayer();
  if (!collected) return false;
  if (!tartLayer) {
    engine::log("P010_03: the tray has no \"tartLayer\"; the collected tart is left out");
    return false;
  }
  // The field is a plain pointer; the RefPtr holds the layer until addChild makes the tray its
  // owner.
  fadingNode_ = collected;
  tartLayer->addChild(collected);
  if (raw) {
    raw->setVisible(false);
    collected->setScale(raw->getScaleX(), raw->getScaleY());
    collected->setLocalZOrder(raw->getLocalZOrder());
    if (engine::Node* dough = collected->getChildByName("cake_good")) {
      // Moves the tart by the world gap between the two doughs: with the raw one at (340, 180) and
      // its own at (300, 200) it shifts by (40, -20). The scale must be set before this, as it
      // changes where the inner dough lies. Adding a world gap to a local position takes tartLayer
      // to be unscaled and unturned.
      collected->setPosition(collected->getPosition() + worldPositionOf(raw) - worldPositionOf(dough));
    } else {
      engine::log("P010_03: the collected tart has no \"cake_good\"; it stays where it was made");
    }
  }
  collected->setVisible(true);
  return true;
}

void P010_03::dressBakedTart(engine::Node* baked, int type, int sauce) {
  baked->setVisible(true);
  // Visible but fully transparent, so that raising the opacity alone is enough to bring it in.
  baked->setOpacity(0);
  if (engine::Node* topping = findChild(baked, NumberedText::of(kBakedTopping, type).c_str())) topping->setVisible(true);
  loadPicture(findChild(baked, "sauece_up"), NumberedText::of(kSaucePicture, sauce));
}

void P010_03::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  startGame();
}

void P010_03::startGame() { oven_.startGame(); }

void P010_03::ovenFinish() {
  hideBackButton();
  oven_.setScore();
  playStepParticle(smokePos_ ? smokePos_ : sceneJson, engine::Vec2::ZERO);
  if (sceneJson) sceneJson->setEnabled(false, true);
  auto* dish = dynamic_cast<VoLayer*>(dish_);
  // A missing dish gives a null copy; the variant is still recorded and the end sequence still
  // runs, so the step cannot get stuck here.
  VoBase* copy = dish ? dish->clone(false, true) : nullptr;
  if (copy) {
    // The original stays hidden in the scene; the copy is what the result and the guest show.
    copy->nodeInstance()->setVisible(true);
    GameSaveData::getInstance()->setFood(Food::create(copy->nodeInstance(), FOOD_TART));
  } else {
    engine::log("P010_03: no \"p010_tart\" to hand on as the finished tart");
  }
  recordVariant(FOOD_TART, TartRecord::current().dishType);
  runDishEndSequence();
}
