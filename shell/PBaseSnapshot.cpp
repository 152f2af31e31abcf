/*
 * Takes screenshots of a scene and runs the info dialog. `showSnapshot` hides the controls and
 * ads, adds temporary nodes for the shot, hands over to `snapshotLayer` and removes those nodes
 * again; the controls come back only when the close button reaches `onSnapshotClosed`. Buttons on
 * the snapshot layer are told apart by tag, those of the info dialog by their name in the JSON
 * document. Texts and addresses that vary come from a table through `appConstant`.
 */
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
#include "platform/KuModalDialog.h"
#include "platform/KuPopupMenu.h"
#include "platform/KuSnapshotLayer.h"
#include "platform/VoUtils.h"
#include "framework/VoButton.h"
#include "gameplay/GameUtils.h"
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
constexpr int kShareTag = 104;
constexpr int kMailTag = 102;
constexpr int kAlbumTag = 110;
// Both the screenshot mail and the feedback mail go through this one action number.
constexpr int kMailAction = 2;
constexpr int kVersionQuery = 18;
constexpr const char* kInfoDocument = "game/json/infoDialog.json";
constexpr const char* kAppIcon = "appIcon.png";
constexpr int kInfoDialogAnimation = 3;

// The document that registered the node, searched from the node up.
VoLayerJson* documentOf(Node* node) {
  for (Node* up = node ? node->getParent() : nullptr; up; up = up->getParent()) {
    // A nearer document that does not know the node is passed over, so with nested documents the
    // search goes on up to the one that registered it. A null or detached node gives null.
    auto* document = dynamic_cast<VoLayerJson*>(up);
    if (document && document->getSubKeyByNode(node)) return document;
  }
  return nullptr;
}

}  // namespace

// A missing key gives an empty string, not an error, so callers can join the result without a test
// and the text is simply shorter.
std::string PBase::appConstant(const std::string& key) {
  const CommonTemplate* row = ConfigDataTemplate<CommonTemplate>::Find(key);
  return row ? row->value : std::string();
}

// Creates the layer once; later calls return early, so buttons are not added twice. The tags given
// here are the ones `onSnapshotClick` switches on.
void PBase::initSnapshot() {
  if (snapshotLayer) return;
  snapshotLayer = KuSnapshotLayer::create([this](Node* node, VoTouchEvent* event) { onSnapshotClick(node, event); });
  if (!snapshotLayer) return;
  snapshotLayer->addButton("button/snapshot/close.png", kCloseTag, 1.f, 0.f, 0.f, nullptr, nullptr, 0);
  snapshotLayer->addButton("button/snapshot/facebook.png", kShareTag, TO_SCALE_HEIGHT * 0.8f, 0.f, 0.f, "_",
                           "selected", 0);
  snapshotLayer->addButton("button/snapshot/email.png", kMailTag, TO_SCALE_HEIGHT * 0.7f, 0.f, 0.f, "_", "selected",
                           0);
  snapshotLayer->addButton("button/snapshot/photos.png", kAlbumTag, TO_SCALE_HEIGHT * 0.7f, 0.f, 0.f, "_",
                           "selected", 0);
  addChild(snapshotLayer, kSnapshotZOrder);
}

// With `picture` null the scene itself is shot and `capture` stays zero; otherwise the picture is
// laid over the scene and its rectangle is passed on.
void PBase::showSnapshot(const char* picture) {
  // Has to come before the shot, or menus and banner would appear in the image.
  onSnapshotBefore();
  Common::sound.play("Common:camera");
  engine::Rect capture = engine::Rect::ZERO;
  engine::Sprite* shown = nullptr;
  if (picture) {
    shown = engine::Sprite::create(picture);
    // The width test prevents a division by zero in the next step. The picture is fitted to the
    // visible width and keeps its proportions: 480 wide on a visible width of 960 gives a scale of
    // 2, and its height doubles too.
    if (shown && shown->getContentSize().width > 0.f) {
      shown->setScale(visibleSize.width / shown->getContentSize().width);
      shown->setAnchorPoint(Vec2::ZERO);
      shown->setPosition(visibleOrigin);
      addChild(shown, kSnapshotZOrder);
      capture = shown->getBoundingBox();
    }
  }
  engine::Sprite* icon = engine::Sprite::create(kAppIcon);
  if (icon) {
    icon->setScale(TO_SCALE_HEIGHT);
    icon->setAnchorPoint(Vec2(1, 0));
    icon->setPosition(Vec2(visibleRect.getMaxX() - 20.f, visibleOrigin.y + 20.f));
    addChild(icon, kSnapshotZOrder);
  }
  if (snapshotLayer) snapshotLayer->snapShow(this, capture, picture == nullptr, true);
  // The icon is in the scene only for the shot, as a mark in the lower right corner, and must not
  // stay behind in the game.
  if (icon) icon->removeFromParent();
  if (shown) {
    // The texture is fetched before the sprite is removed, since removal may free the sprite.
    // Taking it out of the cache keeps large pictures from piling up in memory, at the cost of
    // loading them again next time.
    engine::Texture2D* texture = shown->getTexture();
    shown->removeFromParent();
    if (texture) engine::TextureCache::getInstance()->removeTexture(texture);
  }
  onSnapshotAfter();
}

void PBase::onSnapshotBefore() {
  if (popupMenu) popupMenu->setVisible(false);
  if (snapshotButton) snapshotButton->setVisible(false);
  if (adsBannerBack) adsBannerBack->setVisible(false);
  VoUtils::hideAds();
  refreshAdBanner(0.f);
}

