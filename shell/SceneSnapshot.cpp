/*
 * Runs two separate flows: the photo of a scene and the information dialog. For a photo,
 * initSnapshot must have built the preview layer; showSnapshot then prepares the scene, adds
 * temporary sprites, takes the shot and removes them again. The preview's buttons come back
 * through the scene to onSnapshotClick, and closing restores what was hidden. The dialog needs no
 * scene object: it goes on top of the running scene, and its click handler finds the document
 * again from the clicked node.
 */
#include "shell/SceneSnapshot.h"

#include <string>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "framework/VoButton.h"
#include "gameplay/GameUtils.h"
#include "platform/KuModalDialog.h"
#include "platform/KuPopupMenu.h"
#include "platform/KuSnapshotLayer.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/KuModalDialogEx.h"
#include "shell/PBase.h"
#include "tables/CommonTemplate.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/ConfigLanguageSetting.h"

namespace {

using engine::Node;
using engine::Vec2;

// Accounts of the app and its maker, to be set for a release.
constexpr const char* kShareAppId = "0000000000000000";
constexpr const char* kMakerPageChinese = "https://weibo.com/pomelgame";
constexpr const char* kMakerPageOther = "https://www.facebook.com/pomelgame";
constexpr const char* kPackageId = "com.example.pomelrestaurant";
constexpr const char* kStoreDetailsPrefix = "market://details?id=";
constexpr const char* kAlbumName = "Marvenne";

constexpr int kCloseTag = KuSnapshotLayer::kCloseButtonTag;
// These tags are set on the buttons in initSnapshot and switched on in onSnapshotClick, so they
// must stay distinct from each other and from the close tag.
constexpr int kShareTag = 104;
constexpr int kMailTag = 102;
constexpr int kAlbumTag = 110;
constexpr int kMailAction = 2;
constexpr int kVersionQuery = 18;
constexpr const char* kInfoDocument = "game/json/infoDialog.json";
constexpr const char* kAppIcon = "appIcon.png";
constexpr int kInfoDialogAnimation = 3;

// The document that registered the node, searched from the node up.
VoLayerJson* documentOf(Node* node) {
  // The walk starts at the parent, so a node that is itself a document is not taken for its own
  // owner. An ancestor document without a key for the node is passed over and the search goes on.
  // Because the key is tested here, onInfoDialogClick can build a string from it without a second
  // check.
  for (Node* up = node ? node->getParent() : nullptr; up; up = up->getParent()) {
    auto* document = dynamic_cast<VoLayerJson*>(up);
    if (document && document->getSubKeyByNode(node)) return document;
  }
  return nullptr;
}

}  // namespace

std::string SceneSnapshot::appConstant(const std::string& key) {
  const CommonTemplate* row = ConfigDataTemplate<CommonTemplate>::Find(key);
  // A missing key gives an empty string, which callers cannot tell from an empty value; their
  // texts just come out shorter.
  return row ? row->value : std::string();
}

void SceneSnapshot::initSnapshot(PBase& scene) {
  // Makes repeated calls harmless: the layer and its buttons are created once per scene.
  if (scene.snapshotLayer) return;
  scene.snapshotLayer =
      KuSnapshotLayer::create([&scene](Node* node, VoTouchEvent* event) { scene.onSnapshotClick(node, event); });
  if (!scene.snapshotLayer) return;
  scene.snapshotLayer->addButton("button/snapshot/close.png", kCloseTag, 1.f, 0.f, 0.f, nullptr, nullptr, 0);
  scene.snapshotLayer->addButton("button/snapshot/facebook.png", kShareTag, TO_SCALE_HEIGHT * 0.8f, 0.f, 0.f, "_",
                                 "selected", 0);
  scene.snapshotLayer->addButton("button/snapshot/email.png", kMailTag, TO_SCALE_HEIGHT * 0.7f, 0.f, 0.f, "_",
                                 "selected", 0);
  scene.snapshotLayer->addButton("button/snapshot/photos.png", kAlbumTag, TO_SCALE_HEIGHT * 0.7f, 0.f, 0.f, "_",
                                 "selected", 0);
  scene.addChild(scene.snapshotLayer, PBase::kSnapshotZOrder);
}

