/*
 * Drives whole preload requests from the call to the completion notification, with real files,
 * worker threads and stepped frames. A test writes its documents, makes its requests, then steps
 * frames until the recorded events or the task count show that the work is done. Requests are told
 * apart by user pointer: the tests pass the address of a local int, whose value is not used, and
 * look it up in the shared seen list. Checks of order use positions in that list, and checks of
 * timing use the frame stored with each event.
 */
#include <nlohmann/json.hpp>

#include "document/VoSkeletonData.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/skeleton/Atlas.h"
#include "PreloadTestSupport.h"

namespace preload_test {
namespace {

using Json = nlohmann::json;

// A format-2 document whose root layer holds the given nodes.
std::string format2(const Json& children, const Json& timelines = Json::array()) {
  Json root = {{"ctype", "LayerObjectData"}, {"Name", "root"}, {"Children", children}};
  Json content = {{"ObjectData", root}, {"Animation", {{"Duration", 10}, {"Timelines", timelines}}}};
  return Json{{"Content", {{"Content", content}}}}.dump();
}

// Takes a full path and adds no folder, so callers put dir in front themselves.
Json file(const std::string& path) { return {{"Path", path}}; }

TEST_F(PreloadTest, EmptyDocumentCompletesOnTheFrameAfterItsResultIsTaken) {
  const std::string doc = write("empty.json", format2(Json::array()));
  int user = 0;
  preload->asyncPreload(doc, &user, recorder());
  // The start notification comes inside the call.
  EXPECT_EQ(count(Seen::Start, &user), 1);
  EXPECT_GE(preload->getTaskCount(), 1);

  // The condition is tested before each step, so the loop stops right after the frame that took
  // the result and no later frame has run yet.
  ASSERT_TRUE(stepUntil([&] { return preload->getTaskCount() == 0; }));
  EXPECT_EQ(count(Seen::Complete, &user), 0) << "completed on the frame its result was taken";
  // Read before the step so that it names the frame the step is about to run, which is the number
  // that events sent during that step record.
  const uint64_t next = frame();
  harness.step(1);
  ASSERT_EQ(count(Seen::Complete, &user), 1);
  EXPECT_EQ(seen.back().frame, next);
  const int callback = indexOf(Seen::Callback, &user);
  ASSERT_GE(callback, 0);
  EXPECT_LT(callback, indexOf(Seen::Complete, &user)) << "the callback runs before the notification";
  EXPECT_EQ(seen[callback].file, doc);
}

TEST_F(PreloadTest, EveryRequestStartsAndCompletesExactlyOnce) {
  copy("skeleton/hero.png", "a.png");
  const std::string withTextures = write(
      "textures.json",
      format2({{{"ctype", "SpriteObjectData"}, {"FileData", file(dir + "a.png")}},
               {{"ctype", "SpriteObjectData"}, {"FileData", file(dir + "missing.png")}}}));
  const std::string json = skeleton("hero");
  struct Case {
    const char* what;
    std::string file;
    std::string atlas;  // set for a skeleton request
  };
  const std::vector<Case> cases = {
      {"document with a texture and a missing texture", withTextures, ""},
      {"the same document again", withTextures, ""},
      {"missing document", dir + "nowhere.json", ""},
      {"malformed document", write("broken.json", "{\"Content\": [1, 2"), ""},
      {"empty file", write("zero.json", ""), ""},
      {"format-1 document", write("old.json", R"({"widgetTree": {"classname": "Panel", "children": []}})"), ""},
      {"skeleton", json, dir + "hero.atlas"},
      {"skeleton with a missing atlas", json + ".x", dir + "nowhere.atlas"},
  };
  // Three rounds over eight cases give 24 requests, and request i uses case i % 8, so users 0, 8
  // and 16 ask for the same file. The vector has its full size before the first request because
  // its element addresses serve as user pointers and must not move.
  std::vector<int> users(cases.size() * 3);
  for (size_t i = 0; i < users.size(); ++i) {
    const Case& c = cases[i % cases.size()];
    if (c.atlas.empty()) {
      preload->asyncPreload(c.file, &users[i], recorder());
    } else {
      preload->asyncPreloadSpine(c.file, c.atlas, &users[i], recorder());
    }
  }
  ASSERT_TRUE(stepUntil([&] { return completed() == static_cast<int>(users.size()); }));
  for (size_t i = 0; i < users.size(); ++i) {
    const Case& c = cases[i % cases.size()];
    SCOPED_TRACE(c.what);
    EXPECT_EQ(count(Seen::Start, &users[i]), 1);
    EXPECT_EQ(count(Seen::Callback, &users[i]), 1);
    EXPECT_EQ(count(Seen::Complete, &users[i]), 1);
    const int callback = indexOf(Seen::Callback, &users[i]);
    ASSERT_GE(callback, 0);
    EXPECT_LT(callback, indexOf(Seen::Complete, &users[i]));
    // A failed load reports the name it was asked for just like a good one; for a skeleton that is
    // the JSON path, not the atlas.
    EXPECT_EQ(seen[callback].file, c.file);
  }
  EXPECT_EQ(started(), static_cast<int>(users.size()));
}

TEST_F(PreloadTest, NestedDocumentsStartBeforeTheirParentCompletes) {
  const std::string grandchild = write("grandchild.json", format2(Json::array()));
  const std::string child = write(
      "child.json", format2({{{"ctype", "ProjectNodeObjectData"}, {"FileData", file(grandchild)}}}));
  const std::string other = write("other.json", format2(Json::array()));
  const std::string parent = write(
      "parent.json", format2({{{"ctype", "ProjectNodeObjectData"}, {"FileData", file(child)}},
                              {{"ctype", "ProjectNodeObjectData"}, {"FileData", file(other)}}}));
  int user = 0;
  preload->asyncPreload(parent, &user, recorder());
  // The parent's own completion is not enough to wait for, since documents further down can still
  // be running then.
  ASSERT_TRUE(stepUntil([&] { return count(Seen::Complete, &user) == 1 && started() == completed(); }));

  // The parent and its three nested documents (these without a user pointer or callback).
  EXPECT_EQ(started(), 4);
  EXPECT_EQ(completed(), 4);
  EXPECT_EQ(count(Seen::Start, nullptr), 3);
  EXPECT_EQ(count(Seen::Callback), 1);
  // What the loading screen counts: started minus completed stays above 0 until the very end.
  int open = 0;
  // Callback events leave the count as it is. The last event is exempt from the check because it
  // must be the completion that brings the count to 0; a parent that completed before its nested
  // documents started would bring it there too early.
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].kind == Seen::Start) ++open;
    if (seen[i].kind == Seen::Complete) --open;
    if (i + 1 < seen.size()) {
      EXPECT_GT(open, 0) << "the count reached 0 at event " << i;
    }
  }
  EXPECT_EQ(open, 0);
  // Both documents nested in the parent itself started before it completed.
  int nestedStartsBefore = 0;
  for (int i = 0; i < indexOf(Seen::Complete, &user); ++i)
    nestedStartsBefore += seen[i].kind == Seen::Start && !seen[i].userData;
  // At least 2 and not exactly 2, because grandchild.json is nested in child.json and its start
  // may fall on either side of the parent's completion.
  EXPECT_GE(nestedStartsBefore, 2);
}

