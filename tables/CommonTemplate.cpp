/*
 * Fills the table of store links, advertising ids and mail texts from one of two fixed row lists,
 * chosen by the language last loaded. When beginBuild declines, the table is left alone; otherwise
 * one record is inserted for each row of the chosen list.
 */
#include "tables/CommonTemplate.h"

#include <iterator>
#include <span>

namespace {

struct CommonRow {
  const char* key;
  const char* value;
};

// A no-break space in UTF-8; kept as its own literal so that no letter after it joins the escape.
#define NBSP "\xC2\xA0"

// The values are this build's own placeholders: no store, advertising account or mailbox is real.
const CommonRow kChineseRows[] = {
    {"Google:THIS_APP_ID", "20160601pomr"},
    {"Google:THIS_APP_STORE_URL", "market://details?id=com.example.pomelrestaurant"},
    {"Google:THIS_APP_STORE_URL_LONG", "请打开手机上的软件商店，搜索“波梅尔小餐厅”下载这款游戏。"},
    {"Google:GOOGLE_ADS_ID", "0000000000000000/0000000001"},
    {"Google:GOOGLE_ADS_ID_INTERSTITIAL", "0000000000000000/0000000002"},
    {"Google:EMAIL_FEEDBACK", "feedback@example.com|对" NBSP "波梅尔小餐厅" NBSP "的意见(Android) V"},
    {"Google:EMAIL_SHARE", "|波梅尔小餐厅!|快来看看我在波梅尔小餐厅做的美食！想一起玩吗？%s|"},
};

// The keys match the Chinese rows one for one. A translated value has to keep its bars and its %s:
// the share text has three bars and one %s in both lists.
const CommonRow kEnglishRows[] = {
    {"Google:THIS_APP_ID", "20160601pomr"},
    {"Google:THIS_APP_STORE_URL", "market://details?id=com.example.pomelrestaurant"},
    {"Google:THIS_APP_STORE_URL_LONG",
     "https://store.example.com/apps/details?id=com.example.pomelrestaurant"},
    {"Google:GOOGLE_ADS_ID", "0000000000000000/0000000001"},
    {"Google:GOOGLE_ADS_ID_INTERSTITIAL", "0000000000000000/0000000002"},
    {"Google:EMAIL_FEEDBACK",
     "feedback@example.com|Feedback on" NBSP "Pomel Restaurant" NBSP "(Android)" NBSP "V"},
    {"Google:EMAIL_SHARE",
     "|Pomel Restaurant!|Look at the dish I cooked in Pomel Restaurant! Get the game here: %s|"},
};

#undef NBSP

// Only the counts are compared, so a key misspelt in one list still compiles. Equal counts also
// give both spans below the same type, which the conditional expression relies on.
static_assert(std::size(kChineseRows) == std::size(kEnglishRows));

}  // namespace

void CommonTemplate::InitData() {
  if (!ConfigDataTemplate<CommonTemplate>::beginBuild()) return;
  // Any language name other than exactly "Chinese" gets the English rows.
  const bool chinese = ConfigDataTemplate<CommonTemplate>::lastLoadLanguage == "Chinese";
  const std::span<const CommonRow> rows = chinese ? std::span(kChineseRows) : std::span(kEnglishRows);
  for (const CommonRow& row : rows) {
    auto record = std::make_unique<CommonTemplate>();
    record->key = row.key;
    record->value = row.value;
    ConfigDataTemplate<CommonTemplate>::insertRow(std::move(record));
  }
}
