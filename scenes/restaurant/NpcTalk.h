#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"

namespace engine {
class Label;
}  // namespace engine

class VoLayerJson;
class VoSkeletonAnimation;
struct StoryTemplate;

// A passage of the dialogue table: its story times ten plus its phase. 141 is story 14, phase 1,
// whose lines are "14-1:1", "14-1:2" and so on.
enum eTalkType : int {
  eTalkNone = 0,
};

// A full-screen dialogue for a guest's story: the lines of one passage one after another, each
// with its speaker on the stage, a typewriter text and a voice; a tap shows the rest of a line
// or goes on to the next, and after the last the layer leaves, calls back once and removes
// itself. Nothing beneath it takes a touch while it shows.
class NpcTalk : public VoLayer {
 public:
  static constexpr const char* kDocument = "game/json/p005_story.json";
  // Seconds per character of the typewriter.
  static constexpr float kStepSeconds = 0.05f;

  // The layer for the passage; null, with a log line, when it cannot be built.
  static NpcTalk* create(eTalkType kind);
  // The key prefix of a passage ("14-1" for 141); empty for a kind that names none.
  static std::string talkPrefix(eTalkType kind);
  // Where the UTF-8 character that starts at byte `from` ends: the typewriter reveals whole
  // characters, never a part of one.
  static size_t nextCharacterEnd(const std::string& text, size_t from);

  // The set-up for the kind.
  virtual bool initWithTalkType(eTalkType kind);

  void setEndCallback(const std::function<void()>& callback) { endCallback_ = callback; }

  bool initLayer();
  void getTalkInfoFromGameType();
  void initBG();
  void showBG();
  void hideBG();
  void resetData();
  void NpcAndFontsActionIn();
  void NpcAndFontsActionInCallBack();
  void playNpcTalkAniAndSound();
  void update(float dt) override;
  void showNextButton();
  void HideNextButton();
  void onClickGONext(engine::Node* node, VoTouchEvent* event);
  void NpcAndFontsActionOut();
  void NpcAndFontsActionOutCallBack();
  void endTalk();
  void changeTalk() {}
  void doNpcTalkEndCallBack() {}
  void onEnterTransitionDidFinish() override;

  VoLayerJson* getDocument() const { return document_; }
  engine::Node* getSpeaker() const { return speaker_; }
  VoSkeletonAnimation* getNextMarker() const { return nextMarker_; }
  const std::string& getShownText() const { return shownText_; }
  const std::string& getFullText() const { return fullText_; }
  int getLineIndex() const { return lineIndex_; }
  int getLineCount() const { return static_cast<int>(lines_.size()); }
  bool isTyping() const { return typing_; }
  bool canGoOn() const { return canGoOn_; }
  bool isWaitingForTap() const { return markerShown_; }
  // The sound key the current line's voice plays under.
  const std::string& getVoiceKey() const { return voiceKey_; }

 private:
  NpcTalk() = default;
  // The figure of a guest speaker of the dialogue table, as a restaurant character number.
  static int guestFigure(int speaker);

  VoLayerJson* document_ = nullptr;
  eTalkType kind_ = eTalkNone;
  std::vector<const StoryTemplate*> lines_;
  int lineIndex_ = 0;
  engine::Node* speaker_ = nullptr;
  engine::Node* chefStage_ = nullptr;
  engine::Vec2 boyPlace_;
  engine::Vec2 girlPlace_;
  engine::Node* guestStage_ = nullptr;
  std::vector<engine::Vec2> guestPlaces_;
  std::vector<engine::Node*> guestPlaceLayers_;
  std::string fullText_;
  float stepTime_ = 0.f;
  float elapsed_ = 0.f;
  std::string shownText_;
  int shownLength_ = 0;
  bool typing_ = false;
  engine::Label* textLabel_ = nullptr;
  std::string voiceKey_;
  std::function<void()> endCallback_;
  bool canGoOn_ = false;
  VoSkeletonAnimation* nextMarker_ = nullptr;
  engine::Node* backdrop_ = nullptr;
  // Whether the line waits for the tap that leads on (the marker may be missing from the document).
  bool markerShown_ = false;
  bool ended_ = false;
};
