#include <gtest/gtest.h>

#include <vector>

#include "SkeletonTestData.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Attachment.h"

using namespace engine::skel;

namespace {

const char* kTwoPages =
    "first.png\n"
    "size: 128, 64\n"
    "format: RGBA4444\n"
    "filter: Nearest,MipMapLinearLinear\n"
    "repeat: xy\n"
    "plain\n"
    "  rotate: false\n"
    "  xy: 32, 16\n"
    "  size: 16, 8\n"
    "  split: 1, 2, 3, 4\n"
    "  pad: 5, 6, 7, 8\n"
    "  orig: 20, 10\n"
    "  offset: 2, 1\n"
    "  index: 3\n"
    "turned\n"
    "  rotate: true\n"
    "  xy: 64, 0\n"
    "  size: 16, 32\n"
    "  orig: 16, 32\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "\n"
    "\n"
    "second.png\n"
    "format: Alpha\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "plain\n"
    "  rotate: yes\n"
    "  xy: 0, 0\n"
    "  size: 12.000000, 8.000000\n"
    "  orig: 12.000000, -8.000000\n"
    "  offset: 0, -8\n"
    "  index: -1";

std::unique_ptr<Atlas> readText(const std::string& text, const std::string& folder = "") {
  auto loader = noTextureLoader();
  // Pages without a size line take it from the texture; here every page claims 128 x 64.
  loader.load = [](AtlasPage& page) {
    if (page.width == 0) {
      page.width = 128;
      page.height = 64;
    }
  };
  return Atlas::createFromText(text, folder, &loader);
}

}  // namespace

TEST(Atlas, PagesAndRegionsWithTheirProperties) {
  auto atlas = readText(kTwoPages, "pack/sub/");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->getPages().size(), 2u);
  const AtlasPage& first = *atlas->getPages()[0];
  EXPECT_EQ(first.path, "pack/sub/first.png");
  EXPECT_EQ(first.format, AtlasFormat::RGBA4444);
  EXPECT_EQ(first.minFilter, AtlasFilter::Nearest);
  EXPECT_EQ(first.magFilter, AtlasFilter::MipMapLinearLinear);
  EXPECT_EQ(first.uWrap, AtlasWrap::Repeat);
  EXPECT_EQ(first.vWrap, AtlasWrap::Repeat);
  const AtlasPage& second = *atlas->getPages()[1];
  EXPECT_EQ(second.format, AtlasFormat::Alpha);
  EXPECT_EQ(second.uWrap, AtlasWrap::ClampToEdge);

  ASSERT_EQ(atlas->getRegions().size(), 3u);
  const AtlasRegion& plain = *atlas->getRegions()[0];
  EXPECT_TRUE(plain.hasSplits);
  EXPECT_TRUE(plain.hasPads);
  EXPECT_EQ(plain.pads[3], 8);
  EXPECT_EQ(plain.originalWidth, 20);
  EXPECT_EQ(plain.offsetX, 2);
  EXPECT_EQ(plain.index, 3);
  EXPECT_FLOAT_EQ(plain.u, 32.f / 128.f);
  EXPECT_FLOAT_EQ(plain.v, 16.f / 64.f);
  EXPECT_FLOAT_EQ(plain.u2, 48.f / 128.f);
  EXPECT_FLOAT_EQ(plain.v2, 24.f / 64.f);

  // A rotated region takes h x w pixels on its page.
  const AtlasRegion& turned = *atlas->getRegions()[1];
  EXPECT_TRUE(turned.rotate);
  EXPECT_FLOAT_EQ(turned.u2, (64.f + 32.f) / 128.f);
  EXPECT_FLOAT_EQ(turned.v2, 16.f / 64.f);

  // Only the exact text "true" rotates; six-decimal sizes read as integers; negative orig kept.
  const AtlasRegion& flipped = *atlas->getRegions()[2];
  EXPECT_FALSE(flipped.rotate);
  EXPECT_EQ(flipped.width, 12);
  EXPECT_EQ(flipped.originalHeight, -8);
  EXPECT_EQ(flipped.offsetY, -8);
  EXPECT_EQ(flipped.page, atlas->getPages()[1].get());

  // Lookup returns the first region of that name over all pages.
  EXPECT_EQ(atlas->findRegion("plain"), &plain);
  EXPECT_EQ(atlas->findRegion("Plain"), nullptr);
}

TEST(Atlas, CrlfReadsLikeLf) {
  std::string crlf;
  for (const char* p = kTwoPages; *p; ++p) {
    if (*p == '\n') crlf += '\r';
    crlf += *p;
  }
  auto lf = readText(kTwoPages);
  auto cr = readText(crlf);
  ASSERT_TRUE(lf && cr);
  ASSERT_EQ(cr->getRegions().size(), lf->getRegions().size());
  for (size_t i = 0; i < lf->getRegions().size(); ++i) {
    EXPECT_EQ(cr->getRegions()[i]->name, lf->getRegions()[i]->name);
    EXPECT_EQ(cr->getRegions()[i]->u2, lf->getRegions()[i]->u2);
  }
  EXPECT_EQ(cr->getPages()[1]->name, "second.png");
}

