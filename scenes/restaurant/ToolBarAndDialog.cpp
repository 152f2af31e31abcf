/*
 * Lays out the toolbar in the corners of the visible area, slides its buttons in and out, and
 * answers their clicks. initToolbar comes first, because the other toolbar steps do nothing
 * without a bar. restoreToolBarPosition then records each button's place as its home and parks it
 * away from there, and playBottomAni moves the buttons between home and parking place. Buttons are
 * found by tag throughout, so one that a store leaves out is simply skipped.
 */
#include "scenes/restaurant/ToolBarAndDialog.h"

#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoButton.h"
#include "platform/KuToolbar.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/PBase.h"
#include "tables/CommonTemplate.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/ConfigLanguageSetting.h"

namespace {

using engine::Vec2;

// Pages of the app's maker, to be set for a release.
constexpr const char* kMakersAppsLink = "https://play.google.com/store/apps/developer?id=Pomel";
constexpr const char* kForParentsPage = "https://www.example.com/pomel/parents.html";
constexpr const char* kPrivacyPageChinese = "https://www.example.com/pomel/privacy_cn.html";
constexpr const char* kPrivacyPageOther = "https://www.example.com/pomel/privacy_en.html";

constexpr int kMoreGamesButtonSize = 74;
constexpr char kMoreGamesKind = '1';
// The tag of a button's slide, so that a new slide replaces one still under way.
constexpr int kSlideTag = 131126;

// Stores without the information button; the second also keeps the for-parents button hidden.
bool leavesOutInfoButton(const std::string& store) { return store == "Huawei_InTouch" || store == "AIYOUXI"; }
// A store named here keeps the button in the bar but invisible, unlike the information button,
// which is not created at all. initToolbar and playBottomAni both ask this.
bool hidesForParents(const std::string& store) { return store == "AIYOUXI"; }

// A missing table row gives an empty string, so callers can pass the result on without a null
// check.
std::string appId() {
  const CommonTemplate* row = ConfigDataTemplate<CommonTemplate>::Find("Google:THIS_APP_ID");
  return row ? row->value : std::string();
}

}  // namespace

// The owner has to live in a shared_ptr, because initToolbar takes a weak reference to it for the
// click callback.
std::shared_ptr<ToolBarAndDialog> ToolBarAndDialog::create(engine::Node* container) {
  std::shared_ptr<ToolBarAndDialog> owner(new ToolBarAndDialog());
  owner->setContainer(container);
  return owner;
}

ToolBarAndDialog::~ToolBarAndDialog() = default;

void ToolBarAndDialog::initToolbar() {
  // A second call keeps the existing bar, so its buttons are not added twice. Without a container
  // nothing is built, and a later call can still succeed.
  if (toolbar_ || !container_) {
    return;
  }
  // The bar may outlive this owner in the tree for a frame; its clicks then go nowhere.
  std::weak_ptr<ToolBarAndDialog> self = weak_from_this();
  toolbar_ = KuToolbar::create([self](engine::Node* node, VoTouchEvent* event) {
    if (std::shared_ptr<ToolBarAndDialog> owner = self.lock()) owner->onToolbarClick(node, event);
  });
  if (!toolbar_) {
    engine::log("ToolBarAndDialog: the toolbar could not be made");
    return;
  }
  const Vec2 origin = Common::getVisibleOrigin();
  const engine::Size size = Common::getVisibleSize();
  const float right = origin.x + size.width;
  const float top = origin.y + size.height;
  const std::string store = VoUtils::getPlatformStoreName();

  auto add = [this](const char* file, const Vec2& at, int tag, const Vec2& anchor) {
    // The anchor makes the given point a corner of the button, so the margins hold whatever the
    // picture's size. A button that could not be made is passed over.
    if (VoButton* button = toolbar_->addButton(file, at.x, at.y, tag, 1.f)) button->setAnchorPoint(anchor);
  };
  add("button/forParents.png", Vec2(origin.x + 20.f, top), kForParentsTag, Vec2(0.f, 1.f));
  if (!leavesOutInfoButton(store)) {
    add("button/uiButton014.png", Vec2(origin.x + 20.f, origin.y + 20.f), kInfoTag, Vec2::ZERO);
  }
  add("button/privacypolicy.png", Vec2(origin.x + 200.f, origin.y + 20.f), kPrivacyTag, Vec2::ZERO);
  // The point is the button's lower right corner. On a visible area 1000 wide starting at 0, that
  // corner lies at x 885, or at 840 on a small screen.
  const Vec2 music = VoUtils::isSmallScreen() ? Vec2(right - 160.f, origin.y + 20.f) : Vec2(right - 115.f, origin.y + 25.f);
  add("base/none.png", music, kMusicTag, Vec2(1.f, 0.f));
  toolbar_->setMusicButtonFile("button/uiButton015.png", "button/uiButton016.png");
  container_->addChild(toolbar_.get(), kToolbarZOrder);
  if (hidesForParents(store)) {
    if (VoButton* parents = toolbar_->getButtonByTag(kForParentsTag)) parents->setVisible(false);
  }
}

