/*
 * Checks the UserDefault settings store against real SQLite files: defaults, conversions between
 * types, commits, processes that die, and damaged files. The fixture gives each test its own store
 * path, and destroying the instance closes the store, so a later read has to come from the file.
 * Values that are set can be read at once, but outlive a killed process only after a commit; an
 * orderly close or a switch of files keeps them too. Tests that fork or damage the file therefore
 * destroy the instance first, and set the store path again before they read.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "PlatformTestSupport.h"
#include "engine/platform/UserDefault.h"

#include <sqlite3.h>
#include <vector>

using engine::UserDefault;
using platform_test::LogCapture;

namespace {

// Reads the whole file byte for byte, so copies can be compared exactly. A file that cannot be
// opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UserDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = platform_test::scratchFolder("settings");
    store = folder + "UserDefault.sqlite";
    UserDefault::setStoreFile(store);
  }
  void TearDown() override {
    // The instance goes before the path is changed, so whatever closing still writes lands in this
    // test's file.
    UserDefault::destroyInstance();
    UserDefault::setStoreFile("");
  }
  // Closes the store and opens it again from the file.
  void reopen() {
    UserDefault::destroyInstance();
    UserDefault::setStoreFile(store);
  }
  // Asks for the instance on each call, because a pointer kept from before reopen() would be
  // stale.
  UserDefault* settings() { return UserDefault::getInstance(); }

  std::string folder;
  std::string store;
};

// Asking with a default must not store that default. The keys are looked up again after a reopen
// to show that none reached the file either.
TEST_F(UserDefaultTest, AbsentKeysGiveTheirDefaultsAndAreNeverAdded) {
  EXPECT_FALSE(settings()->getBoolForKey("b"));
  EXPECT_TRUE(settings()->getBoolForKey("b", true));
  EXPECT_EQ(settings()->getIntegerForKey("i", -1), -1);
  EXPECT_EQ(settings()->getFloatForKey("f", 2.5f), 2.5f);
  EXPECT_EQ(settings()->getDoubleForKey("d", 0.25), 0.25);
  EXPECT_EQ(settings()->getStringForKey("s", "none"), "none");
  for (const char* key : {"b", "i", "f", "d", "s"}) EXPECT_FALSE(settings()->hasKey(key)) << key;
  reopen();
  for (const char* key : {"b", "i", "f", "d", "s"}) EXPECT_FALSE(settings()->hasKey(key)) << key;
}

TEST_F(UserDefaultTest, FrameCommitsWithNothingSetCreateNoFile) {
  settings()->commitPendingWrites();
  settings()->flush();
  EXPECT_FALSE(std::filesystem::exists(store));
  settings()->setIntegerForKey("k", 1);
  // The first set creates the file, with no commit needed for that.
  EXPECT_TRUE(std::filesystem::exists(store));
}

// Each case sets the one key "k" and runs its checks twice, once on the value just set and once
// after a reopen, so both paths must convert between types alike. The floating-point cases compare
// without tolerance, because a value must not be rounded on its way through the file.
TEST_F(UserDefaultTest, ValuesReadBackAsTheirTypeAndAcrossTypes) {
  struct Case {
    const char* name;
    std::function<void(UserDefault*)> set;
    std::function<void(UserDefault*)> check;
  };
  // The string with a zero byte passes its length, 3, since the literal alone would end after "a".
  // The empty string must win over the given default, which tells a stored empty value from an
  // absent key.
  const Case cases[] = {
      {"bool", [](UserDefault* u) { u->setBoolForKey("k", true); },
       [](UserDefault* u) {
         EXPECT_TRUE(u->getBoolForKey("k"));
         EXPECT_EQ(u->getIntegerForKey("k"), 1);
       }},
      {"int", [](UserDefault* u) { u->setIntegerForKey("k", -7); },
       [](UserDefault* u) {
         EXPECT_EQ(u->getIntegerForKey("k"), -7);
         EXPECT_EQ(u->getDoubleForKey("k"), -7.0);
         EXPECT_EQ(u->getStringForKey("k"), "-7");
         EXPECT_TRUE(u->getBoolForKey("k"));
       }},
      {"float keeps every bit", [](UserDefault* u) { u->setFloatForKey("k", 0.1f); },
       [](UserDefault* u) { EXPECT_EQ(u->getFloatForKey("k"), 0.1f); }},
      {"double keeps every bit", [](UserDefault* u) { u->setDoubleForKey("k", 1.0 / 3.0); },
       [](UserDefault* u) { EXPECT_EQ(u->getDoubleForKey("k"), 1.0 / 3.0); }},
      {"string", [](UserDefault* u) { u->setStringForKey("k", "1:2:3 'quoted' \xE2\x98\xBA"); },
       [](UserDefault* u) { EXPECT_EQ(u->getStringForKey("k"), "1:2:3 'quoted' \xE2\x98\xBA"); }},
      {"string with a zero byte", [](UserDefault* u) { u->setStringForKey("k", std::string("a\0b", 3)); },
       [](UserDefault* u) { EXPECT_EQ(u->getStringForKey("k"), std::string("a\0b", 3)); }},
      {"empty string is still a value", [](UserDefault* u) { u->setStringForKey("k", ""); },
       [](UserDefault* u) {
         EXPECT_TRUE(u->hasKey("k"));
         EXPECT_EQ(u->getStringForKey("k", "default"), "");
       }},
      {"numeric string reads as a number", [](UserDefault* u) { u->setStringForKey("k", "3"); },
       [](UserDefault* u) {
         EXPECT_EQ(u->getIntegerForKey("k"), 3);
         EXPECT_EQ(u->getDoubleForKey("k"), 3.0);
       }},
      {"text that is no number gives the default", [](UserDefault* u) { u->setStringForKey("k", "abc"); },
       [](UserDefault* u) {
         EXPECT_EQ(u->getIntegerForKey("k", 9), 9);
         EXPECT_EQ(u->getFloatForKey("k", 1.5f), 1.5f);
       }},
      {"a later set of another type replaces",
       [](UserDefault* u) {
         u->setIntegerForKey("k", 5);
         u->setStringForKey("k", "five");
       },
       [](UserDefault* u) { EXPECT_EQ(u->getStringForKey("k"), "five"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's value, which could otherwise satisfy the next check.
    settings()->deleteValueForKey("k");
    c.set(settings());
    c.check(settings());  // before the commit
    settings()->flush();
    reopen();
    c.check(settings());  // from the file
  }
}

TEST_F(UserDefaultTest, FrameCommitsPersistAcrossAReopen) {
  settings()->setBoolForKey("isFirstPlay", false);
  settings()->setIntegerForKey("LanguageType", 1);
  settings()->setFloatForKey("volume", 0.75f);
  settings()->setDoubleForKey("elapsed", 12.5);
  settings()->setStringForKey("AteFoods", "1:0:3");
  settings()->commitPendingWrites();
  reopen();
  EXPECT_TRUE(settings()->hasKey("isFirstPlay"));
  // The default is the opposite of the stored value, so a lost key would show up. The -1 on the
  // next line serves the same end.
  EXPECT_FALSE(settings()->getBoolForKey("isFirstPlay", true));
  EXPECT_EQ(settings()->getIntegerForKey("LanguageType", -1), 1);
  EXPECT_EQ(settings()->getFloatForKey("volume"), 0.75f);
  EXPECT_EQ(settings()->getDoubleForKey("elapsed"), 12.5);
  EXPECT_EQ(settings()->getStringForKey("AteFoods"), "1:0:3");

  // A deletion has to reach the file as well: the key must still be gone after the reopen, while
  // its neighbours stay.
  settings()->deleteValueForKey("LanguageType");
  EXPECT_FALSE(settings()->hasKey("LanguageType"));
  settings()->flush();
  reopen();
  EXPECT_FALSE(settings()->hasKey("LanguageType"));
  EXPECT_TRUE(settings()->hasKey("AteFoods"));
}

// Neither value is committed or flushed by the test. "a" is written when the path moves to the
// other file, "b" when the instance is destroyed, and each is then found only by going back to its
// own file.
TEST_F(UserDefaultTest, WritesNotYetCommittedSurviveClosingAndSwitchingFiles) {
  UserDefault* kept = settings();
  kept->setIntegerForKey("a", 1);
  UserDefault::setStoreFile(folder + "other.sqlite");
  EXPECT_EQ(settings(), kept);  // pointers that callers keep stay valid
  EXPECT_FALSE(settings()->hasKey("a"));
  settings()->setIntegerForKey("b", 2);
  UserDefault::destroyInstance();
  UserDefault::setStoreFile(store);
  EXPECT_EQ(settings()->getIntegerForKey("a"), 1);
  UserDefault::setStoreFile(folder + "other.sqlite");
  EXPECT_EQ(settings()->getIntegerForKey("b"), 2);
}

TEST_F(UserDefaultTest, KeysAreDataNeverSql) {
  // Pasted into a statement, this key would end the string literal and drop the table. The key
  // "safe", set before it, shows that the table survived, and "?1" in the last key looks like a
  // bound parameter.
  const std::string nasty = "x'); DROP TABLE settings; --";
  settings()->setIntegerForKey("safe", 1);
  settings()->setStringForKey(nasty, "value");
  settings()->setIntegerForKey("with \"quotes\" and ?1", 3);
  settings()->flush();
  reopen();
  EXPECT_EQ(settings()->getStringForKey(nasty), "value");
  EXPECT_EQ(settings()->getIntegerForKey("safe"), 1);
  EXPECT_EQ(settings()->getIntegerForKey("with \"quotes\" and ?1"), 3);
}

// The child writes, commits, writes more and dies without committing; the parent then finds
// exactly the committed keys in an intact store.
TEST_F(UserDefaultTest, AKilledProcessKeepsCommittedKeysAndAnIntactStore) {
  struct Case {
    const char* name;
    bool sigkill;
  };
  for (const Case& c : {Case{"_exit", false}, Case{"SIGKILL", true}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(store);
    UserDefault::destroyInstance();  // the child opens its own connection
    // SQLite connections must not be carried across a fork, so none may be open at this point.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      UserDefault::setStoreFile(store);
      UserDefault* u = UserDefault::getInstance();
      u->setIntegerForKey("committed", 7);
      u->setStringForKey("name", "chef");
      u->commitPendingWrites();
      // These two writes stay uncommitted. The parent must therefore read 7, not 8, and find no
      // "pending" key.
      u->setIntegerForKey("committed", 8);
      u->setIntegerForKey("pending", 1);
      if (c.sigkill) raise(SIGKILL);
      // _exit skips destructors and exit handlers, so no orderly close can save the pending
      // writes. It also keeps the child from returning into the test runner and running the
      // remaining tests a second time.
      _exit(0);
    }
    int status = 0;
    // Wait for the child to end before opening the store, so that both processes never use it at
    // once.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    LogCapture log;
    UserDefault::setStoreFile(store);
    EXPECT_EQ(settings()->getIntegerForKey("committed"), 7);
    EXPECT_EQ(settings()->getStringForKey("name"), "chef");
    EXPECT_FALSE(settings()->hasKey("pending"));
    EXPECT_FALSE(std::filesystem::exists(store + ".corrupt"));
    // Picking up after a dead process is a normal start: nothing is moved aside and nothing is
    // logged.
    EXPECT_EQ(log.count(), 0u);
  }
}

// A child commits a counter over and over and is killed at some moment inside that loop.
TEST_F(UserDefaultTest, AProcessKilledWhileCommittingLeavesTheLastCommit) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::filesystem::remove(store);
    UserDefault::destroyInstance();
    // The child uses the pipe to tell the parent that enough commits are done, so the kill is not
    // based on a guessed delay.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      UserDefault::setStoreFile(store);
      UserDefault* u = UserDefault::getInstance();
      // There is no regular way out of this loop: the child goes on committing after it has
      // reported, so the kill can land at any point of a commit.
      for (int n = 1;; ++n) {
        u->setIntegerForKey("counter", n);
        // The padding gives each commit more to write, while n % 50 reuses 50 keys so that the
        // store does not grow without end.
        u->setStringForKey("padding" + std::to_string(n % 50), std::string(500, 'x'));
        u->commitPendingWrites();
        // The report comes after commit 20, 35 or 50, depending on the round.
        if (n == 20 + round * 15) {
          const char ready = 1;
          if (write(pipeFds[1], &ready, 1) != 1) _exit(1);
        }
      }
    }
    ::close(pipeFds[1]);
    char ready = 0;
    // Blocks until the child reports. The parent has closed its own write end, so a child that
    // died early makes this return 0 instead of waiting forever.
    ASSERT_EQ(read(pipeFds[0], &ready, 1), 1);
    ::close(pipeFds[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells the kill apart from a child that left through _exit(1) because its report failed.
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    UserDefault::setStoreFile(store);
    // A lower bound, since more commits may have gone through between the report and the kill:
    // round 1 must read 35 or more.
    EXPECT_GE(settings()->getIntegerForKey("counter"), 20 + round * 15);
    EXPECT_FALSE(std::filesystem::exists(store + ".corrupt"));
    EXPECT_EQ(log.count(), 0u);
  }
}

// Each case fills a store, closes it, damages the file and opens it again. The damaged file must
// be kept unchanged under the ".corrupt" name, the log must name the store, and reads must give
// defaults, never a value from the damaged file.
TEST_F(UserDefaultTest, AnUnreadableStoreIsMovedAsideAndDefaultsAreServed) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  // The page at `page` (counted from 1) of the file filled with zeros.
  auto zeroPage = [](const std::string& path, long long page) {
    // Opened for reading and writing, because output alone would empty the file. Page 1 starts at
    // byte 0 and page 2 at byte 4096.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * 4096);
    const std::string zeros(4096, '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  };
  // Looks up in SQLite's schema table the page where the named table or index starts. It gives 0
  // when there is no such name, and opens the file read-only so that looking changes nothing.
  auto rootPageOf = [](const std::string& path, const char* name) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &query, nullptr);
    sqlite3_bind_text(query, 1, name, -1, SQLITE_STATIC);
    const long long page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : 0;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return page;
  };
  std::vector<Case> cases = {
      {"garbage",
       [](const std::string& path) {
         std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
       }},
      {"header cut short",
       [](const std::string& path) { std::filesystem::resize_file(path, 60); }},
      {"damaged page",
       [](const std::string& path) {
         std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
         // Byte 4104 lies inside the second page, so the file header on the first page stays
         // whole.
         f.seekp(4096 + 8);
         const std::string junk(1000, '\x7f');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
      // Quick checks pass these: the index loses keys while the table looks whole.
      {"zeroed index page",
       [&](const std::string& path) {
         // SQLite gives this kind of name to the index it makes itself for a unique or primary
         // key.
         const long long page = rootPageOf(path, "sqlite_autoindex_settings_1");
         // Page 1 holds the file header and the schema, so a usable answer is above 1. A failure
         // here leaves only this lambda, which is why the loop checks for it after the damage.
         ASSERT_GT(page, 1);
         zeroPage(path, page);
       }},
      {"zeroed last page",
       [&](const std::string& path) {
         // For a file of 40960 bytes this is page 10.
         zeroPage(path, static_cast<long long>(std::filesystem::file_size(path) / 4096));
       }},
      {"foreign settings table",
       [](const std::string& path) {
         // The replacement is a valid database, but its "settings" table has other columns, so
         // only a check of the layout can tell it from a real store.
         std::filesystem::remove(path);
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE settings(id INTEGER PRIMARY KEY, name TEXT, data BLOB);"
                      "INSERT INTO settings(name, data) VALUES('level', 5);",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  // A file cut short inside its last page reads that page padded with zeros: stored values
  // change (777 reads back as 768) while every check of the structure passes.
  for (int bytes = 1; bytes <= 7; ++bytes) {
    // The count is captured by value, as the loop variable is gone when the case runs. 777 is 3 *
    // 256 + 9, so with its last byte read as zero it becomes 768.
    cases.push_back({"cut short by a few bytes", [bytes](const std::string& path) {
                       std::filesystem::resize_file(path, std::filesystem::file_size(path) - bytes);
                     }});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy left by the previous case has to go, because an existing one is not overwritten and
    // the new copy would get another name.
    std::filesystem::remove(store + ".corrupt");
    std::filesystem::remove(store);
    UserDefault::setStoreFile(store);
    // 300 values of 100 characters are 30000 bytes, more than seven pages of 4096, so the page
    // cases have pages to damage beyond the first.
    for (int i = 0; i < 300; ++i) settings()->setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
    settings()->setIntegerForKey("level", 777);
    UserDefault::destroyInstance();  // the last close folds the journal into the file
    c.damage(store);
    if (::testing::Test::HasFatalFailure()) return;
    // Taken before the store is opened again, to compare with the copy that was moved aside.
    const std::string damaged = slurp(store);

    LogCapture log;
    UserDefault::setStoreFile(store);
    // The default -1 differs from both the stored 777 and the foreign table's 5, so neither can
    // pass for it.
    EXPECT_EQ(settings()->getIntegerForKey("level", -1), -1);
    EXPECT_TRUE(log.contains(store)) << "the log names the file";
    ASSERT_TRUE(std::filesystem::exists(store + ".corrupt"));
    EXPECT_EQ(slurp(store + ".corrupt"), damaged);

    // The fresh store works and keeps what is set from now on.
    settings()->setIntegerForKey("level", 2);
    settings()->flush();
    reopen();
    EXPECT_EQ(settings()->getIntegerForKey("level"), 2);
  }
}

TEST_F(UserDefaultTest, AnEarlierDamagedCopyIsNotOverwritten) {
  std::ofstream(store + ".corrupt") << "first";
  // Closes the store before its file is replaced underneath it.
  UserDefault::destroyInstance();
  std::ofstream(store, std::ios::binary) << std::string(2048, '\x01');
  LogCapture log;
  UserDefault::setStoreFile(store);
  EXPECT_FALSE(settings()->hasKey("x"));
  // The older copy keeps its content, and the new one gets the next free name, ending in ".1".
  EXPECT_EQ(slurp(store + ".corrupt"), "first");
  EXPECT_TRUE(std::filesystem::exists(store + ".corrupt.1"));
}

TEST_F(UserDefaultTest, AStoreThatCannotBeOpenedKeepsValuesForTheRunAndTouchesNothing) {
  // A regular file where the store's folder should be: nothing can be created there.
  std::ofstream(folder + "blocker") << "a file";
  LogCapture log;
  UserDefault::setStoreFile(folder + "blocker/UserDefault.sqlite");
  settings()->setIntegerForKey("level", 4);
  EXPECT_TRUE(log.contains("blocker/UserDefault.sqlite"));
  // With no file behind the store, a flush must not lose the value: the read below is served from
  // memory.
  settings()->flush();
  EXPECT_EQ(settings()->getIntegerForKey("level"), 4);
  EXPECT_EQ(slurp(folder + "blocker"), "a file");
}

}  // namespace