TEST(Atlas, RegionAttachmentAndMeshUvsFollowRotation) {
  HeroData hero;
  ASSERT_TRUE(hero.data) << hero.error;
  const Skin* skin = hero.data->defaultSkin;
  int arm = hero.data->findSlotIndex("armSlot");
  auto* region = static_cast<const RegionAttachment*>(skin->getAttachment(arm, "arm"));
  ASSERT_TRUE(region);
  // The rotated region sits at u 0.5..1, v 0..0.25 of the 64 x 64 page.
  const float expected[8] = {1.f, 0.25f, 0.5f, 0.25f, 0.5f, 0.f, 1.f, 0.f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(region->uvs[i], expected[i]) << i;

  auto* mesh = static_cast<const MeshAttachment*>(skin->getAttachment(arm, "armMesh"));
  ASSERT_TRUE(mesh);
  // Region-relative (U, V) = (1, 0) lands on (u + V(u2-u), v + (v2-v) - U(v2-v)).
  EXPECT_FLOAT_EQ(mesh->uvs[2], 0.5f);
  EXPECT_FLOAT_EQ(mesh->uvs[3], 0.f);
  // (0, 1) -> (u2, v2).
  EXPECT_FLOAT_EQ(mesh->uvs[6], 1.f);
  EXPECT_FLOAT_EQ(mesh->uvs[7], 0.25f);

  // The linked mesh keeps the parent's region-relative UVs but maps them into its own region.
  auto* linked = static_cast<const MeshAttachment*>(skin->getAttachment(arm, "armLinked"));
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->getType(), AttachmentType::LinkedMesh);
  EXPECT_EQ(linked->parentMesh, mesh);
  EXPECT_FLOAT_EQ(linked->uvs[2], 0.5f);  // (1, 0) in the unrotated head region (0..0.5)
  EXPECT_FLOAT_EQ(linked->uvs[3], 0.f);
  EXPECT_EQ(linked->triangles, mesh->triangles);
}

TEST(Atlas, MalformedTextGivesNoAtlasAndALogLine) {
  std::vector<std::string> lines;
  engine::setLogToStderr(false);
  engine::setLogSink([&](const engine::LogLine& line) { lines.push_back(line.text); });
  const char* cases[] = {
      "page.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nr\n  rotate false\n",  // no ':'
      "page.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nr\n  rotate: false\n  xy: 1\n",
      "page.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nr\n  rotate: false\n  xy: 0, 0\n",
      "page.png\nformat: RGBA8888\n",  // cut short inside the page header
  };
  for (const char* text : cases) {
    lines.clear();
    EXPECT_FALSE(readText(text)) << text;
    EXPECT_FALSE(lines.empty()) << text;
  }
  lines.clear();
  auto loader = noTextureLoader();
  EXPECT_FALSE(Atlas::createFromFile(skeletonFixture("missing.atlas"), &loader));
  EXPECT_FALSE(lines.empty());
  engine::setLogSink(nullptr);
  engine::setLogToStderr(true);

  // Empty text is no error: an atlas without pages, in which every lookup fails.
  auto empty = readText("\n\n");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->getPages().empty());
  EXPECT_EQ(empty->findRegion("x"), nullptr);
}

TEST(Atlas, DeferredLoaderReadsThePixelSizeFromThePngHeader) {
  std::string dir = std::string(POMEL_FIXTURES_DIR) + "/skeleton";
  // A page whose size line lies: the image header wins, as the texture would.
  std::string text = "hero.png\nsize: 1, 1\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  auto loader = deferredPageTextureLoader();
  auto atlas = Atlas::createFromText(text, dir, &loader);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->getPages()[0]->width, 64);
  EXPECT_EQ(atlas->getPages()[0]->height, 64);
  EXPECT_EQ(atlas->getPages()[0]->texture, nullptr);
}

TEST(Atlas, NegativeOriginalHeightFlipsTheRegionVertically) {
  // The one-page atlas a replacement image is shown through, with and without the flip.
  auto make = [](bool flip) {
    std::string text = "\nimage.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nvoattachment\n"
                       "  rotate: false\n  xy: 0, 0\n  size: 40.000000, 20.000000\n";
    text += flip ? "  orig: 40.000000, -20.000000\n  offset: 0, -20.000000\n" : "  orig: 40.000000, 20.000000\n  offset: 0, 0\n";
    text += "  index: -1\n";
    return readText(text);
  };
  for (bool flip : {false, true}) {
    auto atlas = make(flip);
    ASSERT_TRUE(atlas);
    RegionAttachment region("voattachment");
    region.setRegion(atlas->findRegion("voattachment"));
    region.width = 40.f;
    region.height = 20.f;
    region.updateOffset();
    // Bottom-left corner (x, y) and top-left corner: the flip swaps the two edges.
    EXPECT_FLOAT_EQ(region.offset[0], -20.f);
    EXPECT_FLOAT_EQ(region.offset[1], flip ? 10.f : -10.f) << flip;
    EXPECT_FLOAT_EQ(region.offset[3], flip ? -10.f : 10.f) << flip;
  }
}
