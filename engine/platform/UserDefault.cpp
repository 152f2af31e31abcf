#include "engine/platform/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "UserDefault";
constexpr const char* kFileName = "UserDefault.sqlite";
// Long enough to outwait another process's commit, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 2000;

std::mutex gInstanceMutex;
UserDefault* gInstance = nullptr;
std::string gStorePath;  // empty: the default file under the writable path
bool gExitHookInstalled = false;

std::string defaultStorePath() { return FileUtils::getInstance()->getWritablePath() + kFileName; }

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// A process that ends normally keeps the writes of its last frame too.
void commitAtExit() {
  std::lock_guard<std::mutex> lock(gInstanceMutex);
  if (gInstance) gInstance->flush();
}

bool isCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  std::lock_guard<std::mutex> lock(gInstanceMutex);
  if (!gInstance) {
    gInstance = new UserDefault(gStorePath.empty() ? defaultStorePath() : gStorePath);
    if (!gExitHookInstalled) {
      gExitHookInstalled = true;
      std::atexit(commitAtExit);
    }
  }
  return gInstance;
}

void UserDefault::destroyInstance() {
  std::lock_guard<std::mutex> lock(gInstanceMutex);
  delete gInstance;
  gInstance = nullptr;
}

void UserDefault::setStoreFile(const std::string& fullPath) {
  std::lock_guard<std::mutex> lock(gInstanceMutex);
  gStorePath = fullPath;
  if (!gInstance) return;
  // The same object reopens, so pointers that callers keep stay valid.
  std::lock_guard<std::recursive_mutex> storeLock(gInstance->mutex_);
  gInstance->close();
  gInstance->path_ = gStorePath.empty() ? defaultStorePath() : gStorePath;
  gInstance->opened_ = false;
}

std::string UserDefault::getStoreFile() {
  std::lock_guard<std::mutex> lock(gInstanceMutex);
  if (gInstance) {
    std::lock_guard<std::recursive_mutex> storeLock(gInstance->mutex_);
    return gInstance->path_;
  }
  return gStorePath.empty() ? defaultStorePath() : gStorePath;
}

// The file opens at the first read or write, so a process that never touches a setting (the
// director commits every frame) never creates a store.
UserDefault::UserDefault(const std::string& path) : path_(path) {}

bool UserDefault::ensureOpen() {
  if (!opened_) {
    opened_ = true;
    open(path_);
  }
  return db_ != nullptr;
}

UserDefault::~UserDefault() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  close();
}

// --- opening and closing ---

bool UserDefault::open(const std::string& path) {
  path_ = path;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);

  std::string error;
  OpenResult result = openFile(path, error);
  if (result == OpenResult::Ok) return true;
  if (result == OpenResult::Unreadable) {
    logPrint(LogPriority::ERROR, kTag,
             "settings store %s is damaged or not a database (%s); moving it aside and starting "
             "with defaults",
             path.c_str(), error.c_str());
    moveAside(path);
    result = openFile(path, error);
    if (result == OpenResult::Ok) return true;
  }
  // Anything else (no permission, a locked file) must not cost the player the file on disk:
  // it stays untouched and this run keeps its settings in memory.
  logPrint(LogPriority::ERROR, kTag,
           "settings store %s cannot be opened (%s); settings last for this run only", path.c_str(),
           error.c_str());
  openInMemory();
  return false;
}

UserDefault::OpenResult UserDefault::openFile(const std::string& path, std::string& error) {
  if (!wholePages(path, error)) return OpenResult::Unreadable;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  auto fail = [&](int code) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    close();
    return isCorruption(code) ? OpenResult::Unreadable : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed its checks nothing may be written into it, not even the journal's
  // checkpoint when a failed check closes it: the copy moved aside must be the file as found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The whole check, not the quick one: only it sees an index that lost a key.
  std::string problem;
  rc = checkIntegrity(problem);
  if (rc != SQLITE_OK) return fail(rc);
  if (!problem.empty() || !settingsTableFits(problem)) {
    error = problem;
    close();
    return OpenResult::Unreadable;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  // WAL: a commit is one append, and a process killed at any point leaves the last commit whole.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;";
  rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value)",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (!prepareStatements()) return fail(sqlite3_errcode(db_));
  return OpenResult::Ok;
}

