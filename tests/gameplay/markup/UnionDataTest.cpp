#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/base/AutoreleasePool.h"
#include "gameplay/UnionData.h"

namespace markup_test {
namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// Which of the nine kind tests hold, as a string of 0/1 in kind order (empty, int, ... call).
std::string kinds(const UnionData& v) {
  const bool flags[] = {v.isEmpty(), v.isInt(),  v.isFloat(), v.isBool(),    v.isString(),
                        v.isVec2(),  v.isSize(), v.isRect(),  v.isCallFunc()};
  std::string out;
  for (bool f : flags) out += f ? '1' : '0';
  return out;
}

TEST(UnionDataKinds, EachCreateFormGivesItsKindAlone) {
  engine::CallFunc* call = engine::CallFunc::create([] {});
  struct Case {
    std::unique_ptr<UnionData> value;
    const char* expected;
  };
  Case cases[] = {
      {std::unique_ptr<UnionData>(UnionData::create()), "100000000"},
      {std::unique_ptr<UnionData>(UnionData::create(7)), "010000000"},
      {std::unique_ptr<UnionData>(UnionData::create(2.5f)), "001000000"},
      {std::unique_ptr<UnionData>(UnionData::create(true)), "000100000"},
      {std::unique_ptr<UnionData>(UnionData::create(std::string("pan"))), "000010000"},
      {std::unique_ptr<UnionData>(UnionData::create(Vec2(1, 2))), "000001000"},
      {std::unique_ptr<UnionData>(UnionData::create(Size(3, 4))), "000000100"},
      {std::unique_ptr<UnionData>(UnionData::create(Rect(1, 2, 3, 4))), "000000010"},
      {std::unique_ptr<UnionData>(UnionData::create(call)), "000000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(kinds(*c.value), c.expected);

  EXPECT_EQ(cases[1].value->getInt(), 7);
  EXPECT_FLOAT_EQ(cases[2].value->getFloat(), 2.5f);
  EXPECT_TRUE(cases[3].value->getBool());
  EXPECT_EQ(cases[4].value->getString(), "pan");
  EXPECT_EQ(cases[5].value->getVec2(), Vec2(1, 2));
  EXPECT_EQ(cases[6].value->getSize(), Size(3, 4));
  EXPECT_EQ(cases[7].value->getRect(), Rect(1, 2, 3, 4));
  EXPECT_EQ(cases[8].value->getCallFunc(), call);
  // No frame runs here to drain the pool the action was autoreleased into.
  engine::AutoreleasePool::getInstance()->clear();
}

TEST(UnionDataKinds, FieldsOfAnotherKindKeepTheirInitialValues) {
  std::unique_ptr<UnionData> f(UnionData::create(2.5f));
  EXPECT_EQ(f->getInt(), 0);
  EXPECT_FALSE(f->getBool());
  EXPECT_EQ(f->getString(), "");
  EXPECT_EQ(f->getVec2(), Vec2(0, 0));
  EXPECT_EQ(f->getSize(), Size(0, 0));
  EXPECT_EQ(f->getRect(), Rect(0, 0, 0, 0));
  EXPECT_EQ(f->getCallFunc(), nullptr);

  // The string is copied in and out: changing either copy leaves the value alone.
  std::string text = "bowl";
  std::unique_ptr<UnionData> s(UnionData::create(text));
  text[0] = 'h';
  std::string out = s->getString();
  out[0] = 'f';
  EXPECT_EQ(s->getString(), "bowl");
  EXPECT_FLOAT_EQ(s->getFloat(), 0.f);
}

}  // namespace
}  // namespace markup_test
