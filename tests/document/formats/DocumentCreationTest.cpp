/*
 * Checks which layer class VoLayerJson::create builds for a document without a widget tree, and
 * that unreadable input gives null. Each readable file must yield an autoreleased VoLayerJson2x
 * that keeps the name it was given.
 */
#include "FormatTestSupport.h"
#include "document/VoLayerJson2x.h"

namespace format_test {
namespace {

using DocumentCreationTest = FormatTest;

TEST_F(DocumentCreationTest, DocumentsWithoutAWidgetTreeBuildAFormat2Layer) {
  for (const char* file : {"document/format2.json", "document/no_content.json", "document/nested_outer.json"}) {
    VoLayerJson* layer = VoLayerJson::create(file);
    ASSERT_NE(layer, nullptr) << file;
    EXPECT_NE(dynamic_cast<VoLayerJson2x*>(layer), nullptr) << file;
    EXPECT_EQ(layer->getJsonFileName(), file) << "the name as given, not the full path";
    EXPECT_EQ(layer->getReferenceCount(), 1u) << "autoreleased";
  }
}

TEST_F(DocumentCreationTest, UnreadableFilesBuildNothing) {
  LogCapture log;
  // The list type is spelled out because nullptr among string literals would stop it from being
  // deduced.
  for (const char* file : std::initializer_list<const char*>{"document/no_such_file.json", "document/empty.json", "document/truncated.json",
                           "document/trailing.json", "", nullptr}) {
    EXPECT_EQ(VoLayerJson::create(file), nullptr) << (file ? file : "null");
    EXPECT_EQ(VoLayerJson2x::create(file), nullptr) << (file ? file : "null");
  }
}

}  // namespace
}  // namespace format_test