bool UserDefault::wholePages(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return true;  // absent or new: nothing to check yet
  unsigned char header[100] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return true;  // opening will tell why
  const size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  if (got < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
    error = "no database header";
    return false;
  }
  // SQLite writes whole pages only; a file cut short in its last page reads that page padded
  // with zeros, which changes values without breaking any structure a check could see.
  unsigned pageSize = (static_cast<unsigned>(header[16]) << 8) | header[17];
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || size % pageSize != 0) {
    error = "the file does not end on a whole page";
    return false;
  }
  return true;
}

int UserDefault::checkIntegrity(std::string& problem) {
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(check);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (!text || std::strcmp(text, "ok") != 0) problem = text ? text : "integrity check failed";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    problem = "integrity check gave no answer";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(check);
  return rc;
}

bool UserDefault::settingsTableFits(std::string& problem) {
  // An absent table is made afresh; one of another shape belongs to something else and would
  // refuse every read and write.
  sqlite3_stmt* columns = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('settings')",
                         -1, &columns, nullptr) != SQLITE_OK) {
    problem = sqlite3_errmsg(db_);
    return false;
  }
  int count = 0;
  bool fits = true;
  while (sqlite3_step(columns) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns, 0));
    const std::string column = name ? name : "";
    const int pk = sqlite3_column_int(columns, 1);
    if (count == 0) fits = fits && column == "key" && pk == 1;
    else if (count == 1) fits = fits && column == "value" && pk == 0;
    ++count;
  }
  sqlite3_finalize(columns);
  if (count != 0 && (count != 2 || !fits)) {
    problem = "its settings table has another shape";
    return false;
  }
  return true;
}

void UserDefault::openInMemory() {
  close();
  if (sqlite3_open(":memory:", &db_) == SQLITE_OK &&
      sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                   nullptr, nullptr) == SQLITE_OK &&
      prepareStatements()) {
    return;
  }
  logPrint(LogPriority::ERROR, kTag, "no settings store at all; every read gives its default");
  close();
}

bool UserDefault::prepareStatements() {
  return sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &select_,
                            nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1,
                            &replace_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &remove_, nullptr) ==
             SQLITE_OK;
}

void UserDefault::close() {
  if (db_ && inTransaction_) commitLocked();
  sqlite3_finalize(select_);
  sqlite3_finalize(replace_);
  sqlite3_finalize(remove_);
  select_ = replace_ = remove_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  inTransaction_ = false;
}

void UserDefault::moveAside(const std::string& path) {
  std::string target = path + ".corrupt";
  // An earlier damaged copy is kept too: each may be someone's only record.
  for (int n = 1; exists(target) && n < 1000; ++n) target = path + ".corrupt." + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    logPrint(LogPriority::ERROR, kTag, "cannot move %s aside: %s", path.c_str(), std::strerror(errno));
    return;
  }
  // The journal files belong to the damaged copy; a fresh store must not replay them.
  std::rename((path + "-wal").c_str(), (target + "-wal").c_str());
  std::remove((path + "-shm").c_str());
  std::remove((path + "-journal").c_str());
  logPrint(LogPriority::WARN, kTag, "damaged settings store kept as %s", target.c_str());
}

// --- reading ---

UserDefault::Stored UserDefault::read(const std::string& key) {
  Stored stored;
  if (!ensureOpen() || !select_) return stored;
  sqlite3_reset(select_);
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    switch (sqlite3_column_type(select_, 0)) {
      case SQLITE_NULL: break;
      case SQLITE_INTEGER:
        stored.found = true;
        stored.kind = Kind::Integer;
        stored.integer = sqlite3_column_int64(select_, 0);
        break;
      case SQLITE_FLOAT:
        stored.found = true;
        stored.kind = Kind::Real;
        stored.real = sqlite3_column_double(select_, 0);
        break;
      default: {
        stored.found = true;
        stored.kind = Kind::Text;
        const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 0));
        const int size = sqlite3_column_bytes(select_, 0);
        if (text && size > 0) stored.text.assign(text, static_cast<size_t>(size));
        break;
      }
    }
  } else if (rc != SQLITE_DONE) {
    reportFailure("read");
  }
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return stored;
}

