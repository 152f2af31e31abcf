/*
 * Drives the native entry point that Java answers through and checks what an answer causes: a run
 * of the pending callback, a custom event, a silenced or an ended app. A test registers a callback
 * or a listener, calls answer() and then steps the harness, because callbacks and delayed events
 * go out from later frames and not inside the entry. Listeners append what they get to heard_. The
 * bridge keeps its callback slot and last answer in static state, so a test that runs several
 * cases has to clear what the previous case left.
 */
#include <string>
#include <vector>

#include "BridgeTestSupport.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"

using bridge_test::BridgeTest;

namespace {

// What a listener saw: the event name and its user data read as the type that event carries.
struct Heard {
  std::string name;
  std::string text;
  bool hadData = false;
};

class BridgeAnswerTest : public BridgeTest {
 protected:
  // Listens to an event whose listeners read an engine value.
  void listenValue(const std::string& name) {
    dispatcher()->addCustomEventListener(name, [this](engine::EventCustom* event) {
      // User data is an untyped pointer, so the listener must match the event: reading a plain
      // text as an engine::Value, or the reverse, is undefined behaviour. Null is recorded as an
      // empty text with hadData false, which tells it apart from an empty value.
      auto* value = static_cast<engine::Value*>(event->getUserData());
      heard_.push_back({event->getEventName(), value ? value->asString() : "", value != nullptr});
    });
  }
  // Listens to an event whose listeners read a plain text.
  void listenText(const std::string& name) {
    dispatcher()->addCustomEventListener(name, [this](engine::EventCustom* event) {
      auto* text = static_cast<const char*>(event->getUserData());
      heard_.push_back({event->getEventName(), text ? text : "", text != nullptr});
    });
  }
  static engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
  }
  // Calls the exported entry directly on the test's thread, so whatever it does at once is visible
  // as soon as this returns.
  static void answer(int code, const char* data, int action) {
    Java_vo_utils_VoUtils_cppcallback(code, data, action);
  }

  // Events in order of arrival. Tests that loop over cases clear it before each answer, so that
  // index 0 is the current case's event.
  std::vector<Heard> heard_;
};

// Holds its own copies of the callback's arguments. The label tells which request's function ran,
// so a run of a replaced one would show.
struct CallbackRecord {
  std::string who;
  int code;
  std::string text;
};

}  // namespace

