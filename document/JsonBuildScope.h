#pragma once

#include <cstdint>

// Bounds what building one layout document may cost, so that a malformed or hostile document
// (nodes nested without end, documents that nest themselves, a document nested a million times)
// ends as a partial layer with a log line instead of a stack overflow, a hang or unbounded memory.
// One scope is opened for every document being built on this thread; the outermost one owns the
// node budget shared by all documents nested in it. Building runs on the main thread; the state is
// per thread so that nothing is shared with the preloader's workers.
class JsonBuildScope {
 public:
  // Documents nested in documents, the outermost counting as one.
  static constexpr int kMaxDocumentDepth = 8;
  // Node objects nested in one document, the root counting as one.
  static constexpr int kMaxNodeDepth = 64;
  // Nodes built by one outermost document, its nested documents included.
  static constexpr int kMaxNodes = 20000;
  // Bytes of the documents nested in one outermost document, read and parsed once per place.
  static constexpr int64_t kMaxNestedBytes = 64LL * 1024 * 1024;

  // Glyphs are rendered at the font size into the shared font atlas; a huge size would allocate
  // without bound, a size below 1 draws nothing.
  static constexpr int kMaxFontSize = 512;
  static constexpr int kMaxOutlineSize = 64;

  // The font size of a document clamped to 1..kMaxFontSize.
  static float fontSize(float size);
  // The outline width of a document clamped to 0..kMaxOutlineSize.
  static int outlineSize(int size);

  // Opens the scope of a document; refused (with a log line) when the same file is already being
  // built further out on this thread or the documents are nested too deep.
  explicit JsonBuildScope(const char* file);
  ~JsonBuildScope();
  JsonBuildScope(const JsonBuildScope&) = delete;
  JsonBuildScope& operator=(const JsonBuildScope&) = delete;

  bool admitted() const { return admitted_; }

  // Takes one node from the budget of the outermost document; false (logged once per document)
  // when it is spent. Outside every scope there is no budget and it is always true.
  static bool takeNode();

  // Takes the size of a nested document file from the budget of the outermost document; false
  // (logged once per document) when it is spent. Outside every scope it is always true.
  static bool takeNestedBytes(int64_t bytes);

  // Enters one level of node nesting for as long as it lives; entered() is false (logged once per
  // document) when the level is past the limit.
  class Level {
   public:
    Level();
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    bool entered() const { return entered_; }

   private:
    bool entered_ = false;
  };

 private:
  bool admitted_ = false;
};
