/*
 * Drives an image button's click, hold and idle animations, along with its sound and its title.
 * Entering the screen saves the current scale, and the scale animations are then computed from
 * that saved value, so they do not compound. Touch handlers adjust the animation first and then
 * pass the event to the base class, except that a click during a running bounce stops there. Kinds
 * of animation are told apart by action tag, which lets one replace another. The title label is
 * created at most once, either by a typed setter or on demand by the default path.
 */
#include "framework/VoButton.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "platform/VoUtils.h"

using engine::FiniteTimeAction;
using engine::ScaleTo;

// Copied into each button by the constructor, so a changed default leaves existing buttons as they
// are. Zero matches no animation.
ClickAniType VoButton::s_defaultClickAniType = 0;
NormalAniType VoButton::s_defaultNormalAniType = 0;
std::string VoButton::s_defaultClickSoundName;

namespace {

constexpr ClickAniType kClickBounce = 1;
constexpr ClickAniType kPressAndHold = 2;

// Scales to factor times s, back to s, three times over with smaller factors: the bounce of a
// click and of the idle type 1.
std::vector<FiniteTimeAction*> bounceSteps(float s) {
  // With s = 0.5 the scales run 0.6, 0.5, 0.575, 0.5, 0.55, 0.5 over 0.6 s. Ending on s lets the
  // steps be repeated or followed by another animation without a jump.
  return {ScaleTo::create(0.1f, 1.2f * s),  ScaleTo::create(0.1f, s),
          ScaleTo::create(0.1f, 1.15f * s), ScaleTo::create(0.1f, s),
          ScaleTo::create(0.1f, 1.1f * s),  ScaleTo::create(0.1f, s)};
}

}  // namespace

VoButton* VoButton::create() { return engine::createAutoreleased<VoButton>(); }

VoButton* VoButton::create(const std::string& file) {
  return engine::createAutoreleasedWith<VoButton>(
      [&](VoButton* button) { return button->initWithFile(file, true); });
}

VoButton::VoButton()
    : clickAniType_(s_defaultClickAniType),
      normalAniType_(s_defaultNormalAniType),
      clickSoundName_(s_defaultClickSoundName) {
  keepContentSize(true);
}

void VoButton::stopActionIfRunning(int tag) {
  if (getActionByTag(tag)) stopActionByTag(tag);
}

// ----- types and animations -----

void VoButton::onEnterTransitionDidFinish() {
  VoSpriteImageView::onEnterTransitionDidFinish();
  // Must come before playNormalAni, which reads the saved scale to build its steps.
  saveCurrentScale();
  playNormalAni();
  if (clickAniType_ == kPressAndHold) setMoveAble(true);
}

void VoButton::setClickAniType(ClickAniType type) {
  clickAniType_ = type;
  // A button not yet running gets this from onEnterTransitionDidFinish instead.
  if (type == kPressAndHold && isRunning()) setMoveAble(true);
}

void VoButton::setNormalAniType(NormalAniType type) {
  normalAniType_ = type;
  if (isRunning()) playNormalAni();
}

// The old idle action is stopped before the type is looked at, so switching to a type without
// animation ends the current one.
void VoButton::playNormalAni() {
  stopActionIfRunning(kIdleTag);
  const float s = getSavedScale();
  engine::ActionInterval* once = nullptr;
  switch (normalAniType_) {
    case 1: {
      std::vector<FiniteTimeAction*> steps = bounceSteps(s);
      // The pause comes first, so a button entering the screen rests 5 s before its first bounce;
      // a full cycle takes 5.6 s.
      steps.insert(steps.begin(), engine::DelayTime::create(5.f));
      once = engine::Sequence::create(steps);
      break;
    }
    case 2:
      once = engine::Sequence::create(ScaleTo::create(1.f, 0.8f * s), ScaleTo::create(1.f, s));
      break;
    case 3:
      // Width and height swap roles: (0.95s, s), then (s, 0.95s). The cycle does not pass through
      // the plain (s, s) scale.
      once = engine::Sequence::create(ScaleTo::create(1.f, 0.95f * s, s), ScaleTo::create(1.f, s, 0.95f * s));
      break;
    default:
      return;
  }
  engine::Action* idle = engine::RepeatForever::create(once);
  idle->setTag(kIdleTag);
  runAction(idle);
}