TEST_F(PreloadTest, DocumentsNestedInThemselvesAreRequestedOnceAndChainsEndAtEightDeep) {
  auto nesting = [&](const std::string& name, const std::string& nested) {
    return write(name, format2({{{"ctype", "ProjectNodeObjectData"}, {"FileData", file(dir + nested)}}}));
  };
  const std::string self = nesting("self.json", "self.json");
  const std::string ping = nesting("ping.json", "pong.json");
  nesting("pong.json", "ping.json");
  std::string chain;
  // The files are chain0 to chain9, and chain9 names a chain10 that is not written. The depth
  // limit is met first: chain0 to chain7 make the 8 requests.
  for (int i = 0; i < 10; ++i) {
    const std::string name = "chain" + std::to_string(i) + ".json";
    const std::string path = nesting(name, "chain" + std::to_string(i + 1) + ".json");
    if (i == 0) chain = path;
  }
  struct Case {
    const char* what;
    std::string document;
    int requests;
  };
  const std::vector<Case> cases = {
      {"a document nesting itself", self, 1},
      {"two documents nesting each other", ping, 2},
      {"a chain of ten documents", chain, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counts run over the whole seen list, and user may get the same address in each pass, so
    // old events would be counted again. The previous case waited until started and completed were
    // equal, so clearing keeps the balance that TearDown checks.
    seen.clear();
    LogCapture log;
    int user = 0;
    preload->asyncPreload(c.document, &user, recorder());
    ASSERT_TRUE(stepUntil([&] { return count(Seen::Complete, &user) == 1 && started() == completed(); }));
    // Frames enough for any further nested request to have shown up.
    harness.step(10);
    EXPECT_EQ(started(), c.requests);
    EXPECT_EQ(completed(), c.requests);
    // One reference is dropped in each case: the one from self.json to itself, from pong.json back
    // to ping.json, and from chain7.json to chain8.json.
    EXPECT_EQ(log.count("left out"), 1);
  }
}

TEST_F(PreloadTest, DocumentResourcesAreWarmWhenItCompletes) {
  for (const char* name : {"sprite.png", "normal.png", "pressed.png", "frame.png", "editor.png", "under.png"})
    copy("skeleton/hero.png", name);
  const std::string json = skeleton("hero");
  const Json nodes = {
      {{"ctype", "SpriteObjectData"}, {"FileData", file(dir + "sprite.png")}},
      {{"ctype", "ButtonObjectData"},
       {"NormalFileData", file(dir + "normal.png")},
       {"PressedFileData", file(dir + "pressed.png")},
       {"DisabledFileData", file(dir + "disabled-missing.png")}},
      {{"ctype", "SpriteObjectData"},
       {"EditorOnly", true},
       {"FileData", file(dir + "editor.png")},
       {"Children", {{{"ctype", "SpriteObjectData"}, {"FileData", file(dir + "under.png")}}}}},
      {{"ctype", "KuSpineObjectData"}, {"JsonFile", file(json)}},
  };
  const Json timelines = {{{"ActionTag", 1},
                           {"Property", "FileData"},
                           {"Frames", {{{"FrameIndex", 0}, {"TextureFile", file(dir + "frame.png")}}}}}};
  const std::string doc = write("scene.json", format2(nodes, timelines));

  // Filled in the order of the callback's name list, not in loading order, which lets the test
  // compare the whole vector.
  std::vector<std::string> cachedAtCompletion;
  bool skeletonAtCompletion = false;
  int user = 0;
  // The caches are looked at inside the callback because a check after the wait could be satisfied
  // by something loaded later. editor.png and under.png are in the list to show that they stay
  // out.
  preload->asyncPreload(doc, &user, [&](const std::string&, void*) {
    auto* textures = engine::TextureCache::getInstance();
    for (const char* name : {"sprite.png", "normal.png", "pressed.png", "frame.png", "hero.png", "editor.png",
                             "under.png"}) {
      if (textures->getTextureForKey(dir + name)) cachedAtCompletion.push_back(name);
    }
    skeletonAtCompletion = VoSkeletonDataCache::getInstance()->getSkeletonData(json.c_str()) != nullptr;
  });
  ASSERT_TRUE(stepUntil([&] { return count(Seen::Complete, &user) == 1; }));
  EXPECT_EQ(cachedAtCompletion,
            (std::vector<std::string>{"sprite.png", "normal.png", "pressed.png", "frame.png", "hero.png"}));
  EXPECT_TRUE(skeletonAtCompletion);
}

TEST_F(PreloadTest, ImagesDecodedOnTheWorkersKeepTheSwitchAsItStoodWhenAskedFor) {
  // Two names for the same picture give two cache entries, so the switch is the one difference
  // between them.
  copy("renderer/gray_alpha.png", "straight.png");
  copy("renderer/gray_alpha.png", "premultiplied.png");
  int straight = 0, premultiplied = 0;
  engine::Image::setPNGPremultipliedAlphaEnabled(false);
  preload->asyncPreload(write("straight.json", format2({{{"ctype", "SpriteObjectData"}, {"FileData", file(dir + "straight.png")}}})),
                        &straight, recorder());
  // The switch changes before a frame has run, while the first picture may still be undecoded. A
  // worker that read the switch at decoding time could then give straight.png the wrong setting.
  engine::Image::setPNGPremultipliedAlphaEnabled(true);
  preload->asyncPreload(
      write("premultiplied.json", format2({{{"ctype", "SpriteObjectData"}, {"FileData", file(dir + "premultiplied.png")}}})),
      &premultiplied, recorder());
  ASSERT_TRUE(stepUntil([&] { return completed() == 2; }));
  engine::Texture2D* a = engine::TextureCache::getInstance()->getTextureForKey(dir + "straight.png");
  engine::Texture2D* b = engine::TextureCache::getInstance()->getTextureForKey(dir + "premultiplied.png");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->hasPremultipliedAlpha());
  EXPECT_TRUE(b->hasPremultipliedAlpha());
}

