#pragma once

#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The settings store: typed values by key in one SQLite file under the writable path, opened at
// the first read or write. A set value is visible at once and is committed at flush() or at the
// end of the frame (commitPendingWrites); SQLite's journal means a killed process never leaves a
// damaged file. A store that fails the checks at opening (a file cut short, a failed integrity
// check, a settings table of another shape) is logged, moved aside untouched with a ".corrupt"
// suffix, and replaced by an empty one, so the game starts with defaults and saves again.
class UserDefault {
 public:
  // The one instance.
  static UserDefault* getInstance();
  // Commits pending writes, closes the store and drops the instance.
  static void destroyInstance();
  // Uses another store file (tests point it at a scratch path): commits and closes the current
  // one and opens the new one. An empty path returns to the default file.
  static void setStoreFile(const std::string& fullPath);
  // The full path of the store file in use (or to be used).
  static std::string getStoreFile();

  // The value of a key, or the default when the key is absent. Getters never add keys.
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  float getFloatForKey(const std::string& key, float defaultValue = 0.f);
  double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
  // The integer of a key when it lies within [low, high]. What another program or a damaged file
  // left there (a number outside, a text that is no number) gives the default with a warning that
  // names the key; an absent key gives it quietly. The stored value itself is left as it is.
  int getIntegerForKey(const std::string& key, int defaultValue, int low, int high);

  // Stores a value under a key, replacing any value of any type.
  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);

  // Whether a key holds a value.
  bool hasKey(const std::string& key);
  // Removes a key.
  void deleteValueForKey(const std::string& key);

  // Commits every pending write to the file now.
  void flush();
  // Commits writes made since the last commit; the director calls it at the end of every frame.
  void commitPendingWrites();

  ~UserDefault();
  UserDefault(const UserDefault&) = delete;
  UserDefault& operator=(const UserDefault&) = delete;

 private:
  explicit UserDefault(const std::string& path);

  enum class Kind { Integer, Real, Text };
  struct Stored {
    bool found = false;
    Kind kind = Kind::Text;
    long long integer = 0;
    double real = 0.0;
    std::string text;
  };

  enum class OpenResult { Ok, Unreadable, Failed };

  bool ensureOpen();
  bool open(const std::string& path);
  OpenResult openFile(const std::string& path, std::string& error);
  // Whether a file that holds anything has a database header and ends on a whole page.
  static bool wholePages(const std::string& path, std::string& error);
  // The full integrity check; `problem` is left empty when the file is intact.
  int checkIntegrity(std::string& problem);
  bool settingsTableFits(std::string& problem);
  void openInMemory();
  void close();
  void moveAside(const std::string& path);
  bool prepareStatements();
  Stored read(const std::string& key);
  // Binds the value in a replace statement and runs it inside the open write transaction.
  template <typename Bind>
  void write(const std::string& key, Bind bind);
  bool beginWrites();
  void commitLocked();
  void reportFailure(const char* what);

  std::recursive_mutex mutex_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* replace_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  bool opened_ = false;  // the file was opened (or tried) since the path was set
  bool inTransaction_ = false;
};

}  // namespace engine
