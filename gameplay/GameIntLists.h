#pragma once

#include <string>
#include <vector>

// Lists of ints kept in the settings store as "1,2,3" under a key, and their texts.
class GameIntLists {
 public:
  static std::vector<int> getListByKey(const char* key);
  // The "," form of a text; shuffled when asked.
  static std::vector<int> getListByString(const std::string& text, bool shuffle);
  static void saveListByKey(const char* key, const std::vector<int>& list);
  // Sets (or with add, adds to) the entry at a position within the list; an empty list stays.
  static void updateListByKey(const char* key, int index, int value, bool add);
  // Inserts the value at the position; a negative or too large position appends.
  static void addDataToListByKey(const char* key, int value, int position);
  // Removes the entry at the index: the first for a negative one, the last past the end.
  static void removeDataFromListByKey(const char* key, int index);
  // "1|2|3|" and back.
  static std::string getStringFromVector(const std::vector<int>& list);
  static std::vector<int> getVectorFromString(const std::string& text);
};