// There is one callback slot and one kept answer. A request for type 27 replaces the one for type
// 3, and an answer with action 3 still runs the newer function. Two answers in the same frame
// overwrite each other, so only 2, "two" arrives, and the extra frames do not repeat it.
TEST_F(BridgeAnswerTest, OnlyTheLatestCallbackRequestIsPendingAndRunsWithTheLastUnconsumedAnswer) {
  struct Request {
    const char* who;
    int type;
    int action;
    const char* text;
  };
  struct Answer {
    int code;
    const char* data;
    int action;
  };
  // Answers given together, the frames stepped after them and every call made by then.
  struct Round {
    std::vector<Answer> answers;
    int frames;
    std::vector<CallbackRecord> calls;
  };
  struct Case {
    const char* what;
    std::vector<Request> requests;
    std::vector<Round> rounds;
  };
  const Case cases[] = {
      {"answers are not matched to their request, and the callback stays set for later answers",
       {{"first", 3, 4, "first"}, {"second", 27, 5, "second"}},
       {{{{1, "yes", 3}}, 1, {{"second", 1, "yes"}}},  // the answer was meant for the first request
        {{{2, "again", 999}}, 1, {{"second", 1, "yes"}, {"second", 2, "again"}}}}},
      {"two answers before the run give one call with the last one",
       {{"video", 90, 0, "video"}},
       {{{{1, "one", 90}, {2, "two", 90}}, 3, {{"video", 2, "two"}}}}},
      {"an answer the bridge consumes itself leaves the callback its own answer",
       {{"ask", 3, 1, "ask"}},
       {{{{1, "chosen", 3}, {7, "closed", 121}}, 1, {{"ask", 1, "chosen"}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bridge_test::resetVoUtils();
    std::vector<CallbackRecord> calls;
    for (const Request& r : c.requests) {
      VoUtils::callaction_void_callback(r.type, r.action, r.text, [&calls, who = r.who](int code, const char* text) {
        calls.push_back({who, code, text});
      });
    }
    EXPECT_EQ(VoUtils::getLastActionCallbackType(), c.requests.back().type);
    for (const Round& round : c.rounds) {
      const size_t callsBefore = calls.size();
      for (const Answer& a : round.answers) answer(a.code, a.data, a.action);
      EXPECT_EQ(calls.size(), callsBefore) << "the callback runs from the scheduler, never inside the entry";
      harness_->step(round.frames);
      // The record grows over all rounds of a case, so the second round's expectation lists the
      // first round's call again. The size is asserted because the loop indexes both lists.
      ASSERT_EQ(calls.size(), round.calls.size());
      for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].who, round.calls[i].who) << i;
        EXPECT_EQ(calls[i].code, round.calls[i].code) << i;
        EXPECT_EQ(calls[i].text, round.calls[i].text) << i;
      }
    }
    // The callback holds this case's record.
    VoUtils::clearActionCallback();
  }
}

TEST_F(BridgeAnswerTest, AMessageBoxEmptiesThePendingSlot) {
  int runs = 0;
  VoUtils::playVideo("v.mp4", [&](int, const char*) { ++runs; }, "i.png", engine::Rect(),
                     engine::Rect());
  // The message box goes through the same slot without a function of its own, so the video's
  // function is gone by the time its answer arrives.
  VoUtils::showMessage("hello");
  answer(1, "done", 90);
  harness_->step(3);
  EXPECT_EQ(runs, 0);
}

// The code is looked at before the action. Otherwise "named,value" with action 56 would raise an
// event at once, and the answer with action 3 would run the pending callback. Ten frames leave
// time for anything delayed.
TEST_F(BridgeAnswerTest, Code15OnlyPurgesTexturesWhateverTheAction) {
  listenValue("named");
  int runs = 0;
  VoUtils::callaction_void_callback(3, 0, "", [&](int, const char*) { ++runs; });
  answer(15, "named,value", 56);
  answer(15, "x", 3);
  harness_->step(10);
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(runs, 0);
}

TEST_F(BridgeAnswerTest, Action56RaisesTheNamedEventAtOnce) {
  struct Case {
    const char* data;
    bool raised;
    const char* value;
  };
  // The data is split at its first comma, name before and value after, so "named,a,b" carries
  // "a,b". An empty value still raises the event; a missing comma or an empty name does not.
  const Case cases[] = {
      {"named,value", true, "value"},
      {"named,", true, ""},
      {"named,a,b", true, "a,b"},
      {",value", false, ""},
      {"named", false, ""},
      {"", false, ""},
  };
  listenValue("named");
  for (const Case& c : cases) {
    heard_.clear();
    answer(0, c.data, 56);
    ASSERT_EQ(heard_.size(), c.raised ? 1u : 0u) << c.data;
    if (c.raised) {
      EXPECT_TRUE(heard_[0].hadData) << c.data;
      EXPECT_EQ(heard_[0].text, c.value) << c.data;
    }
  }
}

// The event name decides the form of the user data: this event gets a plain character pointer
// where "named" gets an engine::Value.
TEST_F(BridgeAnswerTest, Action56CarriesPlainTextToEventsWhoseListenersReadPlainText) {
  listenText("kuMoreGameEvent");
  answer(0, "kuMoreGameEvent,show", 56);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].text, "show");
}

TEST_F(BridgeAnswerTest, AnswersPostTheirEventsATenthOfASecondLater) {
  struct Case {
    int action;
    const char* data;
    const char* event;
    const char* expected;
    bool plainText;
  };
  // Actions 68 to 70 share one event and supply its text themselves, since their data is empty
  // here. The other rows pass their data through unchanged.
  const Case cases[] = {
      {68, "", "kuMoreGameEvent", "show", true},
      {69, "", "kuMoreGameEvent", "close", true},
      {70, "", "kuMoreGameEvent", "selected", true},
      {121, "fail", "kuInterstitialFailNotif", "fail", false},
      {122, "click", "kuAdsClick", "click", false},
      {141, "feed", "kuFeedListShowNotif", "feed", false},
      {142, "gone", "kuFeedListHideNotif", "gone", false},
      {120, "closed", "kuInterstitialClosedNotif", "closed", false},
  };
  for (const Case& c : cases) {
    // Three rows use the same event. With the earlier listener still in place, the second of them
    // would be heard twice and fail the size check.
    dispatcher()->removeCustomEventListeners(c.event);
    c.plainText ? listenText(c.event) : listenValue(c.event);
    heard_.clear();
    answer(0, c.data, c.action);
    harness_->step(5, 0.016f);  // 0.08 s
    EXPECT_TRUE(heard_.empty()) << c.action;
    harness_->step(2, 0.016f);  // 0.112 s
    ASSERT_EQ(heard_.size(), 1u) << c.action;
    EXPECT_EQ(heard_[0].text, c.expected) << c.action;
  }
}

TEST_F(BridgeAnswerTest, PermissionAnswerCarriesTheRequestedListOnlyWhenGranted) {
  listenValue("kuAndroidPermissionNotif");
  // The answer says just Y or N, so the "3,12" heard later comes from the list the bridge kept at
  // this call.
  VoUtils::requestAndroidPermission({3, 12});
  EXPECT_EQ(sent(6001), "3,12");
  answer(0, "Y", 6002);
  answer(0, "N", 6002);
  harness_->stepSeconds(0.2f);
  ASSERT_EQ(heard_.size(), 2u);
  EXPECT_EQ(heard_[0].text, "3,12");
  // A refusal carries a value object with an empty text, so a listener that reads the value
  // without a null check still works.
  EXPECT_TRUE(heard_[1].hadData);
  EXPECT_EQ(heard_[1].text, "");
}

