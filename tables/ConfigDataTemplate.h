#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/ConfigLanguageSetting.h"

// One process-wide keyed table per record type T: an ordered map from a key to a record that the
// table owns, filled by T::InitData() on first use and again whenever the language name changes.
// Readers go through Find (or Lis / hasSoundKey for sounds); every call builds the table when needed.
// Tables live on the main thread only; nothing is locked.
template <typename T>
class ConfigDataTemplate {
 public:
  ConfigDataTemplate() = delete;

  // Key to record; keys compare byte-wise, so upper-case groups sort before lower-case ones.
  static inline std::map<std::string, std::unique_ptr<T>> mapdata;
  // The shared result of Lis, refilled by every call.
  static inline std::vector<T*> arr;
  // True while the table is built for lastLoadLanguage.
  static inline bool isInstance = false;
  // No language code produces this name, so the first InitData() always builds.
  static inline std::string lastLoadLanguage = "None";

  // Deletes every record, empties the table and the Lis result and marks the table not built.
  static void Release() {
    mapdata.clear();
    arr.clear();
    isInstance = false;
  }

  // Builds the table when needed and returns the record of the key, or null; never inserts.
  // The pointer stays valid until the table is next rebuilt.
  static T* Find(const std::string& key) {
    T::InitData();
    auto it = mapdata.find(key);
    return it == mapdata.end() ? nullptr : it->second.get();
  }

  // The records of one key group in key order: "Common" and "Common:" both select every key
  // that begins with "Common:"; a whole key selects just that record; an empty prefix selects
  // nothing. The result is shared: the next call replaces it.
  static std::vector<T*>& Lis(std::string prefix) {
    T::InitData();
    arr.clear();
    if (prefix.empty()) return arr;
    if (prefix.back() != ':') prefix += ':';
    // A key matches when key + ":" begins with the prefix: the group part must be equal and the
    // key must end there or go on with a colon.
    const std::string_view group(prefix.data(), prefix.size() - 1);
    for (const auto& [key, record] : mapdata) {
      const std::string_view k(key);
      if (k.substr(0, group.size()) == group && (k.size() == group.size() || k[group.size()] == ':')) {
        arr.push_back(record.get());
      }
    }
    return arr;
  }

  // The common head of every builder: true when the rows must be entered now, in which case the
  // old table is gone and the current language name is already remembered.
  static bool beginBuild() {
    if (ConfigLanguageSetting::instance()->getCurLanguageName() != lastLoadLanguage) {
      isInstance = false;
    }
    if (isInstance) return false;
    Release();
    lastLoadLanguage = ConfigLanguageSetting::instance()->getCurLanguageName();
    isInstance = true;
    return true;
  }

  // Enters one row; when its key is already present the earlier row stays and this one is dropped.
  static void insertRow(std::unique_ptr<T> record) {
    std::string key = record->key;
    mapdata.try_emplace(std::move(key), std::move(record));
  }
};