bool VoButton::playClickAniScale() {
  // The tagged action itself serves as the running flag: it lasts 0.6 s, so after a click at 0 s
  // another at 0.4 s gets false.
  if (getActionByTag(kClickBounceTag)) return false;
  stopActionIfRunning(kIdleTag);
  stopActionIfRunning(kJumpTag);
  std::vector<FiniteTimeAction*> steps = bounceSteps(getSavedScale());
  // Idling was stopped above because both animations set the scale; it resumes once the bounce is
  // back at s.
  steps.push_back(engine::CallFunc::create([this] { playNormalAni(); }));
  engine::Action* bounce = engine::Sequence::create(steps);
  bounce->setTag(kClickBounceTag);
  runAction(bounce);
  return true;
}

void VoButton::playJumpAni() {
  stopActionIfRunning(kIdleTag);
  const engine::Vec2 up(0.f, 5.f);
  const engine::Vec2 down(0.f, -5.f);
  // The offsets +5, -5, -5, +5 add up to zero, so each hop ends where it began. Three hops of 1.2
  // s plus the 3 s pause make a 6.6 s cycle.
  auto* hop = engine::Sequence::create(engine::MoveBy::create(0.3f, up), engine::MoveBy::create(0.3f, down),
                                       engine::MoveBy::create(0.3f, down), engine::MoveBy::create(0.3f, up));
  engine::Action* jump = engine::RepeatForever::create(
      engine::Sequence::create(engine::Repeat::create(hop, 3), engine::DelayTime::create(3.f)));
  jump->setTag(kJumpTag);
  runAction(jump);
}

// Widens to 1.1 and flattens to 0.8 of the saved scale. No step leads back, so the shape holds
// until a release, a leave or a refusal changes it.
void VoButton::runSquash() {
  const float s = getSavedScale();
  engine::Action* squash = engine::Sequence::create(ScaleTo::create(0.1f, 1.1f * s, 0.8f * s));
  squash->setTag(kPressTag);
  runAction(squash);
}

// ----- touch -----

void VoButton::doEventClick(engine::Node* node, VoTouchEvent* event) {
  // A click during the bounce of the previous one is swallowed whole.
  if (clickAniType_ == kClickBounce && !playClickAniScale()) return;
  // For the bounce type this point is reached only if a new bounce has just started, so sound and
  // click handling come once per bounce.
  if (!clickSoundName_.empty()) VoUtils::playEffect(clickSoundName_, false, 1.0f);
  VoBase::doEventClick(node, event);
}

bool VoButton::doEventTouchAble(engine::Node* node, VoTouchEvent* event) {
  if (clickAniType_ != kPressAndHold) return VoBase::doEventTouchAble(node, event);
  stopActionIfRunning(kIdleTag);
  stopActionIfRunning(kReleaseTag);
  pressed_ = true;
  runSquash();
  // The squash has already started when the base class decides, hence the undo on refusal.
  const bool accepted = VoBase::doEventTouchAble(node, event);
  if (!accepted) {
    // A refused touch never ends here: the squash is taken back now, or it would stay.
    pressed_ = false;
    // Stopped before the scale is reset, since a squash still in progress would overwrite it on
    // its next step.
    stopActionIfRunning(kPressTag);
    setScaleX(getSavedScaleX());
    setScaleY(getSavedScaleY());
    playNormalAni();
  }
  return accepted;
}

bool VoButton::doEventWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (clickAniType_ != kPressAndHold) return VoBase::doEventWillMoveTo(node, event);
  // A null event counts as outside. Comparing with pressed_ makes the animation start on crossing
  // the edge, not on every move.
  const bool inside = event && containsTouchLocation(event->touch);
  if (inside && !pressed_) {
    pressed_ = true;
    stopActionIfRunning(kReleaseTag);
    runSquash();
  } else if (!inside && pressed_) {
    pressed_ = false;
    stopActionIfRunning(kReleaseTag);
    const float s = getSavedScale();
    engine::Action* leave = engine::Sequence::create(
        ScaleTo::create(0.1f, 1.2f * s), ScaleTo::create(0.1f, s, s), ScaleTo::create(0.1f, 1.12f * s),
        ScaleTo::create(0.1f, s), ScaleTo::create(0.1f, 1.05f * s), ScaleTo::create(0.1f, s));
    leave->setTag(kReleaseTag);
    runAction(leave);
  }
  // The base class still sees the move, but its answer is dropped.
  VoBase::doEventWillMoveTo(node, event);
  // Held, not dragged: the button stays where it is.
  return false;
}

