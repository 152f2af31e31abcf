#pragma once

#include <string>

#include "tables/ConfigDataTemplate.h"

// One interface text. Texts may hold line breaks, colour spans ("<color=rrggbb>...</color>") and
// one "%d" or "%s" placeholder that the reader fills; leading and trailing spaces belong to them.
struct MessageTemplate {
  std::string key;   // lower-case group ":" name ("p031:ok")
  std::string text;  // UTF-8, Chinese for the language name "Chinese", English otherwise

  // Builds the text table for the current language name; cheap when it is current.
  static void InitData();
};
