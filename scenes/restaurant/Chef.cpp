/*
 * Builds a chef, dresses it from the clothes table and plays its animations and sounds. Dressing
 * turns an item index into a table key, takes the outfit name from that row, puts a pair of
 * attachments on each slot of the part and ends by saving the index. The save data is the only
 * record of what is worn: the index getters read it back, and a new chef is dressed from it
 * through the same path as a later change. One-shot animations run on track 0 and queue the idle
 * behind them, while the front idle picks its next clip whenever one completes.
 */
#include "scenes/restaurant/Chef.h"

#include <array>

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/Animation.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "tables/ClothTemplate.h"

namespace {

// Pairs a skeleton slot with the ending of the picture it shows. Slots may share an ending: armL1C
// and armL1D both use armL1, each from a folder named after the slot.
struct SlotPart {
  const char* slot;
  const char* part;
};

constexpr std::array<SlotPart, 1> kHatSlots = {{{"hat", "hat"}}};
constexpr std::array<SlotPart, 15> kClothSlots = {{
    {"armL1C", "armL1"}, {"armL1D", "armL1"}, {"armL2C", "armL2"}, {"armL2D", "armL2"}, {"armR1C", "armR1"},
    {"armR1D", "armR1"}, {"armR2C", "armR2"}, {"armR2D", "armR2"}, {"body", "body"},   {"bodyS", "bodyS"},
    {"bodyX", "bodyX"},  {"legLC", "legL"},   {"legLD", "legL"},   {"legRC", "legR"},   {"legRD", "legR"},
}};
constexpr std::array<SlotPart, 4> kShoesSlots = {{
    {"shoeLC", "shoeL"}, {"shoeLD", "shoeL"}, {"shoeRC", "shoeR"}, {"shoeRD", "shoeR"},
}};

// The attachment folder of each part; the part's slots and the item that stands for its default.
struct PartInfo {
  const char* folder;
  const SlotPart* slots;
  size_t slotCount;
  int defaultIndex;
};

// The part number is the array index, so the rows must stay in the order kHat, kCloth, kShoes.
// Nothing checks the range here; a caller must pass 0 to 2.
const PartInfo& partInfo(int part) {
  static const std::array<PartInfo, 3> kParts = {{
      {"hat", kHatSlots.data(), kHatSlots.size(), 1},
      {"cloth", kClothSlots.data(), kClothSlots.size(), 2},
      {"shoe", kShoesSlots.data(), kShoesSlots.size(), 3},
  }};
  return kParts[static_cast<size_t>(part)];
}

constexpr int kTrack0 = 0;
// Kept apart from track 0 so that the complete listener can tell the end of the wave from the end
// of an idle.
constexpr int kHelloOnceTrack = 13;
// Share of the front idle's cycles given to each of the two special idles.
constexpr float kSpecialShare = 0.15f;
constexpr float kTrayPutSoundDelay = 0.5f;

void logChef(int modelNO, const char* what, const std::string& name) {
  engine::logPrint(engine::LogPriority::WARN, "Chef", "chef %d: %s %s", modelNO, what, name.c_str());
}


}  // namespace

// A chef that fails to set up is deleted before autorelease, so it is freed once. A caller that
// keeps the result must retain it or add it to a parent.
Chef* Chef::create(int modelNO) {
  auto* chef = new Chef();
  if (!chef->initChef(modelNO)) {
    delete chef;
    return nullptr;
  }
  chef->autorelease();
  return chef;
}

bool Chef::initChef(int modelNO) {
  if (modelNO != kGirlChef && modelNO != kBoyChef) {
    logChef(modelNO, "is no chef;", "refused");
    return false;
  }
  if (!initWithModelNO(modelNO)) return false;
  // Dressing comes after the base setup because it needs the model number and the skeleton. A
  // saved item other than a default also starts a dressing animation, so a new chef may already be
  // moving.
  changeHat(getHatIndex());
  changeCloth(getClothIndex());
  changeShoes(getShoesIndex());
  return true;
}

const char* Chef::key1String(int modelNO) { return modelNO == kGirlChef ? "girl" : "boy"; }

const char* Chef::npcSexIdx(int modelNO) { return modelNO == kBoyChef ? "Jamie" : "Dazer"; }

// ---------------------------------------------------------------- clothes