void SceneSnapshot::showSnapshot(PBase& scene, const char* picture) {
  // Must come before the shot, because this is where the menu, buttons and ads are hidden that
  // should not be in the photo.
  scene.onSnapshotBefore();
  Common::sound.play("Common:camera");
  engine::Rect capture = engine::Rect::ZERO;
  engine::Sprite* shown = nullptr;
  if (picture) {
    shown = engine::Sprite::create(picture);
    // The width check guards the division below. The picture is scaled to the visible width and
    // keeps its proportions: 1920 wide on a visible width of 960 gives a scale of 0.5, so a height
    // of 1080 becomes 540.
    if (shown && shown->getContentSize().width > 0.f) {
      shown->setScale(scene.visibleSize.width / shown->getContentSize().width);
      shown->setAnchorPoint(Vec2::ZERO);
      shown->setPosition(scene.visibleOrigin);
      scene.addChild(shown, PBase::kSnapshotZOrder);
      // Taken after scale, anchor and position are set, since the box reflects all three. Without
      // a picture the rectangle stays zero and snapShow gets true as its third argument instead.
      capture = shown->getBoundingBox();
    }
  }
  engine::Sprite* icon = engine::Sprite::create(kAppIcon);
  if (icon) {
    icon->setScale(TO_SCALE_HEIGHT);
    // Anchored at its lower right corner, so the margins hold whatever the icon's size: with a
    // visible right edge of 1280 and a bottom of 0, that corner lies at 1260, 20.
    icon->setAnchorPoint(Vec2(1, 0));
    icon->setPosition(Vec2(scene.visibleRect.getMaxX() - 20.f, scene.visibleOrigin.y + 20.f));
    scene.addChild(icon, PBase::kSnapshotZOrder);
  }
  if (scene.snapshotLayer) scene.snapshotLayer->snapShow(&scene, capture, picture == nullptr, true);
  // The icon is in the scene for the shot only and has to stay until snapShow has returned.
  if (icon) icon->removeFromParent();
  if (shown) {
    // The texture is read before the sprite is removed, since removal can destroy the sprite.
    // Dropping it from the cache afterwards keeps a picture of screen size from staying in memory.
    engine::Texture2D* texture = shown->getTexture();
    shown->removeFromParent();
    if (texture) engine::TextureCache::getInstance()->removeTexture(texture);
  }
  scene.onSnapshotAfter();
}

// The counterpart is onSnapshotClosed, reached from the preview's close button. Anything newly
// hidden here needs a matching line there. The members are checked one by one because a scene may
// lack them.
void SceneSnapshot::onSnapshotBefore(PBase& scene) {
  if (scene.popupMenu) scene.popupMenu->setVisible(false);
  if (scene.snapshotButton) scene.snapshotButton->setVisible(false);
  if (scene.adsBannerBack) scene.adsBannerBack->setVisible(false);
  VoUtils::hideAds();
  scene.refreshAdBanner(0.f);
}

void SceneSnapshot::onSnapshotClosed(PBase& scene) {
  if (scene.popupMenu) scene.popupMenu->setVisible(true);
  if (scene.snapshotButton) scene.snapshotButton->setVisible(true);
  if (scene.adsBannerBack) scene.adsBannerBack->setVisible(true);
  scene.showGameAds();
  Common::showChartBoost(0, true, false);
}

void SceneSnapshot::onSnapshotClick(PBase& scene, Node* node, VoTouchEvent*) {
  if (!node) return;
  switch (node->getTag()) {
    case kCloseTag:
      Common::sound.play("Common:close");
      // Goes through the scene rather than calling the function above directly, as the scene is
      // the entry point for these hooks.
      scene.onSnapshotClosed();
      break;
    case kAlbumTag:
      // A refused click ends here without even the button sound.
      if (!VoUtils::canClick("photos", 2000)) break;
      Common::sound.play("Common:button");
      VoUtils::saveLastScreenShotToSystemAlbum(kAlbumName, true, false);
      break;
    case kShareTag: {
      Common::sound.play("Common:button");
      const std::string path = VoUtils::saveLastScreenShot(true, false);
      VoUtils::sharePhoto(path.c_str(), "", kShareAppId);
      break;
    }
    case kMailTag: {
      Common::sound.play("Common:button");
      std::string text = appConstant("Google:EMAIL_SHARE");
      // The placeholder is replaced before the path is appended, so a path that contains the same
      // characters stays intact. A template "Play %s " with store text "X" and path "/a.png"
      // becomes "Play X /a.png"; the path follows directly, so any separator has to come from the
      // template.
      VoUtils::replaceAll(text, "%s", appConstant("Google:THIS_APP_STORE_URL_LONG"));
      const std::string path = VoUtils::saveLastScreenShot(true, false);
      VoUtils::callaction_void(kMailAction, (text + path).c_str());
      break;
    }
    default:
      break;
  }
}