// Saves the current position as home before moving the button, so it must run while the buttons
// stand in their proper places. A button at y 20 with a parking distance of 100 gets home 20 and
// is parked at -80; running it again there would record -80 as home.
void ToolBarAndDialog::restoreToolBarPosition() {
  if (!toolbar_) {
    return;
  }
  for (int tag : {kInfoTag, kPrivacyTag, kMusicTag, kForParentsTag}) {
    VoButton* button = toolbar_->getButtonByTag(tag);
    if (!button) {
      continue;
    }
    button->saveCurrentProperties();
    // The for-parents button sits at the top and parks upwards; the others sit at the bottom and
    // park downwards.
    const float park = tag == kForParentsTag ? kParkDistance : -kParkDistance;
    button->setPosition(button->getSavedPosition() + Vec2(0.f, park));
  }
}

void ToolBarAndDialog::playBottomAni(bool hide, float duration) {
  if (!toolbar_) {
    return;
  }
  auto slide = [duration](VoButton* button, float away) {
    button->stopActionByTag(kSlideTag);
    // The target is counted from the saved home, not from where the button is now. A slide that
    // interrupts another therefore still ends exactly at home or at the parking place.
    engine::Action* move = engine::MoveTo::create(duration, button->getSavedPosition() + Vec2(0.f, away));
    move->setTag(kSlideTag);
    button->runAction(move);
  };
  for (int tag : {kInfoTag, kPrivacyTag, kMusicTag}) {
    if (VoButton* button = toolbar_->getButtonByTag(tag)) slide(button, hide ? -kParkDistance : 0.f);
  }
  // The more-games button is not part of the toolbar, so it is switched through the platform
  // helper instead of sliding with the others.
  if (hide) {
    VoUtils::hideMoreGameButton();
  } else {
    VoUtils::showMoreGameButton(-1, -1, kMoreGamesButtonSize, kMoreGamesButtonSize, appId().c_str(), kMakersAppsLink,
                                0, kMoreGamesKind);
  }
  if (VoButton* parents = toolbar_->getButtonByTag(kForParentsTag)) {
    // Decided afresh on each run, so the slide cannot bring the button into view in a store that
    // hides it.
    parents->setVisible(!hidesForParents(VoUtils::getPlatformStoreName()));
    slide(parents, hide ? kParkDistance : 0.f);
  }
}

void ToolBarAndDialog::onToolbarClick(engine::Node* node, VoTouchEvent*) {
  if (!node) {
    return;
  }
  // The button's tag alone selects the action, so a new button needs its own tag and a case here.
  switch (node->getTag()) {
    case kInfoTag:
      showInfoDialog();
      break;
    case kForParentsTag:
      Common::sound.play("Common:button");
      VoUtils::showForParentDialog(appId().c_str(), kForParentsPage);
      break;
    case kPrivacyTag: {
      // Language number 1 selects the Chinese privacy page; every other language gets the English
      // one.
      const bool chinese = ConfigLanguageSetting::instance()->getCurLanguage() == 1;
      VoUtils::openURL(chinese ? kPrivacyPageChinese : kPrivacyPageOther, true);
      break;
    }
    default:
      // The toolbar switches the music itself.
      break;
  }
}

void ToolBarAndDialog::showInfoDialog() { PBase::openInfoDialog(); }