namespace {

// A number at the start of a text, as a string-typed value gives it; false when there is none.
bool leadingInteger(const std::string& text, long long& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(begin, &end, 10);
  return end != begin && errno != ERANGE;
}

bool leadingReal(const std::string& text, double& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  out = std::strtod(begin, &end);
  return end != begin;
}

int clampToInt(long long v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

}  // namespace

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const Stored s = read(key);
  if (!s.found) return defaultValue;
  switch (s.kind) {
    case Kind::Integer: return s.integer != 0;
    case Kind::Real: return s.real != 0.0;
    case Kind::Text: {
      if (s.text == "true") return true;
      if (s.text == "false") return false;
      long long v = 0;
      return leadingInteger(s.text, v) ? v != 0 : defaultValue;
    }
  }
  return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const Stored s = read(key);
  if (!s.found) return defaultValue;
  switch (s.kind) {
    case Kind::Integer: return clampToInt(s.integer);
    case Kind::Real:
      return std::isfinite(s.real) ? clampToInt(static_cast<long long>(std::fmax(std::fmin(s.real, 9e18), -9e18)))
                                   : defaultValue;
    case Kind::Text: {
      long long v = 0;
      return leadingInteger(s.text, v) ? clampToInt(v) : defaultValue;
    }
  }
  return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue, int low, int high) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const Stored s = read(key);
  if (!s.found) return defaultValue;
  // Compared before narrowing, so that a number beyond int is refused rather than saturated
  // into a range that reaches the end of int.
  bool number = false;
  long double value = 0;
  switch (s.kind) {
    case Kind::Integer:
      number = true;
      value = static_cast<long double>(s.integer);
      break;
    case Kind::Real:
      number = std::isfinite(s.real);
      value = s.real;
      break;
    case Kind::Text: {
      long long v = 0;
      number = leadingInteger(s.text, v);
      value = static_cast<long double>(v);
      break;
    }
  }
  if (number && value >= low && value <= high) return static_cast<int>(value);
  const std::string shown = getStringForKey(key, std::string());
  logPrint(LogPriority::WARN, kTag, "setting \"%s\" holds %.40s, not %d to %d: read as %d", key.c_str(), shown.c_str(),
           low, high, defaultValue);
  return defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const Stored s = read(key);
  if (!s.found) return defaultValue;
  switch (s.kind) {
    case Kind::Integer: return static_cast<double>(s.integer);
    case Kind::Real: return s.real;
    case Kind::Text: {
      double v = 0;
      return leadingReal(s.text, v) ? v : defaultValue;
    }
  }
  return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
  return static_cast<float>(getDoubleForKey(key, static_cast<double>(defaultValue)));
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const Stored s = read(key);
  if (!s.found) return defaultValue;
  switch (s.kind) {
    case Kind::Integer: return std::to_string(s.integer);
    case Kind::Real: {
      char text[64];
      std::snprintf(text, sizeof text, "%.17g", s.real);
      return text;
    }
    case Kind::Text: return s.text;
  }
  return defaultValue;
}

bool UserDefault::hasKey(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return read(key).found;
}

// --- writing ---

bool UserDefault::beginWrites() {
  if (!db_) return false;
  if (inTransaction_) return true;
  // IMMEDIATE takes the write lock now, so the commit at the end of the frame cannot be refused.
  const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    reportFailure("begin a write");
    return false;
  }
  inTransaction_ = true;
  return true;
}

template <typename Bind>
void UserDefault::write(const std::string& key, Bind bind) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!ensureOpen() || !replace_) return;
  // Without a transaction the statement still commits on its own: slower, never lost.
  beginWrites();
  sqlite3_reset(replace_);
  sqlite3_bind_text(replace_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  bind(replace_);
  if (sqlite3_step(replace_) != SQLITE_DONE) reportFailure("write");
  sqlite3_reset(replace_);
  sqlite3_clear_bindings(replace_);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
  write(key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value ? 1 : 0); });
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
  write(key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
  write(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
  write(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  write(key, [&value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

void UserDefault::deleteValueForKey(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!ensureOpen() || !remove_) return;
  beginWrites();
  sqlite3_reset(remove_);
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(remove_) != SQLITE_DONE) reportFailure("delete");
  sqlite3_reset(remove_);
  sqlite3_clear_bindings(remove_);
}

void UserDefault::commitLocked() {
  if (!db_ || !inTransaction_) return;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) reportFailure("commit");
  // A failed commit may have rolled back on its own or may still be open; ask rather than guess.
  inTransaction_ = sqlite3_get_autocommit(db_) == 0;
}

void UserDefault::flush() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  commitLocked();
}

void UserDefault::commitPendingWrites() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  commitLocked();
}

void UserDefault::reportFailure(const char* what) {
  logPrint(LogPriority::ERROR, kTag, "settings store %s: cannot %s: %s", path_.c_str(), what,
           db_ ? sqlite3_errmsg(db_) : "not open");
}

}  // namespace engine