// Called once the temporary nodes are gone; the hidden controls are not restored at this point but
// stay hidden until the snapshot is closed.
void PBase::onSnapshotAfter() {}

// Only visibility is restored, not position, so a menu that had been slid away before the shot
// remains outside the screen.
void PBase::onSnapshotClosed() {
  if (popupMenu) popupMenu->setVisible(true);
  if (snapshotButton) snapshotButton->setVisible(true);
  if (adsBannerBack) adsBannerBack->setVisible(true);
  showGameAds();
  Common::showChartBoost(0, true, false);
}

void PBase::onSnapshotClick(Node* node, VoTouchEvent*) {
  if (!node) return;
  switch (node->getTag()) {
    case kCloseTag:
      Common::sound.play("Common:close");
      onSnapshotClosed();
      break;
    case kAlbumTag:
      if (!VoUtils::canClick("photos", 2000)) break;
      Common::sound.play("Common:button");
      VoUtils::saveLastScreenShotToSystemAlbum(kAlbumName, true, false);
      break;
    case kShareTag: {
      Common::sound.play("Common:button");
      // The shot is written to a file first, since sharing works with a path; mailing does the
      // same.
      const std::string path = VoUtils::saveLastScreenShot(true, false);
      VoUtils::sharePhoto(path.c_str(), "", kShareAppId);
      break;
    }
    case kMailTag: {
      Common::sound.play("Common:button");
      std::string text = appConstant("Google:EMAIL_SHARE");
      // Each `%s` in the text becomes the store address, and the file path is appended last. A
      // text "Look: %s " with address A and path P gives "Look: A P".
      VoUtils::replaceAll(text, "%s", appConstant("Google:THIS_APP_STORE_URL_LONG"));
      const std::string path = VoUtils::saveLastScreenShot(true, false);
      VoUtils::callaction_void(kMailAction, (text + path).c_str());
      break;
    }
    default:
      break;
  }
}

// The rate entry of the popup menu leads here, so rating takes a second tap on `rate_us` in the
// dialog.
void PBase::showInfoDialog() { openInfoDialog(); }

void PBase::openInfoDialog() {
  VoLayerJson* document = VoLayerJson::create(kInfoDocument);
  if (!document) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "PBase::showInfoDialog",
                     (std::string("no document ") + kInfoDocument).c_str());
    return;
  }
  // Without this the anchor would not affect placement, and the document's lower left corner would
  // land at the screen centre.
  document->setIgnoreAnchorPointForPosition(false);
  document->setAnchorPoint(Vec2(0.5f, 0.5f));
  const engine::Size winSize = engine::Director::getInstance()->getWinSize();
  document->setPosition(Vec2(winSize.width / 2.f, winSize.height / 2.f));
  const char* items[3][2] = {{"contact_us", "info:contact_us"}, {"like_us", "info:like_us"},
                             {"rate_us", "info:rate_us"}};
  // Each pair joins a button's name in the document to the key of its label text; a button the
  // document lacks is skipped.
  for (const auto& item : items) {
    Node* sub = document->getSubNode(item[0]);
    if (sub) GameUtils::setLableString(SceneLookup("PBase", document).childAs<engine::Label>(sub, "text"), item[1]);
  }
  for (const char* name : {"close", "like_us", "contact_us", "rate_us"}) {
    // No scene object is passed along, so the handler has to find the document from the clicked
    // node, which it does through `documentOf`. The names must match its branches.
    document->setSubNodeOnClick(name, &PBase::onInfoDialogClick, -1, 0, true);
  }
  if (Node* close = document->getSubNode("close")) close->setTag(KuModalDialog::kBackButtonTag);
  const bool noRating = VoUtils::getPomelChannel() == "VIVO" || VoUtils::getPlatformStoreName() == "XYX233";
  if (Node* rate = document->getSubNode("rate_us"); rate && noRating) rate->setVisible(false);
  if (Node* like = document->getSubNode("like_us")) like->setVisible(false);

  KuModalDialogEx* dialog = KuModalDialogEx::create(document, true);
  engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  if (!dialog || !running) return;
  // The dialog is attached to the running scene and not to a `PBase` object, which this method
  // does not use.
  running->addChild(dialog);
  dialog->show(kInfoDialogAnimation);
}

void PBase::onInfoDialogClick(Node* node, VoTouchEvent*) {
  VoLayerJson* document = documentOf(node);
  if (!document) return;
  const std::string name = document->getSubKeyByNode(node);
  if (name == "close") {
    Common::sound.play("Common:close");
    // The dialog was created around the document and is therefore expected as its parent; if it is
    // not, only the sound plays. Closing uses the same animation number as opening.
    if (auto* dialog = dynamic_cast<KuModalDialog*>(document->getParent())) dialog->close(kInfoDialogAnimation);
  } else if (name == "like_us") {
    Common::sound.play("Common:button");
    const bool chinese = ConfigLanguageSetting::instance()->getCurLanguage() == 1;
    VoUtils::openURL(chinese ? kMakerPageChinese : kMakerPageOther, false);
  } else if (name == "contact_us") {
    Common::sound.play("Common:button");
    const std::string text = appConstant("Google:EMAIL_FEEDBACK") + VoUtils::callaction_retstr(kVersionQuery, "");
    VoUtils::callaction_void(kMailAction, text.c_str());
  } else if (name == "rate_us") {
    Common::sound.play("Common:button");
    // The rating link is the store prefix followed directly by the package name, for which
    // `kPackageId` is handed in.
    const std::string link = kStoreDetailsPrefix + VoUtils::getFullPackageName(kPackageId);
    VoUtils::promptForRating(nullptr, "", link.c_str(), false);
  }
}
