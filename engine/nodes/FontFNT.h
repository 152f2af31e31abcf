#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A bitmap-font descriptor (".fnt", text or binary form): line height, the page images and
// each character's page, rectangle, offsets and advance, plus kerning pairs.
class FontFNT {
 public:
  struct Char {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
  };
  // A page image: its full path and its size in pixels.
  struct Page {
    std::string path;
    int width = 0, height = 0;
  };

  // Reads a descriptor found through the search paths; null with a log line when it is missing or
  // corrupt, or one of its pages names no image or an image that is missing or larger than the
  // texture limit.
  static std::unique_ptr<FontFNT> create(const std::string& file);
  // Parses descriptor bytes; `folder` resolves the page file. Null with a log line when unusable.
  static std::unique_ptr<FontFNT> createWithData(const std::string& data, const std::string& folder,
                                                 const std::string& nameForLog);

  // The distance between lines and the nominal size, in page pixels.
  int getLineHeight() const { return lineHeight_; }
  int getFontSize() const { return fontSize_; }
  // The pages by id, 0 first; characters on a page the descriptor does not have are dropped.
  const std::vector<Page>& getPages() const { return pages_; }
  // The character's record, or null when the font lacks it.
  const Char* findChar(char32_t codePoint) const;
  // The extra advance between a pair, 0 when the font lists none.
  int getKerning(char32_t first, char32_t second) const;

  // The largest page side accepted: the texture limit of the phones the game runs on.
  static constexpr int kMaxPageSize = 4096;

 private:
  using PageFiles = std::unordered_map<int, std::string>;
  bool parseText(const std::string& data, PageFiles& pageFiles, int& pages, bool& haveCommon);
  bool parseBinary(const std::string& data, PageFiles& pageFiles, int& pages, bool& haveCommon);

  int lineHeight_ = 0;
  int fontSize_ = 0;
  int scaleW_ = 0, scaleH_ = 0;
  std::vector<Page> pages_;
  std::unordered_map<char32_t, Char> chars_;
  std::unordered_map<uint64_t, int> kernings_;
};

}  // namespace engine