void VoButton::doEventTouchEnded(engine::Node* node, VoTouchEvent* event) {
  // If the finger left the button earlier, pressed_ is false and the leave animation has already
  // taken the place of this one.
  if (clickAniType_ == kPressAndHold && pressed_) {
    stopActionIfRunning(kReleaseTag);
    const float s = getSavedScale();
    engine::Action* release = engine::Sequence::create(
        ScaleTo::create(0.07f, 1.2f * s), ScaleTo::create(0.1f, s, s), ScaleTo::create(0.08f, 1.1f * s),
        ScaleTo::create(0.1f, s), ScaleTo::create(0.09f, 1.05f * s), ScaleTo::create(0.1f, s),
        engine::CallFunc::create([this] { playNormalAni(); }));
    release->setTag(kReleaseTag);
    runAction(release);
  }
  VoBase::doEventTouchEnded(node, event);
}

// ----- title -----

void VoButton::checkLabelControl() {
  if (titleLabel_) return;
  titleLabel_ = engine::Label::create();
  titleLabel_->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
  // The centre is computed once, from the content size at this moment.
  titleLabel_->setPosition(engine::Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
  // Hidden so that setting a font or colour before any text shows nothing; setTitle reveals it.
  titleLabel_->setVisible(false);
  getProtectedNode()->addChild(titleLabel_, 1);
}

void VoButton::setTitle(const char* text) {
  checkLabelControl();
  titleLabel_->setString(text ? text : "");
  titleLabel_->setVisible(text && *text);
}

// Callers check first that no title exists, as the pointer is overwritten here.
void VoButton::placeTitle(engine::Label* label, const engine::Color3B& color) {
  titleLabel_ = label;
  titleLabel_->setTextColor(engine::Color4B(color, 255));
  titleLabel_->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
  titleLabel_->setPosition(engine::Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
  getProtectedNode()->addChild(titleLabel_, 1);
}

void VoButton::setTitle(const char* text, const std::string& fontFile, float fontSize,
                        const engine::Color3B& color) {
  // A default label made by checkLabelControl also counts as a title, so text, font and colour are
  // then all ignored.
  if (titleLabel_) return;
  engine::Label* label = engine::Label::createWithTTF(text ? text : "", fontFile, fontSize, engine::Size::ZERO,
                                                      engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
  if (label) placeTitle(label, color);
}

void VoButton::setTitleSystemFont(const char* text, const std::string& fontName, float fontSize,
                                  const engine::Color3B& color) {
  if (titleLabel_) return;
  engine::Label* label = engine::Label::createWithSystemFont(text ? text : "", fontName, fontSize,
                                                             engine::Size::ZERO, engine::TextHAlignment::LEFT,
                                                             engine::TextVAlignment::TOP);
  // On a null label titleLabel_ stays null, and a later call can still make the title.
  if (label) placeTitle(label, color);
}

void VoButton::setTitleFont(const std::string& fontFile) {
  checkLabelControl();
  // The current configuration is taken and only the path replaced, which keeps the font size and
  // other settings.
  engine::TTFConfig config = titleLabel_->getTTFConfig();
  config.fontFilePath = fontFile;
  titleLabel_->setTTFConfig(config);
}

void VoButton::setTitleColor(const engine::Color3B& color) {
  checkLabelControl();
  titleLabel_->setColor(color);
}

void VoButton::setTitleFontSize(float fontSize) {
  checkLabelControl();
  engine::TTFConfig config = titleLabel_->getTTFConfig();
  // An empty path marks a label without a TrueType font, such as one from setTitleSystemFont,
  // whose size is set separately.
  if (!config.fontFilePath.empty()) {
    config.fontSize = fontSize;
    titleLabel_->setTTFConfig(config);
  } else {
    titleLabel_->setSystemFontSize(fontSize);
  }
}