void SceneSnapshot::showInfoDialog(PBase& scene) { scene.openInfoDialog(); }

void SceneSnapshot::openInfoDialog() {
  VoLayerJson* document = VoLayerJson::create(kInfoDocument);
  if (!document) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "PBase::showInfoDialog",
                     (std::string("no document ") + kInfoDocument).c_str());
    return;
  }
  // Layers ignore their anchor when positioned unless told otherwise. Without this, the document's
  // lower left corner, not its middle, would land on the window's centre.
  document->setIgnoreAnchorPointForPosition(false);
  document->setAnchorPoint(Vec2(0.5f, 0.5f));
  const engine::Size winSize = engine::Director::getInstance()->getWinSize();
  document->setPosition(Vec2(winSize.width / 2.f, winSize.height / 2.f));
  // Each pair holds the key of a sub-node in the document and the key of the text for the label
  // inside it.
  const char* items[3][2] = {
      {"contact_us", "info:contact_us"}, {"like_us", "info:like_us"}, {"rate_us", "info:rate_us"}};
  for (const auto& item : items) {
    Node* sub = document->getSubNode(item[0]);
    if (sub) GameUtils::setLableString(SceneLookup("PBase", document).childAs<engine::Label>(sub, "text"), item[1]);
  }
  for (const char* name : {"close", "like_us", "contact_us", "rate_us"}) {
    // One handler serves all four nodes and tells them apart by these keys, so a name added here
    // also needs a branch in onInfoDialogClick.
    document->setSubNodeOnClick(name, &PBase::onInfoDialogClick, -1, 0, true);
  }
  if (Node* close = document->getSubNode("close")) close->setTag(KuModalDialog::kBackButtonTag);
  // Either match alone hides the rating item; the dialog is otherwise the same.
  const bool noRating = VoUtils::getPomelChannel() == "VIVO" || VoUtils::getPlatformStoreName() == "XYX233";
  if (Node* rate = document->getSubNode("rate_us"); rate && noRating) rate->setVisible(false);
  if (Node* like = document->getSubNode("like_us")) like->setVisible(false);

  KuModalDialogEx* dialog = KuModalDialogEx::create(document, true);
  engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  if (!dialog || !running) return;
  running->addChild(dialog);
  dialog->show(kInfoDialogAnimation);
}

void SceneSnapshot::onInfoDialogClick(Node* node, VoTouchEvent*) {
  VoLayerJson* document = documentOf(node);
  if (!document) return;
  const std::string name = document->getSubKeyByNode(node);
  if (name == "close") {
    Common::sound.play("Common:close");
    // openInfoDialog hands the document to the dialog, which is expected as its direct parent. If
    // the cast fails, nothing is closed.
    if (auto* dialog = dynamic_cast<KuModalDialog*>(document->getParent())) dialog->close(kInfoDialogAnimation);
  } else if (name == "like_us") {
    Common::sound.play("Common:button");
    const bool chinese = ConfigLanguageSetting::instance()->getCurLanguage() == 1;
    VoUtils::openURL(chinese ? kMakerPageChinese : kMakerPageOther, false);
  } else if (name == "contact_us") {
    Common::sound.play("Common:button");
    // The answer to the query is appended to the feedback text, and the whole goes out through the
    // same action number as the shared photo.
    const std::string text = appConstant("Google:EMAIL_FEEDBACK") + VoUtils::callaction_retstr(kVersionQuery, "");
    VoUtils::callaction_void(kMailAction, text.c_str());
  } else if (name == "rate_us") {
    Common::sound.play("Common:button");
    const std::string link = kStoreDetailsPrefix + VoUtils::getFullPackageName(kPackageId);
    VoUtils::promptForRating(nullptr, "", link.c_str(), false);
  }
}