std::vector<Chef::SlotDress> Chef::slotDresses(int part, const std::string& outfit) {
  std::vector<SlotDress> dresses;
  // An unknown part gives an empty list; this test also keeps partInfo within its array.
  if (part < kHat || part > kShoes) return dresses;
  const PartInfo& info = partInfo(part);
  for (size_t i = 0; i < info.slotCount; ++i) {
    const SlotPart& slot = info.slots[i];
    // For kCloth and an outfit called "s5", slot armL1C gets "cloth/cloth/armL1C/cloth0" and then
    // "cloth/cloth/armL1C/s5_armL1".
    const std::string folder = std::string("cloth/") + info.folder + "/" + slot.slot + "/";
    dresses.push_back(SlotDress{slot.slot, folder + "cloth0", folder + outfit + "_" + slot.part});
  }
  return dresses;
}

void Chef::changeHat(int index) { dressPart(kHat, index); }

// 1 stands for each part's default, which is row 2 for the cloth and row 3 for the shoes.
void Chef::changeCloth(int index) { dressPart(kCloth, index == 1 ? 2 : index); }

void Chef::changeShoes(int index) { dressPart(kShoes, index == 1 ? 3 : index); }

void Chef::dressPart(int part, int index) {
  // The key holds the chef's group and the row number but not the part, so hats, cloths and shoes
  // share one numbering per chef.
  const std::string key = VoUtils::stringAddInt((std::string(getKey1String()) + ":").c_str(), index, 3);
  const ClothTemplate* row = ConfigDataTemplate<ClothTemplate>::Find(key);
  if (!row) {
    // Nothing to put on: the chef keeps what it wears and the save keeps what it holds.
    logChef(getModelNO(), "has no clothes row; the clothes stay as they are:", key);
    return;
  }
  // Without a figure the pictures are skipped, yet the item is still saved below.
  if (VoSkeletonAnimation* figure = getSkeleton()) {
    for (const SlotDress& dress : slotDresses(part, row->suitName)) {
      figure->setAttachment(dress.slot, dress.bare.c_str());
      // An outfit without a picture for this slot leaves the bare one showing.
      figure->setAttachment(dress.slot, dress.outfit.c_str());
    }
  }
  // Going back to a default plays nothing. changeCloth(1) arrives here as 2, which is the cloth's
  // default, so the chef stays still and 2 is what gets saved.
  if (index != partInfo(part).defaultIndex) playAnimationCloth();
  GameSaveData::getInstance()->saveCloth(part, index, isBoy());
}

int Chef::getHatIndex() const { return GameSaveData::getInstance()->getSaveCloth(kHat, isBoy()); }

int Chef::getClothIndex() const { return GameSaveData::getInstance()->getSaveCloth(kCloth, isBoy()); }

int Chef::getShoesIndex() const { return GameSaveData::getInstance()->getSaveCloth(kShoes, isBoy()); }

// One number can be tested against all three parts because the parts share the row numbering: 1, 2
// and 3 are the defaults of hat, cloth and shoes.
bool Chef::isDressed(int index) const {
  return index == getHatIndex() || index == getClothIndex() || index == getShoesIndex();
}

// ---------------------------------------------------------------- animations

float Chef::getAnimationDuration(const char* name) const {
  const VoSkeletonAnimation* figure = getSkeleton();
  const engine::skel::Animation* animation = figure ? figure->getAnimation(name) : nullptr;
  return animation ? animation->getDuration() : 0.f;
}

float Chef::playOnTrack0(const char* name, bool loop) {
  VoSkeletonAnimation* figure = getSkeleton();
  if (!figure || !figure->playAnimation(name, loop, kTrack0)) {
    logChef(getModelNO(), "has no animation", name);
    return 0.f;
  }
  return getAnimationDuration(name);
}

float Chef::playThenIdle(const char* name) {
  const float duration = playOnTrack0(name, false);
  // A duration above 0 proves that the figure exists and the clip started, so the pointer needs no
  // test. After a failed start no idle is queued, and track 0 is left as it was.
  if (duration > 0.f) getSkeleton()->addAnimation("aniIdle", true, kTrack0);
  return duration;
}

void Chef::playAniIdleFront() {
  VoSkeletonAnimation* figure = getSkeleton();
  if (!figure) return;
  // Played once, not looped: each completion calls the listener below, which chooses the next
  // clip, so the chain keeps itself going.
  figure->playAnimation("aniIdle", false, kTrack0);
  setSkeletonCompleteListener([this](int track) {
    // Clips ending on other tracks must not restart track 0.
    if (track != kTrack0) return;
    const float r = static_cast<float>(engine::Random::randUnit());
    // A draw of 0.10 gives the first special idle, 0.25 the second and 0.60 the plain one: shares
    // of about 15, 15 and 70 percent.
    const char* name = r <= kSpecialShare ? "aniSpecial01" : r <= 2 * kSpecialShare ? "aniSpecial02" : "aniIdle";
    // A figure without the special idle keeps idling instead of standing still.
    if (!getSkeleton()->playAnimation(name, false, kTrack0)) getSkeleton()->playAnimation("aniIdle", false, kTrack0);
  });
}

