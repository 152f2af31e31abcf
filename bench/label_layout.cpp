// The layout of a 200-glyph label: decoding, line breaking at a maximum width and alignment,
// with the glyphs already in the atlas (as after the first frame that shows them).
#include <string>

#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/FontFreeType.h"
#include "engine/nodes/Label.h"

namespace {

// 200 glyphs of words and spaces; the two texts differ so every round lays out afresh.
std::string text(char first) {
  std::string s;
  const char* words[] = {"salad ", "steak ", "cod ", "tart ", "soup ", "snails "};
  for (int i = 0; s.size() < 200; ++i) s += words[i % 6];
  s.resize(200);
  s[0] = first;
  return s;
}

void layoutRounds(benchmark::State& state, engine::Label* label) {
  const std::string a = text('S'), b = text('T');
  label->setMaxLineWidth(300.f);
  label->setAlignment(engine::TextHAlignment::CENTER);
  label->setString(a);
  label->updateContent();
  bool flip = false;
  for (auto _ : state) {
    label->setString(flip ? a : b);
    flip = !flip;
    benchmark::DoNotOptimize(label->getContentSize());
  }
  state.SetItemsProcessed(state.iterations() * 200);
}

void BM_LabelLayoutTrueType200(benchmark::State& state) {
  engine::Label* label =
      engine::Label::createWithTTF("", engine::FontFreeType::systemFontPath(false), 24);
  if (!label) {
    state.SkipWithError("no TrueType font installed");
    return;
  }
  label->retain();
  layoutRounds(state, label);
  label->release();
  engine::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_LabelLayoutTrueType200);

void BM_LabelLayoutChinese200(benchmark::State& state) {
  // 200 CJK characters, each a break opportunity.
  std::string s;
  const char* chars[] = {"厨", "师", "沙", "拉", "牛", "排", "鳕", "鱼", "汤", "挞"};
  for (int i = 0; i < 200; ++i) s += chars[i % 10];
  engine::Label* label = engine::Label::createWithSystemFont(s, "", 24);
  label->retain();
  label->setMaxLineWidth(300.f);
  label->updateContent();
  const std::string other = std::string("师") + s.substr(3);
  bool flip = false;
  for (auto _ : state) {
    label->setString(flip ? s : other);
    flip = !flip;
    benchmark::DoNotOptimize(label->getContentSize());
  }
  state.SetItemsProcessed(state.iterations() * 200);
  label->release();
  engine::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_LabelLayoutChinese200);

}  // namespace