TEST_F(PreloadTest, BackgroundSkeletonLoadReportsBothFileNames) {
  const std::string json = skeleton("hero");
  const std::string atlas = dir + "hero.atlas";
  struct Call {
    std::string json, atlas;
    void* user;
  };
  std::vector<Call> calls;
  int good = 0, bad = 0;
  auto record = [&](const std::string& j, const std::string& a, void* u) { calls.push_back({j, a, u}); };
  // The requests go to the cache directly, not through preload, yet they send the same
  // notifications, which is why completed() can be used below.
  VoSkeletonDataCache::getInstance()->addSkeletonDataAsync(json.c_str(), atlas.c_str(), &good, record);
  VoSkeletonDataCache::getInstance()->addSkeletonDataAsync((dir + "none.json").c_str(), (dir + "none.atlas").c_str(),
                                                           &bad, record);
  ASSERT_TRUE(stepUntil([&] { return calls.size() == 2; }));
  ASSERT_TRUE(stepUntil([&] { return completed() == 2; }));
  for (const Call& call : calls) {
    // The two requests may finish in either order, so the user pointer decides which names to
    // expect.
    if (call.user == &good) {
      EXPECT_EQ(call.json, json);
      EXPECT_EQ(call.atlas, atlas);
    } else {
      EXPECT_EQ(call.user, &bad);
      EXPECT_EQ(call.atlas, dir + "none.atlas");
    }
  }
  VoSkeletonData* holder = VoSkeletonDataCache::getInstance()->getSkeletonData(json.c_str());
  ASSERT_TRUE(holder);
  // The page texture was loaded before the skeleton was built, so the worker found and took it.
  engine::Texture2D* page = engine::TextureCache::getInstance()->getTextureForKey(dir + "hero.png");
  ASSERT_TRUE(page);
  EXPECT_EQ(holder->getAtlas()->getPages()[0]->texture, page);
  // A skeleton that cannot be built stays out of the cache; the request completed all the same.
  EXPECT_FALSE(VoSkeletonDataCache::getInstance()->getSkeletonData((dir + "none.json").c_str()));
}

