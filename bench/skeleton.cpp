// One frame of 30 animated skeletons of 40 bones each: advance the animation state, pose the
// bones and build the draw geometry (what the skeleton node does before handing it to GL).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace engine::skel;

namespace {

// Times the animation work of one frame for a group of skeletons, without drawing. A small atlas
// text and a generated JSON document are parsed once into shared data, and each actor gets its own
// skeleton, animation state and geometry from it. Every timed pass then takes the actors in turn
// through advancing, posing and geometry building, and the vertex total feeds a counter. Parsing
// and actor creation happen before the timed loop and are not measured.
constexpr int kBones = 40;
constexpr int kSkeletons = 30;

// Region names here must match the skin in skeletonJson: "part" for the plain attachments and
// "mesh" for the meshes. The mesh region is stored rotated, so both orientations are exercised.
const char* kAtlas =
    "page.png\nsize: 256, 256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "part\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n"
    "mesh\n  rotate: true\n  xy: 32, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n";

// A tree of 40 bones (each bone's parent is bone i / 2), one slot per bone, every fourth a mesh,
// and a looping animation turning and moving every bone with curved keys.
std::string skeletonJson() {
  std::string bones = "{\"name\":\"root\"}", slots, skin, timelines;
  for (int i = 1; i < kBones; ++i) {
    // Bone 1 has i / 2 == 0 and hangs from the root; bones 2 and 3 both get b1, bone 39 gets b19.
    // A parent's index is always lower, so it is written before its children.
    std::string parent = i / 2 == 0 ? "root" : "b" + std::to_string(i / 2);
    bones += ",{\"name\":\"b" + std::to_string(i) + "\",\"parent\":\"" + parent +
             "\",\"length\":20,\"x\":10,\"y\":3,\"rotation\":" + std::to_string(i * 7 % 90) + "}";
  }
  for (int i = 0; i < kBones; ++i) {
    std::string bone = i == 0 ? "root" : "b" + std::to_string(i);
    std::string slot = "s" + std::to_string(i);
    // Index 0 writes no comma, which keeps the joined lists valid JSON. The bones loop needs no
    // such test because its string already starts with the root.
    if (i) slots += ",", skin += ",";
    slots += "{\"name\":\"" + slot + "\",\"bone\":\"" + bone + "\",\"attachment\":\"a\"}";
    // Slots 3, 7, up to 39 are meshes: 10 of the 40. Each has four corners and a centre point,
    // vertex 4, shared by its four triangles.
    if (i % 4 == 3) {
      skin += "\"" + slot + "\":{\"a\":{\"type\":\"mesh\",\"path\":\"mesh\",\"uvs\":[0,0,1,0,1,1,0,1,0.5,0.5],"
              "\"vertices\":[0,0,20,0,20,20,0,20,10,10],\"triangles\":[0,1,4,1,2,4,2,3,4,3,0,4]}}";
    } else {
      skin += "\"" + slot + "\":{\"a\":{\"path\":\"part\",\"width\":32,\"height\":32,\"rotation\":15}}";
    }
    if (i) timelines += ",";
    timelines += "\"" + bone +
                 "\":{\"rotate\":[{\"time\":0,\"angle\":0,\"curve\":[0.25,0,0.75,1]},{\"time\":0.5,\"angle\":25},"
                 "{\"time\":1,\"angle\":0}],\"translate\":[{\"time\":0,\"x\":0,\"y\":0},{\"time\":1,\"x\":4,\"y\":2}]}";
  }
  return "{\"bones\":[" + bones + "],\"slots\":[" + slots + "],\"skins\":{\"default\":{" + skin +
         "}},\"animations\":{\"wave\":{\"bones\":{" + timelines + "}}}}";
}

struct Actor {
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
  SkeletonGeometry geometry;
};

void BM_SkeletonFrame(benchmark::State& benchState) {
  // Both callbacks do nothing, so no page image is loaded and no GL context is needed.
  PageTextureLoader loader{[](AtlasPage&) {}, [](AtlasPage&) {}};
  auto atlas = Atlas::createFromText(kAtlas, "", &loader);
  SkeletonJson json(*atlas);
  auto data = json.readSkeletonData(skeletonJson());
  if (!data) {
    benchState.SkipWithError(json.getError().c_str());
    return;
  }
  AnimationStateData stateData(*data);
  // Declared after the atlas, data and stateData, so the actors are destroyed before the objects
  // they were built from.
  std::vector<Actor> actors(kSkeletons);
  for (int i = 0; i < kSkeletons; ++i) {
    actors[i].skeleton = std::make_unique<Skeleton>(*data);
    actors[i].state = std::make_unique<AnimationState>(stateData);
    // Staggers the start times from 0 to 0.87 s, within the one-second loop, so the skeletons are
    // in different poses.
    actors[i].state->setAnimation(0, "wave", true)->time = i * 0.03f;
  }
  const engine::Color4F white(1.f, 1.f, 1.f, 1.f);
  size_t vertices = 0;
  for (auto _ : benchState) {
    // Reset each pass, so the counter reports one frame's vertices and not a sum over iterations.
    vertices = 0;
    for (Actor& actor : actors) {
      actor.skeleton->update(1.f / 60.f);
      actor.state->update(1.f / 60.f);
      // The order matters: apply sets the bones' local pose, updateWorldTransform derives world
      // transforms from it, and build reads those.
      actor.state->apply(*actor.skeleton);
      actor.skeleton->updateWorldTransform();
      actor.geometry.build(*actor.skeleton, white);
      vertices += actor.geometry.getVertices().size();
    }
    benchmark::DoNotOptimize(vertices);
  }
  benchState.counters["vertices"] = static_cast<double>(vertices);
  benchState.counters["skeletons"] = kSkeletons;
}

}  // namespace

BENCHMARK(BM_SkeletonFrame)->Unit(benchmark::kMicrosecond);