TEST_F(BridgeAnswerTest, OfferwallEventsReadTheCodeWhenTheyGoOut) {
  std::vector<int> codes;
  dispatcher()->addCustomEventListener("kuOfferwallNotifi", [&](engine::EventCustom* event) {
    codes.push_back(static_cast<engine::Value*>(event->getUserData())->asInt());
  });
  answer(3, "", 91);
  harness_->step(1, 0.05f);
  // Arrives 0.05 s after the first answer, before that one's event has gone out. Both events read
  // the same stored code, so 3 is overwritten and both report 8.
  answer(8, "", 91);
  harness_->stepSeconds(0.3f, 0.05f);
  EXPECT_EQ(codes, (std::vector<int>{8, 8}));
}

TEST_F(BridgeAnswerTest, InterstitialStartSilencesAndStopsBeforeItsEventsTouchEndFirst) {
  std::vector<std::string> order;
  auto* director = engine::Director::getInstance();
  for (const char* name : {"kuAdStartedTouchEnd", "kuInterstitialStartedNotif"}) {
    dispatcher()->addCustomEventListener(name, [&order, director](engine::EventCustom* event) {
      order.push_back(event->getEventName() + (director->isAnimating() ? " animating" : " stopped") +
                      (engine::AudioEngine::getEffectsVolume() == 0.f ? " silent" : " loud"));
    });
  }
  // Volume and director change inside the entry, but the two events are delayed work that needs
  // frames. They wait until action 120 starts the director again, so their listeners see the state
  // after the interstitial, not during it.
  answer(0, "started", 119);
  EXPECT_FALSE(director->isAnimating());
  EXPECT_EQ(engine::AudioEngine::getEffectsVolume(), 0.f);
  harness_->stepSeconds(0.5f);
  EXPECT_TRUE(order.empty()) << "a stopped director runs no frame";
  answer(0, "closed", 120);
  EXPECT_TRUE(director->isAnimating());
  EXPECT_EQ(engine::AudioEngine::getEffectsVolume(), 1.f);
  harness_->stepSeconds(0.2f);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "kuAdStartedTouchEnd animating loud");
  EXPECT_EQ(order[1], "kuInterstitialStartedNotif animating loud");
}

TEST_F(BridgeAnswerTest, AnswerSixteenEndsTheApp) {
  // The end takes effect inside the entry; no frame is stepped before the check.
  answer(0, "", 16);
  EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(BridgeAnswerTest, AnUnlistedAnswerWithoutCallbackIsDropped) {
  // An answer that finds the slot empty is not kept for a callback set afterwards. If it were, the
  // function below would receive 4 and "lost" within the next frames.
  answer(4, "lost", 555);
  int runs = 0;
  VoUtils::callaction_void_callback(3, 0, "", [&](int, const char*) { ++runs; });
  harness_->step(3);
  EXPECT_EQ(runs, 0);
}

TEST_F(BridgeAnswerTest, MissingJavaMethodsSendNothingAndQueriesAnswerEmpty) {
  JavaBridge::removeMethod("cpp_actionvoid_callback");
  JavaBridge::removeMethod("cpp_action_retstring");
  // With this answer set, the network query would return true if it could reach the Java side, so
  // the false below comes from the removed method.
  JavaBridge::setAnswer(64, "Y");
  int runs = 0;
  VoUtils::callaction_void_callback(3, 0, "x", [&](int, const char*) { ++runs; });
  EXPECT_EQ(JavaBridge::lastRequest(3), nullptr);
  EXPECT_EQ(VoUtils::getLastActionCallbackType(), 3);
  EXPECT_FALSE(VoUtils::isNetworkAvailable());
  // An empty answer reads as enabled here, unlike the network query above.
  EXPECT_TRUE(VoUtils::isMoreGameEnabled());
  EXPECT_EQ(VoUtils::getPlatformStoreName(), "");
  // Brings back the removed methods and the shipped answers but leaves the pending callback alone,
  // which the late answer below depends on.
  JavaBridge::reset();
  JavaBridge::setLogging(false);
  EXPECT_EQ(VoUtils::getPlatformStoreName(), "GooglePlay") << "an empty name is asked again";
  // The pending callback was replaced before the failed send.
  answer(1, "late", 3);
  harness_->step();
  EXPECT_EQ(runs, 1);
}

TEST_F(BridgeAnswerTest, ANullJavaStringReadsAsEmpty) {
  // Null is a case apart from an empty text, because a std::string must not be built from a null
  // pointer.
  JavaBridge::setNullAnswer(106);
  EXPECT_EQ(VoUtils::getDeviceOSFullname(), "");
}