TEST_F(PreloadTest, RequestsQueuedWhileBothWorkersAreBusyAllComplete) {
  constexpr int kDocuments = 24;
  std::vector<int> users(kDocuments);
  std::vector<std::string> docs;
  for (int i = 0; i < kDocuments; ++i) {
    // The 24 documents share 6 pictures: image0.png, for example, is wanted by documents 0, 6, 12
    // and 18.
    const std::string image = "image" + std::to_string(i % 6) + ".png";
    copy("skeleton/hero.png", image);
    docs.push_back(write("doc" + std::to_string(i) + ".json",
                         format2({{{"ctype", "ImageViewObjectData"}, {"FileData", file(dir + image)}}})));
  }
  for (int i = 0; i < kDocuments; ++i) preload->asyncPreload(docs[i], &users[i], recorder());
  // The count is exact because no frame has run since the first request: a task that a worker has
  // already finished still counts until a frame takes its result.
  EXPECT_EQ(preload->getTaskCount(), kDocuments);
  ASSERT_TRUE(stepUntil([&] { return completed() == kDocuments; }));
  for (int i = 0; i < kDocuments; ++i) EXPECT_EQ(count(Seen::Complete, &users[i]), 1) << docs[i];
  EXPECT_EQ(preload->getTaskCount(), 0);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(engine::TextureCache::getInstance()->getTextureForKey(dir + "image" + std::to_string(i) + ".png"));
}

