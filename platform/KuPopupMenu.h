#pragma once

#include <functional>
#include <vector>

#include "platform/KuToolbar.h"

// A toolbar whose main button opens and closes two rows of buttons, one horizontal and one
// vertical. Opening slides the row buttons out of the main button towards the centre of the
// window, one button step apart; closing slides them back under the main button and hides them,
// except fixed buttons, which stay in place. The back key still clicks a back button hidden in a
// closed row.
class KuPopupMenu : public KuToolbar {
 public:
  static constexpr int kMainButtonTag = 3101;
  // The action tag of every move of a row button, so that the next open or close replaces it.
  static constexpr int kRowActionTag = 9681;

  // A new autoreleased menu whose button clicks go to the callback; null when initialisation
  // fails.
  static KuPopupMenu* create(const VoTouchCallback& clickCallback);

  KuPopupMenu();
  ~KuPopupMenu() override;

  // Toggles the menu for the main button, then the toolbar's handling (music, click callback).
  void onMenuButtonClick(engine::Node* node, VoTouchEvent* event) override;
  // Initialises the toolbar and the window-wide touch that closes an open menu (when asked).
  bool init(const VoTouchCallback& clickCallback) override;
  using KuToolbar::init;

  // Adds the main button and takes its displayed size as the rows' step.
  VoButton* setMainButton(const char* file, float x, float y, int tag = kMainButtonTag,
                          float scale = 1.f, const char* selectedSuffix = nullptr,
                          const char* selectedFile = nullptr, int zOrder = 0, int touchPriority = 0);
  // Sets the main button's tag and puts both rows in their closed places at once.
  void setMainButtonTag(int tag);
  int getMainButtonTag() const { return mainButtonTag_; }

  // Appends a button to a row (outwards from the main button).
  VoButton* addHorizontalButton(const char* file, int tag, float scale = 1.f,
                                const char* selectedSuffix = nullptr,
                                const char* selectedFile = nullptr, int touchPriority = 0);
  VoButton* addVerticalButton(const char* file, int tag, float scale = 1.f,
                              const char* selectedSuffix = nullptr,
                              const char* selectedFile = nullptr, int touchPriority = 0);
  // The same for buttons that stay visible when the menu is closed.
  VoButton* addFixedHorizontalButton(const char* file, int tag, float scale = 1.f,
                                     const char* selectedSuffix = nullptr,
                                     const char* selectedFile = nullptr, int touchPriority = 0);
  VoButton* addFixedVerticalButton(const char* file, int tag, float scale = 1.f,
                                   const char* selectedSuffix = nullptr,
                                   const char* selectedFile = nullptr, int touchPriority = 0);
  // A fixed vertical button; the sixth argument is not used.
  VoButton* setVerticalMoreGameButton(const char* file, int tag, float scale,
                                      const char* selectedSuffix, const char* selectedFile,
                                      int unused, int touchPriority);

  // Replaces a row's tags and puts that row in its closed places at once.
  void setHorizontalButtonTags(const std::vector<int>& tags);
  void setVerticalButtonTags(const std::vector<int>& tags);
  int getHorizontalButtonCount() const { return static_cast<int>(horizontalTags_.size()); }
  int getVerticalButtonCount() const { return static_cast<int>(verticalTags_.size()); }
  const std::vector<int>& getHorizontalButtonTags() const { return horizontalTags_; }
  const std::vector<int>& getVerticalButtonTags() const { return verticalTags_; }
  const std::vector<int>& getFixedHorizontalButtonTags() const { return fixedHorizontalTags_; }
  const std::vector<int>& getFixedVerticalButtonTags() const { return fixedVerticalTags_; }

  void setButtonSpace(int space) { buttonSpace_ = space; }
  int getButtonSpace() const { return buttonSpace_; }
  // With auto close a touch anywhere closes the open menu (and still reaches what lies below).
  void setAutoCloseMenu(bool autoClose) { autoClose_ = autoClose; }
  bool isAutoCloseMenu() const { return autoClose_; }
  void setOpenMenuCallBack(const std::function<void()>& callback) { onOpen_ = callback; }
  void setCloseMenuCallBack(const std::function<void()>& callback) { onClose_ = callback; }
  bool isOpened() const { return opened_; }

  // Opens the menu unless it is open; clickMain then reports a main-button click.
  void openMenu(bool clickMain);
  // Closes the open menu (animated unless immediate; immediate closes a closed one again);
  // clickMain then reports a main-button click.
  void closeMenu(bool clickMain, bool immediate);
  // Closes the open menu or opens the closed one; clickMain then reports a main-button click.
  void toggleMenu(bool clickMain);
  // Removes the button with the tag from the menu and from every row list.
  void removeItem(int tag);

  void onEnter() override;

 protected:
  // The step from one row button to the next, pointing towards the window's centre.
  engine::Vec2 stepTowardsCentre(VoButton* main) const;
  void doOpen();
  void doClose(bool immediate);
  void openRow(const std::vector<int>& tags, const engine::Vec2& step);
  void closeRow(const std::vector<int>& tags, const std::vector<int>& fixed,
                const engine::Vec2& step, bool immediate);
  // Both rows (or one) in their closed places at once, the opened flag untouched.
  void placeRowsClosed(bool horizontal, bool vertical);
  void refreshMainButtonImage();
  void reportMainClick();

  int mainButtonTag_ = kMainButtonTag;
  std::function<void()> onOpen_;
  std::function<void()> onClose_;
  engine::Size mainButtonSize_;
  std::vector<int> horizontalTags_;
  std::vector<int> verticalTags_;
  std::vector<int> fixedHorizontalTags_;
  std::vector<int> fixedVerticalTags_;
  bool opened_ = false;
  int buttonSpace_ = 10;
  bool autoClose_ = false;
};