void Chef::playAniIdleBack() { playAniIdle(); }

void Chef::playAnimationIdle() {
  VoSkeletonAnimation* figure = getSkeleton();
  if (!figure) return;
  // The run's ending is tried only when the run is what plays. If the figure lacks that clip, the
  // condition fails and the plain idle below takes over.
  if (std::string(figure->getPlayingAnimationName(kTrack0)) == "aniRun" &&
      figure->playAnimation("aniRun_idle", false, kTrack0)) {
    figure->addAnimation("aniIdle", true, kTrack0);
    return;
  }
  figure->playAnimation("aniIdle", true, kTrack0);
}

void Chef::playHelloOnce() {
  VoSkeletonAnimation* figure = getSkeleton();
  if (!figure) return;
  setSkeletonCompleteListener([this](int track) {
    if (track == kHelloOnceTrack) playAniIdle();
  });
  playAndGoOn("aniHello", kHelloOnceTrack);
}

void Chef::stopAllAni() {
  if (VoSkeletonAnimation* figure = getSkeleton()) figure->stopAllAnimation();
  // Dropping the listener breaks the front idle's chain; otherwise a later completion on track 0
  // would start another clip.
  setSkeletonCompleteListener(nullptr);
}

void Chef::resetTimeScale() {
  if (VoSkeletonAnimation* figure = getSkeleton()) figure->setTimeScale(1.f);
}

float Chef::playAnimationHello() {
  const float duration = playThenIdle("aniHello");
  GameUtils::playSound((std::string(soundGroup()) + ":010").c_str());
  return duration;
}

float Chef::playAnimationHappy() {
  // One draw picks both the clip and the sound, so the two always match.
  const int i = VoUtils::randomInt(2);
  const float duration = playThenIdle(i == 0 ? "aniHappy_01" : "aniHappy_02");
  Common::sound.play(std::string(soundGroup()) + (i == 0 ? ":012" : ":011"));
  return duration;
}

float Chef::playAnimationCloth() {
  VoSkeletonAnimation* figure = getSkeleton();
  // Returns 0 and leaves track 0 alone when there is no figure or the chef runs.
  if (!figure || std::string(figure->getPlayingAnimationName(kTrack0)) == "aniRun") return 0.f;
  const float r = static_cast<float>(engine::Random::randUnit());
  const char* name = r < 0.25f ? "aniCoth01" : r < 0.5f ? "aniCoth02" : r < 0.75f ? "aniHappy01" : "aniHappy02";
  return playThenIdle(name);
}

float Chef::playAnimationRun() { return playOnTrack0("aniRun", true); }

float Chef::playAnimationRun(float timeScale) {
  const float duration = playOnTrack0("aniRun", true);
  // The scale applies to the whole figure, not just the run, so later clips keep it until
  // resetTimeScale.
  if (VoSkeletonAnimation* figure = getSkeleton()) figure->setTimeScale(timeScale);
  return duration;
}

float Chef::playAnimationTrayIdle() { return playOnTrack0("aniIdle_tray", true); }

float Chef::playAnimationTrayRun() { return playOnTrack0("aniRun_tray", true); }

float Chef::playAnimationTrayPut() {
  const float duration = playThenIdle("aniPut_tray");
  if (VoSkeletonAnimation* figure = getSkeleton()) {
    // The delay counts from the start of the clip, and the action runs on the figure itself.
    figure->runActionDelay(kTrayPutSoundDelay, [] { Common::sound.play("P103:009"); });
  }
  return duration;
}

// ---------------------------------------------------------------- voice

void Chef::sayLine(const char* line) const { Common::sound.play(std::string(getNpcSexIdx()) + ":" + line); }

// The line name follows the voice group and a colon, so chef 8 plays "Dazer:name".
void Chef::sayNameEffect() const { sayLine("name"); }
void Chef::sayHelloEffect() const { sayLine("hello"); }
void Chef::sayClothEffect() const { sayLine("cloth"); }
void Chef::sayInEffect() const { sayLine("in"); }
void Chef::sayHappyEffect() const { sayLine("happy"); }
void Chef::sayHiEffect() const { sayLine("hi"); }
