/*
 * Reads, edits and writes back lists of ints in UserDefault. Each editing method loads the whole
 * list through getListByKey, changes that copy and stores it again with saveListByKey, so nothing
 * is cached between calls. A null key reads as an empty list and is never written. The pair for
 * "|" texts at the end works on strings alone and does not touch the store.
 */
#include "gameplay/GameIntLists.h"

#include <cstdlib>

#include "engine/platform/UserDefault.h"
#include "gameplay/GameRandom.h"
#include "platform/VoUtils.h"

std::vector<int> GameIntLists::getListByKey(const char* key) {
  if (!key) return {};
  return getListByString(engine::UserDefault::getInstance()->getStringForKey(key, ""), false);
}

std::vector<int> GameIntLists::getListByString(const std::string& text, bool shuffle) {
  std::vector<int> list;
  if (!text.empty()) VoUtils::parseIntString(text, list);
  if (shuffle) GameRandom::MakeRandomVector(list);
  return list;
}

void GameIntLists::saveListByKey(const char* key, const std::vector<int>& list) {
  if (!key) return;
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ",";
    text += std::to_string(list[i]);
  }
  engine::UserDefault::getInstance()->setStringForKey(key, text);
  engine::UserDefault::getInstance()->flush();
}

void GameIntLists::updateListByKey(const char* key, int index, int value, bool add) {
  std::vector<int> list = getListByKey(key);
  // An index outside the list is refused rather than written past its end.
  if (list.empty() || index < 0 || static_cast<size_t>(index) >= list.size()) return;
  list[static_cast<size_t>(index)] = add ? list[static_cast<size_t>(index)] + value : value;
  saveListByKey(key, list);
}

void GameIntLists::addDataToListByKey(const char* key, int value, int position) {
  std::vector<int> list = getListByKey(key);
  // A position equal to the size also lands here. With 4,5 stored, position 1 inserts between the
  // two and position 2 appends; a list still empty takes its first entry this way.
  if (position < 0 || static_cast<size_t>(position) >= list.size()) {
    list.push_back(value);
  } else {
    list.insert(list.begin() + position, value);
  }
  saveListByKey(key, list);
}

void GameIntLists::removeDataFromListByKey(const char* key, int index) {
  std::vector<int> list = getListByKey(key);
  if (list.empty()) return;
  if (index < 0) {
    list.erase(list.begin());
  } else if (static_cast<size_t>(index) >= list.size()) {
    list.pop_back();
  } else {
    list.erase(list.begin() + index);
  }
  saveListByKey(key, list);
}

std::string GameIntLists::getStringFromVector(const std::vector<int>& list) {
  std::string text;
  for (int value : list) text += std::to_string(value) + "|";
  return text;
}

std::vector<int> GameIntLists::getVectorFromString(const std::string& text) {
  std::vector<int> list;
  size_t start = 0;
  while (start < text.size()) {
    size_t bar = text.find('|', start);
    // The last piece may lack its bar, so "1|2" and "1|2|" both give 1 and 2. An empty piece
    // counts as 0 through atoi: "1||2" gives 1, 0, 2.
    if (bar == std::string::npos) bar = text.size();
    list.push_back(std::atoi(text.substr(start, bar - start).c_str()));
    start = bar + 1;
  }
  return list;
}
