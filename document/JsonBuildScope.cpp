/*
 * Tracks the layout documents being built on a thread and charges their cost to shared counters.
 * Constructing a scope pushes a document onto two parallel stacks and destroying it pops them, so
 * scopes have to close in reverse order of opening, as local objects do. takeNode and
 * takeNestedBytes charge totals shared by the outermost document and those nested in it, while
 * Level counts depth in the innermost document alone.
 */
#include "document/JsonBuildScope.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace {

constexpr const char* kLogTag = "VoLayerJson";

struct BuildState {
  // Resolved names of the documents being built, outermost first.
  std::vector<std::string> files;
  // Node nesting level of each open document, in step with files.
  std::vector<int> levels;
  int nodes = 0;
  int64_t nestedBytes = 0;
  // The log flags are cleared only with the outermost document, so two nested documents over the
  // same limit give one line.
  bool budgetLogged = false;
  bool bytesLogged = false;
  bool depthLogged = false;
};

BuildState& state() {
  thread_local BuildState s;
  return s;
}

}  // namespace

JsonBuildScope::JsonBuildScope(const char* file) {
  BuildState& s = state();
  const std::string name = file ? file : "";
  // Different spellings of one file resolve to one full path.
  std::string resolved = name.empty() ? name : engine::FileUtils::getInstance()->fullPathForFilename(name);
  // An unresolved file keeps its given name, so it can still be recognised when it nests itself.
  if (resolved.empty()) resolved = name;
  if (static_cast<int>(s.files.size()) >= kMaxDocumentDepth) {
    engine::logPrint(engine::LogPriority::WARN, kLogTag,
                     "layout document %s is nested deeper than %d documents and is left empty", name.c_str(),
                     kMaxDocumentDepth);
    return;
  }
  // Documents without a name are not compared with one another; only the depth limit stops those.
  if (!resolved.empty() && std::find(s.files.begin(), s.files.end(), resolved) != s.files.end()) {
    engine::logPrint(engine::LogPriority::WARN, kLogTag,
                     "layout document %s nests itself and is left empty at the inner place", name.c_str());
    return;
  }
  // A nested document goes on charging the running totals, so splitting a layout over files gains
  // no extra budget.
  if (s.files.empty()) {
    s.nodes = 0;
    s.nestedBytes = 0;
    s.budgetLogged = false;
    s.bytesLogged = false;
    s.depthLogged = false;
  }
  s.files.push_back(resolved);
  s.levels.push_back(0);
  admitted_ = true;
}

JsonBuildScope::~JsonBuildScope() {
  // A refused scope pushed nothing; popping here would drop the enclosing document's entry.
  if (!admitted_) return;
  BuildState& s = state();
  s.files.pop_back();
  s.levels.pop_back();
}

bool JsonBuildScope::takeNode() {
  BuildState& s = state();
  if (s.files.empty()) return true;
  if (s.nodes >= kMaxNodes) {
    if (!s.budgetLogged) {
      engine::logPrint(engine::LogPriority::WARN, kLogTag,
                       "layout document %s builds more than %d nodes; the rest is left out", s.files.front().c_str(),
                       kMaxNodes);
      s.budgetLogged = true;
    }
    return false;
  }
  ++s.nodes;
  return true;
}

bool JsonBuildScope::takeNestedBytes(int64_t bytes) {
  BuildState& s = state();
  if (s.files.empty()) return true;
  // Comparing with the remainder avoids the overflow that adding a huge size could cause. With 60
  // MiB taken, a 5 MiB document is refused uncharged, and a later one of 4 MiB still fits.
  if (bytes > kMaxNestedBytes - s.nestedBytes) {
    if (!s.bytesLogged) {
      engine::logPrint(engine::LogPriority::WARN, kLogTag,
                       "layout document %s nests more than %lld bytes of documents; the rest stay empty",
                       s.files.front().c_str(), static_cast<long long>(kMaxNestedBytes));
      s.bytesLogged = true;
    }
    return false;
  }
  // A negative size counts as 0, so it cannot give budget back.
  s.nestedBytes += std::max<int64_t>(bytes, 0);
  return true;
}

JsonBuildScope::Level::Level() {
  BuildState& s = state();
  if (s.levels.empty()) {
    entered_ = true;
    return;
  }
  int& level = s.levels.back();
  // Counted even when the level is refused, because the destructor steps back regardless of
  // entered_. Level 64 is entered and level 65 is not.
  ++level;
  entered_ = level <= kMaxNodeDepth;
  if (!entered_ && !s.depthLogged) {
    engine::logPrint(engine::LogPriority::WARN, kLogTag,
                     "layout document %s nests nodes deeper than %d levels; the deeper ones are left out",
                     s.files.back().c_str(), kMaxNodeDepth);
    s.depthLogged = true;
  }
}

JsonBuildScope::Level::~Level() {
  BuildState& s = state();
  if (!s.levels.empty()) --s.levels.back();
}

float JsonBuildScope::fontSize(float size) { return std::clamp(size, 1.f, static_cast<float>(kMaxFontSize)); }

int JsonBuildScope::outlineSize(int size) { return std::clamp(size, 0, kMaxOutlineSize); }
