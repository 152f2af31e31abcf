// Writes the placeholder resource pack from its manifests: every picture, sound, document and
// skeleton the game opens, so that it runs end to end without the real resources.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/pack/ImagePainter.h"
#include "tools/pack/ManifestReader.h"
#include "tools/pack/PackBuilder.h"

namespace {

// Returns the exit code for a bad command line, 2, which callers can tell from the 1 of a failed
// generation.
int usage(const char* program) {
  std::fprintf(stderr, "usage: %s --out FOLDER [--stamp FILE] MANIFEST...\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::string stamp;
  std::vector<std::string> manifests;
  for (int i = 1; i < argc; ++i) {
    // An option given last, without its value, fails this test and falls through to the dash
    // check, which prints the usage.
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--stamp") == 0 && i + 1 < argc) {
      stamp = argv[++i];
    } else if (argv[i][0] == '-') {
      return usage(argv[0]);
    } else {
      manifests.emplace_back(argv[i]);
    }
  }
  if (out.empty()) return usage(argv[0]);
  const auto started = std::chrono::steady_clock::now();
  // The engine's settings store and the tables' language lookup stay inside the build folder.
  const std::string scratch = (std::filesystem::path(out).parent_path() / "pack-scratch").string();
  // The folder sits beside the output: "build/pack" gives "build/pack-scratch".
  std::filesystem::create_directories(scratch);
  // The environment is set before any pack object exists. The last argument 1 replaces a value
  // already there, while 0 below keeps a driver the caller has chosen.
  setenv("POMEL_TEST_TMP", scratch.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  try {
    pack::PackBuilder builder;
    // All manifests are read before settling, so the checks see the entries of every file
    // together, and writing starts only once they pass.
    for (const std::string& manifest : manifests) builder.addManifest(manifest);
    builder.settle();
    pack::ImagePainter painter;
    const pack::PackSummary summary = builder.write(out, painter);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("pack: %d files in %s (%d images, %d sounds, %d documents, %d skeletons, %d particle lists, "
                "%d sheets, %d fonts, %d shape files; %d pictures kept, %d old files removed) in %lld ms\n",
                summary.files(), out.c_str(), summary.images, summary.sounds, summary.documents, summary.skeletons,
                summary.particles, summary.sheets, summary.fonts, summary.shapes, summary.kept, summary.removed,
                static_cast<long long>(ms));
  } catch (const pack::ManifestError& error) {
    // Handlers are tried in order, so the manifest case stays ahead of the general one; its
    // message is printed without a prefix.
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pack: %s\n", error.what());
    return 1;
  }
  // Reached only after a successful write, as both handlers return early. A failed run leaves an
  // existing stamp untouched, so a build tool comparing file times will not take the pack for
  // finished.
  if (!stamp.empty()) {
    std::ofstream(stamp, std::ios::trunc) << "the pack is up to date\n";
  }
  return 0;
}