TEST_F(PreloadTest, AHostThatWaitsForTheWorkersBeforeEachFrameSeesTheSameFramesEveryTime) {
  // A large document first, so that on two workers the small ones after it are often done first.
  Json many = Json::array();
  // The sprites name no file, so the document costs parsing and scanning time but brings no
  // textures.
  for (int i = 0; i < 3000; ++i) many.push_back({{"ctype", "SpriteObjectData"}, {"Name", "n" + std::to_string(i)}});
  copy("skeleton/hero.png", "pic.png");
  const std::vector<std::string> docs = {
      write("large.json", format2(many)),
      write("small1.json", format2(Json::array())),
      write("small2.json", format2({{{"ctype", "SpriteObjectData"}, {"FileData", file(dir + "pic.png")}}})),
      write("small3.json", format2(Json::array())),
  };
  std::vector<int> users(docs.size());
  // The frames, counted from the requests, on which each request completed.
  const auto round = [&] {
    seen.clear();
    // Without this, pic.png would still be cached in the second round and the two rounds would not
    // do the same work.
    engine::TextureCache::getInstance()->removeAllTextures();
    const uint64_t first = frame();
    for (size_t i = 0; i < docs.size(); ++i) preload->asyncPreload(docs[i], &users[i], recorder());
    for (int frames = 0; frames < 600 && completed() < static_cast<int>(docs.size()); ++frames) {
      // Both waits stand before the step so that the frame finds the work asked for so far
      // finished, whatever the speed of the threads. Work that the frame itself starts is waited
      // for in the next pass.
      preload->waitUntilIdle();
      engine::TextureCache::getInstance()->waitUntilIdle();
      harness.step(1);
    }
    std::vector<uint64_t> frames;
    for (int& user : users) {
      const int at = indexOf(Seen::Complete, &user);
      // Counted from the first request so that rounds can be compared: a completion on frame 103
      // with first at 100 gives 3. A request that did not complete gives 0.
      frames.push_back(at < 0 ? 0 : seen[at].frame - first);
    }
    return frames;
  };
  const std::vector<uint64_t> once = round();
  for (size_t i = 0; i < docs.size(); ++i) {
    SCOPED_TRACE(docs[i]);
    ASSERT_GT(once[i], 0u) << "completed";
    // Strictly greater means that no two requests complete on the same frame, and that the small
    // documents wait behind the large one even when they are ready sooner.
    if (i > 0) { EXPECT_GT(once[i], once[i - 1]) << "taken in the order asked"; }
  }
  EXPECT_EQ(round(), once);
}

}  // namespace
}  // namespace preload_test
